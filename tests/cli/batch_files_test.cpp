// What a batch does to the files around it: a full disk, links and other files planted in its
// folder, a table that is one of its own outputs, tables in other encodings, ids a spreadsheet
// would run, and a batch killed part way.
#include "cli/batch.h"
#include "cli/batch_table.h"
#include "cli/csv.h"
#include "cli/options.h"
#include "io/atomicfile.h"
#include "io/encoding.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include "../io/test_files.h"

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varkel::cli {
namespace {

using testing_files::FailingCalls;
using testing_files::namesIn;
using testing_files::put;
using testing_files::readAll;
using testing_files::TempDir;
using Names = std::set<std::string>;

constexpr const char* date = "2026-12-21 9:05:07";

struct Batched {
    BatchOutcome outcome;
    std::vector<std::string> messages;
};

Batched batch(const std::string& table, const std::string& out, unsigned jobs = 2) {
    BatchSettings s;
    s.table = table;
    s.outDir = out;
    s.jobs = jobs;
    s.date = date;
    Batched b;
    const BatchSinks sinks{[&b](const std::string& m) { b.messages.push_back(m); }, {}};
    b.outcome = runBatch(s, sinks);
    return b;
}

std::string bookOf(const Fields& f) {
    return runCalculation(f, date)->book;
}

// The pool of a row of the tables below: H from the row number, so that books differ.
Fields poolOf(std::size_t i) {
    Fields f;
    f.H = std::to_string(3000 + 100 * (i % 40));
    return f;
}

std::string tableOf(std::size_t rows) {
    std::string t = "id,H\n";
    for (std::size_t i = 0; i < rows; ++i)
        t += "p" + std::to_string(i) + "," + poolOf(i).H + "\n";
    return t;
}

// The summary's records, each its cells.
std::vector<std::vector<std::string>> summaryRows(const std::string& path) {
    const std::string bytes = readAll(path);
    csv::Reader reader(csv::textSource(bytes));
    std::vector<std::vector<std::string>> rows;
    reader.next();
    while (const auto r = reader.next())
        rows.push_back(r->cells);
    return rows;
}

// Every book in the folder is the whole book of its pool; temporaries are named as such.
void expectEveryBookWhole(const std::string& out, std::size_t rows) {
    for (const std::string& name : namesIn(out)) {
        if (name == "summary.csv") continue;
        if (name.starts_with(".")) {
            EXPECT_NE(name.find(".part-"), std::string::npos) << name;
            continue;
        }
        ASSERT_TRUE(name.starts_with("p") && name.ends_with(".txt")) << name;
        const std::size_t i = std::stoul(name.substr(1));
        ASSERT_LT(i, rows);
        ASSERT_TRUE(readAll(out + "/" + name) == bookOf(poolOf(i))) << name << " is not whole";
    }
}

TEST(BatchFiles, AFailedWriteOrSyncIsThatRowsErrorAndStatusOne) {
    struct Case {
        FailingCalls::Call call;
        int error;
        int from;
        bool once;
        std::size_t failedRows; // of 5
    };
    const Case cases[] = {
        {FailingCalls::Call::Write, ENOSPC, 3, true, 1},  // the third book's write
        {FailingCalls::Call::Write, EIO, 5, true, 1},     // the last book's write
        {FailingCalls::Call::Syncfs, EIO, 1, false, 5},   // the sync of their group
        {FailingCalls::Call::Rename, ENOSPC, 2, true, 1}, // the second book's rename
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strerrordesc_np(c.error)) + " " + std::to_string(c.from));
        TempDir dir;
        put(dir.file("t.csv"), tableOf(5));
        Batched b;
        {
            FailingCalls failing(c.call, c.error, c.from, c.once);
            b = batch(dir.file("t.csv"), dir.file("out"), 1);
        }
        EXPECT_EQ(b.outcome.status, exitWriteFailed);
        EXPECT_EQ(b.outcome.books, 5 - c.failedRows);
        const auto rows = summaryRows(dir.file("out/summary.csv"));
        ASSERT_EQ(rows.size(), 5u);
        std::size_t failed = 0;
        for (const auto& r : rows) {
            if (r[2].empty()) continue;
            ++failed;
            // The book's path, or the folder's when its sync failed.
            EXPECT_TRUE(r[2].starts_with("无法写入")) << r[2];
            EXPECT_NE(r[2].find(c.call == FailingCalls::Call::Syncfs
                                    ? dir.file("out") + "”"
                                    : dir.file("out/" + r[0] + ".txt") + "”"),
                      std::string::npos)
                << r[2];
        }
        EXPECT_EQ(failed, c.failedRows);
        EXPECT_EQ(namesIn(dir.file("out")).size(), 5 - c.failedRows + 1); // no temporaries
        expectEveryBookWhole(dir.file("out"), 5);
    }
}

