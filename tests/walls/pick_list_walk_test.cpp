#include "wall_run.h"
#include "walls/cases.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace varkel::walls::runs {
namespace {

// A fixed pseudo-random walk, so that a failure names a reproducible input set.
struct Walk {
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    std::size_t below(std::size_t n) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::size_t>((state >> 33) % n);
    }
};

// A field's pick-list item, or its default text, which some pick lists lack.
std::string pick(const FieldInfo& field, Walk& walk) {
    const std::size_t i = walk.below(field.picks.size() + 1);
    return i == field.picks.size() ? Fields{}.*field.text : std::string(field.picks[i]);
}

std::string describe(const Fields& f) {
    std::string s;
    for (const FieldInfo& field : fieldTable())
        s += std::string(field.name) + "=" + f.*field.text + " ";
    return s;
}

// Every pool the window's pick lists offer, and the column and ground-water options on and
// off, gives a whole report that writes both walls. The walls' fields and the top slab (and
// an open pool) are walked in full; the other fields are drawn.
TEST(PickListWalk, EveryPoolOfThePickListsGivesAWholeReport) {
    const auto& table = fieldTable();
    const FieldInfo &H = *findField("H"), &B = *findField("B"), &H0 = *findField("H0");
    std::vector<std::string_view> tops = findField("h2")->picks;
    tops.push_back("0");
    Walk walk;
    int runs = 0;
    for (std::string_view h : H.picks)
        for (std::string_view b : B.picks)
            for (std::string_view h0 : H0.picks)
                for (std::string_view h2 : tops) {
                    Fields f;
                    for (const FieldInfo& field : table)
                        f.*field.text = pick(field, walk);
                    f.H = h, f.B = b, f.H0 = h0, f.h2 = h2;
                    if (walk.below(2) == 0) f.n1 = f.a1 = "0"; // 无: no columns
                    if (walk.below(2) == 0) f.Hd = f.Kf = "0"; // 否: no ground water
                    const RunResult r = runCalculation(f, "d");
                    ++runs;
                    ASSERT_TRUE(r.ok()) << describe(f) << r.error().message;
                    const Lines& lines = r->lines();
                    ASSERT_TRUE(has(lines, "    (H边)池壁内力计算")) << describe(f);
                    ASSERT_TRUE(has(lines, "    (B边)池壁内力计算") ||
                                has(lines, testing::sameHeightLine))
                        << describe(f);
                    ASSERT_EQ(lines.back(), "                         【计算结束时间：d】");
                }
    EXPECT_EQ(runs, 10 * 10 * 15 * 6);
}

} // namespace
} // namespace varkel::walls::runs
