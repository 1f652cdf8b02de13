// output_test.cpp - the recording's file where the file system has no unnamed files: a hidden
// name beside the target while it is written, renamed when complete, removed on failure or a
// signal; and the refusals before a run when no encoder can be loaded.
#include <signal.h>
#include <sys/wait.h>

#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>

#include <cstdlib>

#include "record/internal.h"
#include "record/record.h"
#include "tests/host/host_fixture.h"

namespace {

using hosttest::ScratchDir;
namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct NamedTempOnly {
    NamedTempOnly() { outputWithoutUnnamedFiles = true; }
    ~NamedTempOnly() { outputWithoutUnnamedFiles = false; }
};

TEST(RecordingFile, WithoutUnnamedFilesAHiddenNameBesideTheTargetIsRenamedWhenComplete) {
    ScratchDir dir;
    NamedTempOnly namedOnly;
    hosttest::writeFile(dir / "a.gif", "older");
    std::string target = (dir / "a.gif").string(), error;

    OutputFile file;
    ASSERT_TRUE(outputOpen(file, target, error)) << error;
    std::vector<std::string> names = namesIn(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind(".a.gif.", 0), 0u) << names[0];
    EXPECT_EQ(fs::path(file.tempName).parent_path(), dir.path());
    EXPECT_EQ(hosttest::readFile(dir / "a.gif").value_or(""), "older");  // untouched meanwhile
    ASSERT_TRUE(outputWrite(file, "newer", 5));
    ASSERT_TRUE(outputCommit(file, error)) << error;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>({"a.gif"}));
    EXPECT_EQ(hosttest::readFile(dir / "a.gif").value_or(""), "newer");

    // Given up: the hidden file goes, the target stays as it was.
    ASSERT_TRUE(outputOpen(file, target, error)) << error;
    ASSERT_TRUE(outputWrite(file, "half", 4));
    outputDiscard(file);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>({"a.gif"}));
    EXPECT_EQ(hosttest::readFile(dir / "a.gif").value_or(""), "newer");

    // A recording that fails (nothing was shown) leaves nothing either.
    RecordOptions options;
    options.path = (dir / "b.gif").string();
    ASSERT_TRUE(recordStart(options, error)) << error;
    EXPECT_EQ(namesIn(dir.path()).size(), 2u);
    EXPECT_FALSE(recordEnd(1.0, error));
    EXPECT_NE(error.find("nothing was shown"), std::string::npos) << error;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>({"a.gif"}));
}

TEST(RecordingFile, WithoutUnnamedFilesASignalRemovesTheHiddenFile) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ScratchDir dir;
        pid_t pid = fork();
        if (pid == 0) {
            outputWithoutUnnamedFiles = true;
            OutputFile file;
            std::string error;
            if (!outputOpen(file, (dir / "c.gif").string(), error) || !outputWrite(file, "part", 4)) _exit(3);
            raise(signal);
            _exit(4);  // not reached: the signal ends the process
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << ", status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(namesIn(dir.path()).empty()) << "signal " << signal << " left " << namesIn(dir.path())[0];
    }
}

// Hidden files of processes that are gone (killed outright) go at the next recording to the
// same name; those of a live process, of another name or not of this form stay.
TEST(RecordingFile, TheNextRecordingRemovesHiddenFilesOfProcessesThatAreGone) {
    ScratchDir dir;
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    std::string goneName = ".a.gif." + std::to_string(gone) + "-0badc0de";
    std::string liveName = ".a.gif." + std::to_string(getppid()) + "-0badc0de";
    std::vector<std::string> kept = {liveName, ".a.gif.notours", ".b.gif." + std::to_string(gone) + "-0badc0de",
                                     ".a.gif." + std::to_string(gone) + "-0badc0dex"};
    hosttest::writeFile(dir / goneName, "stray");
    for (const std::string& name : kept) hosttest::writeFile(dir / name, "kept");
    OutputFile file;
    std::string error;
    ASSERT_TRUE(outputOpen(file, (dir / "a.gif").string(), error)) << error;
    outputDiscard(file);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(dir.path()), kept);
}

#define PLX_STR2(x) #x
#define PLX_STR(x) PLX_STR2(x)

// FFmpeg's libraries that cannot be loaded (here a file that is no library comes first on the
// search path): the video is refused before the run, with status 2; a GIF needs none of them.
TEST(RecordingFile, WithoutFfmpegsLibrariesAVideoIsRefusedBeforeTheRun) {
    ScratchDir dir;
    fs::create_directories(dir / "libs");
    const char* sonames[] = {"libavutil.so." PLX_STR(LIBAVUTIL_VERSION_MAJOR),
                             "libavcodec.so." PLX_STR(LIBAVCODEC_VERSION_MAJOR),
                             "libavformat.so." PLX_STR(LIBAVFORMAT_VERSION_MAJOR)};
    struct Case {
        std::string file;
        int status;
    };
    const Case cases[] = {{"v.mp4", 2}, {"v.webm", 2}, {"g.gif", 0}};
    for (const char* soname : sonames) {
        for (const char* old : sonames) fs::remove(dir / "libs" / old);
        hosttest::writeFile(dir / "libs" / soname, "not a library");
        for (const Case& c : cases) {
            fs::remove_all(dir / "frames");
            fs::create_directories(dir / "frames");
            std::string command = "LD_LIBRARY_PATH='" + (dir / "libs").string() + "' '" PLX_BINARY_DIR "/plexida' --headless --max-time 3 --frames '" +
                                  (dir / "frames").string() + "' --record '" + (dir / c.file).string() + "' '" PLX_SOURCE_DIR
                                  "/examples/perpendicular-bisector.plx' 2>'" + (dir / "err.txt").string() + "'";
            int status = std::system(command.c_str());
            std::string err = hosttest::readFile(dir / "err.txt").value_or("");
            SCOPED_TRACE(std::string(soname) + " " + c.file);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), c.status) << err;
            if (c.status == 2) {
                EXPECT_NE(err.find(std::string("video recording needs FFmpeg's library ") + soname), std::string::npos) << err;
                EXPECT_TRUE(fs::is_empty(dir / "frames")) << "the run started";
                EXPECT_FALSE(fs::exists(dir / c.file));
            } else {
                EXPECT_EQ(err, "");
                EXPECT_TRUE(fs::exists(dir / c.file));
            }
        }
    }
}

}  // namespace
