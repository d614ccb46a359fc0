// The two-way wall of a covered pool (0.5 <= S / H0 <= 2): a plate fixed on three sides and
// simply supported by the top slab, under the earth's uniform and triangular pressure outside
// and the water's triangular pressure inside.
#include "walls/cases.h"

#include "tables/lookup.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace varkel::walls {
namespace {

using tables::RowLookup;
using tables::Table;

// One moment of the plate, by the table column its coefficients come from: Sx41k of the
// uniform table, Sx31k of the triangular one, the moments taken with them, and their sum.
// The symbols name the quantities in errors; the B wall's are the same as the H wall's.
struct Column {
    int number;
    int width; // of the moments: the support moments keep their sign in one more character
    std::string_view Sx41, Mx41, Sx31, Mx31, sum, Mx31w;
    gbk::Text sumLine, uniformLine, triangularLine, waterLine;
};

constexpr std::array<Column, 4> plateColumns{{
    {.number = 2,
     .width = 4,
     .Sx41 = "Sx412",
     .Mx41 = "Mx412",
     .Sx31 = "Sx312",
     .Mx31 = "Mx312",
     .sum = "Mx",
     .Mx31w = "Mx312w",
     .sumLine = "           ( 1 )水平方向跨中弯矩  Mx = Mx412 + Mx312 = "_gbk,
     .uniformLine = "                Mx412 ="_gbk,
     .triangularLine = "                Mx312 ="_gbk,
     .waterLine = "           ( 1 )水平方向跨中弯矩    Mx312w = Sx312 * Pw * LX ^ 2= "_gbk},
    {.number = 4,
     .width = 4,
     .Sx41 = "Sx414",
     .Mx41 = "Mx414",
     .Sx31 = "Sx314",
     .Mx31 = "Mx314",
     .sum = "My",
     .Mx31w = "Mx314w",
     .sumLine = "           ( 2 )竖直方向跨中弯矩  My = Mx414 + Mx314 = "_gbk,
     .uniformLine = "                Mx414 ="_gbk,
     .triangularLine = "                Mx314 ="_gbk,
     .waterLine = "           ( 2 )竖直方向跨中弯矩    Mx314w = Sx314 * Pw * LX ^ 2= "_gbk},
    {.number = 5,
     .width = 5,
     .Sx41 = "Sx415",
     .Mx41 = "Mx415",
     .Sx31 = "Sx315",
     .Mx31 = "Mx315",
     .sum = "Mx0",
     .Mx31w = "Mx315w",
     .sumLine = "           ( 3 )水平方向支座弯矩 Mx0 = Mx415 + Mx315 = "_gbk,
     .uniformLine = "                Mx415 ="_gbk,
     .triangularLine = "                Mx315 ="_gbk,
     .waterLine = "           ( 3 )水平方向支座弯矩    Mx315w = Sx315 * Pw * LX ^ 2= "_gbk},
    {.number = 6,
     .width = 5,
     .Sx41 = "Sx416",
     .Mx41 = "Mx416",
     .Sx31 = "Sx316",
     .Mx31 = "Mx316",
     .sum = "My0",
     .Mx31w = "Mx316w",
     .sumLine = "           ( 4 )竖直方向支座弯矩 My0 = Mx416 + Mx316 = "_gbk,
     .uniformLine = "                Mx416 ="_gbk,
     .triangularLine = "                Mx316 ="_gbk,
     .waterLine = "           ( 4 )竖直方向支座弯矩    Mx316w = Sx316 * Pw * LX ^ 2= "_gbk},
}};

// Every coefficient text is five characters wide, the negative support ones too.
constexpr int coefficientWidth = 5;
// The ratio step between neighbouring rows, also for the rows that count down.
constexpr double rowStep = 0.05;

// Index i of each array belongs to plateColumns[i].
using Four = std::array<Fixed, 4>;

// What the tables are entered with: the side ratio that the interpolation reads back, and the
// span (mm) the moments are taken over, the shorter of S and H0.
struct Plate {
    Fixed Rs; // RsH or RsB
    double LX;
};

struct PlateMoments {
    Plate plate;
    Four Sx41, Mx41, Sx31, Mx31, sum, Mx31w;
};

// The walls handed to these blocks have ratios the tables cover, so this means a broken call.
template <class T> T found(const std::optional<T>& v, Wall w) {
    if (!v)
        stopRun(std::string("计算中断：") + (w == Wall::H ? "H边" : "B边") +
                "池壁的边长比超出双向板系数表的范围，弯矩系数无法查得");
    return *v;
}

// The side ratio, the shorter side over the longer, as the tables are entered with it.
constexpr FixedQuantity RsH{"RsH", 3}, RsB{"RsB", 3};

Plate plate(const Pool& p, Wall w) {
    const double S = length(p, w), H0 = p.x.H0.mm;
    const Fixed Rs = cutToWidth(w == Wall::H ? RsH : RsB, S <= H0 ? S / H0 : H0 / S);
    return {Rs, S <= H0 ? S : H0};
}

// (LX/1000)², formed anew wherever it is used.
double spanSquared(const Plate& pl) {
    return std::pow(pl.LX / 1000, 2);
}

RowLookup uniformRow(const Pool& p, Wall w) {
    const double S = length(p, w), H0 = p.x.H0.mm;
    const double x = S <= H0 ? S / H0 : 0;
    const double y = S > H0 ? H0 / S : 0;
    return found(tables::supportedTopUniformRow(x, y), w);
}

// The triangular table is entered the other way round: x for a wall at least as long as H0.
RowLookup triangularRow(const Pool& p, Wall w) {
    const double S = length(p, w), H0 = p.x.H0.mm;
    const double x = S >= H0 ? H0 / S : 0;
    const double y = S < H0 ? S / H0 : 0;
    return found(tables::supportedTopTriangularRow(x, y), w);
}

Four coefficients(Table t, const RowLookup& r, const Plate& pl, Wall w,
                  std::string_view Column::*symbol) {
    Four S;
    for (std::size_t i = 0; i < S.size(); ++i) {
        const Column& c = plateColumns[i];
        const auto value = tables::interpolate(t, c.number, r.row, r.rowRatio, pl.Rs.val, rowStep);
        S[i] = cutToWidth(c.*symbol, found(value, w), coefficientWidth);
    }
    return S;
}

// A moment Sx · pressure · LX².
double moment(const Fixed& S, double pressure, const Plate& pl) {
    return (S.val * pressure) * spanSquared(pl);
}

Four moments(const Four& S, double pressure, const Plate& pl, std::string_view Column::*symbol) {
    Four M;
    for (std::size_t i = 0; i < M.size(); ++i) {
        const Column& c = plateColumns[i];
        M[i] = cutToWidth(c.*symbol, moment(S[i], pressure, pl), c.width);
    }
    return M;
}

// The earth's uniform pressure Pt2 and its triangular rest Pt1 - Pt2 outside, then the water's
// triangular pressure Pw inside, which takes the triangular coefficients of the outside.
PlateMoments plateMoments(const Pool& p, Wall w) {
    const double Pt2 = p.q.Pt2.val, Pt1 = p.q.Pt1.val;
    PlateMoments m;
    const RowLookup uniform = uniformRow(p, w);
    m.plate = plate(p, w);
    m.Sx41 = coefficients(Table::SupportedTopUniform, uniform, m.plate, w, &Column::Sx41);
    m.Mx41 = moments(m.Sx41, Pt2, m.plate, &Column::Mx41);
    const RowLookup triangular = triangularRow(p, w);
    m.Sx31 = coefficients(Table::SupportedTopTriangular, triangular, m.plate, w, &Column::Sx31);
    m.Mx31 = moments(m.Sx31, Pt1 - Pt2, m.plate, &Column::Mx31);
    // From the coefficients, not from the two cut moments above.
    for (std::size_t i = 0; i < m.sum.size(); ++i) {
        const Column& c = plateColumns[i];
        m.sum[i] = cutToWidth(
            c.sum, moment(m.Sx41[i], Pt2, m.plate) + moment(m.Sx31[i], Pt1 - Pt2, m.plate),
            c.width);
    }
    m.Mx31w = moments(m.Sx31, p.q.Pw, m.plate, &Column::Mx31w);
    return m;
}

} // namespace

