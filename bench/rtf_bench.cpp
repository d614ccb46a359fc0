// The saved book with its pictures: what `--format rtf` writes per book of a batch, and its
// parts, the drawing of the moment diagrams and their PNG encoding.
#include "diagrams/draw.h"
#include "diagrams/pictures.h"
#include "diagrams/png.h"
#include "io/rtf.h"
#include "run/run.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

namespace varkel {
namespace {

Fields with(std::initializer_list<std::pair<const char*, const char*>> texts) {
    Fields f;
    for (const auto& [name, text] : texts)
        f.*findField(name)->text = text;
    return f;
}

// A covered two-way wall (three pictures), an open pool's (three), a deep wall (two) and
// cantilevers (three).
const std::vector<RunOutput>& runs() {
    static const std::vector<RunOutput> all = [] {
        std::vector<RunOutput> out;
        for (const Fields& f : {Fields{}, with({{"h2", "0"}, {"Hw", "1000"}}),
                                with({{"H", "1100"}, {"B", "1000"}, {"H0", "2400"}}),
                                with({{"H", "12000"}, {"B", "3000"}, {"Hd", "2500"}})}) {
            RunResult r = runCalculation(f, "2026-12-21 9:05:07");
            if (!r.ok()) throw std::runtime_error(r.error().message);
            out.push_back(std::move(*r));
        }
        return out;
    }();
    return all;
}

void perBook(benchmark::State& state) {
    state.counters["books/s"] =
        benchmark::Counter(double(state.iterations() * runs().size()), benchmark::Counter::kIsRate);
}

void BM_DrawDiagrams(benchmark::State& state) {
    for (auto _ : state)
        for (const RunOutput& r : runs())
            for (const diagrams::Diagram& d : diagrams::momentDiagrams(r))
                benchmark::DoNotOptimize(diagrams::drawDiagram(d).pixels.data());
    perBook(state);
}
BENCHMARK(BM_DrawDiagrams)->Unit(benchmark::kMillisecond);

void BM_DrawAndEncodeDiagrams(benchmark::State& state) {
    for (auto _ : state)
        for (const RunOutput& r : runs())
            benchmark::DoNotOptimize(diagrams::momentPictures(r).data());
    perBook(state);
}
BENCHMARK(BM_DrawAndEncodeDiagrams)->Unit(benchmark::kMillisecond);

// The saved book as it was before the pictures and page texts: the lines alone.
void BM_TextOnlyRtf(benchmark::State& state) {
    for (auto _ : state)
        for (const RunOutput& r : runs())
            benchmark::DoNotOptimize(io::rtfDocument(r.lines(), {}).data());
    perBook(state);
}
BENCHMARK(BM_TextOnlyRtf)->Unit(benchmark::kMillisecond);

// What `--format rtf` writes per book: the lines, the pictures and the page texts.
void BM_BookRtf(benchmark::State& state) {
    const io::ProjectTexts project{"某水厂改造工程", "清水池", "张三", "李四", "王五"};
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const RunOutput& r : runs()) {
            const std::string rtf = io::bookRtf(r, project);
            bytes += rtf.size();
            benchmark::DoNotOptimize(rtf.data());
        }
    perBook(state);
    state.counters["bytes/book"] =
        benchmark::Counter(double(bytes) / double(state.iterations() * runs().size()));
}
BENCHMARK(BM_BookRtf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varkel
