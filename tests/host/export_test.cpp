// export_test.cpp - --export: the figure as SVG, PDF and PNG, checked against the raster page.
//
// Each lesson runs once in the real program, headless, with its timed input, writing the screen
// (--snapshot) and the figure (--export). The SVG is rendered at 1x with rsvg-convert and
// compared with the page part of the snapshot (figure_compare.h): the share of drawn pixels of
// each picture that have a drawn pixel of the same colour within 2 pixels in the other.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "figure_compare.h"
#include "host_fixture.h"

namespace {

using namespace hosttest;
using figuretest::Picture;

const fs::path kSource = PLX_SOURCE_DIR;

// The timed input of a lesson: its "'! input" lines, from the script or its lesson file.
std::string inputOf(const fs::path& script, const fs::path& lessonFile) {
    std::string events;
    for (const fs::path& from : {script, lessonFile}) {
        std::ifstream in(from);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("'! input ", 0) == 0) events += line.substr(9) + "\n";
        if (!events.empty()) break;
    }
    return events;
}

// Runs a command through the shell; its exit status.
int shell(const std::string& command) { return std::system(command.c_str()); }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

struct Lesson {
    const char* script;      // under the source folder
    double least;            // the share both ways must reach
};

// The examples and one small lesson per kind of object. Figures measured when this was written
// (raster share / vector share): circumcircle 0.9992 / 1.0000, drag-triangle 0.9996 / 1.0000,
// incircle 0.9993 / 0.9980, locus 1.0000 / 1.0000, parallels 1.0000 / 0.9985,
// perpendicular-bisector 0.9996 / 1.0000, tangents 1.0000 / 0.9993, thales 0.9997 / 0.9996,
// triangle-centres 0.9937 / 0.9999, points 1.0000 / 1.0000, lines 0.9995 / 0.9996,
// circles 0.9988 / 1.0000, fills 0.9998 / 1.0000, states 1.0000 / 1.0000.
const Lesson kLessons[] = {
    {"examples/circumcircle.plx", 0.99},
    {"examples/drag-triangle.plx", 0.99},
    {"examples/incircle.plx", 0.99},
    {"examples/locus.plx", 0.99},
    {"examples/parallels.plx", 0.99},
    {"examples/perpendicular-bisector.plx", 0.99},
    {"examples/tangents.plx", 0.99},
    {"examples/thales.plx", 0.99},
    {"examples/triangle-centres.plx", 0.99},
    {"tests/host/figures/points.plx", 0.99},
    {"tests/host/figures/lines.plx", 0.99},
    {"tests/host/figures/circles.plx", 0.99},
    {"tests/host/figures/fills.plx", 0.99},
    {"tests/host/figures/states.plx", 0.99},
};

struct Exported {
    ProgramRun run;
    fs::path snapshot, svg, pdf, rendered;
};

Exported runLesson(const ScratchDir& dir, const fs::path& script) {
    Exported e;
    fs::path lessonFile = kSource / "tests/runtime/lessons" / (script.stem().string() + ".txt");
    writeFile(dir / "events.txt", inputOf(script, lessonFile));
    e.snapshot = dir / "snapshot.png";
    e.svg = dir / "figure.svg";
    e.pdf = dir / "figure.pdf";
    e.rendered = dir / "rendered.png";
    e.run = runProgram({"--headless", "--input", "events.txt", "--snapshot", e.snapshot.string(),
                        "--export", e.svg.string(), "--export", e.pdf.string(), script.string()},
                       dir.path());
    return e;
}

class FigureMatchesPage : public testing::TestWithParam<Lesson> {};