WallRecord writeTwoWayWall(const Pool& p, Wall w, Report& out) {
    const Fixed &Pt1 = p.q.Pt1, &Pt2 = p.q.Pt2;
    WallRecord record(WallCase::TwoWay);
    writeWallHeader(w, out);
    // A B wall as long as the H wall has the H wall's quantities, computed without a fault
    // just before it: they are not computed again.
    if (writtenAsTheHWall(p, w, sameLengthLine, out, record)) return record;
    const PlateMoments m = plateMoments(p, w);
    writeRatioLine(p, w, out);
    out.line(w == Wall::H ? "     由于 0.5≤ H / H0 ≤ 2"_gbk : "     由于 0.5≤ B / H0 ≤ 2"_gbk);
    out.line("     故按三边固定、顶边简支双向板计算池壁内力"_gbk);
    out.line("          根据《矩形板均布荷载作用下静力计算表》采用插值法计算弯矩系数"_gbk);
    out.line("          1.池外（土、水）压力作用下池壁内力"_gbk);
    const Num span(spanSquared(m.plate));
    for (std::size_t i = 0; i < plateColumns.size(); ++i) {
        const Column& c = plateColumns[i];
        // The B wall's first triangular line has one blank more.
        const gbk::Text times = w == Wall::B && i == 0 ? ")* "_gbk : ")*"_gbk;
        momentLine(out, record, Shown::Result, c.sum, m.sum[i], c.sumLine);
        out.line("                -----------------------------------------------------"_gbk);
        momentLine(out, record, Shown::Part, c.Mx41, m.Mx41[i], c.uniformLine, m.Sx41[i], " *"_gbk,
                   Pt2, " *"_gbk, span, "="_gbk);
        momentLine(out, record, Shown::Part, c.Mx31, m.Mx31[i], c.triangularLine, m.Sx31[i],
                   " *("_gbk, Pt1, "-"_gbk, Pt2, times, span, "="_gbk);
    }
    out.line("          2.池内水压力作用下池壁内力"_gbk);
    const Num Pw(p.q.Pw);
    for (std::size_t i = 0; i < plateColumns.size(); ++i) {
        const Column& c = plateColumns[i];
        momentLine(out, record, Shown::Result, c.Mx31w, m.Mx31w[i], c.waterLine, m.Sx31[i],
                   " *"_gbk, Pw, " * "_gbk, span, "="_gbk);
    }
    return record;
}

} // namespace varkel::walls
