// --html: the one-file lesson made from the player page. (The page itself reading the lesson
// back is tested in the browser: tests/web.)
#include <gtest/gtest.h>

#include "host/host.h"
#include "host_fixture.h"

namespace {

using namespace hosttest;

// The empty slot of the player page: the lesson element with an empty name and no content, which
// embedLesson fills in.
const std::string kSlot =
    "<script type=\"application/octet-stream\" id=\"plexida-lesson\" data-name=\"\"></script>";
const std::string kPlayer = "<html><body>" + kSlot + "<script>run()</script></body></html>";

// The filled slot expected after embedding: the same element, with the escaped name in data-name
// and the base64 text between the tags.
std::string lessonElement(const std::string& name, const std::string& base64) {
    return "<script type=\"application/octet-stream\" id=\"plexida-lesson\" data-name=\"" + name +
           "\">" + base64 + "</script>";
}

// Base64 by the book (RFC 4648 examples and hand-worked bytes), padding included.
TEST(HtmlLesson, TheLessonGoesInAsBase64WithItsNameEscaped) {
    // Each case pairs lesson bytes and a file name with the base64 and the escaped name expected.
    // Lengths 0, 1, 2, 3 and 6 cover every padding case: one byte left over gives two '=', two
    // bytes give one '='.
    struct Case {
        std::string lesson, name, base64, escapedName;
    };
    // The last lesson is 11 bytes (a closing script tag, a NUL and 0xFF), three groups of three
    // plus two, so it ends in one '='. As base64 the tag text cannot end the element early, and
    // the quote, angle brackets and ampersand in the name become entities.
    const Case cases[] = {
        {"", "a.plx", "", "a.plx"},
        {"f", "a.plx", "Zg==", "a.plx"},
        {"fo", "a.plx", "Zm8=", "a.plx"},
        {"foo", "a.plx", "Zm9v", "a.plx"},
        {"foobar", "a.plx", "Zm9vYmFy", "a.plx"},
        {std::string("</script>\0\xFF", 11), "x\"<&>.plx", "PC9zY3JpcHQ+AP8=",
         "x&quot;&lt;&amp;&gt;.plx"},
    };
    for (const Case& c : cases) {
        std::string page, error;
        // ASSERT stops at the first refusal and shows embedLesson's own error text.
        ASSERT_TRUE(embedLesson(kPlayer, c.lesson, c.name, page, error)) << error;
        EXPECT_EQ(page, "<html><body>" + lessonElement(c.escapedName, c.base64) +
                            "<script>run()</script></body></html>")
            << c.base64;
    }
}

TEST(HtmlLesson, APageWithoutExactlyOnePlaceForTheLessonIsRefused) {
    // Neither a page with no slot nor one with two slots is accepted, and both give the same
    // message.
    for (const std::string& player : {std::string("<html></html>"), kSlot + kSlot}) {
        std::string page, error;
        EXPECT_FALSE(embedLesson(player, "POINT A, 1, 2\n", "a.plx", page, error));
        EXPECT_NE(error.find("no single place for a lesson"), std::string::npos) << error;
    }
}

TEST(HtmlLesson, TheCommandWritesTheWholePageOrNothing) {
    ScratchDir dir;
    writeFile(dir / "lesson.plx", "POINT A, 10, 20\n");
    writeFile(dir / "player.html", kPlayer);
    std::string out = (dir / "out.html").string();

    {  // no player page built (none beside the test program): how to build one, no file
        // Each block sets PLEXIDA_PLAYER only for its own scope, and the guard restores the old
        // value on leaving, so the cases do not leak into one another. With the variable unset and
        // no page beside the test program, the command returns 1 and names the build script.
        EnvVar player("PLEXIDA_PLAYER", std::nullopt);
        FakeConsole console;
        EXPECT_EQ(hostMain({"--html", out, (dir / "lesson.plx").string()}, console.console), 1);
        EXPECT_NE(console.err.str().find("build it with tools/build-web.sh"), std::string::npos)
            << console.err.str();
        EXPECT_FALSE(fs::exists(out));
    }
    {  // the page named cannot be read
        EnvVar player("PLEXIDA_PLAYER", (dir / "missing.html").string());
        FakeConsole console;
        EXPECT_EQ(hostMain({"--html", out, (dir / "lesson.plx").string()}, console.console), 1);
        EXPECT_NE(console.err.str().find("cannot read the web player"), std::string::npos);
        EXPECT_FALSE(fs::exists(out));
    }
    {  // a lesson that cannot be read
        EnvVar player("PLEXIDA_PLAYER", (dir / "player.html").string());
        FakeConsole console;
        EXPECT_EQ(hostMain({"--html", out, (dir / "nothing.plx").string()}, console.console), 1);
        EXPECT_NE(console.err.str().find("cannot read the lesson"), std::string::npos);
        EXPECT_FALSE(fs::exists(out));
    }
    {
        EnvVar player("PLEXIDA_PLAYER", (dir / "player.html").string());
        // An older page is written first so that the check below shows it fully replaced, not kept
        // or appended to.
        writeFile(out, "an older page");
        FakeConsole console;
        EXPECT_EQ(hostMain({"--html", out, (dir / "lesson.plx").string()}, console.console), 0)
            << console.err.str();
        // The 16-byte lesson written above is five groups of three plus one byte, hence the
        // closing "==". The name stored is the bare file name, without its directory.
        EXPECT_EQ(readFile(out).value_or(""),
                  "<html><body>" + lessonElement("lesson.plx", "UE9JTlQgQSwgMTAsIDIwCg==") +
                      "<script>run()</script></body></html>");
        // After a success no file with ".tmp" in its name may be left in the scratch directory.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

}  // namespace
