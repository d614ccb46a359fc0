// 二 and 三. The overall anti-floating check, the pool's weight and its backfill against the
// ground water's lift, and the local check of a slab between columns.
#include "calc/sections.h"

namespace varkel {
namespace items {

// Computed as the sum times C1 times H0, in millimetres and metres as below, not in the order
// the formula reads: the cut digits of the book come from this order.
extern constexpr Item<Pool> Fkt{
    .symbol = "Fkt",
    .slot = &Quantities::Fkt,
    .width = 5,
    .formula =
        "          底板外伸部分回填土重Fkt=[(H + 2 * h4 + 2 * C1) + (B + 2 * h4)] * 2 * C1 * H0 * 16"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Inputs& x = p.x;
            out.line("                                 =[("_gbk, x.H.text, "+ 2 *"_gbk, x.h4.text,
                     "+ 2 *"_gbk, x.C1.text, ") + ("_gbk, x.B.text, "+ 2 *"_gbk, x.h4.text,
                     ")]* 2 *"_gbk, x.C1.text, "*"_gbk, x.H0.text, "* 16"_gbk);
        },
    .result = "                                 ="_gbk,
    .unit = "(KN)"_gbk,
    .value =
        [](const Pool& p) {
            const Inputs& x = p.x;
            const double S = (x.B.m + 2 * x.h4.m) + (x.H.m + 2 * x.h4.m + 2 * x.C1.m);
            return x.H0.mm * (x.C1.mm * (S * 2) / 1000) / 1000 * coverSoilAntiFloating;
        },
};

extern constexpr WholeItem<Pool> Fk{
    .symbol = "Fk",
    .slot = &Quantities::Fk,
    .formula = "          抗浮全重Fk = G + ht * AR2 * 16+ Fkt (抗浮时覆土容重取16KN/m^3)"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Quantities& q = p.q;
            out.line("                     = "_gbk, q.G, "+"_gbk, p.x.ht.text, " *"_gbk, q.AR2,
                     " * 16 +"_gbk, q.Fkt);
        },
    .result = "                     = "_gbk,
    .unit = "(KN)"_gbk,
    .value =
        [](const Pool& p) {
            const Quantities& q = p.q;
            return q.G.val + p.x.ht.m * q.AR2.val * coverSoilAntiFloating + q.Fkt.val;
        },
};

extern constexpr WholeItem<Pool> Fw{
    .symbol = "Fw",
    .slot = &Quantities::Fw,
    .formula = "          总 浮 力Fw = AR2 * (Hd + h1) * 10"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            out.line("                     = "_gbk, p.q.AR2, " * ("_gbk, p.x.Hd.text, "+"_gbk,
                     p.x.h1.text, ") * 10"_gbk);
        },
    .result = "                     = "_gbk,
    .unit = "(KN)"_gbk,
    .value = [](const Pool& p) { return (p.x.Hd.m + p.x.h1.m) * p.q.AR2.val * waterWeight; },
};

extern constexpr WholeItem<Pool> G1{
    .symbol = "G1",
    .slot = &Quantities::G1,
    .formula = "         单位面积抗浮力G1=[(16 * ht + 25 * h1 + 25 * h2) * AR2 + Fk1] / AR2"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Inputs& x = p.x;
            const Quantities& q = p.q;
            out.line("                         =[(16 *"_gbk, x.ht.text, " +"_gbk, "25 *"_gbk,
                     x.h1.text, " +"_gbk, "25 *"_gbk, x.h2.text, ") * "_gbk, q.AR2, " + "_gbk,
                     q.Fk1, "] /"_gbk, q.AR2);
        },
    .result = "                         = "_gbk,
    .unit = "(KN/m^2)"_gbk,
    .value =
        [](const Pool& p) {
            const Inputs& x = p.x;
            const Quantities& q = p.q;
            const double load =
                coverSoilAntiFloating * x.ht.m + concreteWeight * x.h1.m + concreteWeight * x.h2.m;
            return divide(load * q.AR2.val + q.Fk1.val, q.AR2.val, "AR2");
        },
};

