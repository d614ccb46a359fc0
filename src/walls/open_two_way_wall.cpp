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

// The wall's row in both free-top tables, and its height-to-length ratio as the tables are
// entered with it: RH or RB, cut to three characters.
struct Entry {
    RowLookup row;
    double step;
    Fixed R;
};

// The plate of one wall, filled in the order of its computation.
struct PlateWall {
    const Pool& p;
    Wall w;
    Entry e{};
    double sq = 0;    // (S/1000)²
    Num span{}, Pw{}; // sq and Pw as the moment lines print them
};

// The quantities of one table column k (1..6) of the free-top plate: the coefficient Sx40k of
// the uniform table, Sx30k of the triangular one, and the moments taken with them.
struct ColumnValues {
    Fixed Sx40, Sx30, Mx40, Mx30, Mx30w;
};

struct Column;

// One column of one wall, as its items read it.
struct PlateColumn {
    const PlateWall& wall;
    const Column& column;
    ColumnValues& v;

    using Values = ColumnValues;
    ColumnValues& values() const { return v; }
};

using ColumnItem = LinesItem<PlateColumn>;
using CoefficientItem = ValueItem<PlateColumn>;

// A column's items, and the texts its moment lines begin with.
struct Column {
    int number;
    gbk::Text uniformLine, triangularLine, waterLineH, waterLineB;
    CoefficientItem Sx40, Sx30;
    ColumnItem Mx40, Mx30, Mx30w;
};

// A coefficient of the table, which a wall in the table's range always finds.
double coefficient(Table t, const Column& c, const CoefficientItem& item, const PlateWall& wall) {
    const Entry& e = wall.e;
    const auto v = tables::interpolate(t, c.number, e.row.row, e.row.rowRatio, e.R.val, e.step);
    if (!v)
        stopRun("计算中断：弯矩系数 " + std::string(item.symbol) + " 无法查得", {},
                std::string(item.symbol));
    return *v;
}

double uniformCoefficient(const PlateColumn& in) {
    return coefficient(Table::FreeTopUniform, in.column, in.column.Sx40, in.wall);
}

double triangularCoefficient(const PlateColumn& in) {
    return coefficient(Table::FreeTopTriangular, in.column, in.column.Sx30, in.wall);
}

// The moments S² · (Sx · pressure) by column, and the water's (Sx30 · Pw) · S².
double uniformMoment(const PlateColumn& in) {
    return in.wall.sq * (in.v.Sx40.val * in.wall.p.q.Pt2.val);
}

double triangularMoment(const PlateColumn& in) {
    const Quantities& q = in.wall.p.q;
    return in.wall.sq * (in.v.Sx30.val * (q.Pt1.val - q.Pt2.val));
}

double waterMoment(const PlateColumn& in) {
    return (in.v.Sx30.val * in.wall.p.q.Pw) * in.wall.sq;
}

constexpr gbk::Text momentUnit = "(KN-m)"_gbk;

void uniformLine(Report& out, const PlateColumn& in, const Fixed& Mx40) {
    const PlateWall& wall = in.wall;
    out.line(in.column.uniformLine, in.v.Sx40, " *"_gbk, wall.p.q.Pt2, " * "_gbk, wall.span,
             "="_gbk, Mx40, momentUnit);
}

void triangularLine(Report& out, const PlateColumn& in, const Fixed& Mx30) {
    const PlateWall& wall = in.wall;
    out.line(in.column.triangularLine, in.v.Sx30, " *("_gbk, wall.p.q.Pt1, "-"_gbk, wall.p.q.Pt2,
             ")* "_gbk, wall.span, "="_gbk, Mx30, momentUnit);
}

void waterLine(Report& out, const PlateColumn& in, const Fixed& Mx30w) {
    const PlateWall& wall = in.wall;
    out.line(wall.w == Wall::H ? in.column.waterLineH : in.column.waterLineB, in.v.Sx30, " *"_gbk,
             wall.Pw, " * "_gbk, wall.span, "="_gbk, Mx30w, momentUnit);
}

// How a column is declared: its table column, its symbols and widths, and its lines' first
// texts.
struct ColumnTexts {
    int number;
    std::string_view Sx40, Mx40, Sx30, Mx30, Mx30w;
    int Sx40Width, Sx30Width, momentWidth;
    gbk::Text uniformLine, triangularLine, waterLineH, waterLineB;
};

