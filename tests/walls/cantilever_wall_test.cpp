#include "wall_run.h"
#include "walls/cases.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

namespace varkel::walls::runs {
namespace {

// A covered pool whose wall pressures read 45.32 at the bottom and 18.5 at the top.
Fields workedRun(const char* H) {
    return fields({{"H", H},
                   {"B", "9000"},
                   {"H0", "4000"},
                   {"D1", "32"},
                   {"P1", "4.5"},
                   {"ht", "1400"},
                   {"h2", "300"},
                   {"Hd", "620"}});
}

// The H wall's block of the worked run (H 10000, H0 4000).
const Lines workedHWall{
    "    (H边)池壁内力计算",
    "     H / H0 =10000 /4000=2.5",
    "     由于  H / H0 > 2",
    "     故按竖向单向板（挡土墙）计算池壁内力",
    "          1.池外（土、水）压力作用下池壁内力",
    "            Pt0 = Pt1 - Pt2=45.32 -18.5= 26.82 (KN/m^2)",
    "              U = Pt2 / Pt1=18.5 /45.32=0.4",
    "              V = (9 * U ^ 2 + 7 * U + 4) / 20) ^ 0.5=(9 * 0.4^ 2 + 7 *0.4+ 4) / 20) ^ 0.5=0.6",
    "             QA = [(11 * Pt2 + 4 * Pt1) * H0] / 40=[11 * 18.5 + 4 * 45.32) *  4 ] / 40=38.",
    "             Y0 = (V - U) * H0 / (1 - U)=(0.6-0.4) * 4000 / (1 -0.4)=1.3",
    "           最 大 弯 矩Mn1 = QA * Y0 - [Pt2 * (Y0 ^ 2)] / 2 - [(Pt0 * (Y0 ^ 3)] / (6 * H)",
    "                          = 38. * 1.3 - [18.5* (1.3 ^ 2)] / 2 - [ 26.82  * (1.3 ^ 3)] / (6 * 10 )",
    "                          = 32.7(KN-m)",
    "           底 端 弯 矩Mn2 = -(7 * Pt2 + 8 * Pt1) * H0^2 / 120",
    "                          = -(7 *18.5 + 8 * 45.32) *  4 ^2 / 120",
    "                          = -65.(KN-m)",
    "          角隅最大弯矩Mj1 = -0.076 * Pt1 * H0 ^ 2",
    "                          = -0.076 *45.32 *  4  ^ 2",
    "                          = -55.(KN-m)",
    "          2.池内水压力作用下池壁内力",
    "           最 大 弯 矩Mw1 = 0.0298 * Pw * H0 ^ 2",
    "                          = 0.0298 *  40  *  4  ^ 2",
    "                          = 19.0(KN-m)",
    "           最大弯矩位置，距底端 0.553 * H0 = 2.212 (m)",
    "           底 端 弯 矩Mw2 = -(Pw * H0 ^ 2) / 15",
    "                          = -( 40  *  4  ^ 2) / 15",
    "                          = -42.(KN-m)",
    "          角隅最大弯矩Mj2 = -0.035 * Pw * H0 ^ 2",
    "                          = -0.035 * 40  *  4  ^ 2",
    "                          = -22.(KN-m)",
};

TEST(CantileverWall, WorkedRunQuantitiesKeepOnlyTheirCutTexts) {
    const Pool p = runPool(workedRun("10000"));
    ASSERT_EQ(p.q.Pt1.text, "45.32");
    ASSERT_EQ(p.q.Pt2.text, "18.5");
    const Cantilever c = closedCantilever(p);
    const std::pair<const Fixed*, const char*> texts[] = {
        {&c.U, "0.4"},    {&c.V, "0.6"},    {&c.QA, "38."},   {&c.Y0, "1.3"},   {&c.Mn1, "32.7"},
        {&c.Mn2, "-65."}, {&c.Mj1, "-55."}, {&c.Mw1, "19.0"}, {&c.Mw2, "-42."}, {&c.Mj2, "-22."},
    };
    for (const auto& [fixed, text] : texts)
        EXPECT_EQ(fixed->text, text);
    EXPECT_NEAR(c.Pt0, 26.82, 1e-12);
    EXPECT_NEAR(c.Yw, 2.212, 1e-12);
}

TEST(CantileverWall, TopPressureBelowATenthCutsUToZero) {
    const Cantilever c = closedCantilever(poolWithPressures(fields({{"H0", "4000"}}), 50, 4));
    EXPECT_EQ(c.U.text, "0.0");
    EXPECT_EQ(c.V.text, "0.4");
    EXPECT_EQ(c.Y0.text, "1.6");
}

TEST(CantileverWall, TwoCantileversWriteTheHWallAndTheSameHeightLine) {
    Lines expected{sectionFiveTitle};
    expected.insert(expected.end(), workedHWall.begin(), workedHWall.end());
    expected.push_back(testing::sameHeightLine);
    EXPECT_EQ(sectionFive(workedRun("10000")), expected);
}

// H 7000 makes the H wall two-way, so the B wall is written in full, with Mn1 over B.
TEST(CantileverWall, BWallBesideATwoWayHWallHasItsOwnMn1) {
    Lines expected = workedHWall;
    expected[0] = "    (B边)池壁内力计算";
    expected[1] = "     B / H0 =9000 /4000=2.2";
    expected[2] = "     由于  B / H0 > 2";
    expected[10] =
        "           最 大 弯 矩Mn1 = QA * Y0 - [Pt2 * (Y0 ^ 2)] / 2 - [(Pt0 * (Y0 ^ 3)] / (6 * B)";
    expected[11] = "                          = 38. * 1.3 - [18.5* (1.3 ^ 2)] / 2 - [ 26.82  * "
                   "(1.3 ^ 3)] / (6 * 9 )";
    expected[12] = "                          = 32.6(KN-m)";
    const Lines section = sectionFive(workedRun("7000"));
    ASSERT_GE(section.size(), expected.size());
    EXPECT_EQ(Lines(section.end() - static_cast<std::ptrdiff_t>(expected.size()), section.end()),
              expected);
}

TEST(CantileverWall, OpenPoolQuantitiesAreComputedFromTheCutPressures) {
    const Cantilever c = openCantilever(poolWithPressures(fields({{"H0", "4000"}}), 30, 10));
    EXPECT_EQ(c.Pt0, 20);
    EXPECT_EQ(c.Mn2.text, "-133");
    EXPECT_EQ(c.Mj1.text, "-204");
    EXPECT_EQ(c.Mw2.text, "-106");
    EXPECT_EQ(c.Mj2.text, "-66.");
}

// A moment keeps all its whole digits, however narrow its text: -1234.5 cut to four characters
// would read back a tenth of itself.
TEST(CantileverWall, OpenPoolMomentsKeepTheirMagnitude) {
    // H0 3 m: Mn2 = 9 * -(803 + 20) / 6 = -1234.5.
    const Cantilever big = openCantilever(poolWithPressures(fields({{"H0", "3000"}}), 803, 10));
    EXPECT_EQ(big.Mn2.text, "-1234");
    EXPECT_EQ(big.Mn2.val, -1234);
    // H0 0.3 m: Mw2 = -(3 * 0.09) / 6 = -0.045, one decimal kept.
    const Cantilever small = openCantilever(poolWithPressures(fields({{"H0", "300"}}), 3, 1));
    EXPECT_EQ(small.Mw2.text, "-0.0");
    EXPECT_EQ(small.Mj1.text, "-0.1"); // 0.09 * 3 * -0.426 = -0.11502
}

TEST(CantileverWall, OpenPoolBlockLines) {
    Pool p = poolWithPressures(fields({{"h2", "0"}, {"H", "16000"}, {"H0", "4000"}}), 30, 10);
    Report out;
    writeCantilever(p, openCantilever(p), Wall::H, out);
    const Lines expected = {
        "    (H边)池壁内力计算",
        "     H / H0 =16000 /4000=4  ",
        "     由于  H / H0 > 3",
        "     故按竖向单向板（挡土墙）计算池壁内力",
        "          1.池外（土、水）压力作用下池壁内力",
        "            Pt0 = Pt1 - Pt2=30    -10  = 20 (KN/m^2)",
        "           底 端 弯 矩Mn2 = -(Pt1 + 2 * Pt2) * (H0 ^ 2) / 6",
        "                          = -(30    + 2 * 10  ) * ( 4  ^ 2) / 6",
        "                          = -133(KN-m)",
        "          角隅最大弯矩Mj1 = -0.426 * Pt1 * H0 ^ 2",
        "                          = -0.426 *30    *  4  ^ 2",
        "                          = -204(KN-m)",
        "          2.池内水压力作用下池壁内力",
        "           底 端 弯 矩Mw2 = -(Pw * H0 ^ 2) / 6",
        "                          = -( 40  *  4  ^ 2) / 6",
        "                          = -106(KN-m)",
        "          角隅最大弯矩Mj2 = -0.104 * Pw * H0 ^ 2",
        "                          = -0.104 * 40  *  4  ^ 2",
        "                          = -66.(KN-m)",
    };
    EXPECT_EQ(out.lines(), expected);
}

// A B wall longer than H: its cantilever block is written in full after the two-way H wall.
TEST(CantileverWall, OpenPoolBWallBesideATwoWayHWallIsWrittenInFull) {
    const Lines section =
        sectionFive(fields({{"h2", "0"}, {"H", "4000"}, {"B", "12000"}, {"H0", "3600"}}));
    const auto b = std::find(section.begin(), section.end(), "    (B边)池壁内力计算");
    ASSERT_NE(b, section.end());
    EXPECT_EQ(section.end() - b, 19);
    EXPECT_EQ(*(b + 2), "     由于  B / H0 > 3");
}

} // namespace
} // namespace varkel::walls::runs
