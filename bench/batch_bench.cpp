// Batch runs: a table of pools on several threads against the same pools as single runs one
// after the other, each run to its book file; and the batch's peak memory for tables of two
// lengths, which streaming keeps level.
#include "cli/batch.h"
#include "cli/csv.h"
#include "io/encoding.h"
#include "io/reportfile.h"
#include "run/run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef __unix__
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace varkel {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* date = "2026-12-21 9:05:07";

struct Variant {
    std::vector<std::pair<const char*, const char*>> texts;
};

// Pools whose books take different shapes: two-way, open, dry without columns, deep,
// cantilever with ground water, open cantilever.
const std::vector<Variant>& variants() {
    static const std::vector<Variant> v = {
        {{}},
        {{{"h2", "0"}}},
        {{{"n1", "0"}, {"Hd", "0"}}},
        {{{"H", "1100"}, {"B", "1000"}}},
        {{{"H", "12000"}, {"Hd", "2500"}}},
        {{{"h2", "0"}, {"H", "12000"}, {"B", "6000"}, {"H0", "3600"}}},
    };
    return v;
}

const std::vector<const char*> columns = {"H", "B", "H0", "h2", "n1", "Hd"};

Fields fieldsOf(const Variant& v) {
    Fields f;
    for (const auto& [name, text] : v.texts)
        f.*findField(name)->text = text;
    return f;
}

// The table is written a row at a time: it is not held in memory either.
void writeTable(const QString& path, std::size_t rows) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the table");
    file.write(cli::csv::recordText({columns.begin(), columns.end()}).c_str());
    for (std::size_t i = 0; i < rows; ++i) {
        const Fields f = fieldsOf(variants()[i % variants().size()]);
        std::vector<std::string> cells;
        for (const char* name : columns)
            cells.push_back(f.*findField(name)->text);
        file.write(cli::csv::recordText(cells).c_str());
    }
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One run after the other, each to its book file as the batch writes them.
double singleRuns(const QString& folder, std::size_t rows) {
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < rows; ++i) {
        const RunResult run = runCalculation(fieldsOf(variants()[i % variants().size()]), date);
        if (!run.ok()) throw std::runtime_error(run.error().message);
        const QString path = folder + "/" + QString::number(i + 2) + ".txt";
        if (auto error = io::writeReportFile(path, run->book)) throw std::runtime_error(*error);
    }
    return secondsSince(start);
}

double batchRun(const QString& table, const QString& folder, unsigned jobs) {
    const cli::BatchSettings s{table, folder, jobs, date, io::Encoding::Gbk, Fields{}};
    const cli::BatchSinks sinks{
        [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }, {}};
    const Clock::time_point start = Clock::now();
    if (runBatch(s, sinks).status != 0) throw std::runtime_error("the batch failed");
    return secondsSince(start);
}

// Where the books go: the temporary folder, on disk, where each book waits for its data to
// reach the disk; or a memory file system, where that wait is nothing and the run's own work
// is what is measured.
QString folderRoot(std::int64_t where) {
    if (where == 1 && QDir("/dev/shm").exists()) return QStringLiteral("/dev/shm/varkel-XXXXXX");
    return QDir::temp().filePath(QStringLiteral("varkel-XXXXXX"));
}

// Arguments: rows, threads, where (0 disk, 1 memory). The ideal is the single runs' time
// shared out over the threads.
void BM_BatchAgainstSingleRuns(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const auto jobs = static_cast<unsigned>(state.range(1));
    for (auto _ : state) {
        QTemporaryDir dir(folderRoot(state.range(2)));
        writeTable(dir.filePath("table.csv"), rows);
        QDir().mkpath(dir.filePath("single"));
        const double single = singleRuns(dir.filePath("single"), rows);
        const double batch = batchRun(dir.filePath("table.csv"), dir.filePath("batch"), jobs);
        state.SetIterationTime(batch);
        state.counters["single_s"] = single;
        state.counters["batch_s"] = batch;
        state.counters["ratio_to_ideal"] = batch / (single / jobs);
        state.counters["rows/s"] = double(rows) / batch;
    }
}

void batchArguments(benchmark::internal::Benchmark* b) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (const int where : {0, 1})
        for (const unsigned jobs : {2u, cores})
            b->Args({100000, jobs, where});
}
BENCHMARK(BM_BatchAgainstSingleRuns)
    ->Apply(batchArguments)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

#ifdef __unix__
// The peak resident memory (KiB) of varkel-report running a batch of the table.
long childPeakKiB(const QString& table, const QString& folder, unsigned jobs) {
    const std::string tableArg = table.toStdString(), folderArg = folder.toStdString();
    const std::string jobsArg = std::to_string(jobs);
    std::vector<char*> argv = {const_cast<char*>(VARKEL_REPORT_EXE),
                               const_cast<char*>("--batch"),
                               const_cast<char*>(tableArg.c_str()),
                               const_cast<char*>("--out"),
                               const_cast<char*>(folderArg.c_str()),
                               const_cast<char*>("--jobs"),
                               const_cast<char*>(jobsArg.c_str()),
                               const_cast<char*>("--date"),
                               const_cast<char*>(date),
                               nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, VARKEL_REPORT_EXE, nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start varkel-report");
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("varkel-report failed");
    return usage.ru_maxrss;
}

// Arguments: rows. Each batch is a process of its own, so that its peak is its own.
void BM_BatchPeakMemory(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (auto _ : state) {
        QTemporaryDir dir;
        writeTable(dir.filePath("table.csv"), rows);
        const Clock::time_point start = Clock::now();
        const long kib = childPeakKiB(dir.filePath("table.csv"), dir.filePath("out"), jobs);
        state.SetIterationTime(secondsSince(start));
        state.counters["peak_MiB"] = double(kib) / 1024;
        state.counters["table_MiB"] = double(QFile(dir.filePath("table.csv")).size()) / (1 << 20);
    }
}
BENCHMARK(BM_BatchPeakMemory)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
#endif

} // namespace
} // namespace varkel

BENCHMARK_MAIN();
