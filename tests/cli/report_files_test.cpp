// What varkel-report does to the files around it, as a shell runs it: standard output and error
// redirected to files, outputs that are one of its inputs or each other, options given twice,
// tables that are no tables. After every case the folder holds what it should and nothing else.
#include "cli/command.h"
#include "cli/options.h"
#include "io/atomicfile.h"
#include "io/input_file.h"
#include "run/run.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "../io/test_files.h"

#include <csignal>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace varkel::cli {
namespace {

using testing_files::namesIn;
using testing_files::put;
using testing_files::readAll;
using testing_files::TempDir;
using Files = std::map<std::string, std::string>; // name → bytes; "*" for any bytes

// The defaults are what a script leaves when bash could not be started or did not exit normally.
// No case expects -1, so such a run fails the status check instead of passing unnoticed.
struct Shell {
    int status = -1;
    std::string err;
};

// The script in bash, in the folder, with $R the program.
Shell shell(const std::string& folder, const std::string& script) {
    // Standard output of the script itself is not kept: the cases look only at the exit code,
    // standard error and the files the script wrote.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("R", VARKEL_REPORT_EXE);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(folder));
    p.start("bash", {"-c", QString::fromStdString(script)});
    // Gives the script end of file on standard input. A command that read from it would otherwise
    // wait for ever, since the wait below has no time limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), p.readAllStandardError().toStdString()};
}

// The expected book is calculated in this process, so the cases check where the bytes go, not
// whether the calculation is right. "D" has to match the `--date D` of the scripts whose output is
// compared with it. The result is dereferenced unchecked, so the fields must be ones that
// calculate.
std::string book(const Fields& fields = {}) {
    return runCalculation(fields, "D")->book;
}

// What --save-input should write for these fields, with the other parts of the input set left
// empty. The fields need not calculate: "abc" for H is formatted here as well.
std::string inputFileOf(const Fields& fields = {}) {
    return *io::formatInputSet(io::InputSet{fields, {}, {}, std::nullopt});
}

// Serves both as a readable --input and as bytes that must survive a refused run. The newline
// stands in an ordinary literal because a raw string would keep \n as two characters.
const std::string pool = R"({"format": "varkel-pool", "version": 1, "fields": {"H": "4000"}})"
                         "\n";

// The same field that `pool` holds, for the expected output of runs that read `pool` or are given
// H=4000.
Fields h4000() {
    Fields f;
    f.H = "4000";
    return f;
}

// One row of the table: `before` is written into a new folder, `script` runs there, and the
// remaining members are compared with the outcome.
struct FileCase {
    const char* what;
    Files before;
    std::string script;
    int status;
    Files after;       // every name in the folder afterwards, and its bytes
    const char* err{}; // a part of standard error, when it matters
};

// The redirections hand the program a descriptor that is already open, so its offset and old
// contents count. With `>> f`, or inside `{ ...; } > f`, emptying the file or starting again at
// offset 0 would lose "hello" or the header. `3<> f` opens without truncating and starts at offset
// 0, and there the ten digits must be gone and the book stand alone.
TEST(ReportFiles, NoOutputDestroysWhatTheUserHad) {
    // Status 64 goes with refused options and with outputs that would replace an input or each
    // other, 2 with input that cannot be read or calculated, 1 with a batch that could not write
    // one of its files. The row with two batch commands adds their codes in the shell: 64 + 64 =
    // 128, so if either were accepted with 0 the sum would be 64.
    const FileCase cases[] = {
        {"-o /dev/stdout appended to a file keeps what it held",
         {{"f", "hello\n"}},
         "$R -o /dev/stdout --date D >> f",
         0,
         {{"f", "hello\n" + book()}}},
        {"-o /dev/stdout between a header and a footer",
         {},
         "{ echo header; $R -o /dev/stdout --date D; echo footer; } > f",
         0,
         {{"f", "header\n" + book() + "footer\n"}}},
        {"--save-input and -o both to standard output",
         {},
         "$R --save-input /dev/stdout -o /dev/stdout --date D > f",
         0,
         {{"f", inputFileOf() + book()}}},
        {"-o /dev/stderr and /proc/self/fd/1",
         {{"f", "x"}},
         "$R -o /dev/stderr --date D 2>> f && $R -o /proc/self/fd/1 --date D >> f",
         0,
         {{"f", "x" + book() + book()}}},
        {"-o standard output spelt otherwise, or reached through a link",
         {{"f", "x"}},
         "ln -s /dev/stdout so && $R -o so --date D >> f && "
         "$R -o /proc/self/../self/fd/1 --date D >> f && "
         "(cd /dev && \"$R\" -o stdout --date D) >> f && rm so",
         0,
         {{"f", "x" + book() + book() + book()}}},
        {"-o /dev/fd/3 opened by the shell",
         {{"f", "0123456789"}},
         "$R -o /dev/fd/3 --date D 3<> f",
         0,
         {{"f", book()}}},
        {"-o the --input file",
         {{"a.varkel", pool}},
         "$R --input a.varkel -o a.varkel",
         64,
         {{"a.varkel", pool}},
         "-o 的文件“a.varkel”是输入文件（--input），报告不能替换它"},
        {"-o a link to the --input file",
         {{"a.varkel", pool}},
         "ln -s a.varkel link && $R --input a.varkel -o link",
         64,
         {{"a.varkel", pool}, {"link", "*"}}},
        {"-o a second name of the --input file",
         {{"a.varkel", pool}},
         "ln a.varkel second && $R --input ./second -o a.varkel",
         64,
         {{"a.varkel", pool}, {"second", pool}}},
        {"--save-input and -o one new file",
         {},
         "$R --save-input x -o ./x",
         64,
         {},
         "是同一个文件"},
        {"--save-input and -o one file there",
         {{"x", "keep"}},
         "$R --save-input x -o x",
         64,
         {{"x", "keep"}}},
        {"--save-input over the --input file is a save",
         {{"a.varkel", pool}},
         "$R --input a.varkel --save-input a.varkel B=5000",
         0,
         {{"a.varkel", inputFileOf([] {
               // H comes from the --input file and B from the command line, and the saved file
               // must hold both. So the input has to be read before the save replaces it.
               Fields f = h4000();
               f.B = "5000";
               return f;
           }())}}},
        {"-o given twice", {}, "$R -o a -o b", 64, {}, "选项 -o 只能给出一次"},
        {"--input given twice",
         {{"a.varkel", pool}},
         "$R --input a.varkel --input a.varkel -o r",
         64,
         {{"a.varkel", pool}},
         "--input 只能给出一次"},
        {"--save-input given twice", {}, "$R --save-input a --save-input b", 64, {}},
        {"--batch and --out given twice",
         {{"t.csv", "H\n3000\n"}},
         "$R --batch t.csv --out o --out p; s=$?; $R --batch t.csv --batch t.csv --out o; "
         "exit $((s + $?))",
         128,
         {{"t.csv", "H\n3000\n"}}},
        {"--format given twice", {}, "$R --format txt --format rtf -o r", 64, {}},
        {"--batch with a folder",
         {},
         "mkdir t && $R --batch t --out out",
         2,
         {{"t", "*"}},
         "无法读取表格“t”：是文件夹"},
        {"--batch with a missing table",
         {},
         "$R --batch none.csv --out out",
         2,
         {},
         "无法读取表格“none.csv”：文件或文件夹不存在"},
        {"a field that is not UTF-8 with --save-input",
         {},
         "$R --save-input f $'H=\\xff'",
         2,
         {},
         "不是有效的 UTF-8"},
        {"a refused run after --save-input leaves the input file",
         {},
         "$R H=abc --save-input f -o r",
         2,
         {{"f", inputFileOf([] {
               // The field is saved as typed although the calculation then refuses it with status
               // 2. The report `r` must not appear, which is why `after` names only `f`.
               Fields f;
               f.H = "abc";
               return f;
           }())}}},
        {"a batch's --input as a row's book",
         {{"t.csv", "id\nin\nok\n"}, {"out/in.txt", pool}},
         "$R --batch t.csv --out out --input out/in.txt --date D",
         1,
         {{"t.csv", "id\nin\nok\n"},
          {"out/in.txt", pool},
          {"out/ok.txt", book(h4000())},
          {"out/summary.csv", "*"}},
         "是输入文件（--input），不能替换"},
        {"a batch's --input as its summary",
         {{"t.csv", "id\nok\n"}, {"out/summary.csv", pool}},
         "$R --batch t.csv --out out --input out/summary.csv",
         1,
         {{"t.csv", "id\nok\n"}, {"out/summary.csv", pool}},
         "无法写入汇总表"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // `out` is made before the files of `before`, some of which lie in it, and so it exists in
        // every case, also in those that never use it.
        TempDir dir;
        ::mkdir(dir.file("out").c_str(), 0755);
        for (const auto& [name, bytes] : c.before)
            put(dir.file(name), bytes);
        const Shell r = shell(dir.path(), c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        // A null `err` means that the message is not checked, only the status and the files.
        if (c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        }
        // Names inside `out` get the prefix "out/" so that they match the keys of `after`. For the
        // batch that refuses one row, both sets become out, out/in.txt, out/ok.txt,
        // out/summary.csv and t.csv.
        std::set<std::string> expected = {"out"}, found = namesIn(dir.path());
        for (const std::string& name : namesIn(dir.file("out")))
            found.insert("out/" + name);
        for (const auto& [name, bytes] : c.after) {
            expected.insert(name);
            // "*" asks only that the name is there, as for a folder, a link or a summary whose
            // text is not under test. The comparison sits in EXPECT_TRUE so that a failure prints
            // the name and not two whole books.
            if (bytes != "*") {
                EXPECT_TRUE(readAll(dir.file(name)) == bytes) << name;
            }
        }
        // Comparing whole sets catches a missing file as well as a leftover one, such as a
        // temporary that was not removed.
        EXPECT_EQ(found, expected);
    }
}

// Standard output takes the help and the book each in one write, not in stdio's pieces of
// 4 KiB: a reader that stops at the first match (grep -q under pipefail) must not leave while
// the program is half way, which killed it with SIGPIPE in one run of ten.
TEST(ReportFiles, StandardOutputTakesEachTextInOneWrite) {
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--help"}, std::vector<std::string_view>{"--date", "D"}}) {
        SCOPED_TRACE(args.front());
        // The command runs in a child process, and the number of calls comes back as its exit
        // code. A failed command returns 100, which cannot be mistaken for the expected 1.
        const int status = testing_files::inChild([&] {
            const testing_files::SignalAtCall counting(0, 0); // counts, never stops
            return runCommand(args) == exitOk ? testing_files::SignalAtCall::calls() : 100;
        });
        // WEXITSTATUS means something only after a normal exit, so this has to stop the test
        // first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << "write calls";
    }
}

// -o and --save-input stopped by a signal at each of their file-system calls in turn, both ways
// of staging: each file is its old bytes or its new ones, whole, and nothing else is left beside
// them. SIGINT and SIGTERM end the program as the signal does once the named temporary is gone;
// SIGKILL may leave a temporary named as such.
TEST(ReportFiles, AWriteStoppedAtAnyCallLeavesEachFileOldOrNewAndNothingBeside) {
    using testing_files::Staging;
    // These fields must stay equal to the H=4000 in the argument lists below, or the finished
    // files would not match the expected bytes.
    const Fields fields = h4000();
    const std::string report = book(fields), saved = inputFileOf(fields);
    const struct {
        const char* what;
        std::vector<std::string_view> args;
        Files after; // the new bytes
    } commands[] = {
        {"-o", {"H=4000", "-o", "r.txt", "--date", "D"}, {{"r.txt", report}}},
        {"--save-input", {"H=4000", "--save-input", "f.varkel"}, {{"f.varkel", saved}}},
        {"both",
         {"H=4000", "--save-input", "f.varkel", "-o", "r.txt", "--date", "D"},
         {{"f.varkel", saved}, {"r.txt", report}}},
    };
    // Three commands, two ways of staging and three signals make 18 sweeps, each with its own
    // count of stops.
    for (const auto& command : commands)
        for (const Staging staging : {Staging::Unnamed, Staging::Named})
            for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
                int stopped = 0;
                // Each round starts afresh and stops the command one call later than the round
                // before. The sweep ends once n is past the last call, when the command exits by
                // itself.
                for (int n = 1;; ++n) {
                    SCOPED_TRACE(std::string(command.what) + ", " + testing_files::nameOf(staging) +
                                 ", " + sigabbrev_np(signal) + " at call " + std::to_string(n));
                    // Bounds a sweep in which the command is stopped at each n and would never
                    // reach its normal exit.
                    ASSERT_LT(n, 100) << "the command never ended";
                    TempDir dir;
                    // The outputs exist beforehand with bytes unlike the new ones, so "old r.txt"
                    // can be told from the report, and an empty or half-written file matches
                    // neither.
                    for (const auto& [name, bytes] : command.after)
                        put(dir.file(name), "old " + name);
                    const int status = testing_files::inChild([&] {
                        // Changing folder in the child makes the relative output names land in the
                        // temporary folder and leaves the test's own working directory alone. 99
                        // shows up below as a wrong exit code.
                        if (::chdir(dir.path().c_str()) != 0) return 99;
                        // The handlers must be in place before `stop` can raise the signal, or a
                        // named temporary would outlive SIGINT and SIGTERM.
                        io::removeTemporariesOnSignals();
                        const testing_files::StagingAs as(staging);
                        const testing_files::SignalAtCall stop(signal, n);
                        return runCommand(command.args);
                    });
                    std::set<std::string> left = namesIn(dir.path());
                    for (const auto& [name, bytes] : command.after) {
                        const std::string now = readAll(dir.file(name));
                        // Each file is judged alone: with both outputs, a stop between the two
                        // replacements may leave f.varkel new and r.txt old.
                        EXPECT_TRUE(now == "old " + name || now == bytes) << name;
                        // Old bytes are acceptable only after a stop. A command that ran to its
                        // end must have replaced every output.
                        if (WIFEXITED(status)) {
                            EXPECT_TRUE(now == bytes) << name;
                        }
                        left.erase(name);
                    }
                    if (WIFEXITED(status)) {
                        EXPECT_EQ(WEXITSTATUS(status), exitOk);
                        EXPECT_EQ(left, std::set<std::string>{});
                        break;
                    }
                    // The child must have died from this very signal. A handler that cleaned up
                    // and then called exit would not get here, and one that ended with another
                    // signal fails.
                    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
                    ++stopped;
                    // The output names were erased above, so what remains is leftovers: allowed
                    // only after SIGKILL, which no handler can catch, and only with ".part-" in
                    // the name.
                    for (const std::string& name : left)
                        EXPECT_TRUE(signal == SIGKILL && name.find(".part-") != std::string::npos)
                            << "left beside: " << name;
                }
                // At least three stops for each output file, so 3 for a single one and 6 for both.
                // Without this a sweep whose signal never fired would finish at n = 1 and pass
                // with nothing tested.
                EXPECT_GE(stopped, 3 * int(command.after.size()));
            }
}

} // namespace
} // namespace varkel::cli