TEST(BatchFiles, ASummaryThatCannotBeWrittenLeavesTheOldOneAndStatusOne) {
    TempDir dir;
    put(dir.file("t.csv"), tableOf(3));
    ASSERT_EQ(::mkdir(dir.file("out").c_str(), 0755), 0);
    put(dir.file("out/summary.csv"), "old summary");
    Batched b;
    {
        // The three books go out in one write each; the summary's first write fails.
        FailingCalls failing(FailingCalls::Call::Write, ENOSPC, 4);
        b = batch(dir.file("t.csv"), dir.file("out"), 1);
    }
    EXPECT_EQ(b.outcome.status, exitWriteFailed);
    ASSERT_FALSE(b.messages.empty());
    EXPECT_NE(
        b.messages.back().find("无法写入汇总表“" + dir.file("out/summary.csv") + "”：磁盘已满"),
        std::string::npos)
        << b.messages.back();
    EXPECT_EQ(readAll(dir.file("out/summary.csv")), "old summary");
    EXPECT_EQ(namesIn(dir.file("out")), (Names{"p0.txt", "p1.txt", "p2.txt", "summary.csv"}));
}

TEST(BatchFiles, AFullDiskLeavesNoCutBookAndStatusOne) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root; the injected "
                        "failures above cover the same path";
    TempDir dir;
    const std::string disk = dir.file("disk");
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    put(dir.file("t.csv"), tableOf(40)); // about 240 KiB of books
    const Batched b = batch(dir.file("t.csv"), disk + "/out", 3);
    const Names names = namesIn(disk + "/out");
    expectEveryBookWhole(disk + "/out", 40);
    ::umount(disk.c_str());
    EXPECT_EQ(b.outcome.status, exitWriteFailed);
    EXPECT_LT(b.outcome.books, 40u);
    for (const std::string& n : names)
        EXPECT_FALSE(n.starts_with(".")) << "temporary left: " << n;
}

