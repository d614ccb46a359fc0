// The two-way wall of an open pool (0.5 <= S / H0 <= 3): a plate fixed on three sides and free
// at its top, under the earth's uniform and triangular pressure outside and the water's
// triangular pressure inside.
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
    gbk::Text uniformLine, triangularLine, waterLineH, waterLineB;
};

constexpr std::array<Column, 6> columns{{
    {.Sx40 = "Sx401",
     .Mx40 = "Mx401",
     .Sx30 = "Sx301",
     .Mx30 = "Mx301",
     .Mx30w = "Mx301w",
     .Sx40Width = 5,
     .Sx30Width = 6,
     .momentWidth = 4,
     .uniformLine = "                Mx401 ="_gbk,
     .triangularLine = "                Mx301 ="_gbk,
     .waterLineH = "           ( 1 )壁顶自由边支座弯矩  Mx301w = Sx301 * Pw * H ^ 2= "_gbk,
     .waterLineB = "           ( 1 )壁顶自由边支座弯矩  Mx301w = Sx301 * Pw * B ^ 2= "_gbk},
    {.Sx40 = "Sx402",
     .Mx40 = "Mx402",
     .Sx30 = "Sx302",
     .Mx30 = "Mx302",
     .Mx30w = "Mx302w",
     .Sx40Width = 5,
     .Sx30Width = 5,
     .momentWidth = 4,
     .uniformLine = "                Mx402 ="_gbk,
     .triangularLine = "                Mx302 ="_gbk,
     .waterLineH = "           ( 2 )壁顶自由边跨中弯矩  Mx302w = Sx302 * Pw * H ^ 2= "_gbk,
     .waterLineB = "           ( 2 )壁顶自由边跨中弯矩  Mx302w = Sx302 * Pw * B ^ 2= "_gbk},
    {.Sx40 = "Sx403",
     .Mx40 = "Mx403",
     .Sx30 = "Sx303",
     .Mx30 = "Mx303",
     .Mx30w = "Mx303w",
     .Sx40Width = 6,
     .Sx30Width = 5,
     .momentWidth = 4,
     .uniformLine = "                Mx403 ="_gbk,
     .triangularLine = "                Mx303 ="_gbk,
     .waterLineH = "           ( 3 )水平方向跨中弯矩    Mx303w = Sx303 * Pw * H ^ 2= "_gbk,
     .waterLineB = "           ( 3 )水平方向跨中弯矩    Mx303w = Sx303 * Pw * B ^ 2= "_gbk},
    {.Sx40 = "Sx404",
     .Mx40 = "Mx404",
     .Sx30 = "Sx304",
     .Mx30 = "Mx304",
     .Mx30w = "Mx304w",
     .Sx40Width = 6,
     .Sx30Width = 5,
     .momentWidth = 4,
     .uniformLine = "                Mx404 ="_gbk,
     .triangularLine = "                Mx304 ="_gbk,
     .waterLineH = "           ( 4 )竖直方向跨中弯矩    Mx304w = Sx304 * Pw * H ^ 2= "_gbk,
     .waterLineB = "           ( 4 )竖直方向跨中弯矩    Mx304w = Sx304 * Pw * B ^ 2= "_gbk},
    {.Sx40 = "Sx405",
     .Mx40 = "Mx405",
     .Sx30 = "Sx305",
     .Mx30 = "Mx305",
     .Mx30w = "Mx305w",
     .Sx40Width = 6,
     .Sx30Width = 6,
     .momentWidth = 5,
     .uniformLine = "                Mx405 ="_gbk,
     .triangularLine = "                Mx305 ="_gbk,
     .waterLineH = "           ( 5 )水平方向支座弯矩    Mx305w = Sx305 * Pw * H ^ 2= "_gbk,
     .waterLineB = "           ( 5 )水平方向支座弯矩    Mx305w = Sx305 * Pw * B ^ 2= "_gbk},
    {.Sx40 = "Sx406",
     .Mx40 = "Mx406",
     .Sx30 = "Sx306",
     .Mx30 = "Mx306",
     .Mx30w = "Mx306w",
     .Sx40Width = 5,
     .Sx30Width = 6,
     .momentWidth = 5,
     .uniformLine = "                Mx406 ="_gbk,
     .triangularLine = "                Mx306 ="_gbk,
     .waterLineH = "           ( 6 )竖直方向支座弯矩    Mx306w = Sx306 * Pw * H ^ 2= "_gbk,
     .waterLineB = "           ( 6 )竖直方向支座弯矩    Mx306w = Sx306 * Pw * B ^ 2= "_gbk},
}};