extern constexpr WholeItem<Pool> Fw1{
    .symbol = "Fw1",
    .slot = &Quantities::Fw1,
    .formula = "          局 部 浮 力Fw1 = 10 * ( Hd + h1 )"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            out.line("                         = 10 * ("_gbk, p.x.Hd.text, " + "_gbk, p.x.h1.text,
                     ")"_gbk);
        },
    .result = "                         = "_gbk,
    .unit = "(KN/m^2)"_gbk,
    .value = [](const Pool& p) { return waterWeight * (p.x.Hd.m + p.x.h1.m); },
};

} // namespace items

// Only ground water above the bottom slab lifts the pool.
Verdict overallAntiFloatingVerdict(const Pool& p) {
    if (p.x.Hd.mm == 0) return Verdict::NotNeeded;
    if (!(p.x.Hd.mm > 0)) return Verdict::None;
    return p.q.Fk - p.q.KfFw > 0 ? Verdict::Sufficient : Verdict::Insufficient;
}

Verdict localAntiFloatingVerdict(const Pool& p) {
    if (p.x.Hd.mm == 0) return Verdict::NotNeeded;
    if (p.x.n1 == 0) return Verdict::NoColumns;
    if (!(p.x.n1 > 0)) return Verdict::None;
    // The difference is a 32-bit integer like G1 and Fw1: when it cannot be held the run stops.
    return roundToWhole("G1 - Fw1", double(p.q.G1) - double(p.q.Fw1)) > 0 ? Verdict::Sufficient
                                                                          : Verdict::Insufficient;
}

namespace {

const gbk::Text belowSlab = "         地下水位在底板以下,不需验算"_gbk;

void writeOverallChecks(const Pool& p, Report& out) {
    const Quantities& q = p.q;
    if (p.x.C1.mm > 0) write(out, items::Fkt, p);
    write(out, items::Fk, p);
    write(out, items::Fw, p);
    if (q.overall == Verdict::Sufficient)
        out.line("         Fk="_gbk, q.Fk, "(KN) > Kf * Fw="_gbk, q.KfFw, "(KN)"_gbk,
                 "   整体抗浮验算满足要求!"_gbk);
    else
        out.line("         Fk="_gbk, q.Fk, "(KN) < Kf * Fw="_gbk, q.KfFw, "(KN)"_gbk,
                 "    ****整体抗浮能力不足****"_gbk);
}

void writeLocalChecks(const Pool& p, Report& out) {
    const Quantities& q = p.q;
    write(out, items::G1, p);
    write(out, items::Fw1, p);
    if (q.local == Verdict::Sufficient)
        out.line("          G1="_gbk, q.G1, "(KN/m^2) > Fw1="_gbk, q.Fw1,
                 "(KN/m^2)    水池局部抗浮验算满足要求!"_gbk);
    else
        out.line("          G1="_gbk, q.G1, "(KN/m^2) < Fw1="_gbk, q.Fw1,
                 "(KN/m^2)    ****局部抗浮能力不足****!"_gbk);
}

} // namespace

void writeAntiFloating(const Pool& p, Report& out) {
    const Quantities& q = p.q;
    out.line("    二.水池整体抗浮验算"_gbk);
    if (q.overall == Verdict::NotNeeded)
        out.line(belowSlab);
    else if (compares(q.overall))
        writeOverallChecks(p, out);

    out.line("    三.水池局部抗浮验算"_gbk);
    if (q.local == Verdict::NotNeeded)
        out.line(belowSlab);
    else if (q.local == Verdict::NoColumns)
        out.line("         池内无支柱,不需验算"_gbk);
    else if (compares(q.local))
        writeLocalChecks(p, out);
}

} // namespace varkel
