#include "calc/summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varkel {
namespace {

struct Seen {
    const char* name;
    double value;
};

struct LargestCase {
    std::vector<Seen> printed; // in the order the block prints them
    const char* largest;
};

// The first of the largest magnitude, whatever its sign: a support moment is negative.
TEST(WallSummary, KeepsTheFirstPrintedMomentOfTheLargestMagnitude) {
    const LargestCase cases[] = {
        {{{"a", 1.5}}, "a"},
        {{{"a", 1.5}, {"b", -2.25}, {"c", 2}}, "b"},
        {{{"a", -3}, {"b", 3}}, "a"},
        {{{"a", 3}, {"b", -3}, {"c", 3}}, "a"},
        {{{"a", 0}, {"b", -0.0}}, "a"},
    };
    for (const auto& c : cases) {
        WallSummary w;
        for (const Seen& s : c.printed)
            w.consider(s.name, cutToWidth(s.name, s.value, 5));
        ASSERT_TRUE(w.largest);
        EXPECT_EQ(w.largest->name, c.largest);
    }
}

// A two-way wall is written in two steps; its second part may hold the larger moment, or no
// moment and only the sentence that points to the H wall.
TEST(WallSummary, MergesTheSecondPartOfAWall) {
    WallSummary outside{WallCase::TwoWay, Moment{"Mx0", cutToWidth("Mx0", -5.34, 5)}, false};
    WallSummary inside{WallCase::TwoWay, Moment{"Mx316w", cutToWidth("Mx316w", -5.52, 5)}, false};
    WallSummary w;
    w.merge(outside);
    w.merge(inside);
    EXPECT_EQ(w.wallCase, WallCase::TwoWay);
    EXPECT_EQ(w.largest->name, "Mx316w");
    EXPECT_EQ(w.largest->value.text, "-5.52");
    w.merge({WallCase::TwoWay, Moment{"Mx", cutToWidth("Mx", 5.52, 5)}, true});
    EXPECT_EQ(w.largest->name, "Mx316w"); // an equal magnitude later does not replace it
    EXPECT_TRUE(w.refersToH);
    WallSummary sentenceOnly;
    sentenceOnly.merge({WallCase::Deep, std::nullopt, true});
    EXPECT_FALSE(sentenceOnly.largest);
    EXPECT_TRUE(sentenceOnly.refersToH);
}

} // namespace
} // namespace varkel
