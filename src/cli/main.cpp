// varkel-report: the report of one calculation run, without the windows.

#include "calc/run.h"
#include "cli/options.h"
#include "io/datetext.h"
#include "io/encoding.h"
#include "io/reportfile.h"

#include <QFile>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::cli {
namespace {

// One line even when a quoted field text holds a line break.
int fail(int status, const std::string& message) {
    std::string line;
    for (const char c : message)
        line += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    std::fprintf(stderr, "%s\n", line.c_str());
    return status;
}

// Raw bytes: the line ends are already CR LF and must reach the pipe as they are.
bool writeStdout(const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
}

// Nothing is written anywhere until the run and the encoding have both succeeded.
int writeReport(const Options& o) {
    const RunResult run = runCalculation(o.fields, o.date ? *o.date : io::currentDateText());
    if (!run.ok()) return fail(exitBadInput, run.error);
    const io::EncodeResult bytes = io::encodeReport(run.output->lines, o.effectiveEncoding());
    if (!bytes.ok()) return fail(exitBadInput, bytes.error);
    if (!o.outFile) {
        if (writeStdout(*bytes.bytes)) return exitOk;
        return fail(exitWriteFailed, "无法写入标准输出");
    }
    const QString path = QFile::decodeName(QByteArray::fromStdString(*o.outFile));
    if (auto error = io::writeReportFile(path, *bytes.bytes)) return fail(exitWriteFailed, *error);
    return exitOk;
}

} // namespace
} // namespace varkel::cli

int main(int argc, char** argv) {
    using namespace varkel::cli;
    const ParseResult parsed = parseArguments(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), usageText().c_str());
        return exitUsage;
    }
    if (parsed.options->help) {
        std::fputs(usageText().c_str(), stdout);
        return exitOk;
    }
    return writeReport(*parsed.options);
}
