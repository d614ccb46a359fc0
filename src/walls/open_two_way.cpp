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

// One table column k (1..6) of the free-top plate: the coefficient Sx40k of the uniform table,
// Sx30k of the triangular one, and the moments taken with them. The two tables order their
// columns differently, so the sums pair them by the groups below, not by k.
struct Column {
    std::string_view Sx40, Mx40, Sx30, Mx30, Mx30w;
    int Sx40Width, Sx30Width, momentWidth;
    std::string_view uniformLine, triangularLine, waterLineH, waterLineB;
};

constexpr std::array<Column, 6> columns{{
    {"Sx401", "Mx401", "Sx301", "Mx301", "Mx301w", 5, 6, 4, "                Mx401 =",
     "                Mx301 =", "           ( 1 )壁顶自由边支座弯矩  Mx301w = Sx301 * Pw * H ^ 2= ",
     "           ( 1 )壁顶自由边支座弯矩  Mx301w = Sx301 * Pw * B ^ 2= "},
    {"Sx402", "Mx402", "Sx302", "Mx302", "Mx302w", 5, 5, 4, "                Mx402 =",
     "                Mx302 =", "           ( 2 )壁顶自由边跨中弯矩  Mx302w = Sx302 * Pw * H ^ 2= ",
     "           ( 2 )壁顶自由边跨中弯矩  Mx302w = Sx302 * Pw * B ^ 2= "},
    {"Sx403", "Mx403", "Sx303", "Mx303", "Mx303w", 6, 5, 4, "                Mx403 =",
     "                Mx303 =", "           ( 3 )水平方向跨中弯矩    Mx303w = Sx303 * Pw * H ^ 2= ",
     "           ( 3 )水平方向跨中弯矩    Mx303w = Sx303 * Pw * B ^ 2= "},
    {"Sx404", "Mx404", "Sx304", "Mx304", "Mx304w", 6, 5, 4, "                Mx404 =",
     "                Mx304 =", "           ( 4 )竖直方向跨中弯矩    Mx304w = Sx304 * Pw * H ^ 2= ",
     "           ( 4 )竖直方向跨中弯矩    Mx304w = Sx304 * Pw * B ^ 2= "},
    {"Sx405", "Mx405", "Sx305", "Mx305", "Mx305w", 6, 6, 5, "                Mx405 =",
     "                Mx305 =", "           ( 5 )水平方向支座弯矩    Mx305w = Sx305 * Pw * H ^ 2= ",
     "           ( 5 )水平方向支座弯矩    Mx305w = Sx305 * Pw * B ^ 2= "},
    {"Sx406", "Mx406", "Sx306", "Mx306", "Mx306w", 5, 6, 5, "                Mx406 =",
     "                Mx306 =", "           ( 6 )竖直方向支座弯矩    Mx306w = Sx306 * Pw * H ^ 2= ",
     "           ( 6 )竖直方向支座弯矩    Mx306w = Sx306 * Pw * B ^ 2= "},
}};

// One printed moment of the plate: the sum of a uniform-table and a triangular-table moment.
struct Group {
    std::string_view sum;
    int width;
    std::size_t uniform, triangular; // indexes into columns
    std::string_view sumLine;
};

constexpr std::array<Group, 6> groups{{
    {"Mx", 4, 0, 2, "           ( 1 )水平方向跨中弯矩 Mx = Mx401 + Mx303 = "},
    {"My", 4, 1, 3, "           ( 2 )竖直方向跨中弯矩 My = Mx402 + Mx304 = "},
    {"Mzx", 5, 2, 4, "           ( 3 )水平方向支座弯矩 Mzx = Mx403 + Mx305 = "},
    {"Mzy", 5, 3, 5, "           ( 4 )竖直方向支座弯矩 Mzy = Mx404 + Mx306 = "},
    {"Mz0", 5, 4, 0, "           ( 5 )自由边支座弯矩   Mz0 = Mx405 + Mx301 = "},
    {"Mx0", 5, 5, 1, "           ( 6 )自由边跨中弯矩   Mx0 = Mx406 + Mx302 = "},
}};

using Six = std::array<Fixed, 6>;

struct Outside {
    Six Sx40, Sx30, Mx40, Mx30, sum; // Mx40, Mx30 by column; sum by group
};

struct Inside {
    Six Sx30, Mx30w;
};

// The wall's row in both free-top tables, and its height-to-length ratio as the tables are
// entered with it: RH or RB, cut to three characters.
struct Entry {
    RowLookup row;
    double step;
    Fixed R;
};

// A wall handed to these blocks lies in the tables' range, so an empty lookup means a broken
// call rather than an input to report.
Entry entry(const Pool& p, Wall w) {
    const double x = (p.x.H0.mm / 1000) / (length(p, w) / 1000);
    const std::optional<RowLookup> row = tables::freeTopRow(x);
    const std::optional<double> step = row ? tables::freeTopStep(row->row) : std::nullopt;
    if (!step)
        stopRun(std::string("计算中断：") + (w == Wall::H ? "H边" : "B边") +
                "池壁的高长比超出双向板系数表的范围，弯矩系数无法查得");
    return {*row, *step, store(w == Wall::H ? "RH" : "RB", x, 3)};
}

