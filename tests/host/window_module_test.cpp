// The window module: runs without a window map none of SDL2's libraries (the dynamic loader's
// own account, LD_DEBUG=files, lists every object a process maps), a run that wants a window
// loads the module, and without the module the lesson still runs, with a message saying why
// there is no window.
#include <gtest/gtest.h>

#include "host_fixture.h"

namespace {

using namespace hosttest;

const char* const kLesson = "POINT A, 10, 20\nEND\n";

// The objects the loader mapped, from its LD_DEBUG=files lines ("file=<name> [0];  ...").
std::vector<std::string> mappedFiles(const std::string& debug) {
    std::vector<std::string> files;
    for (size_t at = debug.find("file="); at != std::string::npos; at = debug.find("file=", at)) {
        at += 5;
        files.push_back(debug.substr(at, debug.find_first_of(" \n", at) - at));
    }
    return files;
}

bool mapsWindowLibraries(const std::string& debug) {
    for (const std::string& file : mappedFiles(debug))
        for (const char* part : {"SDL", "plexida-sdl", "libX11", "wayland", "asound", "pulse"})
            if (file.find(part) != std::string::npos) return true;
    return false;
}

bool mapsLibrary(const std::string& debug, const char* part) {
    for (const std::string& file : mappedFiles(debug))
        if (file.find(part) != std::string::npos) return true;
    return false;
}

class WindowModule : public testing::Test {
protected:
    ScratchDir dir;
    EnvVar debug{"LD_DEBUG", "files"};
    EnvVar wayland{"WAYLAND_DISPLAY", std::nullopt};
    EnvVar driver{"SDL_VIDEODRIVER", std::nullopt};
    EnvVar module{"PLEXIDA_WINDOW_MODULE", std::nullopt};
    void SetUp() override { writeFile(dir / "a.plx", kLesson); }
};

TEST_F(WindowModule, RunsWithoutAWindowMapNoDisplayOrSoundLibrary) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> display;
    };
    const Case cases[] = {
        {{"--version"}, ":4321"},
        {{"--check", "a.plx"}, ":4321"},
        {{"--headless", "--snapshot", "s.png", "a.plx"}, ":4321"},
        {{"--snapshot", "s.png", "a.plx"}, std::nullopt},  // no display named
    };
    for (const Case& c : cases) {
        EnvVar display("DISPLAY", c.display);
        ProgramRun run = runProgram(c.args, dir.path());
        EXPECT_EQ(run.status, 0) << c.args[0];
        ASSERT_FALSE(mappedFiles(run.err).empty()) << "the loader's account is missing";
        EXPECT_FALSE(mapsWindowLibraries(run.err)) << c.args[0] << "\n" << run.err;
    }
    EXPECT_TRUE(fs::exists(dir / "s.png"));
}

// cairo and FreeType are loaded by the first export only; the C++ runtime, zlib and giflib are
// linked into the program.
TEST_F(WindowModule, HeadlessRunsMapOnlyTheLibrariesTheyUse) {
    struct Case {
        std::vector<std::string> args;
        bool exports;
    };
    const Case cases[] = {
        {{"--version"}, false},
        {{"--check", "a.plx"}, false},
        {{"--headless", "--snapshot", "s.png", "a.plx"}, false},
        {{"--headless", "--export", "e.svg", "a.plx"}, true},
    };
    for (const Case& c : cases) {
        EnvVar display("DISPLAY", std::nullopt);
        ProgramRun run = runProgram(c.args, dir.path());
        EXPECT_EQ(run.status, 0) << c.args[1];
        ASSERT_FALSE(mappedFiles(run.err).empty()) << "the loader's account is missing";
        for (const char* part : {"libcairo", "libfreetype"})
            EXPECT_EQ(mapsLibrary(run.err, part), c.exports) << c.args[1] << " " << part;
        if (c.exports) continue;
        for (const char* part : {"libfontconfig", "libpixman", "libpng", "libX11", "libxcb"})
            EXPECT_FALSE(mapsLibrary(run.err, part)) << c.args[1] << " " << part;
    }
    EXPECT_TRUE(fs::exists(dir / "s.png"));
    EXPECT_TRUE(fs::exists(dir / "e.svg"));
}

TEST_F(WindowModule, ARunThatWantsAWindowLoadsTheModule) {
    // A display that does not answer: the module and SDL2 are loaded, SDL finds no display and
    // the lesson runs headless.
    EnvVar display("DISPLAY", ":4321");
    ProgramRun run = runProgram({"--snapshot", "s.png", "a.plx"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(mapsWindowLibraries(run.err)) << run.err;
    EXPECT_TRUE(fs::exists(dir / "s.png"));
}

TEST_F(WindowModule, WithoutTheModuleTheLessonRunsAndTheUserIsToldWhy) {
    EnvVar display("DISPLAY", ":4321");
    EnvVar noDebug("LD_DEBUG", std::nullopt);
    writeFile(dir / "broken.so", "not a module");
    for (const std::string& module : {(dir / "missing.so").string(), (dir / "broken.so").string()}) {
        EnvVar named("PLEXIDA_WINDOW_MODULE", module);
        fs::remove(dir / "s.png");
        ProgramRun run = runProgram({"--snapshot", "s.png", "a.plx"}, dir.path());
        EXPECT_EQ(run.status, 0) << module;
        EXPECT_NE(run.err.find("plexida: a window needs SDL2"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("running without a window"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("plexida: a window", 1), std::string::npos) << "said once: " << run.err;
        EXPECT_TRUE(fs::exists(dir / "s.png")) << module;
    }
}

}  // namespace