TEST(BatchFiles, NothingIsWrittenThroughALinkInTheFolder) {
    TempDir dir;
    put(dir.file("t.csv"), "id\na\nb\nc\n");
    put(dir.file("outside.txt"), "keep");
    ASSERT_EQ(::mkdir(dir.file("out").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("../outside.txt", dir.file("out/b.txt").c_str()), 0);
    ASSERT_EQ(::symlink("../nowhere.txt", dir.file("out/c.txt").c_str()), 0);
    const Batched b = batch(dir.file("t.csv"), dir.file("out"));
    EXPECT_EQ(b.outcome.status, exitWriteFailed);
    EXPECT_EQ(b.outcome.books, 1u);
    EXPECT_EQ(readAll(dir.file("outside.txt")), "keep");
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere.txt")));
    EXPECT_EQ(namesIn(dir.file("out")), (Names{"a.txt", "b.txt", "c.txt", "summary.csv"}));
    const auto rows = summaryRows(dir.file("out/summary.csv"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[1][2].find("是符号链接"), std::string::npos) << rows[1][2];
    EXPECT_NE(rows[2][2].find("是符号链接"), std::string::npos) << rows[2][2];

    // A link as summary.csv refuses the batch before any book is written.
    ASSERT_EQ(::mkdir(dir.file("out2").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("../outside.txt", dir.file("out2/summary.csv").c_str()), 0);
    const Batched s = batch(dir.file("t.csv"), dir.file("out2"));
    EXPECT_EQ(s.outcome.status, exitWriteFailed);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find("是符号链接"), std::string::npos) << s.messages[0];
    EXPECT_EQ(readAll(dir.file("outside.txt")), "keep");
    EXPECT_EQ(namesIn(dir.file("out2")), Names{"summary.csv"});
}

TEST(BatchFiles, TheTableIsNeverReplacedByAnOutputOfItsOwn) {
    TempDir dir;
    // The table as the folder's summary.csv: refused before anything is written.
    ASSERT_EQ(::mkdir(dir.file("o").c_str(), 0755), 0);
    const std::string table = "H\n3000\n4000\n";
    put(dir.file("o/summary.csv"), table);
    const Batched s = batch(dir.file("o/summary.csv"), dir.file("o"));
    EXPECT_EQ(s.outcome.status, exitWriteFailed);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find("正在读取的表格"), std::string::npos) << s.messages[0];
    EXPECT_EQ(readAll(dir.file("o/summary.csv")), table);
    EXPECT_EQ(namesIn(dir.file("o")), Names{"summary.csv"});
    // Reached by another path, through a link to the folder.
    ASSERT_EQ(::symlink("o", dir.file("same").c_str()), 0);
    EXPECT_EQ(batch(dir.file("same/summary.csv"), dir.file("o")).outcome.status, exitWriteFailed);
    EXPECT_EQ(readAll(dir.file("o/summary.csv")), table);

    // The table as the book of its own row 3, and under a second name as that of row 2.
    ASSERT_EQ(::mkdir(dir.file("p").c_str(), 0755), 0);
    put(dir.file("p/3.txt"), table);
    ASSERT_EQ(::link(dir.file("p/3.txt").c_str(), dir.file("p/2.txt").c_str()), 0);
    const Batched r = batch(dir.file("p/3.txt"), dir.file("p"));
    EXPECT_EQ(r.outcome.status, exitWriteFailed);
    EXPECT_EQ(readAll(dir.file("p/3.txt")), table);
    EXPECT_EQ(readAll(dir.file("p/2.txt")), table);
    const auto rows = summaryRows(dir.file("p/summary.csv"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0][2].find("正在读取的表格"), std::string::npos) << rows[0][2];
    EXPECT_NE(rows[1][2].find("正在读取的表格"), std::string::npos) << rows[1][2];
}

TEST(BatchFiles, IdsASpreadsheetWouldRunStandAfterAQuoteInTheSummaryOnly) {
    TempDir dir;
    put(dir.file("t.csv"), "id,R\n=1+1,90\n+A,90\n-5,90\n@x,90\nplain,90\n=bad,abc\n");
    const Batched b = batch(dir.file("t.csv"), dir.file("out"));
    EXPECT_EQ(b.outcome.status, exitBadInput);
    const auto rows = summaryRows(dir.file("out/summary.csv"));
    ASSERT_EQ(rows.size(), 6u);
    const char* shown[] = {"'=1+1", "'+A", "'-5", "'@x", "plain", "'=bad"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i][0], shown[i]);
    EXPECT_EQ(rows[2][7], "90"); // the figures keep their signs and texts
    for (const char* book : {"=1+1.txt", "+A.txt", "-5.txt", "@x.txt"})
        EXPECT_TRUE(std::filesystem::exists(dir.file("out/") + book)) << book;
}

// A table that cannot be read says why in Chinese, and the output folder is not touched.
TEST(BatchFiles, ATableThatCannotBeReadIsRefusedAndNothingIsWritten) {
    TempDir dir;
    const std::pair<std::string, std::string> cases[] = {
        {dir.file("none.csv"), "无法读取表格“" + dir.file("none.csv") + "”：文件或文件夹不存在"},
        {dir.path(), "无法读取表格“" + dir.path() + "”：是文件夹"},
    };
    for (const auto& [table, message] : cases) {
        SCOPED_TRACE(table);
        const Batched b = batch(table, dir.file("out"));
        EXPECT_EQ(b.outcome.status, exitBadInput);
        EXPECT_EQ(b.messages, std::vector<std::string>{message});
        EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
    }
}

struct EncodingCase {
    std::string bytes;
    const char* named; // in the message
};

std::string wide(std::string_view ascii, bool bigEndian, int width) {
    std::string out;
    for (const char c : ascii) {
        std::string unit(width, '\0');
        unit[bigEndian ? width - 1 : 0] = c;
        out += unit;
    }
    return out;
}

