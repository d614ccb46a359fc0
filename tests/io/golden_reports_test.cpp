// Whole reports, byte for byte, against files checked once by eye. Each case is a NAME.args file
// (one NAME=TEXT per line, the other fields at their defaults) beside its NAME.tmp report.
// VARKEL_UPDATE_GOLDEN=1 rewrites the reports instead of comparing them.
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

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Fields fieldsOf(const fs::path& args) {
    Fields f;
    std::istringstream in(readBytes(args));
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        const FieldInfo* field = findField(line.substr(0, eq));
        if (eq == std::string::npos || !field) {
            ADD_FAILURE() << args << ": bad line " << line;
            continue;
        }
        f.*field->text = line.substr(eq + 1);
    }
    return f;
}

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

std::vector<fs::path> cases() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(VARKEL_GOLDEN_DIR))
        if (entry.path().extension() == ".args") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(GoldenReports, EveryCaseMatchesItsReportByteForByte) {
    const bool update = std::getenv("VARKEL_UPDATE_GOLDEN") != nullptr;
    const auto all = cases();
    ASSERT_FALSE(all.empty());
    for (const fs::path& args : all) {
        const RunResult r = runCalculation(fieldsOf(args), "2026-12-21 9:05:07");
        ASSERT_TRUE(r.ok()) << args << ": " << r.error().message;
        const std::string bytes = io::encodeReport(*r, io::Encoding::Gbk);
        fs::path report = args;
        report.replace_extension(".tmp");
        if (update) {
            std::ofstream(report, std::ios::binary) << bytes;
            continue;
        }
        const std::string expected = readBytes(report);
        EXPECT_TRUE(expected == bytes)
            << report << " differs at " << firstDifference(expected, bytes);
    }
}

} // namespace
} // namespace varkel
