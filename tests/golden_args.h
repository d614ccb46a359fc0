// The arguments of a golden case, NAME.args beside its book NAME.tmp: one argument of
// varkel-report per line, each a field's NAME=TEXT, a setting's NAME=TEXT, or "--design" for a
// book with section 六. What a case does not give keeps its default.
#pragma once

#include "calc/fields.h"
#include "design/settings.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace varkel::testing {

struct GoldenCase {
    Fields fields;
    RunOptions options;
};

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of an .args file, as the command line takes them.
inline std::vector<std::string> goldenArguments(const std::filesystem::path& args) {
    std::vector<std::string> lines;
    std::istringstream in(readBytes(args));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

inline GoldenCase goldenCase(const std::filesystem::path& args) {
    GoldenCase c;
    for (const std::string& line : goldenArguments(args)) {
        if (line == "--design") {
            c.options.sectionSix = true;
            continue;
        }
        const auto eq = line.find('=');
        const std::string name = line.substr(0, eq);
        if (eq == std::string::npos) {
            ADD_FAILURE() << args << ": bad line " << line;
        } else if (const FieldInfo* field = findField(name)) {
            c.fields.*field->text = line.substr(eq + 1);
        } else if (const design::SettingInfo* setting = design::findSetting(name)) {
            c.options.settings.*setting->text = line.substr(eq + 1);
        } else {
            ADD_FAILURE() << args << ": bad line " << line;
        }
    }
    return c;
}

// Every NAME.args of the golden folder, in name order.
inline std::vector<std::filesystem::path> goldenCases() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(VARKEL_GOLDEN_DIR))
        if (entry.path().extension() == ".args") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace varkel::testing