TEST(BatchFiles, TablesInOtherEncodingsAreRefusedNamingTheEncoding) {
    const EncodingCase cases[] = {
        {"\xFF\xFE" + wide("id,H\n1,3000\n", false, 2), "UTF-16（小端）"},
        {"\xFE\xFF" + wide("id,H\n1,3000\n", true, 2), "UTF-16（大端）"},
        {wide("id,H\n1,3000\n", false, 2), "UTF-16（小端）"},
        {wide("id,H\n1,3000\n", true, 2), "UTF-16（大端）"},
        {std::string("\xFF\xFE\0\0", 4) + wide("id,H\n1,3000\n", false, 4), "UTF-32（小端）"},
        {wide("id,H\n1,3000\n", true, 4), "UTF-32（大端）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        TempDir dir;
        put(dir.file("t.csv"), c.bytes);
        const Batched b = batch(dir.file("t.csv"), dir.file("out"));
        EXPECT_EQ(b.outcome.status, exitBadInput);
        ASSERT_EQ(b.messages.size(), 1u);
        EXPECT_NE(b.messages[0].find(c.named), std::string::npos) << b.messages[0];
        EXPECT_NE(b.messages[0].find("另存为 UTF-8"), std::string::npos) << b.messages[0];
    }
    // GBK: "池" is B3 D8, which no UTF-8 text holds.
    TempDir dir;
    put(dir.file("t.csv"), "id,H\n\xB3\xD8-1,3000\nok,3000\n");
    const Batched b = batch(dir.file("t.csv"), dir.file("out"));
    EXPECT_EQ(b.outcome.status, exitBadInput);
    ASSERT_FALSE(b.messages.empty());
    EXPECT_NE(b.messages[0].find("不是 UTF-8 文字（像是 GBK 编码）：请把表格另存为 UTF-8"),
              std::string::npos)
        << b.messages[0];
    put(dir.file("h.csv"), "id,\xB3\xD8\n");
    const Batched h = batch(dir.file("h.csv"), dir.file("out"));
    ASSERT_FALSE(h.messages.empty());
    EXPECT_NE(h.messages[0].find("像是 GBK 编码"), std::string::npos) << h.messages[0];
}

// The batch of `rows` pools in table, into out, in a child that `signal` ends at its n-th
// file-system call, for n = 1, 2, ... until the batch ends by itself (before call `most`), at 1
// and at 4 jobs and both ways of staging; the child handles the ending signals as varkel-report
// does. The stop is an event of the batch's own, not a moment of the clock, so the sweep is the
// same on any machine. before() makes each run ready, after(exited) looks at what it left; then
// out goes. Each book is written and named: a sweep stops at more than two calls a row.
void sweepStops(const std::string& table, std::size_t rows, const std::string& out, int signal,
                int most, const std::function<void()>& before,
                const std::function<void(bool)>& after) {
    using testing_files::Staging;
    for (const Staging staging : {Staging::Unnamed, Staging::Named}) {
        for (const unsigned jobs : {1u, 4u}) {
            int stopped = 0;
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(testing_files::nameOf(staging)) + ", " +
                             std::to_string(jobs) + " jobs, " + sigabbrev_np(signal) + " at call " +
                             std::to_string(n));
                ASSERT_LT(n, most) << "the batch never ended";
                before();
                if (::testing::Test::HasFatalFailure()) return;
                const int status = testing_files::inChild([&] {
                    const testing_files::StagingAs as(staging);
                    io::removeTemporariesOnSignals();
                    const testing_files::SignalAtCall stop(signal, n);
                    return batch(table, out, jobs).outcome.status;
                });
                after(WIFEXITED(status));
                std::filesystem::remove_all(out);
                if (WIFEXITED(status)) {
                    EXPECT_EQ(WEXITSTATUS(status), exitOk);
                    break;
                }
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
                ++stopped;
            }
            EXPECT_GT(stopped, int(2 * rows)) << "each book is written and named";
        }
    }
}

