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

// Every coefficient text is five characters wide, the negative support ones too.
constexpr int coefficientWidth = 5;
// The ratio step between neighbouring rows, also for the rows that count down.
constexpr double rowStep = 0.05;

// What the tables are entered with: the side ratio that the interpolation reads back, and the
// span (mm) the moments are taken over, the shorter of S and H0.
struct Plate {
    Fixed Rs; // RsH or RsB
    double LX;
};

// The plate of one wall, filled in the order of its computation: the rows of both tables, then
// the texts its moment lines share.
struct PlateWall {
    const Pool& p;
    Wall w;
    RowLookup uniform{}, triangular{};
    Plate plate{};
    Num span{}, Pw{}; // (LX/1000)² and Pw as the moment lines print them
};

// The quantities of one table column k: the coefficient Sx41k of the uniform table, Sx31k of
// the triangular one, the moments taken with them, their sum, and the water's moment.
struct ColumnValues {
    Fixed Sx41, Mx41, Sx31, Mx31, sum, Mx31w;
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

// A column's items, and the texts its moment lines begin with. The symbols name the quantities
// in errors; the B wall's are the same as the H wall's.
struct Column {
    int number;
    gbk::Text sumLine, uniformLine, triangularLine, waterLine;
    CoefficientItem Sx41;
    ColumnItem Mx41;
    CoefficientItem Sx31;
    ColumnItem Mx31, sum, Mx31w;
};

// The walls handed to these blocks have ratios the tables cover, so this means a broken call.
template <class T> T found(const std::optional<T>& v, Wall w) {
    if (!v)
        stopRun(std::string("计算中断：") + (w == Wall::H ? "H边" : "B边") +
                "池壁的边长比超出双向板系数表的范围，弯矩系数无法查得");
    return *v;
}

// (LX/1000)², formed anew wherever it is used.
double spanSquared(const Plate& pl) {
    return std::pow(pl.LX / 1000, 2);
}

// A moment Sx · pressure · LX².
double moment(const Fixed& S, double pressure, const Plate& pl) {
    return (S.val * pressure) * spanSquared(pl);
}

double coefficient(Table t, const RowLookup& r, const PlateColumn& in) {
    const PlateWall& wall = in.wall;
    return found(
        tables::interpolate(t, in.column.number, r.row, r.rowRatio, wall.plate.Rs.val, rowStep),
        wall.w);
}

// The earth's uniform pressure Pt2 and its triangular rest Pt1 - Pt2 outside, then the water's
// triangular pressure Pw inside, which takes the triangular coefficients of the outside.
double uniformCoefficient(const PlateColumn& in) {
    return coefficient(Table::SupportedTopUniform, in.wall.uniform, in);
}

double triangularCoefficient(const PlateColumn& in) {
    return coefficient(Table::SupportedTopTriangular, in.wall.triangular, in);
}

double uniformMoment(const PlateColumn& in) {
    return moment(in.v.Sx41, in.wall.p.q.Pt2.val, in.wall.plate);
}

double triangularMoment(const PlateColumn& in) {
    const Quantities& q = in.wall.p.q;
    return moment(in.v.Sx31, q.Pt1.val - q.Pt2.val, in.wall.plate);
}

// From the coefficients, not from the two cut moments.
double sumMoment(const PlateColumn& in) {
    const Quantities& q = in.wall.p.q;
    const Plate& pl = in.wall.plate;
    return moment(in.v.Sx41, q.Pt2.val, pl) + moment(in.v.Sx31, q.Pt1.val - q.Pt2.val, pl);
}

double waterMoment(const PlateColumn& in) {
    return moment(in.v.Sx31, in.wall.p.q.Pw, in.wall.plate);
}

constexpr gbk::Text momentUnit = "(KN-m)"_gbk;

void sumLine(Report& out, const PlateColumn& in, const Fixed& sum) {
    out.line(in.column.sumLine, sum, momentUnit);
}

void uniformLine(Report& out, const PlateColumn& in, const Fixed& Mx41) {
    const PlateWall& wall = in.wall;
    out.line(in.column.uniformLine, in.v.Sx41, " *"_gbk, wall.p.q.Pt2, " *"_gbk, wall.span, "="_gbk,
             Mx41, momentUnit);
}

void triangularLine(Report& out, const PlateColumn& in, const Fixed& Mx31) {
    const PlateWall& wall = in.wall;
    const Quantities& q = wall.p.q;
    // The B wall's first triangular line has one blank more.
    const gbk::Text times = wall.w == Wall::B && in.column.number == 2 ? ")* "_gbk : ")*"_gbk;
    out.line(in.column.triangularLine, in.v.Sx31, " *("_gbk, q.Pt1, "-"_gbk, q.Pt2, times,
             wall.span, "="_gbk, Mx31, momentUnit);
}

void waterLine(Report& out, const PlateColumn& in, const Fixed& Mx31w) {
    const PlateWall& wall = in.wall;
    out.line(in.column.waterLine, in.v.Sx31, " *"_gbk, wall.Pw, " * "_gbk, wall.span, "="_gbk,
             Mx31w, momentUnit);
}

// How a column is declared: its table column, its symbols, the width of its moments (the
// support moments keep their sign in one more character) and its lines' first texts.
struct ColumnTexts {
    int number, width;
    std::string_view Sx41, Mx41, Sx31, Mx31, sum, Mx31w;
    gbk::Text sumLine, uniformLine, triangularLine, waterLine;
};

constexpr Column column(const ColumnTexts& t) {
    return {
        .number = t.number,
        .sumLine = t.sumLine,
        .uniformLine = t.uniformLine,
        .triangularLine = t.triangularLine,
        .waterLine = t.waterLine,
        .Sx41 = {t.Sx41, &ColumnValues::Sx41, coefficientWidth, uniformCoefficient},
        .Mx41 = {t.Mx41, &ColumnValues::Mx41, t.width, uniformLine, uniformMoment},
        .Sx31 = {t.Sx31, &ColumnValues::Sx31, coefficientWidth, triangularCoefficient},
        .Mx31 = {t.Mx31, &ColumnValues::Mx31, t.width, triangularLine, triangularMoment},
        .sum = {t.sum, &ColumnValues::sum, t.width, sumLine, sumMoment},
        .Mx31w = {t.Mx31w, &ColumnValues::Mx31w, t.width, waterLine, waterMoment},
    };
}

constexpr std::array<Column, 4> plateColumns{{
    column({.number = 2,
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
            .waterLine = "           ( 1 )水平方向跨中弯矩    Mx312w = Sx312 * Pw * LX ^ 2= "_gbk}),
    column({.number = 4,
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
            .waterLine = "           ( 2 )竖直方向跨中弯矩    Mx314w = Sx314 * Pw * LX ^ 2= "_gbk}),
    column({.number = 5,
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
            .waterLine = "           ( 3 )水平方向支座弯矩    Mx315w = Sx315 * Pw * LX ^ 2= "_gbk}),
    column({.number = 6,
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
            .waterLine = "           ( 4 )竖直方向支座弯矩    Mx316w = Sx316 * Pw * LX ^ 2= "_gbk}),
}};

// The values of the four columns, index i of plateColumns[i].
using PlateValues = std::array<ColumnValues, 4>;

// Computes one item of every column, in the order of the columns.
template <class ItemType>
void computeColumns(ItemType Column::*item, const PlateWall& wall, PlateValues& values) {
    for (std::size_t i = 0; i < plateColumns.size(); ++i) {
        PlateColumn in{wall, plateColumns[i], values[i]};
        compute(plateColumns[i].*item, in);
    }
}

// The side ratio, the shorter side over the longer, as the tables are entered with it.
constexpr FixedQuantity RsH{"RsH", 3}, RsB{"RsB", 3};

Plate plate(const Pool& p, Wall w) {
    const double S = length(p, w), H0 = p.x.H0.mm;
    const Fixed Rs = cutToWidth(w == Wall::H ? RsH : RsB, S <= H0 ? S / H0 : H0 / S);
    return {Rs, S <= H0 ? S : H0};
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

// The uniform table's coefficients and moments, then the triangular table's, the sums and the
// water's moments, each item for every column before the next.
PlateValues plateMoments(PlateWall& wall) {
    PlateValues v;
    wall.uniform = uniformRow(wall.p, wall.w);
    wall.plate = plate(wall.p, wall.w);
    computeColumns(&Column::Sx41, wall, v);
    computeColumns(&Column::Mx41, wall, v);
    wall.triangular = triangularRow(wall.p, wall.w);
    computeColumns(&Column::Sx31, wall, v);
    computeColumns(&Column::Mx31, wall, v);
    computeColumns(&Column::sum, wall, v);
    computeColumns(&Column::Mx31w, wall, v);
    return v;
}

} // namespace

WallRecord writeTwoWayWall(const Pool& p, Wall w, Report& out) {
    WallRecord record(WallCase::TwoWay);
    writeWallHeader(w, out);
    // A B wall as long as the H wall has the H wall's quantities, computed without a fault
    // just before it: they are not computed again.
    if (writtenAsTheHWall(p, w, sameLengthLine, out, record)) return record;
    PlateWall wall{.p = p, .w = w};
    PlateValues v = plateMoments(wall);
    writeRatioLine(p, w, out);
    out.line(w == Wall::H ? "     由于 0.5≤ H / H0 ≤ 2"_gbk : "     由于 0.5≤ B / H0 ≤ 2"_gbk);
    out.line("     故按三边固定、顶边简支双向板计算池壁内力"_gbk);
    out.line("          根据《矩形板均布荷载作用下静力计算表》采用插值法计算弯矩系数"_gbk);
    out.line("          1.池外（土、水）压力作用下池壁内力"_gbk);
    wall.span = Num(spanSquared(wall.plate));
    for (std::size_t i = 0; i < plateColumns.size(); ++i) {
        const Column& c = plateColumns[i];
        const PlateColumn in{wall, c, v[i]};
        writeMoment(out, record, Shown::Result, c.sum, in);
        out.line("                -----------------------------------------------------"_gbk);
        writeMoment(out, record, Shown::Part, c.Mx41, in);
        writeMoment(out, record, Shown::Part, c.Mx31, in);
    }
    out.line("          2.池内水压力作用下池壁内力"_gbk);
    wall.Pw = Num(p.q.Pw);
    for (std::size_t i = 0; i < plateColumns.size(); ++i) {
        const Column& c = plateColumns[i];
        writeMoment(out, record, Shown::Result, c.Mx31w, PlateColumn{wall, c, v[i]});
    }
    return record;
}

} // namespace varkel::walls
