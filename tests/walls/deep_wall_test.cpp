#include "wall_run.h"
#include "walls/cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace varkel::walls::runs {
namespace {

const std::string hWaterFormula =
    "     池壁底端H/2 Py = [Pg + rt * (ht + h2 + H0 - 0.5 * H - Hd - 0.5 * H) + rt * (Hd - 0.5 * H)] * [Tan(45-φ/2) ^ 2] + 10 * (Hd - 0.5 * H)";
const std::string bWaterFormula =
    "       池壁底端B/2 Py = [Pg + rt * (ht + h2 + H0 - 2 * B - Hd - 2 * B) + rt * (Hd-2 * B)] * [Tan(45-φ/2) ^ 2] + 10 * (Hd-2 * B)";

// Ground water at exactly twice each wall's length: both walls take the water lines, the B
// wall's water head is 0. The texts 6000 and 6000.0 differ, so the B wall is written in full.
TEST(DeepWall, BothWallsInFullWithGroundWaterAtTwiceTheirLength) {
    const Lines expected{
        sectionFiveTitle,
        "    (H边)池壁内力计算",
        "     H / H0 =6000 /13000=0.4",
        "     由于 H / H0 < 0.5",
        "     故按深池计算池壁内力",
        "     池壁底端H/2 Py = [Pg + rt * (ht + h2 + H0 - 0.5 * H)] * [Tan(45-φ/2) ^ 2]",
        "                    = [10.5 + 18  * ( 0.5  + 0.1  + 13 -  3 )] * [Tan(45-30/2) ^ 2]",
        "                    = 67.0(KN/m^2)",
        "     池壁底端H/2 Py = [Pg + rt * (ht + h2 + H0 - 0.5 * H - Hd - 0.5 * H) + rt * (Hd - 0.5 * H)] * [Tan(45-φ/2) ^ 2] + 10 * (Hd - 0.5 * H)",
        "                    = [10.5 + 18 *( 0.5 + 0.1 + 13 - 12 )+10 *( 12 - 3 )] * [Tan(45-30/2)^2] + 10 *( 12  -  3 )",
        "                    = 97.0(KN/m^2)",
        "          1.池壁H0>2H部分按水平单向板计算内力",
        "            ( 1 )跨中弯矩 Ms = Py *(H^2)/ 8 - 1/12 * [Py * (B^2 *(H / B) + H^2) /(H / B + 1)]",
        "                             = 97.0 *( 6 ^2)/ 8 - 1/12 * [97.0 * ( 6 ^2 *( 6  / 6 ) +  6 ^2) /( 6  / 6  + 1)]",
        "                             =145.(KN-m)",
        "            ( 2 )支座弯矩Msz = 1 / 12 * [Py * (B^2 *(H / B) + H^2) /(H / B + 1)]",
        "                             = 1 / 12 * [97.0 * ( 6 ^2 *( 6  / 6 ) +  6 ^2) /( 6 / 6  + 1)]",
        "                             =291  (KN-m)",
        "          2.池壁H0=2H部分按三边固定、顶（H=2H0处）边自由双向板计算内力",
        "            根据《矩形板均布荷载作用下静力计算表》采用插值法计算弯矩系数",
        "            ( 1 )水平方向支座弯矩 Mx401 = Sx411 * Pt1 * H ^ 2= 0.041 *173.0 *  36 =255.(KN-m)",
        "            ( 2 )竖直方向支座弯矩 Mx402 = Sx412 * Pt1 * H ^ 2= 0.008 *173.0 *  36 =49.8(KN-m)",
        "            ( 3 )水平方向跨中弯矩 Mx403 = Sx413 * Pt1 * H ^ 2= -0.083 *173.0 *  36 =-516(KN-m)",
        "            ( 4 )竖直方向跨中弯矩 Mx404 = Sx414 * Pt1 * H ^ 2= -0.056 *173.0 *  36 =-348(KN-m)",
        "            ( 5 )自由边支座弯矩   Mx405 = Sx415 * Pt1 * H ^ 2= -0.063 *173.0 *  36 =-392.(KN-m)",
        "            ( 6 )自由边跨中弯矩   Mx406 = Sx416 * Pt1 * H ^ 2= 0.043 *173.0 *  36 =267.8(KN-m)",
        "    (B边)池壁内力计算",
        "     B / H0 =6000.0 /13000=0.4",
        "     由于 B / H0 < 0.5",
        "     故按深池计算池壁内力",
        "       池壁底端B/2 Py = [Pg + rt * (ht + h2 + H0 - 2 * B)] * [Tan(45-φ/2) ^ 2]",
        "                      = [10.5 + 18  * ( 0.5  + 0.1  + 13 -  12 )] * [Tan(45-30/2) ^ 2]",
        "                      = 13.0(KN/m^2)",
        "       池壁底端B/2 Py = [Pg + rt * (ht + h2 + H0 - 2 * B - Hd - 2 * B) + rt * (Hd-2 * B)] * [Tan(45-φ/2) ^ 2] + 10 * (Hd-2 * B)",
        "                      = [10.5 + 18 *( 0.5 + 0.1 + 13 - 12 )+10 *( 12 - 12 )] * [Tan(45-30/2)^2] + 10 *( 12  -  12 )",
        "                      = -130(KN/m^2)",
        "          1.池壁H0>2B部分按水平单向板计算内力",
        "            ( 1 )跨中弯矩 Ms = Py *(B^2)/ 8 - 1/12 * [Py * (B^2 *(B / B) + B^2) /(B / B + 1)]",
        "                             = -130 *( 6 ^2)/ 8 - 1/12 * [-130 * ( 6 ^2 *( 6  / 6 ) +  6 ^2) /( 6  / 6  + 1)]",
        "                             =-195(KN-m)",
        "            ( 2 )支座弯矩Msz = 1 / 12 * [Py * (B^2 *(B / B) + B^2) /(B / B + 1)]",
        "                             = 1 / 12 * [-130 * ( 6 ^2 *( 6  / 6 ) +  6 ^2) /( 6 / 6  + 1)]",
        "                             =  -390 (KN-m)",
        "          2.池壁H0=2B部分按三边固定、顶（B=2H0）边自由双向板计算内力",
        "            根据《矩形板均布荷载作用下静力计算表》采用插值法计算弯矩系数",
        "            ( 1 )水平方向支座弯矩 Mx401 = Sx411 * Pt1 * B ^ 2= 0.041 *173.0 *  36 =255.(KN-m)",
        "            ( 2 )竖直方向支座弯矩 Mx402 = Sx412 * Pt1 * B ^ 2= 0.008 *173.0 *  36 =49.8(KN-m)",
        "            ( 3 )水平方向跨中弯矩 Mx403 = Sx413 * Pt1 * B ^ 2= -0.083 *173.0 *  36 =-516(KN-m)",
        "            ( 4 )竖直方向跨中弯矩 Mx404 = Sx414 * Pt1 * B ^ 2= -0.056 *173.0 *  36 =-348(KN-m)",
        "            ( 5 )自由边支座弯矩   Mx405 = Sx415 * Pt1 * B ^ 2= -0.063 *173.0 *  36 =-392.(KN-m)",
        "            ( 6 )自由边跨中弯矩   Mx406 = Sx416 * Pt1 * B ^ 2= 0.043 *173.0 *  36 =267.8(KN-m)",
    };
    EXPECT_EQ(
        sectionFive(fields({{"H", "6000"}, {"B", "6000.0"}, {"H0", "13000"}, {"Hd", "12000"}})),
        expected);
}

TEST(DeepWall, GroundWaterLinesFromTwiceTheWallLengthUp) {
    struct Case {
        const char* Hd;
        bool hWater, bWater; // H = 3000, B = 2000
    };
    const Case cases[] = {
        {"6000", true, true},   {"5999", false, true},  {"4000", false, true},
        {"3999", false, false}, {"1500", false, false}, {"0", false, false},
    };
    for (const Case& c : cases) {
        const Lines section =
            sectionFive(fields({{"H", "3000"}, {"B", "2000"}, {"H0", "10000"}, {"Hd", c.Hd}}));
        EXPECT_EQ(std::count(section.begin(), section.end(), hWaterFormula), c.hWater) << c.Hd;
        EXPECT_EQ(std::count(section.begin(), section.end(), bWaterFormula), c.bWater) << c.Hd;
    }
}

// The bottom plate's coefficients are the table values cut to their widths, and the moments are
// computed from the cut texts: Mx403 = 36 * (-0.083 * 50) = -149.4.
TEST(DeepWall, PlateMomentsComeFromTheCutCoefficients) {
    const Pool p = poolWithPressures(fields({{"H", "6000"}, {"H0", "13000"}}), 50, 20);
    Report out;
    writeDeepWall(p, Wall::H, out);
    const Lines& lines = out.lines();
    ASSERT_GE(lines.size(), 6u);
    const Lines plate(lines.end() - 6, lines.end());
    EXPECT_EQ(
        plate,
        (Lines{
            "            ( 1 )水平方向支座弯矩 Mx401 = Sx411 * Pt1 * H ^ 2= 0.041 *50    *  36 =73.8(KN-m)",
            "            ( 2 )竖直方向支座弯矩 Mx402 = Sx412 * Pt1 * H ^ 2= 0.008 *50    *  36 =14.4(KN-m)",
            "            ( 3 )水平方向跨中弯矩 Mx403 = Sx413 * Pt1 * H ^ 2= -0.083 *50    *  36 =-149(KN-m)",
            "            ( 4 )竖直方向跨中弯矩 Mx404 = Sx414 * Pt1 * H ^ 2= -0.056 *50    *  36 =-100(KN-m)",
            "            ( 5 )自由边支座弯矩   Mx405 = Sx415 * Pt1 * H ^ 2= -0.063 *50    *  36 =-113.(KN-m)",
            "            ( 6 )自由边跨中弯矩   Mx406 = Sx416 * Pt1 * H ^ 2= 0.043 *50    *  36 =77.4 (KN-m)",
        }));
}

} // namespace
} // namespace varkel::walls::runs