// Killed at any file-system call: every book under its name is whole, summary.csv is absent or
// whole, and anything else is a temporary named as such.
TEST(BatchFiles, ABatchKilledAtAnyCallLeavesEveryBookUnderItsNameWhole) {
    constexpr std::size_t rows = 10;
    TempDir dir;
    put(dir.file("t.csv"), tableOf(rows));
    ASSERT_EQ(batch(dir.file("t.csv"), dir.file("whole"), 1).outcome.status, exitOk);
    const std::string summary = readAll(dir.file("whole/summary.csv")), out = dir.file("out");
    sweepStops(
        dir.file("t.csv"), rows, out, SIGKILL, 200, [] {},
        [&](bool exited) {
            expectEveryBookWhole(out, rows);
            const std::string now = readAll(out + "/summary.csv");
            EXPECT_TRUE(now == "<missing>" || now == summary);
            if (exited) {
                EXPECT_TRUE(now == summary);
            }
        });
}

// Holds the placing thread at its first two syncs of a one-job batch until the worker has
// staged so many unnamed books, so that the files open peak as they do when the placing thread
// is slow: the ring full (64 rows for the worker and two groups of 512), the rows taken from it
// and not yet named, the group being made durable. An open that fails lets it go on at once.
// With books staged under names (when the limit cannot be raised) it holds nothing.
class PlacingHeldBack {
  public:
    PlacingHeldBack() : saved_(io::fileCalls()) {
        state().before = saved_;
        io::fileCalls().open = &open;
        io::fileCalls().syncfs = &syncfs;
    }
    ~PlacingHeldBack() { io::fileCalls() = saved_; }
    PlacingHeldBack(const PlacingHeldBack&) = delete;
    PlacingHeldBack& operator=(const PlacingHeldBack&) = delete;

  private:
    struct State {
        io::FileCalls before;
        std::mutex mutex;
        std::condition_variable changed;
        std::size_t unnamed = 0; // the probe's and summary.csv's first, then the books'
        bool failed = false;
        int syncs = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
    static int open(int folder, const char* name, int flags, mode_t mode) {
        const int fd = state().before.open(folder, name, flags, mode);
        const int e = errno;
        {
            std::lock_guard lock(state().mutex);
            if (fd < 0) state().failed = true;
            if (fd >= 0 && (flags & O_TMPFILE) == O_TMPFILE) ++state().unnamed;
        }
        state().changed.notify_all();
        errno = e;
        return fd;
    }
    static int syncfs(int fd) {
        State& s = state();
        {
            std::unique_lock lock(s.mutex);
            const std::size_t books = s.unnamed >= 2 ? s.unnamed - 2 : 0;
            const int sync = ++s.syncs;
            if (books > 0 && sync <= 2) {
                const std::size_t until = sync == 1 ? 1600 : 2600;
                s.changed.wait(lock, [&] { return s.failed || s.unnamed - 2 >= until; });
            }
        }
        return s.before.syncfs(fd);
    }

    io::FileCalls saved_;
};

// A user's limit on open files is often 1024, which the batch raises to what its unnamed
// books need. Every file it holds open counts: those in the ring, those the placing thread has
// taken and not yet named, and those named but not yet closed. A count that left one out
// failed rows with EMFILE ("打开的文件太多") whenever the placing thread fell behind.
TEST(BatchFiles, ALowLimitOnOpenFilesFailsNoRow) {
    constexpr std::size_t rows = 3000;
    TempDir dir;
    put(dir.file("t.csv"), tableOf(rows));
    const std::string out = dir.file("out");
    const int status = testing_files::inChild([&] {
        rlimit files{};
        if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return 100;
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 64);
        if (::setrlimit(RLIMIT_NOFILE, &files) != 0) return 101;
        const PlacingHeldBack held;
        try {
            return batch(dir.file("t.csv"), out, 1).outcome.status;
        } catch (...) { // must not reach the test's own frames in the child
            return 102;
        }
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), exitOk);
    EXPECT_EQ(namesIn(out).size(), rows + 1);
    expectEveryBookWhole(out, rows);
}

