#include "walls/cases.h"

#include "calc/pool.h"
#include "report_lines.h"
#include "tables/coefficients.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace varkel::walls {
namespace {

using namespace varkel::testing;
using tables::Table;

// The table columns of the four moments, and how each of their lines begins.
constexpr std::array<int, 4> columns{2, 4, 5, 6};

std::string uniformLead(int column) {
    return "                Mx41" + std::to_string(column) + " =";
}

std::string triangularLead(int column) {
    return "                Mx31" + std::to_string(column) + " =";
}

const std::array<std::string, 4> sumLeads{
    "           ( 1 )水平方向跨中弯矩  Mx = Mx412 + Mx312 = ",
    "           ( 2 )竖直方向跨中弯矩  My = Mx414 + Mx314 = ",
    "           ( 3 )水平方向支座弯矩 Mx0 = Mx415 + Mx315 = ",
    "           ( 4 )竖直方向支座弯矩 My0 = Mx416 + Mx316 = ",
};

const std::array<std::string, 4> waterLeads{
    "           ( 1 )水平方向跨中弯矩    Mx312w = Sx312 * Pw * LX ^ 2= ",
    "           ( 2 )竖直方向跨中弯矩    Mx314w = Sx314 * Pw * LX ^ 2= ",
    "           ( 3 )水平方向支座弯矩    Mx315w = Sx315 * Pw * LX ^ 2= ",
    "           ( 4 )竖直方向支座弯矩    Mx316w = Sx316 * Pw * LX ^ 2= ",
};

const std::string insideTitle = "          2.池内水压力作用下池壁内力";

Fields pool(const std::string& H, const std::string& B, const std::string& H0) {
    Fields f;
    f.H = H;
    f.B = B;
    f.H0 = H0;
    return f;
}

Lines wallBlock(const Fields& f, Wall w) {
    return testing::wallBlock(bookOf(f), w == Wall::H ? hHeader : bHeader);
}

// The five characters of the coefficient that follow the moment's name in a moment line.
std::string coefficient(const Lines& block, const std::string& lead) {
    return after(block, lead, 5);
}

bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

TEST(TwoWayWall, WorkedExampleLines) {
    const Lines h = wallBlock(pool("3000", "3000", "2400"), Wall::H);
    ASSERT_EQ(h.size(), 27u);
    EXPECT_EQ(lineStarting(h, uniformLead(2)),
              "                Mx412 =0.022 *7.09 * 5.76 =0.89(KN-m)");
    EXPECT_EQ(lineStarting(h, triangularLead(2)),
              "                Mx312 =0.01  *(25.16-7.09)* 5.76 =1.04(KN-m)");
    EXPECT_EQ(lineStarting(h, uniformLead(5)),
              "                Mx415 =-0.07 *7.09 * 5.76 =-2.85(KN-m)");
    // The water's moments follow the earth's, after their title.
    const auto title = std::find(h.begin(), h.end(), insideTitle);
    ASSERT_NE(title, h.end());
    EXPECT_TRUE(startsWith(*(title + 1), waterLeads[0]));
}

struct CoefficientCase {
    const char* what;
    const char* H;
    const char* H0;
    std::string lead; // of the line that prints the coefficient
    const char* text;
};

// RsH is the side ratio cut to three characters, so the interpolation may reach past the row
// the full ratio found.
const CoefficientCase coefficientCases[] = {
    {"3000/2400 Sx412, row 15", "3000", "2400", uniformLead(2), "0.022"},
    {"3000/2400 Sx414", "3000", "2400", uniformLead(4), "0.031"},
    {"3000/2400 Sx415", "3000", "2400", uniformLead(5), "-0.07"},
    {"3000/2400 Sx416", "3000", "2400", uniformLead(6), "-0.07"},
    {"3000/2400 Sx312, row 6 with RsH 0.8 reaches row 7", "3000", "2400", triangularLead(2),
     "0.01 "},
    {"3000/2400 Sx314", "3000", "2400", triangularLead(4), "0.014"},
    {"3000/2400 Sx315", "3000", "2400", triangularLead(5), "-0.03"},
    {"3000/2400 Sx316", "3000", "2400", triangularLead(6), "-0.04"},
    {"ratio 0.75 read back as 0.7, below row 6", "1800", "2400", uniformLead(2), "0.035"},
    {"ratio 1.5: H0/S 2/3, row 18, RsH 0.6", "3600", "2400", uniformLead(2), "0.020"},
};

TEST(TwoWayWall, CoefficientTexts) {
    for (const CoefficientCase& c : coefficientCases) {
        SCOPED_TRACE(c.what);
        const Lines h = wallBlock(pool(c.H, "3000", c.H0), Wall::H);
        ASSERT_EQ(h.size(), 27u);
        EXPECT_EQ(coefficient(h, c.lead), c.text);
    }
}

// The sums come from coefficients and pressures: Mx0 = -2.858688 + -3.122496 and
// My0 = -2.858688 + -4.163328, although the printed parts add up to -5.97 and -7.01.
TEST(TwoWayWall, SumsComeFromCoefficientsNotPrintedMoments) {
    const Lines h = wallBlock(pool("3000", "3000", "2400"), Wall::H);
    ASSERT_EQ(h.size(), 27u);
    const std::array<const char*, 4> tails{"= 1.93(KN-m)", "= 2.72(KN-m)", "= -5.98(KN-m)",
                                           "= -7.02(KN-m)"};
    for (std::size_t i = 0; i < tails.size(); ++i)
        EXPECT_TRUE(endsWith(lineStarting(h, sumLeads[i]), tails[i])) << sumLeads[i];
}

// Inside water: Sx31j * 24 * 5.76 with the triangular coefficients of the outside block.
TEST(TwoWayWall, WaterMoments) {
    const Lines h = wallBlock(pool("3000", "3000", "2400"), Wall::H);
    ASSERT_EQ(h.size(), 27u);
    const std::array<const char*, 4> tails{
        "= 0.01  * 24  *  5.76 =1.38(KN-m)", "= 0.014 * 24  *  5.76 =1.93(KN-m)",
        "= -0.03 * 24  *  5.76 =-4.14(KN-m)", "= -0.04 * 24  *  5.76 =-5.52(KN-m)"};
    for (std::size_t i = 0; i < tails.size(); ++i)
        EXPECT_TRUE(endsWith(lineStarting(h, waterLeads[i]), tails[i])) << waterLeads[i];
}

struct RowCase {
    const char* what;
    Wall wall;
    const char* H;
    const char* B;
    const char* H0;
    int uniformRow;
    int triangularRow;
    const char* span; // num((LX/1000)^2)
};

// On a row's own ratio the coefficient is that row's cell; LX is the shorter of S and H0.
constexpr std::array rowCases{
    RowCase{"S = H0", Wall::H, "3000", "2400", "3000", 11, 11, " 9 "},
    RowCase{"S / H0 = 2", Wall::H, "4800", "3000", "2400", 21, 1, " 5.76 "},
    RowCase{"S / H0 = 0.5", Wall::H, "1200", "3000", "2400", 1, 21, " 1.44 "},
    RowCase{"B wall, B / H0 = 0.5: LX is B", Wall::B, "3000", "1200", "2400", 1, 21, " 1.44 "},
    RowCase{"B wall, B / H0 = 2: LX is H0", Wall::B, "3000", "4800", "2400", 21, 1, " 5.76 "},
    RowCase{"B wall, B = H0", Wall::B, "4000", "3000", "3000", 11, 11, " 9 "},
};

std::string cellText(Table t, int row, int column) {
    const std::optional<double> v = tables::cell(t, row, column);
    return v ? fixedText(*v, 5) : "";
}

TEST(TwoWayWall, RowsAndSpanAtTheRatioBounds) {
    for (const RowCase& c : rowCases) {
        SCOPED_TRACE(c.what);
        const Lines block = wallBlock(pool(c.H, c.B, c.H0), c.wall);
        ASSERT_EQ(block.size(), 27u);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string uniform =
                cellText(Table::SupportedTopUniform, c.uniformRow, columns[i]);
            const std::string triangular =
                cellText(Table::SupportedTopTriangular, c.triangularRow, columns[i]);
            const std::string uniformLine = lineStarting(block, uniformLead(columns[i]));
            const std::string waterLine = lineStarting(block, waterLeads[i]);
            EXPECT_EQ(coefficient(block, uniformLead(columns[i])), uniform);
            EXPECT_EQ(coefficient(block, triangularLead(columns[i])), triangular);
            EXPECT_TRUE(has(waterLine, "= " + triangular + " *"));
            EXPECT_TRUE(has(uniformLine, std::string(" *") + c.span + "="));
            EXPECT_TRUE(has(waterLine, std::string(" * ") + c.span + "="));
        }
    }
}

