// One calculation run from the sixteen field texts to the bytes of the report file, in
// books per second: the run writes the book straight in GBK, so its bytes are the book.
#include "io/encoding.h"
#include "run/run.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace varkel {
namespace {

constexpr const char* date = "2026-12-21 9:05:07";

Fields with(std::initializer_list<std::pair<const char*, const char*>> texts) {
    Fields f;
    for (const auto& [name, text] : texts)
        f.*findField(name)->text = text;
    return f;
}

// Pools whose reports take different shapes: open, no columns, dry, two-way, deep, cantilever.
const std::vector<Fields>& inputSets() {
    static const std::vector<Fields> sets = {
        Fields{},
        with({{"h2", "0"}, {"Hw", "1000"}}),
        with({{"n1", "0"}, {"a1", "0"}, {"Hd", "0"}}),
        with({{"H", "6000"}, {"B", "6000"}, {"H0", "4000"}}),
        with({{"H", "1100"}, {"B", "1000"}, {"H0", "2400"}}),
        with({{"H", "12000"}, {"B", "3000"}, {"Hd", "2500"}}),
    };
    return sets;
}

std::size_t runToBytes(const Fields& input, const RunOptions& options = {}) {
    const RunResult run = runCalculation(input, date, options);
    if (!run.ok()) throw std::runtime_error(run.error().message); // a refused run measures nothing
    benchmark::DoNotOptimize(run->book.data());
    return run->book.size();
}

void booksPerSecond(benchmark::State& state, std::size_t books, std::size_t bytes = 0) {
    state.counters["books/s"] = benchmark::Counter(double(books), benchmark::Counter::kIsRate);
    if (bytes > 0) state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void BM_DefaultRunToGbkBytes(benchmark::State& state) {
    const Fields input;
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = runToBytes(input);
    booksPerSecond(state, state.iterations(), bytes);
}
BENCHMARK(BM_DefaultRunToGbkBytes);

// Each iteration runs every input set once.
void BM_InputSetsRunToGbkBytes(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const Fields& input : inputSets())
            bytes += runToBytes(input);
    booksPerSecond(state, state.iterations() * inputSets().size());
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_InputSetsRunToGbkBytes);

// The same books with section 六, at the default settings: what the section adds to a run.
void BM_InputSetsWithSectionSixRunToGbkBytes(benchmark::State& state) {
    const RunOptions sectionSix{true, {}};
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const Fields& input : inputSets())
            bytes += runToBytes(input, sectionSix);
    booksPerSecond(state, state.iterations() * inputSets().size());
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_InputSetsWithSectionSixRunToGbkBytes);

// One pool of each wall case, with the inputs of its golden report.
void BM_WallCase(benchmark::State& state, const Fields& input) {
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = runToBytes(input);
    booksPerSecond(state, state.iterations(), bytes);
}
BENCHMARK_CAPTURE(BM_WallCase, deep_both, with({{"H", "1100"}, {"B", "1000"}, {"H0", "2400"}}));
BENCHMARK_CAPTURE(BM_WallCase, two_way_both, Fields{});
BENCHMARK_CAPTURE(BM_WallCase, b_two_way_h_cantilever,
                  with({{"H", "10000"}, {"B", "4000"}, {"H0", "3000"}}));
BENCHMARK_CAPTURE(BM_WallCase, cantilever_both,
                  with({{"H", "10000"}, {"B", "9000"}, {"H0", "4000"}}));
BENCHMARK_CAPTURE(BM_WallCase, deep_ground_water_above_2S,
                  with({{"H", "1000"}, {"B", "800"}, {"H0", "4000"}, {"Hd", "2500"}}));
BENCHMARK_CAPTURE(BM_WallCase, dry_Hd_0,
                  with({{"H", "12000"}, {"B", "3000"}, {"H0", "2400"}, {"Hd", "0"}, {"Kf", "0"}}));
BENCHMARK_CAPTURE(BM_WallCase, open_two_way_both,
                  with({{"h2", "0"}, {"H", "10000"}, {"B", "6000"}, {"H0", "3600"}}));
BENCHMARK_CAPTURE(BM_WallCase, open_b_two_way_h_cantilever,
                  with({{"h2", "0"}, {"H", "12000"}, {"B", "6000"}, {"H0", "3600"}}));
BENCHMARK_CAPTURE(BM_WallCase, open_cantilever_both,
                  with({{"h2", "0"}, {"H", "12000"}, {"B", "11000"}, {"H0", "3000"}}));
BENCHMARK_CAPTURE(BM_WallCase, open_deep_both,
                  with({{"h2", "0"}, {"H", "3000"}, {"B", "3000.0"}, {"H0", "7000"}}));

// The book as UTF-8, as the terminal and the windows take it.
void BM_DefaultBookToUtf8(benchmark::State& state) {
    const RunResult run = runCalculation(Fields{}, date);
    for (auto _ : state) {
        std::string text = io::encodeReport(*run, io::Encoding::Utf8);
        benchmark::DoNotOptimize(text.data());
    }
    booksPerSecond(state, state.iterations());
}
BENCHMARK(BM_DefaultBookToUtf8);

} // namespace
} // namespace varkel

BENCHMARK_MAIN();
