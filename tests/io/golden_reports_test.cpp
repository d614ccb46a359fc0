// Whole reports, byte for byte, against files checked once by eye. Each case is a NAME.args file
// (one NAME=TEXT per line, the other fields at their defaults, and "--design" for a book with
// section 六) beside its NAME.tmp report. VARKEL_UPDATE_GOLDEN=1 rewrites the reports instead
// of comparing them.
#include "golden_args.h"
#include "io/encoding.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace varkel {
namespace {

namespace fs = std::filesystem;

// The first line (CR LF separated) where the two reports part, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::size_t pos = 0, line = 1;
    while (pos < expected.size() && pos < actual.size() && expected[pos] == actual[pos]) {
        if (expected[pos] == '\n') ++line;
        ++pos;
    }
    const auto lineOf = [](const std::string& s, std::size_t at) {
        const std::size_t b = s.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t start = b == std::string::npos ? 0 : b + 1;
        return s.substr(start, s.find('\n', start) - start);
    };
    return "line " + std::to_string(line) + "\n  expected: " + lineOf(expected, pos) +
           "\n  actual:   " + lineOf(actual, pos);
}

TEST(GoldenReports, EveryCaseMatchesItsReportByteForByte) {
    const bool update = std::getenv("VARKEL_UPDATE_GOLDEN") != nullptr;
    const auto all = testing::goldenCases();
    ASSERT_FALSE(all.empty());
    for (const fs::path& args : all) {
        const testing::GoldenCase c = testing::goldenCase(args);
        const RunResult r = runCalculation(c.fields, "2026-12-21 9:05:07", c.options);
        ASSERT_TRUE(r.ok()) << args << ": " << r.error().message;
        const std::string bytes = io::encodeReport(*r, io::Encoding::Gbk);
        fs::path report = args;
        report.replace_extension(".tmp");
        if (update) {
            std::ofstream(report, std::ios::binary) << bytes;
            continue;
        }
        const std::string expected = testing::readBytes(report);
        EXPECT_TRUE(expected == bytes)
            << report << " differs at " << firstDifference(expected, bytes);
    }
}

} // namespace
} // namespace varkel