constexpr Column column(const ColumnTexts& t) {
    return {
        .number = t.number,
        .uniformLine = t.uniformLine,
        .triangularLine = t.triangularLine,
        .waterLineH = t.waterLineH,
        .waterLineB = t.waterLineB,
        .Sx40 = {t.Sx40, &ColumnValues::Sx40, t.Sx40Width, uniformCoefficient},
        .Sx30 = {t.Sx30, &ColumnValues::Sx30, t.Sx30Width, triangularCoefficient},
        .Mx40 = {t.Mx40, &ColumnValues::Mx40, t.momentWidth, uniformLine, uniformMoment},
        .Mx30 = {t.Mx30, &ColumnValues::Mx30, t.momentWidth, triangularLine, triangularMoment},
        .Mx30w = {t.Mx30w, &ColumnValues::Mx30w, t.momentWidth, waterLine, waterMoment},
    };
}

constexpr std::array<Column, 6> columns{{
    column({.number = 1,
            .Sx40 = "Sx401",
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
            .waterLineB = "           ( 1 )壁顶自由边支座弯矩  Mx301w = Sx301 * Pw * B ^ 2= "_gbk}),
    column({.number = 2,
            .Sx40 = "Sx402",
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
            .waterLineB = "           ( 2 )壁顶自由边跨中弯矩  Mx302w = Sx302 * Pw * B ^ 2= "_gbk}),
    column({.number = 3,
            .Sx40 = "Sx403",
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
            .waterLineB = "           ( 3 )水平方向跨中弯矩    Mx303w = Sx303 * Pw * B ^ 2= "_gbk}),
    column({.number = 4,
            .Sx40 = "Sx404",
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
            .waterLineB = "           ( 4 )竖直方向跨中弯矩    Mx304w = Sx304 * Pw * B ^ 2= "_gbk}),
    column({.number = 5,
            .Sx40 = "Sx405",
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
            .waterLineB = "           ( 5 )水平方向支座弯矩    Mx305w = Sx305 * Pw * B ^ 2= "_gbk}),
    column({.number = 6,
            .Sx40 = "Sx406",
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
            .waterLineB = "           ( 6 )竖直方向支座弯矩    Mx306w = Sx306 * Pw * B ^ 2= "_gbk}),
}};

// One printed moment of the plate: the sum of a uniform-table and a triangular-table moment,
// the two columns being paired by the groups below, not by k, since the two tables order their
// columns differently.
struct GroupValues {
    Fixed sum;
};

struct Group;

struct PlateGroup {
    const PlateWall& wall;
    const Group& group;
    const ColumnValues &uniform, &triangular;
    GroupValues& v;

    using Values = GroupValues;
    GroupValues& values() const { return v; }
};

struct Group {
    std::size_t uniform, triangular; // indexes into columns
    gbk::Text sumLine;
    LinesItem<PlateGroup> sum;
};

// From the coefficients of the group rather than from the cut moments.
double sumMoment(const PlateGroup& in) {
    const Quantities& q = in.wall.p.q;
    const double sq = in.wall.sq;
    return sq * (in.uniform.Sx40.val * q.Pt2.val) +
           sq * (in.triangular.Sx30.val * (q.Pt1.val - q.Pt2.val));
}

void sumLine(Report& out, const PlateGroup& in, const Fixed& sum) {
    out.line(in.group.sumLine, sum, momentUnit);
}

struct GroupTexts {
    std::string_view sum;
    int width;
    std::size_t uniform, triangular;
    gbk::Text sumLine;
};

constexpr Group group(const GroupTexts& t) {
    return {.uniform = t.uniform,
            .triangular = t.triangular,
            .sumLine = t.sumLine,
            .sum = {t.sum, &GroupValues::sum, t.width, sumLine, sumMoment}};
}

