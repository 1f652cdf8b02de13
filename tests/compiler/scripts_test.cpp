// Runs every script in tests/compiler/scripts through the compiler and compares the result and
// the (code, line) pairs with the expectations written in the script's own comment lines:
//   ' result: -1          the value parseScript returns
//   ' expect: 0x210a 2    one error code and its line, in the order the errors are found
// A script with a sidecar NAME.dump must also produce exactly that listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "compile_helper.h"
#include "compiler/compiler.h"

namespace {

namespace fs = std::filesystem;

struct Expectation {
    int32_t result = 0;
    std::vector<std::pair<int32_t, int32_t>> errors;  // code, line
};

Expectation expectationOf(const std::vector<std::string>& lines) {
    Expectation e;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string mark, word;
        in >> mark >> word;
        if (mark != "'") continue;
        if (word == "result:") in >> e.result;
        if (word == "expect:") {
            std::string code;
            int32_t number = 0;
            in >> code >> number;
            e.errors.emplace_back(static_cast<int32_t>(std::stol(code, nullptr, 0)), number);
        }
    }
    return e;
}

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(PLX_SOURCE_DIR) / "tests/compiler/scripts"))
        if (entry.path().extension() == ".plx") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Script : public testing::TestWithParam<std::string> {};

TEST_P(Script, CompilesAsExpected) {
    fs::path dir = fs::path(PLX_SOURCE_DIR) / "tests/compiler/scripts";
    std::vector<std::string> lines = readLines(dir / (GetParam() + ".plx"));
    Expectation expected = expectationOf(lines);
    ASSERT_TRUE(expected.result == 0 || !expected.errors.empty()) << "script states no errors";

    ProgramStore program;
    SymbolTable symbols;
    std::vector<int32_t> counts, codes{7}, numbers{7};
    int32_t result = parseScript(lines, program, codes, numbers, symbols, counts);

    EXPECT_EQ(result, expected.result);
    if (expected.result == 0) {
        EXPECT_EQ(codes, std::vector<int32_t>{7}) << "lists left as passed";
    } else {
        std::vector<std::pair<int32_t, int32_t>> found;
        ASSERT_EQ(codes.size(), numbers.size());
        for (size_t i = 0; i < codes.size(); ++i) found.emplace_back(codes[i], numbers[i]);
        EXPECT_EQ(found, expected.errors);
    }
    fs::path dump = dir / (GetParam() + ".dump");
    if (fs::exists(dump)) {
        std::ifstream in(dump, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(dumpProgram(program, symbols, counts), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Compiler, Script, testing::ValuesIn(scriptNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
