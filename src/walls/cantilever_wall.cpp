// The cantilever wall (S / H0 > 2 in a covered pool, > 3 in an open one): a vertical strip
// fixed at the bottom, held by the top slab in a covered pool and free in an open one. Both
// kinds write one block; what differs is the items between its fixed lines.
#include "walls/cases.h"

#include <cmath>

namespace varkel::walls {
namespace {

// A wall as the items read it; they keep their values in c.
struct CantileverWall {
    const Pool& p;
    Cantilever& c;
    Wall w;

    using Values = Cantilever;
    Cantilever& values() const { return c; }
};

double H0squared(const CantileverWall& in) {
    return std::pow(in.p.x.H0.m, 2);
}

constexpr int momentWidth = 4; // every moment of the block
constexpr gbk::Text momentResult = "                          = "_gbk;
constexpr gbk::Text momentUnit = "(KN-m)"_gbk;

// The moments k · P · H0², P being the earth's pressure Pt1 at the bottom or the water's Pw,
// and their numbers lines after the lead that shows k.
double earthMoment(double k, const CantileverWall& in) {
    return (in.p.q.Pt1.val * k) * H0squared(in);
}

double waterMoment(double k, const CantileverWall& in) {
    return (in.p.q.Pw * k) * H0squared(in);
}

void earthNumbers(Report& out, gbk::Text lead, const CantileverWall& in) {
    out.line(lead, in.p.q.Pt1, " * "_gbk, in.p.x.H0.text, " ^ 2"_gbk);
}

void waterNumbers(Report& out, gbk::Text lead, const CantileverWall& in) {
    out.line(lead, in.p.q.Pw, " * "_gbk, in.p.x.H0.text, " ^ 2"_gbk);
}

// The covered pool's wall, held by the top slab.

constexpr LinesItem<CantileverWall> U{
    .symbol = "U",
    .slot = &Cantilever::U,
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
    .slot = &Cantilever::V,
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

// The force with which the top slab holds the wall's top.
constexpr LinesItem<CantileverWall> QA{
    .symbol = "QA",
    .slot = &Cantilever::QA,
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

// How far below the wall's top the largest span moment stands, where the shear QA - Pt2·y -
// Pt0·y²/(2·H0) is nought. (The water's largest, Mw1, stands Yw above the bottom.)
constexpr LinesItem<CantileverWall> Y0{
    .symbol = "Y0",
    .slot = &Cantilever::Y0,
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
    .slot = &Cantilever::Mn1,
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
    .slot = &Cantilever::Mn2,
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

constexpr Item<CantileverWall> coveredMj1{
    .symbol = "Mj1",
    .slot = &Cantilever::Mj1,
    .width = momentWidth,
    .formula = "          角隅最大弯矩Mj1 = -0.076 * Pt1 * H0 ^ 2"_gbk,
    .numbers =
        [](Report& out, const CantileverWall& in) {
            earthNumbers(out, "                          = -0.076 *"_gbk, in);
        },
    .result = momentResult,
    .unit = momentUnit,
    .value = [](const CantileverWall& in) { return earthMoment(-0.076, in); },
};

constexpr Item<CantileverWall> coveredMw1{
    .symbol = "Mw1",
    .slot = &Cantilever::Mw1,
    .width = momentWidth,
    .formula = "           最 大 弯 矩Mw1 = 0.0298 * Pw * H0 ^ 2"_gbk,
    .numbers =
        [](Report& out, const CantileverWall& in) {
            waterNumbers(out, "                          = 0.0298 * "_gbk, in);
        },
    .result = momentResult,
    .unit = momentUnit,
    .value = [](const CantileverWall& in) { return waterMoment(0.0298, in); },
};

constexpr Item<CantileverWall> coveredMw2{
    .symbol = "Mw2",
    .slot = &Cantilever::Mw2,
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

constexpr Item<CantileverWall> coveredMj2{
    .symbol = "Mj2",
    .slot = &Cantilever::Mj2,
    .width = momentWidth,
    .formula = "          角隅最大弯矩Mj2 = -0.035 * Pw * H0 ^ 2"_gbk,
    .numbers =
        [](Report& out, const CantileverWall& in) {
            waterNumbers(out, "                          = -0.035 *"_gbk, in);
        },
    .result = momentResult,
    .unit = momentUnit,
    .value = [](const CantileverWall& in) { return waterMoment(-0.035, in); },
};

// The open pool's wall, free at its top.

constexpr Item<CantileverWall> openMn2{
    .symbol = "Mn2",
    .slot = &Cantilever::Mn2,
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

constexpr Item<CantileverWall> openMj1{
    .symbol = "Mj1",
    .slot = &Cantilever::Mj1,
    .width = momentWidth,
    .formula = "          角隅最大弯矩Mj1 = -0.426 * Pt1 * H0 ^ 2"_gbk,
    .numbers =
        [](Report& out, const CantileverWall& in) {
            earthNumbers(out, "                          = -0.426 *"_gbk, in);
        },
    .result = momentResult,
    .unit = momentUnit,
    .value = [](const CantileverWall& in) { return earthMoment(-0.426, in); },
};

constexpr Item<CantileverWall> openMw2{
    .symbol = "Mw2",
    .slot = &Cantilever::Mw2,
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

constexpr Item<CantileverWall> openMj2{
    .symbol = "Mj2",
    .slot = &Cantilever::Mj2,
    .width = momentWidth,
    .formula = "          角隅最大弯矩Mj2 = -0.104 * Pw * H0 ^ 2"_gbk,
    .numbers =
        [](Report& out, const CantileverWall& in) {
            waterNumbers(out, "                          = -0.104 *"_gbk, in);
        },
    .result = momentResult,
    .unit = momentUnit,
    .value = [](const CantileverWall& in) { return waterMoment(-0.104, in); },
};

// What the two kinds write between the block's fixed lines: the earth's part after Pt0, and
// the water's part.
struct Kind {
    gbk::Text reasonH, reasonB;
    void (*earth)(Report& out, const CantileverWall& in, WallRecord& record);
    void (*water)(Report& out, const CantileverWall& in, WallRecord& record);
};

constexpr Kind coveredKind{
    .reasonH = "     由于  H / H0 > 2"_gbk,
    .reasonB = "     由于  B / H0 > 2"_gbk,
    .earth =
        [](Report& out, const CantileverWall& in, WallRecord& record) {
            write(out, U, in);
            write(out, V, in);
            write(out, QA, in);
            write(out, Y0, in);
            writeMoment(out, record, Shown::Result, Mn1, in);
            writeMoment(out, record, Shown::Result, coveredMn2, in);
            writeMoment(out, record, Shown::Result, coveredMj1, in);
        },
    .water =
        [](Report& out, const CantileverWall& in, WallRecord& record) {
            writeMoment(out, record, Shown::Result, coveredMw1, in);
            out.line("           最大弯矩位置，距底端 0.553 * H0 ="_gbk, in.c.Yw, "(m)"_gbk);
            writeMoment(out, record, Shown::Result, coveredMw2, in);
            writeMoment(out, record, Shown::Result, coveredMj2, in);
        },
};

constexpr Kind openKind{
    .reasonH = "     由于  H / H0 > 3"_gbk,
    .reasonB = "     由于  B / H0 > 3"_gbk,
    .earth =
        [](Report& out, const CantileverWall& in, WallRecord& record) {
            writeMoment(out, record, Shown::Result, openMn2, in);
            writeMoment(out, record, Shown::Result, openMj1, in);
        },
    .water =
        [](Report& out, const CantileverWall& in, WallRecord& record) {
            writeMoment(out, record, Shown::Result, openMw2, in);
            writeMoment(out, record, Shown::Result, openMj2, in);
        },
};

} // namespace

// In the order the program has always computed them, Mw1 before Mj1.
Cantilever closedCantilever(const Pool& p) {
    Cantilever c;
    CantileverWall in{p, c, Wall::H};
    c.Pt0 = p.q.Pt1.val - p.q.Pt2.val;
    compute(U, in);
    compute(V, in);
    compute(QA, in);
    compute(Y0, in);
    compute(Mn1, in);
    compute(coveredMn2, in);
    compute(coveredMw1, in);
    c.Yw = p.x.H0.m * 0.553;
    compute(coveredMj1, in);
    compute(coveredMw2, in);
    compute(coveredMj2, in);
    return c;
}

Cantilever openCantilever(const Pool& p) {
    Cantilever c;
    c.open = true;
    CantileverWall in{p, c, Wall::H};
    c.Pt0 = p.q.Pt1.val - p.q.Pt2.val;
    compute(openMn2, in);
    compute(openMj1, in);
    compute(openMw2, in);
    compute(openMj2, in);
    return c;
}

// The moments depend only on the wall's height but for Mn1, which the B wall of a covered
// pool has of its own.
WallRecord writeCantilever(const Pool& p, const Cantilever& c, Wall w, Report& out) {
    const Kind& kind = c.open ? openKind : coveredKind;
    Cantilever wall = c;
    CantileverWall in{p, wall, w};
    if (!c.open && w == Wall::B) compute(Mn1, in);
    const Quantities& q = p.q;
    WallRecord record(WallCase::Cantilever);
    writeWallHeader(w, out);
    writeRatioLine(p, w, out);
    out.line(w == Wall::H ? kind.reasonH : kind.reasonB);
    out.line("     故按竖向单向板（挡土墙）计算池壁内力"_gbk);
    out.line("          1.池外（土、水）压力作用下池壁内力"_gbk);
    out.line("            Pt0 = Pt1 - Pt2="_gbk, q.Pt1, " -"_gbk, q.Pt2, "="_gbk, c.Pt0,
             "(KN/m^2)"_gbk);
    kind.earth(out, in, record);
    out.line("          2.池内水压力作用下池壁内力"_gbk);
    kind.water(out, in, record);
    return record;
}

} // namespace varkel::walls
