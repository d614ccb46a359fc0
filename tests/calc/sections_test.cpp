#include "calc/pool.h"
#include "calc/sections.h"
#include "report_lines.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace varkel {
namespace {

using namespace varkel::testing;

Lines reportOf(const Fields& f) {
    return bookOf(f);
}

const std::string sectionTwo = "    二.水池整体抗浮验算";
const std::string sectionThree = "    三.水池局部抗浮验算";
const std::string sectionFour = "    四.荷 载 计 算";
const std::string belowSlab = "         地下水位在底板以下,不需验算";

TEST(PreparePool, DefaultInputsGiveTheKnownQuantities) {
    const Pool p = preparePool(Fields{});
    const Quantities& q = p.q;
    const std::pair<const Fixed*, const char*> texts[] = {
        {&q.Fk1, "5.4  "}, {&q.Pg, "10.5 "},  {&q.CB, "153.6"},  {&q.AR1, "14.44"},
        {&q.AR2, "11.56"}, {&q.DB1, "72.2 "}, {&q.DB2, "28.9 "}, {&q.G, "260.1 "},
        {&q.Pwg, "14.95"}, {&q.Pd, "2.3 "},   {&q.Fkt, "110.5"}, {&q.qD, "24.25"},
        {&q.HH0, "1.2"},   {&q.BH0, "1.2"},
    };
    for (const auto& [fixed, text] : texts)
        EXPECT_EQ(fixed->text, text);
    EXPECT_EQ(q.R0, 46);
    EXPECT_EQ(q.Fk, 463);
    EXPECT_EQ(q.Fw, 81);
    EXPECT_EQ(q.G1, 16);
    EXPECT_EQ(q.Fw1, 7);
    EXPECT_NEAR(q.Tan2, 0.3333333196, 5e-11);
    EXPECT_EQ(q.Pw, 24);
}

TEST(PreparePool, RatioTextsAreCutNotRounded) {
    Fields f;
    f.H = "12000";
    EXPECT_EQ(preparePool(f).q.HH0.text, "5  ");
    f.H = "3000";
    f.H0 = "3600";
    EXPECT_EQ(preparePool(f).q.HH0.text, "0.8");
}

// The items after the column item are numbered on whether the pool has columns.
TEST(Bearing, ItemNumbersFollowTheColumnItem) {
    struct Case {
        const char* n1;
        bool columnItem;
        const char* pgItem;
        const char* lastItem;
    };
    const Case cases[] = {
        {"1", true, "    ( 4 )池顶荷载Pg = P1 + ht * 18 ",
         "    ( 11 )地基反力R0 = Pg + G / AR1 + Pwg + Pd"},
        {"0", false, "    ( 3 )池顶荷载Pg = P1 + ht * 18 ",
         "    ( 10 )地基反力R0 = Pg + G / AR1 + Pwg + Pd"},
    };
    for (const auto& c : cases) {
        Fields f;
        f.n1 = c.n1;
        const Lines lines = reportOf(f);
        EXPECT_EQ(has(lines, "    ( 3 )支柱重量Fk1 = 25 * a1 * a1 * H0 * n1"), c.columnItem)
            << c.n1;
        EXPECT_TRUE(has(lines, c.pgItem)) << c.n1;
        EXPECT_TRUE(has(lines, c.lastItem)) << c.n1;
    }
}

TEST(Bearing, VerdictIsStrict) {
    struct Case {
        const char* R;
        const char* verdict;
    };
    const Case cases[] = {
        {"90", "            R0 =  46 (KN/m^2) < R = 90(KN /m^2)   地基承载力满足要求!"},
        {"46", "            R0 =  46 (KN/m^2) > R =46(KN/m^2)  ****地基承载力不足****"},
        {"46.01", "            R0 =  46 (KN/m^2) < R = 46.01(KN /m^2)   地基承载力满足要求!"},
    };
    for (const auto& c : cases) {
        Fields f;
        f.R = c.R;
        EXPECT_TRUE(has(reportOf(f), c.verdict)) << c.R;
    }
}

TEST(AntiFloating, GroundWaterBelowTheSlabSkipsBothChecks) {
    Fields f;
    f.Hd = "0";
    f.Kf = "0";
    const Lines lines = reportOf(f);
    EXPECT_EQ(between(lines, sectionTwo, sectionFour),
              (Lines{sectionTwo, belowSlab, sectionThree, belowSlab}));
}

TEST(AntiFloating, NoColumnsSkipsTheLocalCheck) {
    Fields f;
    f.n1 = "0";
    const Lines lines = reportOf(f);
    EXPECT_EQ(between(lines, sectionThree, sectionFour),
              (Lines{sectionThree, "         池内无支柱,不需验算"}));
}

TEST(AntiFloating, NoSlabProjectionDropsTheBackfillLines) {
    Fields f;
    f.C1 = "0";
    const Lines lines = reportOf(f);
    const Lines two = between(lines, sectionTwo, sectionThree);
    ASSERT_EQ(two.size(), 8u);
    EXPECT_EQ(two[1], "          抗浮全重Fk = G + ht * AR2 * 16+ Fkt (抗浮时覆土容重取16KN/m^3)");
    EXPECT_EQ(two[2], "                     = 245.7 + 0.5  *11.56 * 16 +0    ");
}

// Equal sides give the insufficient verdict in both checks.
TEST(AntiFloating, EqualityGivesTheInsufficientVerdicts) {
    Fields overall; // Fw = 463 = Fk, Kf = 1
    overall.Hd = "3805";
    overall.Kf = "1";
    ASSERT_EQ(preparePool(overall).q.Fw, 463);
    EXPECT_TRUE(has(reportOf(overall),
                    "         Fk= 463 (KN) < Kf * Fw= 463 (KN)    ****整体抗浮能力不足****"));

    Fields local; // Fw1 = 16 = G1
    local.Hd = "1400";
    EXPECT_TRUE(has(reportOf(local), "          G1= 16 (KN/m^2) < Fw1= 16 (KN/m^2)    "
                                     "****局部抗浮能力不足****!"));
}

TEST(WallLoads, FrictionAngleAndGroundWaterChangeThePressures) {
    struct Case {
        const char* D1;
        const char* Hd;
        const char* Pt2;
        const char* Pt1;
    };
    const Case cases[] = {
        {"30", "500", "7.09", "25.16"},
        {"30", "0", "7.09", "21.49"},
        {"20", "500", "10.4", "34.66"},
        {"35", "500", "5.77", "21.39"},
    };
    for (const auto& c : cases) {
        Fields f;
        f.D1 = c.D1;
        f.Hd = c.Hd;
        const Lines lines = reportOf(f);
        EXPECT_TRUE(has(lines, std::string("                      = ") + c.Pt2 + "(KN/m^2)"))
            << c.D1;
        EXPECT_TRUE(has(lines, std::string("                      = ") + c.Pt1 + "(KN/m^2)"))
            << c.D1;
    }
}

TEST(WallLoads, DryGroundUsesTheFirstBottomPressureLines) {
    Fields f;
    f.Hd = "0";
    const Lines lines = reportOf(f);
    EXPECT_TRUE(
        has(lines, "          池壁底端Pt1 = [Pg + rt * (ht + h2 + H0)] * [Tan(45-φ/2) ^ 2]"));
    EXPECT_TRUE(
        has(lines,
            "                      = [10.5 + 18  * ( 0.5  + 0.1  + 2.4 )] * [Tan(45-30/2) ^ 2]"));
}

// The local check's difference is a 32-bit integer operation like the rounded quantities: when
// it cannot be held the run stops with it named, instead of a verdict from a wrapped number.
// No pool whose fields lie in their ranges comes near it, but the difference is held as G1 and
// Fw1 are, and the run would stop rather than wrap it.
TEST(AntiFloating, LocalDifferenceBeyondThirtyTwoBitsStopsTheRun) {
    Pool p = preparePool(Fields{});
    p.q.G1 = std::numeric_limits<std::int32_t>::max();
    p.q.Fw1 = -1;
    try {
        localAntiFloatingVerdict(p);
        ADD_FAILURE() << "the difference was taken";
    } catch (const RunStopped& stopped) {
        EXPECT_EQ(stopped.error.message.rfind("计算中断：", 0), 0u) << stopped.error.message;
        EXPECT_NE(stopped.error.message.find("G1 - Fw1"), std::string::npos);
        EXPECT_EQ(stopped.error.field, "");
    }
}

// The date text is the one text of the book that is not the program's own: one that GBK cannot
// hold refuses the run, naming the character, instead of a book with a replacement mark.

} // namespace
} // namespace varkel