// One printed moment of the plate: the sum of a uniform-table and a triangular-table moment.
struct Group {
    std::string_view sum;
    int width;
    std::size_t uniform, triangular; // indexes into columns
    gbk::Text sumLine;
};

constexpr std::array<Group, 6> groups{{
    {.sum = "Mx",
     .width = 4,
     .uniform = 0,
     .triangular = 2,
     .sumLine = "           ( 1 )水平方向跨中弯矩 Mx = Mx401 + Mx303 = "_gbk},
    {.sum = "My",
     .width = 4,
     .uniform = 1,
     .triangular = 3,
     .sumLine = "           ( 2 )竖直方向跨中弯矩 My = Mx402 + Mx304 = "_gbk},
    {.sum = "Mzx",
     .width = 5,
     .uniform = 2,
     .triangular = 4,
     .sumLine = "           ( 3 )水平方向支座弯矩 Mzx = Mx403 + Mx305 = "_gbk},
    {.sum = "Mzy",
     .width = 5,
     .uniform = 3,
     .triangular = 5,
     .sumLine = "           ( 4 )竖直方向支座弯矩 Mzy = Mx404 + Mx306 = "_gbk},
    {.sum = "Mz0",
     .width = 5,
     .uniform = 4,
     .triangular = 0,
     .sumLine = "           ( 5 )自由边支座弯矩   Mz0 = Mx405 + Mx301 = "_gbk},
    {.sum = "Mx0",
     .width = 5,
     .uniform = 5,
     .triangular = 1,
     .sumLine = "           ( 6 )自由边跨中弯矩   Mx0 = Mx406 + Mx302 = "_gbk},
}};

using Six = std::array<Fixed, 6>;

struct PlateMoments {
    Six Sx40, Sx30, Mx40, Mx30, sum, Mx30w; // by column, but sum by group
};

// The wall's row in both free-top tables, and its height-to-length ratio as the tables are
// entered with it: RH or RB, cut to three characters.
struct Entry {
    RowLookup row;
    double step;
    Fixed R;
};

constexpr FixedQuantity RH{"RH", 3}, RB{"RB", 3};

// A wall handed to these blocks lies in the tables' range, so an empty lookup means a broken
// call rather than an input to report.
Entry entry(const Pool& p, Wall w) {
    const double x = p.x.H0.m / (length(p, w) / 1000);
    const std::optional<RowLookup> row = tables::freeTopRow(x);
    const std::optional<double> step = row ? tables::freeTopStep(row->row) : std::nullopt;
    if (!step)
        stopRun(std::string("计算中断：") + (w == Wall::H ? "H边" : "B边") +
                "池壁的高长比超出双向板系数表的范围，弯矩系数无法查得");
    return {*row, *step, cutToWidth(w == Wall::H ? RH : RB, x)};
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
        S[k] = cutToWidth(c.*symbol, *v, c.*width);
    }
    return S;
}

// (S/1000)², formed anew wherever it is used.
double spanSquared(const Pool& p, Wall w) {
    return std::pow(length(p, w) / 1000, 2);
}