Six coefficients(Table t, const Entry& e, std::string_view Column::*symbol, int Column::*width) {
    Six S;
    for (std::size_t k = 0; k < S.size(); ++k) {
        const Column& c = columns[k];
        const auto v = tables::interpolate(t, static_cast<int>(k) + 1, e.row.row, e.row.rowRatio,
                                           e.R.val, e.step);
        if (!v)
            stopRun("计算中断：弯矩系数 " + std::string(c.*symbol) + " 无法查得", {},
                    std::string(c.*symbol));
        S[k] = store(c.*symbol, *v, c.*width);
    }
    return S;
}

// (S/1000)², formed anew wherever it is used.
double spanSquared(const Pool& p, Wall w) {
    return std::pow(length(p, w) / 1000, 2);
}

Outside outside(const Pool& p, Wall w) {
    const double Pt2 = p.q.Pt2.val, Pt1 = p.q.Pt1.val, sq = spanSquared(p, w);
    Outside o;
    o.Sx40 = coefficients(Table::FreeTopUniform, entry(p, w), &Column::Sx40, &Column::Sx40Width);
    o.Sx30 = coefficients(Table::FreeTopTriangular, entry(p, w), &Column::Sx30, &Column::Sx30Width);
    for (std::size_t k = 0; k < columns.size(); ++k)
        o.Mx40[k] = store(columns[k].Mx40, sq * (o.Sx40[k].val * Pt2), columns[k].momentWidth);
    for (std::size_t k = 0; k < columns.size(); ++k)
        o.Mx30[k] =
            store(columns[k].Mx30, sq * (o.Sx30[k].val * (Pt1 - Pt2)), columns[k].momentWidth);
    // From the coefficients, not from the two cut moments above.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& G = groups[g];
        o.sum[g] = store(G.sum,
                         sq * (o.Sx40[G.uniform].val * Pt2) +
                             sq * (o.Sx30[G.triangular].val * (Pt1 - Pt2)),
                         G.width);
    }
    return o;
}

Inside inside(const Pool& p, Wall w) {
    const double sq = spanSquared(p, w);
    Inside in;
    in.Sx30 =
        coefficients(Table::FreeTopTriangular, entry(p, w), &Column::Sx30, &Column::Sx30Width);
    for (std::size_t k = 0; k < columns.size(); ++k)
        in.Mx30w[k] =
            store(columns[k].Mx30w, (in.Sx30[k].val * p.q.Pw) * sq, columns[k].momentWidth);
    return in;
}

// The moments in the order the outside lines print them.
void considerOutside(const Outside& o, WallSummary& shown) {
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& G = groups[g];
        shown.consider(G.sum, o.sum[g]);
        shown.consider(columns[G.uniform].Mx40, o.Mx40[G.uniform]);
        shown.consider(columns[G.triangular].Mx30, o.Mx30[G.triangular]);
    }
}

void writeOutsideLines(const Pool& p, const Outside& o, Wall w, Report& out) {
    const Fixed &Pt1 = p.q.Pt1, &Pt2 = p.q.Pt2;
    out.line(w == Wall::H ? "     由于 0.5≤ H / H0 ≤ 3" : "     由于 0.5≤ B / H0 ≤ 3");
    out.line("     故按三边固定、顶边自由双向板计算池壁内力");
    out.line("          根据《矩形板均布荷载作用下静力计算表》采用插值法计算弯矩系数");
    out.line("          1.池外（土、水）压力作用下池壁内力");
    const std::string span = num(spanSquared(p, w));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& G = groups[g];
        const Column &u = columns[G.uniform], &t = columns[G.triangular];
        out.line(G.sumLine, o.sum[g], "(KN-m)");
        out.line("                ----------------------------------------------------");
        out.line(u.uniformLine, o.Sx40[G.uniform], " *", Pt2, " * ", span, "=", o.Mx40[G.uniform],
                 "(KN-m)");
        out.line(t.triangularLine, o.Sx30[G.triangular], " *(", Pt1, "-", Pt2, ")* ", span, "=",
                 o.Mx30[G.triangular], "(KN-m)");
    }
}

} // namespace

WallSummary writeOpenTwoWayOutside(const Pool& p, Wall w, Report& out) {
    const Outside o = outside(p, w);
    writeWallHeader(w, out);
    WallSummary shown{WallCase::TwoWay, std::nullopt, false};
    // A B wall as long as the H wall (the same text) is shown by the H wall's lines.
    if (w == Wall::B && sameLengthTexts(p)) return shown;
    writeRatioLine(p, w, out);
    writeOutsideLines(p, o, w, out);
    considerOutside(o, shown);
    return shown;
}

WallSummary writeOpenTwoWayInside(const Pool& p, Wall w, Report& out) {
    const Inside in = inside(p, w);
    WallSummary shown{WallCase::TwoWay, std::nullopt, false};
    if (w == Wall::B && sameLengthTexts(p)) {
        out.line(sameLengthLine);
        shown.refersToH = true;
        return shown;
    }
    out.line("          2.池内水压力作用下池壁内力");
    const std::string Pw = num(p.q.Pw), span = num(spanSquared(p, w));
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const Column& c = columns[k];
        out.line(w == Wall::H ? c.waterLineH : c.waterLineB, in.Sx30[k], " *", Pw, " * ", span, "=",
                 in.Mx30w[k], "(KN-m)");
        shown.consider(c.Mx30w, in.Mx30w[k]);
    }
    return shown;
}

} // namespace varkel::walls
