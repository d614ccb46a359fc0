// varkel-report: the report of one calculation run, or one per row of a table, no windows.

#include "cli/batch.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "design/settings.h"
#include "io/atomicfile.h"
#include "io/datetext.h"
#include "io/encoding.h"
#include "io/input_file.h"
#include "io/reportfile.h"
#include "run/run.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

namespace varkel::cli {
namespace {

// One line even when a quoted field text holds a line break.
int fail(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", oneLine(message).c_str());
    return status;
}

// Raw bytes: the line ends are already CR LF and must reach the pipe as they are.
Status writeStdout(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
        std::fflush(stdout) == 0)
        return {};
    return Error{"无法写入标准输出", {}, {}};
}

// Nothing is written anywhere until the run has succeeded. -o follows a link to the file it
// names and writes a device or FIFO as it is.
int writeReport(const Options& o) {
    const io::WrittenBook book = io::writeBook(
        o.fields, o.date ? *o.date : io::currentDateText(), o.effectiveEncoding(),
        [&o](std::string_view bytes) {
            if (!o.outFile) return writeStdout(bytes);
            return io::writeFile({*o.outFile, io::Existing::FollowLinks, "报告文件", {}}, bytes);
        },
        o.run);
    if (book.run) return exitOk;
    return fail(book.writeFailed ? exitWriteFailed : exitBadInput, book.run.error().message);
}

bool stderrIsTerminal() {
    return isatty(fileno(stderr)) != 0;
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
    BatchSettings settings{*o.batch,
                           *o.outDir,
                           o.jobs.value_or(cores > 0 ? cores : 1),
                           o.date ? *o.date : io::currentDateText(),
                           o.effectiveEncoding(),
                           o.fields,
                           o.ignoreUnknownColumns,
                           o.run};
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
    varkel::io::removeTemporariesOnSignals();
    const ParseResult parsed = parseArguments(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n%s", parsed.error().message.c_str(), usageText().c_str());
        return exitUsage;
    }
    if (parsed->help) {
        const varkel::Status written = writeStdout(usageText());
        return written ? exitOk : fail(exitWriteFailed, written.error().message);
    }
    Options o = *parsed;
    if (o.inputFile) {
        auto set = varkel::io::readInputFile(*o.inputFile);
        if (!set) return fail(exitBadInput, set.error().message);
        useInputSet(o, std::move(*set));
    }
    if (o.batch) return writeBatch(o);
    if (o.saveInput) {
        // A setting the file could not be read back with is refused as the run would refuse it.
        if (const auto settings = varkel::design::readSettings(o.run.settings); !settings)
            return fail(exitBadInput, settings.error().message);
        if (const auto saved = varkel::io::writeInputFile(*o.saveInput, setToSave(o)); !saved)
            return fail(exitWriteFailed, saved.error().message);
        if (!o.outFile) return exitOk;
    }
    return writeReport(o);
}
