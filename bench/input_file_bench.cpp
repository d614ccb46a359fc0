// The input file reader and writer on the largest files they take (1 MiB), in the shapes that
// make a JSON reader slow: one wide array, many small objects, one object with many keys, many
// members at the top. A reader that rescans a container on each closing bracket, or searches an
// object's keys for each new one, takes seconds here instead of milliseconds.
#include "io/input_file.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace varkel::io {
namespace {

const std::string head = R"({"format": "varkel-pool", "version": 1, "fields": {"H": "4000"}, )";

// The file: head, then item(i) for i = 0, 1, … with separators between, as many as fit in
// limit bytes with the tail.
template <class Item>
std::string fileOf(const std::string& open, Item item, const std::string& close,
                   std::size_t limit) {
    std::string bytes = head + open;
    const std::string tail = close + "}\n";
    for (std::size_t i = 0;; ++i) {
        std::string next(i > 0 ? 1 : 0, ',');
        next += item(i);
        if (bytes.size() + next.size() + tail.size() > limit) break;
        bytes += next;
    }
    return bytes + tail;
}

std::string wideArray(std::size_t limit = inputFileMaxBytes) {
    return fileOf(R"("wide": [)", [](std::size_t) { return std::string("2.50"); }, "]", limit);
}

std::string smallObjects(std::size_t limit = inputFileMaxBytes) {
    return fileOf(R"("objects": [)", [](std::size_t) { return std::string(R"({"a":1})"); }, "]",
                  limit);
}

std::string manyKeys(std::size_t limit = inputFileMaxBytes) {
    return fileOf(R"("keys": {)", [](std::size_t i) { return "\"k" + std::to_string(i) + "\":0"; },
                  "}", limit);
}

std::string manyMembers(std::size_t limit = inputFileMaxBytes) {
    return fileOf(
        "", [](std::size_t i) { return "\"m" + std::to_string(i) + "\":[]"; }, R"(, "end": 0)",
        limit);
}

void reads(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        Result<InputSet> set = parseInputSet(bytes);
        if (!set) throw std::runtime_error(set.error().message);
        benchmark::DoNotOptimize(set->otherMembers.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

// Read, then written back: the bytes a save writes. Indented, a file takes up to four times
// its bytes, so these files take a quarter of the limit.
void readsAndWrites(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        Result<InputSet> set = parseInputSet(bytes);
        if (!set) throw std::runtime_error(set.error().message);
        Result<std::string> written = formatInputSet(*set);
        if (!written) throw std::runtime_error(written.error().message);
        benchmark::DoNotOptimize(written->data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

BENCHMARK_CAPTURE(reads, wide_array, wideArray())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reads, small_objects, smallObjects())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reads, many_keys, manyKeys())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reads, many_members, manyMembers())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readsAndWrites, wide_array, wideArray(inputFileMaxBytes / 4))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readsAndWrites, small_objects, smallObjects(inputFileMaxBytes / 4))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readsAndWrites, many_keys, manyKeys(inputFileMaxBytes / 4))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readsAndWrites, many_members, manyMembers(inputFileMaxBytes / 4))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varkel::io
