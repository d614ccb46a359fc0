// varkel-report as its users run it, each run a process of its own:
// - batches of 100,000 pools into a folder on disk and into memory (/dev/shm) at 1, 2, 4 and 8
//   jobs, each against (1 job) / jobs of the same place;
// - one book with -o FILE against /bin/true and against a plain program that writes a file of
//   the same size with write, fdatasync and rename, the three run in turn in one loop;
// - the floor of a batch: the files of 20,000 books written into one folder with the batch's
//   calls on 1 and 4 threads, with no computation, and the batch of the same pools at 1 and 4
//   jobs against that floor plus the computation of their books;
// - the peak memory of a batch of a million refused rows with ids;
// - the table reader passing over a refused line of 256 MiB.
//
// VARKEL_REPORT=/path/to/varkel-report measures another build of the program (the same bench
// for before and after a change); VARKEL_BENCH_ROWS changes the batches' rows.
#include "cli/csv.h"
#include "run/run.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr const char* date = "2026-12-21 9:05:07";

std::string program() {
    const char* other = std::getenv("VARKEL_REPORT");
    return other && *other ? other : VARKEL_REPORT_EXE;
}

std::size_t batchRows() {
    const char* rows = std::getenv("VARKEL_BENCH_ROWS");
    return rows && *rows ? std::stoul(rows) : 100000;
}

struct Child {
    int status = -1;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs a program to its end; standard output to outPath when given.
Child run(const std::vector<std::string>& args, const char* outPath = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath ? outPath : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    Child c;
    rusage usage{};
    if (wait4(pid, &c.status, 0, &usage) != pid) throw std::runtime_error("lost " + args[0]);
    c.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    c.peakKiB = usage.ru_maxrss;
    return c;
}

// A folder of its own under root, removed at the end.
class Folder {
  public:
    explicit Folder(const std::string& root) {
        std::string pattern = root + "/varkel-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + root);
        path_ = pattern;
    }
    ~Folder() {
        std::error_code e;
        fs::remove_all(path_, e);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Pools whose books take different shapes: two-way, open, dry without columns, deep,
// cantilever with ground water, open cantilever; the cells of H, B, H0, h2, n1 and Hd.
constexpr const char* variants[] = {
    "3000,3000,2400,100,1,500", "3000,3000,2400,0,1,500",     "3000,3000,2400,100,0,0",
    "1100,1000,2400,100,1,500", "12000,3000,2400,100,1,2500", "12000,6000,3600,0,1,500",
};
constexpr std::size_t variantCount = std::size(variants);

void writeTable(const std::string& path, std::size_t rows, bool refused = false) {
    std::ofstream out(path, std::ios::binary);
    out << "id,H,B,H0,h2,n1,Hd\n";
    for (std::size_t i = 0; i < rows; ++i)
        out << "pool-" << i << ","
            << (refused ? "x,3000,2400,100,1,500" : variants[i % variantCount]) << "\n";
    if (!out.flush()) throw std::runtime_error("cannot write the table");
}

// A variant's cells as the fields of a pool.
varkel::Fields fieldsOf(std::size_t variant) {
    varkel::Fields f;
    std::string* const cells[] = {&f.H, &f.B, &f.H0, &f.h2, &f.n1, &f.Hd};
    std::string text = variants[variant];
    for (std::string* cell : cells) {
        const auto comma = text.find(',');
        *cell = text.substr(0, comma);
        text.erase(0, comma == std::string::npos ? text.size() : comma + 1);
    }
    return f;
}

double batchSeconds(const std::string& root, const std::string& table, unsigned jobs) {
    Folder out(root);
    const Child c = run({program(), "--batch", table, "--out", out.file("out"), "--jobs",
                         std::to_string(jobs), "--date", date});
    if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0)
        throw std::runtime_error("the batch failed");
    return c.seconds;
}

std::string rootOf(std::int64_t where) {
    if (where == 1) return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/var/tmp"; // /var/tmp: on disk where /tmp may be in memory
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Arguments: where (0 disk, 1 memory), jobs. The one-job time of the same place is measured
// once and kept, so that each row of the table gives its ratio to (1 job) / jobs.
void BM_Batch(benchmark::State& state) {
    static std::map<std::int64_t, double> oneJob;
    const std::string root = rootOf(state.range(0));
    const auto jobs = static_cast<unsigned>(state.range(1));
    Folder tables(root);
    const std::string table = tables.file("table.csv");
    writeTable(table, batchRows());
    if (!oneJob.count(state.range(0))) oneJob[state.range(0)] = batchSeconds(root, table, 1);
    for (auto _ : state) {
        const double seconds = jobs == 1 ? oneJob[state.range(0)] : batchSeconds(root, table, jobs);
        state.SetIterationTime(seconds);
        state.counters["rows/s"] = double(batchRows()) / seconds;
        state.counters["vs_ideal"] = seconds / (oneJob[state.range(0)] / jobs);
    }
}
BENCHMARK(BM_Batch)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}})
    ->ArgNames({"memory", "jobs"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// -o FILE, /bin/true and the plain writer in turn, so that the machine's drift meets all three.
void BM_ReportCommand(benchmark::State& state) {
    const std::string root = rootOf(state.range(0));
    Folder dir(root);
    const std::string book = dir.file("book.txt");
    if (run({program(), "-o", book, "--date", date}).status != 0)
        throw std::runtime_error("varkel-report failed");
    const std::string size = std::to_string(fs::file_size(book));
    std::vector<double> report, truth, plain;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            report.push_back(run({program(), "-o", book, "--date", date}).seconds);
            truth.push_back(run({"/bin/true"}).seconds);
            plain.push_back(run({PLAIN_WRITER_EXE, dir.file("plain.txt"), size}).seconds);
        }
        state.SetIterationTime(median(report));
    }
    state.counters["report_us"] = median(report) * 1e6;
    state.counters["true_us"] = median(truth) * 1e6;
    state.counters["plain_us"] = median(plain) * 1e6;
    state.counters["x_true"] = median(report) / median(truth);
    state.counters["x_plain"] = median(report) / median(plain);
}
BENCHMARK(BM_ReportCommand)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("memory")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