// The moments S² · (Sx · pressure) by column, the sums from the coefficients of their group
// rather than from the cut moments, and the water's (Sx30 · Pw) · S².
PlateMoments plateMoments(const Pool& p, Wall w) {
    const double Pt2 = p.q.Pt2.val, Pt1 = p.q.Pt1.val, sq = spanSquared(p, w);
    PlateMoments m;
    // Both tables are entered alike.
    const Entry e = entry(p, w);
    m.Sx40 = coefficients(Table::FreeTopUniform, e, &Column::Sx40, &Column::Sx40Width);
    m.Sx30 = coefficients(Table::FreeTopTriangular, e, &Column::Sx30, &Column::Sx30Width);
    for (std::size_t k = 0; k < columns.size(); ++k)
        m.Mx40[k] = cutToWidth(columns[k].Mx40, sq * (m.Sx40[k].val * Pt2), columns[k].momentWidth);
    for (std::size_t k = 0; k < columns.size(); ++k)
        m.Mx30[k] =
            cutToWidth(columns[k].Mx30, sq * (m.Sx30[k].val * (Pt1 - Pt2)), columns[k].momentWidth);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& G = groups[g];
        m.sum[g] = cutToWidth(G.sum,
                              sq * (m.Sx40[G.uniform].val * Pt2) +
                                  sq * (m.Sx30[G.triangular].val * (Pt1 - Pt2)),
                              G.width);
    }
    for (std::size_t k = 0; k < columns.size(); ++k)
        m.Mx30w[k] =
            cutToWidth(columns[k].Mx30w, (m.Sx30[k].val * p.q.Pw) * sq, columns[k].momentWidth);
    return m;
}

} // namespace

WallRecord writeOpenTwoWayWall(const Pool& p, Wall w, Report& out) {
    const Fixed &Pt1 = p.q.Pt1, &Pt2 = p.q.Pt2;
    WallRecord record(WallCase::TwoWay);
    writeWallHeader(w, out);
    // A B wall as long as the H wall has the H wall's quantities, computed without a fault
    // just before it: they are not computed again.
    if (writtenAsTheHWall(p, w, sameLengthLine, out, record)) return record;
    const PlateMoments m = plateMoments(p, w);
    writeRatioLine(p, w, out);
    out.line(w == Wall::H ? "     由于 0.5≤ H / H0 ≤ 3"_gbk : "     由于 0.5≤ B / H0 ≤ 3"_gbk);
    out.line("     故按三边固定、顶边自由双向板计算池壁内力"_gbk);
    out.line("          根据《矩形板均布荷载作用下静力计算表》采用插值法计算弯矩系数"_gbk);
    out.line("          1.池外（土、水）压力作用下池壁内力"_gbk);
    const Num span(spanSquared(p, w));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& G = groups[g];
        const Column &u = columns[G.uniform], &t = columns[G.triangular];
        momentLine(out, record, Shown::Result, G.sum, m.sum[g], G.sumLine);
        out.line("                ----------------------------------------------------"_gbk);
        momentLine(out, record, Shown::Part, u.Mx40, m.Mx40[G.uniform], u.uniformLine,
                   m.Sx40[G.uniform], " *"_gbk, Pt2, " * "_gbk, span, "="_gbk);
        momentLine(out, record, Shown::Part, t.Mx30, m.Mx30[G.triangular], t.triangularLine,
                   m.Sx30[G.triangular], " *("_gbk, Pt1, "-"_gbk, Pt2, ")* "_gbk, span, "="_gbk);
    }
    out.line("          2.池内水压力作用下池壁内力"_gbk);
    const Num Pw(p.q.Pw);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const Column& c = columns[k];
        momentLine(out, record, Shown::Result, c.Mx30w, m.Mx30w[k],
                   w == Wall::H ? c.waterLineH : c.waterLineB, m.Sx30[k], " *"_gbk, Pw, " * "_gbk,
                   span, "="_gbk);
    }
    return record;
}

} // namespace varkel::walls