struct SameLengthCase {
    const char* what;
    const char* H;
    const char* B;
    const char* H0;
    std::size_t lines;
    const char* ratioLine; // the B wall's second line when written in full
};

constexpr std::array sameLengthCases{
    SameLengthCase{"equal texts", "3000", "3000", "2400", 2, nullptr},
    SameLengthCase{"equal numbers, different texts", "6000", "6000.0", "4000", 27,
                   "     B / H0 =6000.0 /4000=1.5"},
    SameLengthCase{"a leading blank counts", "3000", " 3000", "2400", 27,
                   "     B / H0 = 3000 /2400=1.2"},
};

TEST(TwoWayWall, BWallOfTheSameLengthText) {
    for (const SameLengthCase& c : sameLengthCases) {
        SCOPED_TRACE(c.what);
        const Lines b = wallBlock(pool(c.H, c.B, c.H0), Wall::B);
        ASSERT_EQ(b.size(), c.lines);
        EXPECT_EQ(b[0], bHeader);
        if (c.ratioLine) {
            EXPECT_EQ(b[1], c.ratioLine);
            EXPECT_EQ(b[2], "     由于 0.5≤ B / H0 ≤ 2");
            EXPECT_TRUE(testing::has(b, insideTitle));
        } else {
            EXPECT_EQ(b[1], testing::sameLengthLine);
        }
        EXPECT_EQ(wallBlock(pool(c.H, c.B, c.H0), Wall::H).size(), 27u);
    }
}

// Only the B wall's first triangular line has the extra blank after ")*".
TEST(TwoWayWall, BWallFirstTriangularLineHasExtraBlank) {
    const Fields f = pool("3000", "3000.0", "2400");
    for (Wall w : {Wall::H, Wall::B}) {
        const Lines block = wallBlock(f, w);
        ASSERT_EQ(block.size(), 27u);
        for (const int column : columns) {
            const std::string line = lineStarting(block, triangularLead(column));
            const bool extra = w == Wall::B && column == columns[0];
            EXPECT_TRUE(has(line, extra ? ")*  5.76 =" : ")* 5.76 =")) << line;
        }
    }
}

// The blocks are only run for ratios the tables cover; called otherwise they stop the run.
TEST(TwoWayWall, RatioOutsideTheTablesIsAnError) {
    for (const char* H : {"1000", "6000"}) {
        SCOPED_TRACE(H);
        const Pool p = preparePool(pool(H, "3000", "2400"));
        Report out;
        EXPECT_THROW(writeTwoWayWall(p, Wall::H, out), RunStopped);
    }
}

} // namespace
} // namespace varkel::walls
