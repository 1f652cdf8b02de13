// examples_test.cpp - every lesson of examples/ compiles and runs to its END on the headless
// display. The input a lesson needs (Enter after its last WAIT, the drags of an INTERACTION,
// the choices of a MENU) and any further expectations stand in tests/runtime/lessons/<name>.txt
// in the format of script_runner.h. The example lessons of the language reference compile.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/runtime/script_runner.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> lessons() {
    return scripttest::scriptFilesIn((fs::path(PLX_SOURCE_DIR) / "examples").string());
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    return scripttest::scriptTestName(info.param);
}

TEST(Examples, AtLeastEightLessons) { EXPECT_GE(lessons().size(), 8u); }

class Lesson : public testing::TestWithParam<std::string> {};

TEST_P(Lesson, RunsToItsEnd) {
    fs::path side = fs::path(PLX_SOURCE_DIR) / "tests" / "runtime" / "lessons" /
                    (fs::path(GetParam()).stem().string() + ".txt");
    scripttest::Expectations expect;
    std::string error;
    ASSERT_TRUE(scripttest::parseExpectations(scripttest::readText(side.string()), expect, error)) << error;
    expect.ended = true;
    scripttest::RunOutcome outcome = scripttest::runScriptInProcess(GetParam(), expect);
    for (const std::string& failure : scripttest::checkExpectations(expect, outcome)) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Examples, Lesson, testing::ValuesIn(lessons()), testName);

// The fenced blocks of docs/language.md, each split into lines.
std::vector<std::vector<std::string>> referenceExamples() {
    std::istringstream in(scripttest::readText((fs::path(PLX_SOURCE_DIR) / "docs" / "language.md").string()));
    std::vector<std::vector<std::string>> blocks;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            inside = !inside;
            if (inside) blocks.emplace_back();
        } else if (inside) {
            blocks.back().push_back(line);
        }
    }
    return blocks;
}

TEST(LanguageReference, EveryExampleIsALessonThatCompiles) {
    std::vector<std::vector<std::string>> blocks = referenceExamples();
    EXPECT_GE(blocks.size(), 5u);
    for (size_t i = 0; i < blocks.size(); ++i) {
        std::vector<int32_t> codes, lines;
        EXPECT_EQ(checkScript(blocks[i], codes, lines), 0)
            << "example " << i + 1 << " of docs/language.md, first error code "
            << (codes.empty() ? 0 : codes[0]) << " in line " << (lines.empty() ? 0 : lines[0]);
    }
}

}  // namespace
