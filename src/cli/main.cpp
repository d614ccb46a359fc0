// varkel-report: the report of one calculation run, or one per row of a table, no windows.

#include "cli/command.h"
#include "io/atomicfile.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    varkel::io::removeTemporariesOnSignals();
    return varkel::cli::runCommand(std::vector<std::string_view>(argv + 1, argv + argc));
}
