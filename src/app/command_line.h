// The window program's command line, read before Qt starts: so that --help, --version and a
// wrong command line answer in Chinese, with or without a display, and Qt takes only the
// options that are its own.
//
//   varkel [-h | --help | --version] [QT-OPTION ...] [--] [FILE]
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::app {

// The exit status of a wrong command line, as varkel-report's.
inline constexpr int exitUsage = 64;

struct CommandLine {
    enum class Action { Open, Help, Version, Usage };
    Action action = Action::Open;
    std::string error;               // Usage: what is wrong, one line
    std::optional<std::string> file; // Open: the input file to open at start
    std::vector<std::size_t> qt;     // Open: indexes of Qt's options and their values, in order
};

// Reads the arguments after the program's name (args[0] is the first of them). In their order,
// the first of --help, -h and --version answers, and the first wrong argument is the error; an
// option of Qt's (-platform, -style, -session, …, also spelt with two dashes) is left to Qt with
// its value; "--" makes every later argument a file name; at most one file name, not empty.
CommandLine readCommandLine(const std::vector<std::string_view>& args);

// The usage, in Chinese, for --help and after a wrong command line.
std::string_view helpText();

} // namespace varkel::app