// The system may give fewer threads than --jobs asks for (a limit on the user's processes):
// the batch goes on with those it has, writes the same files as ever and says so; given none,
// it is refused in words of its own and writes nothing, rather than ending in the library's
// English with status 134. As root the child becomes a user of its own, whom no other process
// counts against, so that the limit gives it a known number of threads.
TEST(BatchFiles, FewerThreadsThanAskedGiveTheSameFilesAndNoneRefuseTheBatch) {
    constexpr std::size_t rows = 30;
    constexpr unsigned jobs = 8;
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    put(dir.file("t.csv"), tableOf(rows));
    ASSERT_EQ(batch(dir.file("t.csv"), dir.file("whole"), 1).outcome.status, exitOk);
    const bool root = ::geteuid() == 0;
    // The batch's status in a child that may start this many threads beside itself.
    const auto limited = [&](rlim_t threads, const std::string& name) {
        return testing_files::inChild([&] {
            if (root && (::setgid(54321) != 0 || ::setuid(54321) != 0)) return 100;
            const rlim_t limit = root ? 1 + threads : 0;
            const rlimit r{limit, limit};
            if (::setrlimit(RLIMIT_NPROC, &r) != 0) return 101;
            Batched b;
            try {
                b = batch(dir.file("t.csv"), dir.file(name), jobs);
            } catch (...) { // must not reach the test's own frames in the child
                return 102;
            }
            std::string messages;
            for (const std::string& m : b.messages)
                messages += m + "\n";
            put(dir.file(name + ".messages"), messages);
            return b.outcome.status;
        });
    };
    const int none = limited(0, "none");
    ASSERT_TRUE(WIFEXITED(none)) << none;
    EXPECT_EQ(WEXITSTATUS(none), exitWriteFailed);
    EXPECT_EQ(readAll(dir.file("none.messages")),
              "无法开始批量计算：不能创建线程（系统资源暂时不足）\n");
    EXPECT_EQ(namesIn(dir.file("none")), Names{});
    if (!root) GTEST_SKIP() << "a known number of threads needs a user of the test's own (root)";
    const int three = limited(3, "three");
    ASSERT_TRUE(WIFEXITED(three)) << three;
    EXPECT_EQ(WEXITSTATUS(three), exitOk);
    EXPECT_EQ(readAll(dir.file("three.messages")),
              "注意：--jobs 8 只能创建 3 个线程（系统资源暂时不足），按 3 个线程计算\n");
    EXPECT_EQ(namesIn(dir.file("three")), namesIn(dir.file("whole")));
    for (const std::string& name : namesIn(dir.file("whole")))
        EXPECT_TRUE(readAll(dir.file("three/" + name)) == readAll(dir.file("whole/" + name)))
            << name;
}

// Ctrl-C or SIGTERM at any file-system call of a batch, with books of an earlier run there to
// replace: what the batch had under temporary names goes before it ends as the signal would,
// and every book under its name is whole. Where the file system has no unnamed files (a network
// share, a USB stick), each book waits under a temporary name for its group's sync.
TEST(BatchFiles, ABatchEndedBySignalAtAnyCallLeavesNoTemporary) {
    constexpr std::size_t rows = 10;
    TempDir dir;
    put(dir.file("t.csv"), tableOf(rows));
    const std::string out = dir.file("out");
    sweepStops(
        dir.file("t.csv"), rows, out, SIGTERM, 300,
        [&] {
            ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
            put(out + "/p0.txt", "old");
            put(out + "/p7.txt", "old");
        },
        [&](bool) {
            for (const std::string& name : namesIn(out))
                EXPECT_EQ(name.find(".part-"), std::string::npos) << name << " was left";
            for (const std::string old : {"p0.txt", "p7.txt"}) {
                const std::string now = readAll(out + "/" + old);
                EXPECT_TRUE(now == "old" || now == bookOf(poolOf(old == "p0.txt" ? 0 : 7))) << old;
            }
        });
}

TEST(BatchIds, TheRegisterHoldsFewBytesPerId) {
    IdRegister ids;
    constexpr std::size_t count = 200000;
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(ids.claim("pool-" + std::to_string(i), i + 2), "");
    EXPECT_NE(ids.claim("POOL-77", 9), "");
    EXPECT_NE(ids.claim("pool-199999", 9).find("第 200001 行"), std::string::npos);
    EXPECT_LT(ids.bytes() / count, 48u); // a map of strings took about 120
}

} // namespace
} // namespace varkel::cli
