// varkel-report from its arguments to its exit status: all that main() does, so that a test can
// run it in a process of its own and stop it at any file-system call.
#pragma once

#include <string_view>
#include <vector>

namespace varkel::cli {

// args without the program name. Messages go to standard error, the report to standard output
// or -o FILE. The caller installs the signal handling of the atomic writer first.
int runCommand(const std::vector<std::string_view>& args);

} // namespace varkel::cli
