// What section 六 adds to a book: whole runs of varied pools without the section, with it, and
// with a temperature moment (compare their books/s: a book with the section should cost at
// most 1.5 times one without), and the section's design and its lines alone.
#include "run/run.h"

#include "design/section_six.h"

#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace varkel {
namespace {

constexpr const char* date = "2026-12-21 9:05:07";

// Pools of every wall case and size, open and covered, wet and dry; the same each run.
const std::vector<Fields>& variedPools() {
    static const std::vector<Fields> pools = [] {
        std::mt19937 random(7);
        const auto pick = [&](int from, int to, int step) {
            return std::to_string(
                from + step * std::uniform_int_distribution<int>(0, (to - from) / step)(random));
        };
        std::vector<Fields> out;
        while (out.size() < 200) {
            Fields f;
            f.H = pick(2000, 30000, 500);
            f.B = pick(2000, 30000, 500);
            f.H0 = pick(1500, 6000, 100);
            f.h4 = pick(150, 600, 10);
            f.h2 = pick(0, 2, 1) == "0" ? "0" : "150";
            f.Hd = pick(0, 1400, 100);
            if (runCalculation(f, date).ok()) out.push_back(f);
        }
        return out;
    }();
    return pools;
}

void runPools(benchmark::State& state, const RunOptions& options) {
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const Fields& f : variedPools()) {
            const RunResult r = runCalculation(f, date, options);
            if (!r.ok()) throw std::runtime_error(r.error().message);
            bytes += r->book.size();
            benchmark::DoNotOptimize(r->book.data());
        }
    const auto books = double(state.iterations() * variedPools().size());
    state.counters["books/s"] = benchmark::Counter(books, benchmark::Counter::kIsRate);
    state.counters["bytes/book"] = double(bytes) / books;
}

void BM_VariedPoolsWithoutSectionSix(benchmark::State& state) {
    runPools(state, {});
}
BENCHMARK(BM_VariedPoolsWithoutSectionSix);

void BM_VariedPoolsWithSectionSix(benchmark::State& state) {
    runPools(state, {true, {}});
}
BENCHMARK(BM_VariedPoolsWithSectionSix);

void BM_VariedPoolsWithSectionSixAndTemperature(benchmark::State& state) {
    runPools(state, {true, design::SettingTexts{.dT = "10"}});
}
BENCHMARK(BM_VariedPoolsWithSectionSixAndTemperature);

// The default pool's section alone: its eight faces designed (the B wall refers to the H wall,
// so a wall of another length is taken) and its lines written.
design::SectionSixInput sectionInput() {
    const design::WallMoments wall = design::WallMoments::printed(
        design::MomentCase::ClosedTwoWay, {{"Mx", "1.93", 1.93, 1.934},
                                           {"My", "2.72", 2.72, 2.716},
                                           {"Mx0", "-5.98", -5.98, -5.98},
                                           {"My0", "-7.02", -7.02, -7.024},
                                           {"Mx312w", "1.38", 1.38, 1.382},
                                           {"Mx314w", "1.93", 1.93, 1.935},
                                           {"Mx315w", "-4.14", -4.14, -4.147},
                                           {"Mx316w", "-5.52", -5.52, -5.529}});
    return {wall, wall, 200, "200", {}};
}

void BM_SectionSixDesign(benchmark::State& state) {
    const design::SectionSixInput in = sectionInput();
    for (auto _ : state) {
        Result<design::SectionSix> s = design::designSectionSix(in);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SectionSixDesign);

void BM_SectionSixLines(benchmark::State& state) {
    const Result<design::SectionSix> s = design::designSectionSix(sectionInput());
    std::size_t bytes = 0;
    for (auto _ : state) {
        Report out;
        design::writeSectionSix(*s, out);
        bytes = out.bytes().size();
        benchmark::DoNotOptimize(out.bytes().data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(BM_SectionSixLines);

} // namespace
} // namespace varkel
