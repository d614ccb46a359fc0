// The cantilever wall (S / H0 > 2 in a covered pool, > 3 in an open one): a vertical strip
// fixed at the bottom, held by the top slab in a covered pool and free in an open one. Both
// kinds write one block; what differs is the items between its fixed lines.
#include "walls/cases.h"

#include <cmath>

namespace varkel::walls {
namespace {

// A wall as the items read it.
struct CantileverWall {
    const Pool& p;
    const Cantilever& c;
    Wall w;
};

double H0squared(const CantileverWall& in) {
    return std::pow(in.p.x.H0.m, 2);
}

constexpr int momentWidth = 4; // every moment of the block
constexpr gbk::Text momentResult = "                          = "_gbk;
constexpr gbk::Text momentUnit = "(KN-m)"_gbk;

// A moment k · P · H0², P being the earth's pressure Pt1 at the bottom or the water's Pw.
struct CoefficientMoment {
    std::string_view symbol;
    gbk::Text formula;
    gbk::Text numbersLead; // the numbers line before P
    double k;
    bool water; // P is Pw, else Pt1
};

Fixed compute(const CoefficientMoment& m, const CantileverWall& in) {
    const double P = m.water ? in.p.q.Pw : in.p.q.Pt1.val;
    return cutToWidth(m.symbol, (P * m.k) * H0squared(in), momentWidth);
}

void write(Report& out, const CoefficientMoment& m, const CantileverWall& in, const Fixed& value) {
    out.line(m.formula);
    if (m.water)
        out.line(m.numbersLead, in.p.q.Pw, " * "_gbk, in.p.x.H0.text, " ^ 2"_gbk);
    else
        out.line(m.numbersLead, in.p.q.Pt1, " * "_gbk, in.p.x.H0.text, " ^ 2"_gbk);
    out.line(momentResult, value, momentUnit);
}

// The covered pool's wall, held by the top slab.

constexpr LinesItem<CantileverWall> U{
    .symbol = "U",
    .width = 3,
    .lines =
        [](Report& out, const CantileverWall& in, const Fixed& U) {
            const Quantities& q = in.p.q;
            out.line("              U = Pt2 / Pt1="_gbk, q.Pt2, " /"_gbk, q.Pt1, "="_gbk, U);
        },
    .value = [](const CantileverWall& in) { return divide(in.p.q.Pt2.val, in.p.q.Pt1.val, "Pt1"); },
};

constexpr LinesItem<CantileverWall> V{
    .symbol = "V",
    .width = 3,
    .lines =
        [](Report& out, const CantileverWall& in, const Fixed& V) {
            const Fixed& U = in.c.U;
            out.line("              V = (9 * U ^ 2 + 7 * U + 4) / 20) ^ 0.5=(9 * "_gbk, U,
                     "^ 2 + 7 *"_gbk, U, "+ 4) / 20) ^ 0.5="_gbk, V);
        },
    .value =
        [](const CantileverWall& in) {
            const double U = in.c.U.val;
            return std::pow(((U * 7 + std::pow(U, 2) * 9) + 4) / 20, 0.5);
        },
};

constexpr LinesItem<CantileverWall> QA{
    .symbol = "QA",
    .width = 3,
    .lines =
        [](Report& out, const CantileverWall& in, const Fixed& QA) {
            const Quantities& q = in.p.q;
            out.line("             QA = [(11 * Pt2 + 4 * Pt1) * H0] / 40=[11 * "_gbk, q.Pt2,
                     " + 4 * "_gbk, q.Pt1, ") * "_gbk, in.p.x.H0.text, "] / 40="_gbk, QA);
        },
    .value =
        [](const CantileverWall& in) {
            const Quantities& q = in.p.q;
            return in.p.x.H0.mm * (q.Pt1.val * 4 + q.Pt2.val * 11) / 1000 / 40;
        },
};

// The height of the largest span moment above the bottom.
constexpr LinesItem<CantileverWall> Y0{
    .symbol = "Y0",
    .width = 3,
    .lines =
        [](Report& out, const CantileverWall& in, const Fixed& Y0) {
            const Cantilever& c = in.c;
            out.line("             Y0 = (V - U) * H0 / (1 - U)=("_gbk, c.V, "-"_gbk, c.U,
                     ") * "_gbk, in.p.f.H0, " / (1 -"_gbk, c.U, ")="_gbk, Y0);
        },
    .value =
        [](const CantileverWall& in) {
            const Cantilever& c = in.c;
            return divide(in.p.x.H0.m * (c.V.val - c.U.val), 1 - c.U.val, "1 - U");
        },
};

// The largest span moment, the one quantity that depends on the wall's length S (mm).
constexpr LinesItem<CantileverWall> Mn1{
    .symbol = "Mn1",
    .width = momentWidth,
    .lines =
        [](Report& out, const CantileverWall& in, const Fixed& Mn1) {
            const Cantilever& c = in.c;
            if (in.w == Wall::H)
                out.line(
                    "           最 大 弯 矩Mn1 = QA * Y0 - [Pt2 * (Y0 ^ 2)] / 2 - [(Pt0 * (Y0 ^ 3)] / (6 * H)"_gbk);
            else
                out.line(
                    "           最 大 弯 矩Mn1 = QA * Y0 - [Pt2 * (Y0 ^ 2)] / 2 - [(Pt0 * (Y0 ^ 3)] / (6 * B)"_gbk);
            const Num S = in.w == Wall::H ? in.p.x.H.text : in.p.x.B.text;
            out.line("                          = "_gbk, c.QA, " * "_gbk, c.Y0, " - ["_gbk,
                     in.p.q.Pt2, "* ("_gbk, c.Y0, " ^ 2)] / 2 - ["_gbk, c.Pt0, " * ("_gbk, c.Y0,
                     " ^ 3)] / (6 *"_gbk, S, ")"_gbk);
            out.line(momentResult, Mn1, momentUnit);
        },
    .value =
        [](const CantileverWall& in) {
            const Cantilever& c = in.c;
            const double QA = c.QA.val, Y0 = c.Y0.val, Pt2 = in.p.q.Pt2.val;
            const double S = length(in.p, in.w);
            return (QA * Y0 - Pt2 * std::pow(Y0, 2) / 2) -
                   divideByField(c.Pt0 * std::pow(Y0, 3), S * 6 / 1000, lengthField(in.w));
        },
};

constexpr Item<CantileverWall> coveredMn2{
    .symbol = "Mn2",
    .width = momentWidth,
    .formula = "           底 端 弯 矩Mn2 = -(7 * Pt2 + 8 * Pt1) * H0^2 / 120"_gbk,
    .numbers =
        [](Report& out, const CantileverWall& in) {
            const Quantities& q = in.p.q;
            out.line("                          = -(7 *"_gbk, q.Pt2, " + 8 * "_gbk, q.Pt1,
                     ") * "_gbk, in.p.x.H0.text, "^2 / 120"_gbk);
        },
    .result = momentResult,
    .unit = momentUnit,
    .value =
        [](const CantileverWall& in) {
            const Quantities& q = in.p.q;
            return -(q.Pt1.val * 8 + q.Pt2.val * 7) * H0squared(in) / 120;
        },
};

constexpr CoefficientMoment coveredMj1{
    .symbol = "Mj1",
    .formula = "          角隅最大弯矩Mj1 = -0.076 * Pt1 * H0 ^ 2"_gbk,
    .numbersLead = "                          = -0.076 *"_gbk,
    .k = -0.076,
    .water = false,
};

constexpr CoefficientMoment coveredMw1{
    .symbol = "Mw1",
    .formula = "           最 大 弯 矩Mw1 = 0.0298 * Pw * H0 ^ 2"_gbk,
    .numbersLead = "                          = 0.0298 * "_gbk,
    .k = 0.0298,
    .water = true,
};

constexpr Item<CantileverWall> coveredMw2{
    .symbol = "Mw2",
    .width = momentWidth,
    .formula = "           底 端 弯 矩Mw2 = -(Pw * H0 ^ 2) / 15"_gbk,
    .numbers =
        [](Report& out, const CantileverWall& in) {
            out.line("                          = -("_gbk, in.p.q.Pw, " * "_gbk, in.p.x.H0.text,
                     " ^ 2) / 15"_gbk);
        },
    .result = momentResult,
    .unit = momentUnit,
    .value = [](const CantileverWall& in) { return -(in.p.q.Pw * H0squared(in)) / 15; },
};

constexpr CoefficientMoment coveredMj2{
    .symbol = "Mj2",
    .formula = "          角隅最大弯矩Mj2 = -0.035 * Pw * H0 ^ 2"_gbk,
    .numbersLead = "                          = -0.035 *"_gbk,
    .k = -0.035,
    .water = true,
};

// The open pool's wall, free at its top.

constexpr Item<CantileverWall> openMn2{
    .symbol = "Mn2",
    .width = momentWidth,
    .formula = "           底 端 弯 矩Mn2 = -(Pt1 + 2 * Pt2) * (H0 ^ 2) / 6"_gbk,
    .numbers =
        [](Report& out, const CantileverWall& in) {
            const Quantities& q = in.p.q;
            out.line("                          = -("_gbk, q.Pt1, " + 2 * "_gbk, q.Pt2, ") * ("_gbk,
                     in.p.x.H0.text, " ^ 2) / 6"_gbk);
        },
    .result = momentResult,
    .unit = momentUnit,
    .value =
        [](const CantileverWall& in) {
            const Quantities& q = in.p.q;
            return (H0squared(in) * (-(q.Pt1.val + (q.Pt2.val + q.Pt2.val)))) / 6;
        },
};

constexpr CoefficientMoment openMj1{
    .symbol = "Mj1",
    .formula = "          角隅最大弯矩Mj1 = -0.426 * Pt1 * H0 ^ 2"_gbk,
    .numbersLead = "                          = -0.426 *"_gbk,
    .k = -0.426,
    .water = false,
};

constexpr Item<CantileverWall> openMw2{
    .symbol = "Mw2",
    .width = momentWidth,
    .formula = "           底 端 弯 矩Mw2 = -(Pw * H0 ^ 2) / 6"_gbk,
    .numbers =
        [](Report& out, const CantileverWall& in) {
            out.line("                          = -("_gbk, in.p.q.Pw, " * "_gbk, in.p.x.H0.text,
                     " ^ 2) / 6"_gbk);
        },
    .result = momentResult,
    .unit = momentUnit,
    .value = [](const CantileverWall& in) { return -(in.p.q.Pw * H0squared(in)) / 6; },
};

constexpr CoefficientMoment openMj2{
    .symbol = "Mj2",
    .formula = "          角隅最大弯矩Mj2 = -0.104 * Pw * H0 ^ 2"_gbk,
    .numbersLead = "                          = -0.104 *"_gbk,
    .k = -0.104,
    .water = true,
};

template <class ItemType>
void writeMoment(Report& out, WallRecord& record, const ItemType& item, const CantileverWall& in,
                 const Fixed& value) {
    write(out, item, in, value);
    record.result(item.symbol, value);
}

// What the two kinds write between the block's fixed lines: the earth's part after Pt0, and
// the water's part.
struct Kind {
    gbk::Text reasonH, reasonB;
    void (*earth)(Report& out, const CantileverWall& in, const Fixed& Mn1, WallRecord& record);
    void (*water)(Report& out, const CantileverWall& in, WallRecord& record);
};

constexpr Kind coveredKind{
    .reasonH = "     由于  H / H0 > 2"_gbk,
    .reasonB = "     由于  B / H0 > 2"_gbk,
    .earth =
        [](Report& out, const CantileverWall& in, const Fixed& Mn1, WallRecord& record) {
            const Cantilever& c = in.c;
            write(out, U, in, c.U);
            write(out, V, in, c.V);
            write(out, QA, in, c.QA);
            write(out, Y0, in, c.Y0);
            writeMoment(out, record, walls::Mn1, in, Mn1);
            writeMoment(out, record, coveredMn2, in, c.Mn2);
            writeMoment(out, record, coveredMj1, in, c.Mj1);
        },
    .water =
        [](Report& out, const CantileverWall& in, WallRecord& record) {
            const Cantilever& c = in.c;
            writeMoment(out, record, coveredMw1, in, c.Mw1);
            out.line("           最大弯矩位置，距底端 0.553 * H0 ="_gbk, c.Yw, "(m)"_gbk);
            writeMoment(out, record, coveredMw2, in, c.Mw2);
            writeMoment(out, record, coveredMj2, in, c.Mj2);
        },
};

constexpr Kind openKind{
    .reasonH = "     由于  H / H0 > 3"_gbk,
    .reasonB = "     由于  B / H0 > 3"_gbk,
    .earth =
        [](Report& out, const CantileverWall& in, const Fixed&, WallRecord& record) {
            writeMoment(out, record, openMn2, in, in.c.Mn2);
            writeMoment(out, record, openMj1, in, in.c.Mj1);
        },
    .water =
        [](Report& out, const CantileverWall& in, WallRecord& record) {
            writeMoment(out, record, openMw2, in, in.c.Mw2);
            writeMoment(out, record, openMj2, in, in.c.Mj2);
        },
};

} // namespace

// In the order the program has always computed them, Mw1 before Mj1.
Cantilever closedCantilever(const Pool& p) {
    Cantilever c;
    const CantileverWall in{p, c, Wall::H};
    c.Pt0 = p.q.Pt1.val - p.q.Pt2.val;
    c.U = compute(U, in);
    c.V = compute(V, in);
    c.QA = compute(QA, in);
    c.Y0 = compute(Y0, in);
    c.Mn1 = compute(Mn1, in);
    c.Mn2 = compute(coveredMn2, in);
    c.Mw1 = compute(coveredMw1, in);
    c.Yw = p.x.H0.m * 0.553;
    c.Mj1 = compute(coveredMj1, in);
    c.Mw2 = compute(coveredMw2, in);
    c.Mj2 = compute(coveredMj2, in);
    return c;
}

Cantilever openCantilever(const Pool& p) {
    Cantilever c;
    c.open = true;
    const CantileverWall in{p, c, Wall::H};
    c.Pt0 = p.q.Pt1.val - p.q.Pt2.val;
    c.Mn2 = compute(openMn2, in);
    c.Mj1 = compute(openMj1, in);
    c.Mw2 = compute(openMw2, in);
    c.Mj2 = compute(openMj2, in);
    return c;
}

// The moments depend only on the wall's height but for Mn1, which the B wall of a covered
// pool has of its own.
WallRecord writeCantilever(const Pool& p, const Cantilever& c, Wall w, Report& out) {
    const Kind& kind = c.open ? openKind : coveredKind;
    const CantileverWall in{p, c, w};
    const Fixed mn1 = c.open || w == Wall::H ? c.Mn1 : compute(Mn1, in);
    const Quantities& q = p.q;
    WallRecord record(WallCase::Cantilever);
    writeWallHeader(w, out);
    writeRatioLine(p, w, out);
    out.line(w == Wall::H ? kind.reasonH : kind.reasonB);
    out.line("     故按竖向单向板（挡土墙）计算池壁内力"_gbk);
    out.line("          1.池外（土、水）压力作用下池壁内力"_gbk);
    out.line("            Pt0 = Pt1 - Pt2="_gbk, q.Pt1, " -"_gbk, q.Pt2, "="_gbk, c.Pt0,
             "(KN/m^2)"_gbk);
    kind.earth(out, in, mn1, record);
    out.line("          2.池内水压力作用下池壁内力"_gbk);
    kind.water(out, in, record);
    return record;
}

} // namespace varkel::walls