TEST_P(FigureMatchesPage, WithinTwoPixelsBothWays) {
    ScratchDir dir;
    const fs::path script = kSource / GetParam().script;
    Exported e = runLesson(dir, script);
    ASSERT_EQ(e.run.status, 0) << e.run.err;
    ASSERT_TRUE(fs::exists(e.svg));
    ASSERT_EQ(shell("rsvg-convert " + quoted(e.svg) + " -o " + quoted(e.rendered)), 0);
    Picture vector = figuretest::readPng(e.rendered.string());
    Picture screen = figuretest::readPng(e.snapshot.string());
    ASSERT_GT(vector.width, 0);
    ASSERT_GT(screen.width, 0);
    // The SVG is the page's size: the screen's width at most, the bar's 20 rows less at least.
    EXPECT_LE(vector.width, screen.width);
    EXPECT_LE(vector.height, screen.height - 20);
    Picture page = figuretest::crop(screen, vector.width, vector.height);
    figuretest::Match m = figuretest::compareFigures(page, vector, 0xFFFFFF);
    EXPECT_GT(m.rasterDrawn, 500) << "the lesson drew next to nothing";
    EXPECT_GE(m.rasterShare(), GetParam().least)
        << m.rasterMatched << " of " << m.rasterDrawn << " raster pixels";
    EXPECT_GE(m.vectorShare(), GetParam().least)
        << m.vectorMatched << " of " << m.vectorDrawn << " vector pixels";
    // The PDF is a PDF of one page, written completely.
    std::string pdf = readFile(e.pdf).value_or("");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Lessons, FigureMatchesPage, testing::ValuesIn(kLessons),
                         [](const testing::TestParamInfo<Lesson>& info) {
                             std::string name = fs::path(info.param.script).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

std::string pdfText(const fs::path& pdf, const fs::path& dir) {
    fs::path text = dir / "text.txt";
    if (shell("pdftotext " + quoted(pdf) + " " + quoted(text)) != 0) return "";
    return readFile(text).value_or("");
}

// Labels drawn before a CLS, triangles of earlier drag passes and of the drag before Replay
// leave nothing behind: the PDF's text holds the final labels only (and the compare above
// finds no stray pixels).
TEST(Export, PdfTextHoldsTheLabelsOfTheLastStateOnly) {
    ScratchDir dir;
    Exported e = runLesson(dir, kSource / "tests/host/figures/states.plx");
    ASSERT_EQ(e.run.status, 0) << e.run.err;
    std::string text = pdfText(e.pdf, dir.path());
    for (const char* label : {"A", "B", "C", "M"}) EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_EQ(text.find('Z'), std::string::npos) << "the label cleared by CLS is in the figure";
    // One triangle: each corner label once.
    EXPECT_EQ(std::count(text.begin(), text.end(), 'A'), 1) << text;
}

TEST(Export, GreekAndDegreeLabelsReadAsTheirLetters) {
    ScratchDir dir;
    Exported e = runLesson(dir, kSource / "tests/host/figures/circles.plx");
    ASSERT_EQ(e.run.status, 0) << e.run.err;
    std::string text = pdfText(e.pdf, dir.path());
    EXPECT_NE(text.find("\xCE\xB1"), std::string::npos) << text;  // alpha
    EXPECT_NE(text.find("\xCE\xB2="), std::string::npos) << text;  // beta=...
    EXPECT_NE(text.find("\xC2\xB0"), std::string::npos) << text;   // the degree sign
}

TEST(Export, EveryFormatAtOnceAndPngAtItsScale) {
    ScratchDir dir;
    writeFile(dir / "lesson.plx", "SPEED 10\nPOINT A, 100, 100\nMARKPOINT A\nEND\n");
    ProgramRun run = runProgram({"--headless", "--export", "a.svg", "--export", "b.PDF", "--export",
                                 "c.png", "--export", "d.png", "--export-scale", "3", "lesson.plx"},
                                dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"a.svg", "b.PDF", "c.png", "d.png"}) EXPECT_TRUE(fs::exists(dir / name)) << name;
    Picture png = figuretest::readPng((dir / "c.png").string());
    EXPECT_EQ(png.width, 640 * 3);
    EXPECT_EQ(png.height, 460 * 3);
    // No temporary file is left beside them.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(Export, PathsThatCannotBeWrittenAreRefusedBeforeTheRun) {
    ScratchDir dir;
    writeFile(dir / "lesson.plx", "POINT A, 100, 100\nEND\n");
    fs::create_directories(dir / "folder.svg");
    struct Case {
        std::string path, message;
    };
    const Case cases[] = {
        {"no-such-folder/figure.svg", "No such file or directory"},
        {"figure.eps", "must end in .svg, .pdf or .png"},
        {"figure", "must end in .svg, .pdf or .png"},
        {"folder.svg", "it is a folder"},
    };
    for (const Case& c : cases) {
        ProgramRun run = runProgram({"--headless", "--snapshot", "shot.png", "--export", c.path, "lesson.plx"},
                                    dir.path());
        EXPECT_EQ(run.status, 2) << c.path;
        EXPECT_NE(run.err.find(c.path), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir / "shot.png")) << "the lesson ran for " << c.path;
    }
    ProgramRun bad = runProgram({"--export-scale", "0", "lesson.plx"}, dir.path());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--export-scale"), std::string::npos) << bad.err;
}

TEST(Export, WithoutItsModuleExportIsRefusedBeforeTheRunAndSaysWhy) {
    ScratchDir dir;
    writeFile(dir / "lesson.plx", "POINT A, 100, 100\nEND\n");
    writeFile(dir / "broken.so", "not a module");
    for (const fs::path& module : {dir / "missing.so", dir / "broken.so"}) {
        EnvVar named("PLEXIDA_EXPORT_MODULE", module.string());
        ProgramRun run = runProgram({"--headless", "--snapshot", "shot.png", "--export", "figure.svg", "lesson.plx"},
                                    dir.path());
        EXPECT_EQ(run.status, 2) << module;
        EXPECT_NE(run.err.find("figure.svg': exporting needs cairo"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir / "shot.png")) << "the lesson ran";
        EXPECT_FALSE(fs::exists(dir / "figure.svg"));
    }
}

TEST(Export, AReadOnlyFolderIsRefusedAndKeepsAnOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ScratchDir dir;
    writeFile(dir / "lesson.plx", "POINT A, 100, 100\nEND\n");
    fs::create_directories(dir / "locked");
    writeFile(dir / "locked" / "figure.svg", "old");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    ProgramRun run = runProgram({"--headless", "--export", "locked/figure.svg", "lesson.plx"}, dir.path());
    fs::permissions(dir / "locked", fs::perms::owner_all);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(readFile(dir / "locked" / "figure.svg").value_or(""), "old");
}

}  // namespace
