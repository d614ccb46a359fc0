#include "cli/command.h"

#include "cli/batch.h"
#include "cli/options.h"
#include "cli/run_notes.h"
#include "design/settings.h"
#include "io/atomicfile.h"
#include "io/datetext.h"
#include "io/encoding.h"
#include "io/input_file.h"
#include "io/posix_calls.h"
#include "io/project.h"
#include "io/rtf.h"
#include "io/system_error.h"
#include "numbers/utf8.h"
#include "run/run.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

namespace varkel::cli {
namespace {

// One line on standard error, even when a quoted field text holds a line break.
void say(const std::string& message) {
    std::fprintf(stderr, "%s\n", oneLine(message).c_str());
}

int fail(int status, const std::string& message) {
    say(message);
    return status;
}

// Raw bytes: the line ends are already CR LF and must reach the pipe as they are. In one write
// where the pipe takes it, not in stdio's pieces of 4 KiB: a reader that has what it wants and
// goes (grep -q) must not find the writer half way.
Status writeStdout(std::string_view bytes) {
    if (const int e = io::writeAll(STDOUT_FILENO, bytes))
        return Error{"无法写入标准输出：" + io::systemErrorText(e), {}, {}};
    return {};
}

// The files the command reads, which none of its outputs may replace.
std::vector<io::ReadFile> inputsOf(const Options& o) {
    std::vector<io::ReadFile> inputs;
    if (o.inputFile)
        if (auto input = io::readFileAt(*o.inputFile, "输入文件（--input）"))
            inputs.push_back(*input);
    return inputs;
}

// An output that would replace an input, or the input file just saved, is a mistake in the
// command: refused before anything is written.
std::string outputConflict(const Options& o, const std::vector<io::ReadFile>& inputs) {
    if (!o.outFile) return {};
    if (const io::ReadFile* input = io::replacedInput(*o.outFile, inputs))
        return "-o 的文件“" + *o.outFile + "”是" + input->what + "，报告不能替换它";
    if (o.saveInput) {
        const auto report = io::landingOf(*o.outFile), saved = io::landingOf(*o.saveInput);
        if (report && saved && io::overwrites(*report, *saved))
            return "-o 的文件“" + *o.outFile + "”与 --save-input 的“" + *o.saveInput +
                   "”是同一个文件，报告会替换刚保存的输入文件";
    }
    return {};
}

GivenTexts givenTexts(const Options& o) {
    return {o.givenFields.count("Hw") > 0, o.givenFields.count("n1") > 0};
}

// Nothing is written anywhere until the run has succeeded. -o follows a link to the file it
// names, writes a device, a FIFO or an open descriptor as it is, and never replaces an input.
int writeReport(const Options& o, const std::vector<io::ReadFile>& inputs) {
    const RunResult run = runCalculation(o.fields, o.date ? *o.date : io::currentDateText(), o.run);
    if (!run) return fail(exitBadInput, run.error().message);
    const io::Encoding encoding = o.effectiveEncoding();
    std::string converted;
    if (o.effectiveFormats().rtf)
        converted = io::bookRtf(*run, o.project);
    else if (encoding != io::Encoding::Gbk)
        converted = io::encodeReport(*run, encoding);
    // The book is GBK already: only another encoding or the RTF makes a copy.
    const std::string_view bytes = converted.empty() ? std::string_view(run->book) : converted;
    const Status written =
        o.outFile
            ? io::writeFile({*o.outFile, io::Existing::FollowLinks, "报告文件", inputs}, bytes)
            : writeStdout(bytes);
    if (!written) return fail(exitWriteFailed, written.error().message);
    for (const std::string& note : runNotes(o.fields, givenTexts(o), *run))
        say(note);
    return exitOk;
}

// The fields, the settings and the project texts as a .varkel file. What cannot be saved as
// given (a bad setting, a text that is not UTF-8) is a refused input, before anything is
// written; only the write itself can fail with status 1.
int saveInput(const Options& o) {
    if (const auto settings = design::readSettings(o.run.settings); !settings)
        return fail(exitBadInput, settings.error().message);
    const Result<std::string> bytes = io::formatInputSet(setToSave(o));
    if (!bytes)
        return fail(exitBadInput,
                    "无法保存输入文件“" + *o.saveInput + "”：" + bytes.error().message);
    if (const Status saved =
            io::writeFile({*o.saveInput, io::Existing::FollowLinks, "输入文件", {}}, *bytes);
        !saved)
        return fail(exitWriteFailed, saved.error().message);
    return exitOk;
}

bool stderrIsTerminal() {
    return isatty(fileno(stderr)) != 0;
}

// The progress line is rewritten in place; a message first clears it.
class Terminal {
  public:
    void message(const std::string& text) {
        clear();
        say(text);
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

int writeBatch(const Options& o, const std::vector<io::ReadFile>& inputs) {
    const unsigned cores = std::thread::hardware_concurrency();
    BatchSettings settings;
    settings.table = *o.batch;
    settings.outDir = *o.outDir;
    settings.jobs = o.jobs.value_or(cores > 0 ? cores : 1);
    settings.date = o.date ? *o.date : io::currentDateText();
    settings.encoding = o.effectiveEncoding();
    settings.base = o.fields;
    settings.ignoreUnknownColumns = o.ignoreUnknownColumns;
    settings.options = o.run;
    settings.inputs = inputs;
    settings.formats = o.effectiveFormats();
    settings.project = o.project;
    settings.givenBase = givenTexts(o);
    Terminal terminal;
    BatchSinks sinks{[&terminal](const std::string& m) { terminal.message(m); }, {}};
    if (stderrIsTerminal())
        sinks.progress = [&terminal](const Progress& p) { terminal.progress(p); };
    const int status = runBatch(settings, sinks).status;
    terminal.end();
    return status;
}

} // namespace

int runCommand(const std::vector<std::string_view>& args) {
    const ParseResult parsed = parseArguments(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n%s", oneLine(parsed.error().message).c_str(),
                     usageText().c_str());
        return exitUsage;
    }
    if (parsed->help) {
        const Status written = writeStdout(usageText());
        return written ? exitOk : fail(exitWriteFailed, written.error().message);
    }
    Options o = *parsed;
    const std::vector<io::ReadFile> inputs = inputsOf(o);
    if (const std::string conflict = outputConflict(o, inputs); !conflict.empty())
        return fail(exitUsage, conflict);
    if (o.inputFile) {
        auto set = io::readInputFile(*o.inputFile);
        if (!set) return fail(exitBadInput, set.error().message);
        useInputSet(o, std::move(*set));
    }
    if (o.batch) return writeBatch(o, inputs);
    if (const Status project = io::checkProjectTexts(o.project); !project)
        return fail(exitBadInput, project.error().message);
    if (o.saveInput) {
        if (const int saved = saveInput(o); saved != exitOk) return saved;
        if (!o.outFile) return exitOk;
    }
    return writeReport(o, inputs);
}

} // namespace varkel::cli