constexpr std::array<Group, 6> groups{{
    group({.sum = "Mx",
           .width = 4,
           .uniform = 0,
           .triangular = 2,
           .sumLine = "           ( 1 )水平方向跨中弯矩 Mx = Mx401 + Mx303 = "_gbk}),
    group({.sum = "My",
           .width = 4,
           .uniform = 1,
           .triangular = 3,
           .sumLine = "           ( 2 )竖直方向跨中弯矩 My = Mx402 + Mx304 = "_gbk}),
    group({.sum = "Mzx",
           .width = 5,
           .uniform = 2,
           .triangular = 4,
           .sumLine = "           ( 3 )水平方向支座弯矩 Mzx = Mx403 + Mx305 = "_gbk}),
    group({.sum = "Mzy",
           .width = 5,
           .uniform = 3,
           .triangular = 5,
           .sumLine = "           ( 4 )竖直方向支座弯矩 Mzy = Mx404 + Mx306 = "_gbk}),
    group({.sum = "Mz0",
           .width = 5,
           .uniform = 4,
           .triangular = 0,
           .sumLine = "           ( 5 )自由边支座弯矩   Mz0 = Mx405 + Mx301 = "_gbk}),
    group({.sum = "Mx0",
           .width = 5,
           .uniform = 5,
           .triangular = 1,
           .sumLine = "           ( 6 )自由边跨中弯矩   Mx0 = Mx406 + Mx302 = "_gbk}),
}};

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

// (S/1000)², formed anew wherever it is used.
double spanSquared(const Pool& p, Wall w) {
    return std::pow(length(p, w) / 1000, 2);
}

using ColumnsValues = std::array<ColumnValues, 6>;
using GroupsValues = std::array<GroupValues, 6>;

// Computes one item of every column, in the order of the columns.
template <class ItemType>
void computeColumns(ItemType Column::*item, const PlateWall& wall, ColumnsValues& values) {
    for (std::size_t k = 0; k < columns.size(); ++k) {
        PlateColumn in{wall, columns[k], values[k]};
        compute(columns[k].*item, in);
    }
}

PlateGroup groupOf(const PlateWall& wall, std::size_t g, const ColumnsValues& c,
                   GroupsValues& values) {
    const Group& G = groups[g];
    return {wall, G, c[G.uniform], c[G.triangular], values[g]};
}

// Both tables' coefficients, the moments by column, the sums by group and the water's moments,
// each item for every column or group before the next.
void plateMoments(PlateWall& wall, ColumnsValues& c, GroupsValues& sums) {
    wall.sq = spanSquared(wall.p, wall.w);
    // Both tables are entered alike.
    wall.e = entry(wall.p, wall.w);
    computeColumns(&Column::Sx40, wall, c);
    computeColumns(&Column::Sx30, wall, c);
    computeColumns(&Column::Mx40, wall, c);
    computeColumns(&Column::Mx30, wall, c);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        PlateGroup in = groupOf(wall, g, c, sums);
        compute(groups[g].sum, in);
    }
    computeColumns(&Column::Mx30w, wall, c);
}

} // namespace

WallRecord writeOpenTwoWayWall(const Pool& p, Wall w, Report& out) {
    WallRecord record(WallCase::TwoWay);
    writeWallHeader(w, out);
    // A B wall as long as the H wall has the H wall's quantities, computed without a fault
    // just before it: they are not computed again.
    if (writtenAsTheHWall(p, w, sameLengthLine, out, record)) return record;
    PlateWall wall{.p = p, .w = w};
    ColumnsValues c;
    GroupsValues sums;
    plateMoments(wall, c, sums);
    writeRatioLine(p, w, out);
    out.line(w == Wall::H ? "     由于 0.5≤ H / H0 ≤ 3"_gbk : "     由于 0.5≤ B / H0 ≤ 3"_gbk);
    out.line("     故按三边固定、顶边自由双向板计算池壁内力"_gbk);
    out.line("          根据《矩形板均布荷载作用下静力计算表》采用插值法计算弯矩系数"_gbk);
    out.line("          1.池外（土、水）压力作用下池壁内力"_gbk);
    wall.span = Num(wall.sq);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& G = groups[g];
        const Column &u = columns[G.uniform], &t = columns[G.triangular];
        writeMoment(out, record, Shown::Result, G.sum, groupOf(wall, g, c, sums));
        out.line("                ----------------------------------------------------"_gbk);
        writeMoment(out, record, Shown::Part, u.Mx40, PlateColumn{wall, u, c[G.uniform]});
        writeMoment(out, record, Shown::Part, t.Mx30, PlateColumn{wall, t, c[G.triangular]});
    }
    out.line("          2.池内水压力作用下池壁内力"_gbk);
    wall.Pw = Num(p.q.Pw);
    for (std::size_t k = 0; k < columns.size(); ++k)
        writeMoment(out, record, Shown::Result, columns[k].Mx30w,
                    PlateColumn{wall, columns[k], c[k]});
    return record;
}

} // namespace varkel::walls
