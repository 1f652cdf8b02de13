// scripts_test.cpp - every lesson script of tests/scripts runs in-process on the headless display
// with its timed input, and ends as the expectations beside it say (see script_runner.h).
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/runtime/script_runner.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> scriptFiles() {
    return scripttest::scriptFilesIn((fs::path(PLX_SOURCE_DIR) / "tests" / "scripts").string());
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    return scripttest::scriptTestName(info.param);
}

class Script : public testing::TestWithParam<std::string> {};

TEST_P(Script, RunsAsItsExpectationsSay) {
    scripttest::Expectations expect;
    std::string error;
    ASSERT_TRUE(scripttest::parseExpectations(scripttest::readText(GetParam()), expect, error)) << error;
    scripttest::RunOutcome outcome = scripttest::runScriptInProcess(GetParam(), expect);
    for (const std::string& failure : scripttest::checkExpectations(expect, outcome)) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Lessons, Script, testing::ValuesIn(scriptFiles()), testName);

}  // namespace