constexpr std::size_t floorRows = 20000;
constexpr std::size_t floorSyncEvery = 512; // books made durable by one sync in the batch

// Runs work(i) for every i below count on that many threads, each taking the next i.
double onThreads(unsigned threads, std::size_t count,
                 const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> running;
    for (unsigned t = 0; t < threads; ++t)
        running.emplace_back([&] {
            for (std::size_t i; (i = next.fetch_add(1)) < count;)
                work(i);
        });
    for (std::thread& t : running)
        t.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The books of the variants, as a batch writes them.
const std::vector<std::string>& variantBooks() {
    static const std::vector<std::string> books = [] {
        std::vector<std::string> b;
        for (std::size_t v = 0; v < variantCount; ++v)
            b.push_back(varkel::runCalculation(fieldsOf(v), date)->book);
        return b;
    }();
    return books;
}

// A plain writer with the batch's calls: a file without a name, one write, a link to its name,
// close, and one syncfs of the folder per floorSyncEvery files.
double floorSeconds(const std::string& root, unsigned threads) {
    Folder dir(root);
    const std::string out = dir.file("out");
    if (::mkdir(out.c_str(), 0777) != 0) throw std::runtime_error("cannot make " + out);
    const int folder = ::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::atomic<bool> byDescriptor{true};
    const double seconds = onThreads(threads, floorRows, [&](std::size_t i) {
        const std::string& book = variantBooks()[i % variantCount];
        const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, book.data(), book.size()) != ssize_t(book.size()))
            throw std::runtime_error("the floor cannot write in " + root);
        const std::string name = "pool-" + std::to_string(i) + ".txt";
        if (!byDescriptor || ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) != 0) {
            byDescriptor = false;
            char proc[32];
            std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
            if (::linkat(AT_FDCWD, proc, folder, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
                throw std::runtime_error("the floor cannot name a file in " + root);
        }
        ::close(fd);
        if (i % floorSyncEvery == floorSyncEvery - 1) ::syncfs(folder);
    });
    ::syncfs(folder);
    ::close(folder);
    return seconds;
}

// The books of the pools computed on that many threads, and nothing written.
double computationSeconds(unsigned threads) {
    std::vector<varkel::Fields> pools;
    for (std::size_t v = 0; v < variantCount; ++v)
        pools.push_back(fieldsOf(v));
    return onThreads(threads, floorRows, [&](std::size_t i) {
        const varkel::RunResult run = varkel::runCalculation(pools[i % variantCount], date);
        benchmark::DoNotOptimize(run->book.data());
    });
}

// Arguments: where (0 disk, 1 memory), jobs. Each of the three is measured five times in turn,
// so that the machine's drift meets all of them; x_floor is the batch's median against the
// floor's plus the computation's, the aim being at most 1.2.
void BM_BatchAgainstItsFloor(benchmark::State& state) {
    const std::string root = rootOf(state.range(0));
    const auto jobs = static_cast<unsigned>(state.range(1));
    Folder tables(root);
    const std::string table = tables.file("table.csv");
    writeTable(table, floorRows);
    std::vector<double> batch, floor, computation;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            batch.push_back(batchSeconds(root, table, jobs));
            floor.push_back(floorSeconds(root, jobs));
            computation.push_back(computationSeconds(jobs));
        }
        state.SetIterationTime(median(batch));
    }
    state.counters["batch_s"] = median(batch);
    state.counters["floor_s"] = median(floor);
    state.counters["compute_s"] = median(computation);
    state.counters["x_floor"] = median(batch) / (median(floor) + median(computation));
}
BENCHMARK(BM_BatchAgainstItsFloor)
    ->ArgsProduct({{1, 0}, {1, 4}})
    ->ArgNames({"memory", "jobs"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// A million rows with ids, each refused before its run: what grows is what the batch keeps per
// row, the ids it has seen.
void BM_BatchPeakMemoryWithIds(benchmark::State& state) {
    Folder dir("/dev/shm");
    const auto rows = static_cast<std::size_t>(state.range(0));
    writeTable(dir.file("t.csv"), rows, true);
    for (auto _ : state) {
        const Child c = run(
            {program(), "--batch", dir.file("t.csv"), "--out", dir.file("out"), "--date", date});
        state.SetIterationTime(c.seconds);
        state.counters["peak_MiB"] = double(c.peakKiB) / 1024;
        state.counters["bytes/row"] = double(c.peakKiB) * 1024 / double(rows);
    }
}
BENCHMARK(BM_BatchPeakMemoryWithIds)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// A header, a line of 256 MiB that is refused, and one good row.
void BM_TableReaderPassesOverALongLine(benchmark::State& state) {
    const char fill = static_cast<char>(state.range(0));
    const std::string text = "H\n" + std::string(std::size_t(256) << 20, fill) + "\n3000\n";
    for (auto _ : state) {
        varkel::cli::csv::Reader reader(varkel::cli::csv::textSource(text));
        std::size_t records = 0;
        while (const auto r = reader.next())
            records += r->error.empty() ? 1 : 0;
        if (records != 2) throw std::runtime_error("the reader lost a record");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_TableReaderPassesOverALongLine)
    ->Arg('x')
    ->Arg(',')
    ->ArgName("byte")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
