// varkel-report: the report of one calculation run, or one per row of a table, no windows.

#include "cli/batch.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "io/datetext.h"
#include "io/encoding.h"
#include "io/reportfile.h"
#include "run/run.h"

#include <QFile>

#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace varkel::cli {
namespace {

// One line even when a quoted field text holds a line break.
int fail(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", oneLine(message).c_str());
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
    if (!run.ok()) return fail(exitBadInput, run.error().message);
    const std::string bytes = io::encodeReport(*run, o.effectiveEncoding());
    if (!o.outFile) {
        if (writeStdout(bytes)) return exitOk;
        return fail(exitWriteFailed, "无法写入标准输出");
    }
    const QString path = QFile::decodeName(QByteArray::fromStdString(*o.outFile));
    if (auto error = io::writeReportFile(path, bytes)) return fail(exitWriteFailed, *error);
    return exitOk;
}

bool stderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

// The progress line is rewritten in place; a message first clears it.
class Terminal {
  public:
    void message(const std::string& text) {
        clear();
        std::fprintf(stderr, "%s\n", oneLine(text).c_str());
    }
    void progress(const Progress& p) {
        clear();
        const double rate = p.seconds > 0 ? double(p.done + p.failed) / p.seconds : 0;
        char line[128];
        std::snprintf(line, sizeof line, "已完成 %zu 行，失败 %zu 行，每秒 %.0f 行", p.done,
                      p.failed, rate);
        std::fputs(line, stderr);
        std::fflush(stderr);
        width_ = columns(line);
    }
    void end() {
        if (width_ > 0) std::fputc('\n', stderr);
        width_ = 0;
    }

  private:
    // The Chinese characters of the line take two columns each, the digits one.
    static int columns(std::string_view text) {
        int n = 0;
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            n += u < 0x80 ? 1 : (u & 0xC0) == 0xC0 ? 2 : 0;
        }
        return n;
    }
    void clear() {
        if (width_ > 0) std::fprintf(stderr, "\r%*s\r", width_, "");
        width_ = 0;
    }
    int width_ = 0;
};

int writeBatch(const Options& o) {
    const unsigned cores = std::thread::hardware_concurrency();
    BatchSettings settings{QFile::decodeName(QByteArray::fromStdString(*o.batch)),
                           QFile::decodeName(QByteArray::fromStdString(*o.outDir)),
                           o.jobs.value_or(cores > 0 ? cores : 1),
                           o.date ? *o.date : io::currentDateText(),
                           o.effectiveEncoding(),
                           o.fields};
    Terminal terminal;
    BatchSinks sinks{[&terminal](const std::string& m) { terminal.message(m); }, {}};
    if (stderrIsTerminal())
        sinks.progress = [&terminal](const Progress& p) { terminal.progress(p); };
    const int status = runBatch(settings, sinks).status;
    terminal.end();
    return status;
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
    if (parsed.options->batch) return writeBatch(*parsed.options);
    return writeReport(*parsed.options);
}
