#include "wall_run.h"
#include "walls/cases.h"

#include "tables/coefficients.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

namespace varkel::walls::runs {
namespace {

using tables::Table;

// The lines of one wall's two-way block, from its header to the next header or the end.
Lines wallBlock(const Fields& f, Wall w) {
    return testing::wallBlock(bookOf(f), w == Wall::H ? hHeader : bHeader);
}

// Column k (1..6) of each table: where its coefficient is printed, and its width.
constexpr std::array<int, 6> uniformWidth{5, 5, 6, 6, 6, 5};
constexpr std::array<int, 6> triangularWidth{6, 5, 5, 5, 6, 6};

std::string uniformText(const Lines& block, int k) {
    return after(block, "                Mx40" + std::to_string(k) + " =", uniformWidth[k - 1]);
}

// The inside-water lines show Sx301..Sx306 in column order.
const std::array<std::string, 6> waterLeads{
    "           ( 1 )壁顶自由边支座弯矩  Mx301w = Sx301 * Pw * H ^ 2= ",
    "           ( 2 )壁顶自由边跨中弯矩  Mx302w = Sx302 * Pw * H ^ 2= ",
    "           ( 3 )水平方向跨中弯矩    Mx303w = Sx303 * Pw * H ^ 2= ",
    "           ( 4 )竖直方向跨中弯矩    Mx304w = Sx304 * Pw * H ^ 2= ",
    "           ( 5 )水平方向支座弯矩    Mx305w = Sx305 * Pw * H ^ 2= ",
    "           ( 6 )竖直方向支座弯矩    Mx306w = Sx306 * Pw * H ^ 2= ",
};

std::string triangularText(const Lines& block, int k) {
    return after(block, waterLeads[k - 1], triangularWidth[k - 1]);
}

double cellOf(Table t, int row, int k) {
    return *tables::cell(t, row, k);
}

// Where the cut ratio is the ratio of a row, the coefficient is that row's value.
TEST(OpenTwoWayWall, CoefficientsAtRatiosThatHitARow) {
    struct Case {
        const char* what;
        const char* H;
        const char* H0;
        int row;
    };
    const Case cases[] = {
        {"H / H0 = 0.5: x = 2, the last row", "1500", "3000", 22},
        {"H / H0 = 3: x = 1/3, the first row", "9000", "3000", 1},
        {"x = 1.05: c = 1", "4000", "4200", 15},
        {"x = 0.5: row 4 extended to c = 0.5", "6000", "3000", 5},
        {"x = 0.44: c = 0.4", "10000", "4400", 3},
    };
    for (const Case& c : cases) {
        const Lines block = wallBlock(fields({{"h2", "0"}, {"H", c.H}, {"H0", c.H0}}), Wall::H);
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(uniformText(block, k),
                      fixedText(cellOf(Table::FreeTopUniform, c.row, k), uniformWidth[k - 1]))
                << c.what << ", Sx40" << k;
            EXPECT_EQ(triangularText(block, k),
                      fixedText(cellOf(Table::FreeTopTriangular, c.row, k), triangularWidth[k - 1]))
                << c.what << ", Sx30" << k;
        }
    }
}

// x = 0.36 lies in row 2 but is cut to 0.3, below the row: the line through rows 2 and 3 is
// extended downwards.
TEST(OpenTwoWayWall, CutRatioBelowItsRowExtrapolates) {
    const Lines block = wallBlock(fields({{"h2", "0"}, {"H", "10000"}, {"H0", "3600"}}), Wall::H);
    for (int k = 1; k <= 6; ++k) {
        struct Coefficient {
            Table t;
            std::string text;
            int width;
        };
        const Coefficient both[] = {
            {Table::FreeTopUniform, uniformText(block, k), uniformWidth[k - 1]},
            {Table::FreeTopTriangular, triangularText(block, k), triangularWidth[k - 1]},
        };
        for (const Coefficient& c : both) {
            const double expected = 2 * cellOf(c.t, 2, k) - cellOf(c.t, 3, k);
            // One unit of the last decimal kept, as the text is cut, not rounded.
            const double unit = std::pow(10.0, -(c.width - (c.text[0] == '-' ? 3 : 2)));
            EXPECT_LT(std::fabs(*readNumber(c.text) - expected), unit)
                << "column " << k << ": " << c.text;
        }
    }
}

// Sx304 at x = 0.36 is about -0.0001, a number text in exponent form. Cut to five characters
// that would read -9.99; held by its magnitude it is -0.00, and the moments from it are zero.
TEST(OpenTwoWayWall, TinyNegativeCoefficientKeepsItsMagnitude) {
    const Lines block = wallBlock(fields({{"h2", "0"}, {"H", "10000"}, {"H0", "3600"}}), Wall::H);
    EXPECT_EQ(triangularText(block, 4), "-0.00");
    EXPECT_EQ(after(block, "                Mx304 ="), "-0.00 *(31.76-6.49)*  100 =0   (KN-m)");
    EXPECT_EQ(after(block, "           ( 2 )竖直方向跨中弯矩 My = Mx402 + Mx304 = "), "0   (KN-m)");
    EXPECT_EQ(after(block, waterLeads[3]), "-0.00 * 36  *  100 =0   (KN-m)");
    // Width-5 coefficients that keep no significant digit: the negative Sx402, the positive
    // Sx303.
    EXPECT_EQ(after(block, "                Mx402 ="), "-0.00 *6.49 *  100 =0   (KN-m)");
    EXPECT_EQ(after(block, "                Mx303 ="), "0.000 *(31.76-6.49)*  100 =0   (KN-m)");
}

TEST(OpenTwoWayWall, SumIsComputedFromTheCoefficientsNotThePrintedMoments) {
    const Lines block =
        wallBlock(fields({{"h2", "0"}, {"H", "10000"}, {"B", "6000"}, {"H0", "3600"}}), Wall::B);
    // 3.73 + 4.54 printed, but 0.016 * 6.49 * 36 + 0.005 * 25.27 * 36 = 8.2864.
    EXPECT_EQ(after(block, "           ( 1 )水平方向跨中弯矩 Mx = Mx401 + Mx303 = "), "8.28(KN-m)");
    EXPECT_EQ(after(block, "                Mx401 ="), "0.016 *6.49 *  36 =3.73(KN-m)");
    EXPECT_EQ(after(block, "                Mx303 ="), "0.005 *(31.76-6.49)*  36 =4.54(KN-m)");
}

// The same text in B and H: the B wall is only its header and the one sentence. Another text
// for the same number: the B wall is written in full, with the H wall's numbers.
TEST(OpenTwoWayWall, BWallOfTheSameLength) {
    const Lines same = wallBlock(fields({{"h2", "0"}, {"H", "6000"}, {"B", "6000"}}), Wall::B);
    EXPECT_EQ(same, (Lines{bHeader, testing::sameLengthLine}));

    const Lines h = wallBlock(fields({{"h2", "0"}, {"H", "6000"}, {"B", "6000.0"}}), Wall::H);
    const Lines b = wallBlock(fields({{"h2", "0"}, {"H", "6000"}, {"B", "6000.0"}}), Wall::B);
    ASSERT_EQ(h.size(), 37u);
    ASSERT_EQ(b.size(), h.size());
    EXPECT_EQ(b[1], "     B / H0 =6000.0 /2400=2.5");
    EXPECT_EQ(b[2], "     由于 0.5≤ B / H0 ≤ 3");
    for (std::size_t i = 3; i < 31; ++i) // to the inside-water title
        EXPECT_EQ(b[i], h[i]) << "line " << i;
    for (std::size_t i = 31; i < 37; ++i) {
        std::string expected = h[i];
        expected.replace(expected.find("H ^ 2"), 5, "B ^ 2");
        EXPECT_EQ(b[i], expected) << "line " << i;
    }
}

} // namespace
} // namespace varkel::walls::runs
