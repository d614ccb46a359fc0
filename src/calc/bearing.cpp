// 一. The bearing check: the pool's weight and water on the ground under its bottom slab.
#include "calc/sections.h"

namespace varkel {
namespace items {

// Each formula here follows the item number the section gives it ("    ( 4 )").

extern constexpr Item<Pool> AR1{
    .symbol = "AR1",
    .slot = &Quantities::AR1,
    .width = 5,
    .formula = "底板面积AR1 = (H + 2 * h4 + 2 * C1) * (B + 2 * h4 + 2 * C1) "_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Inputs& x = p.x;
            out.line("                     = ("_gbk, x.H.text, " + 2 * "_gbk, x.h4.text,
                     " + 2 * "_gbk, x.C1.text, ") * ( "_gbk, x.B.text, " + 2 * "_gbk, x.h4.text,
                     " + 2 * "_gbk, x.C1.text, ")"_gbk);
        },
    .result = "                     ="_gbk,
    .unit = "(m^2)"_gbk,
    .value =
        [](const Pool& p) {
            const Inputs& x = p.x;
            return (x.H.m + 2 * x.h4.m + 2 * x.C1.m) * (x.B.m + 2 * x.h4.m + 2 * x.C1.m);
        },
};

extern constexpr Item<Pool> AR2{
    .symbol = "AR2",
    .slot = &Quantities::AR2,
    .width = 5,
    .formula = "顶板面积AR2 = (H + 2 * h4) * (B + 2 * h4) "_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Inputs& x = p.x;
            out.line("                     = ("_gbk, x.H.text, " + 2 * "_gbk, x.h4.text,
                     ") * ( "_gbk, x.B.text, " + 2 * "_gbk, x.h4.text, ")"_gbk);
        },
    .result = "                     ="_gbk,
    .unit = "(m^2)"_gbk,
    .value =
        [](const Pool& p) {
            const Inputs& x = p.x;
            return (x.H.m + 2 * x.h4.m) * (x.B.m + 2 * x.h4.m);
        },
};

// Printed only when the pool has columns; the later items are numbered on whether it is.
extern constexpr Item<Pool> Fk1{
    .symbol = "Fk1",
    .slot = &Quantities::Fk1,
    .width = 5,
    .formula = "支柱重量Fk1 = 25 * a1 * a1 * H0 * n1"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Inputs& x = p.x;
            out.line("                     = 25 * "_gbk, x.a1.text, " * "_gbk, x.a1.text, " * "_gbk,
                     x.H0.text, " * "_gbk, p.f.n1);
        },
    .result = "                     ="_gbk,
    .unit = "(KN)"_gbk,
    .value =
        [](const Pool& p) {
            const Inputs& x = p.x;
            return concreteWeight * x.a1.m * x.a1.m * x.H0.m * x.n1;
        },
};

extern constexpr Item<Pool> Pg{
    .symbol = "Pg",
    .slot = &Quantities::Pg,
    .width = 5,
    .formula = "池顶荷载Pg = P1 + ht * 18 "_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            out.line("                    = "_gbk, p.f.P1, " +  "_gbk, p.x.ht.text, " * 18"_gbk);
        },
    .result = "                    ="_gbk,
    .unit = "(KN/m^2)"_gbk,
    .value = [](const Pool& p) { return p.x.P1 + p.x.ht.m * soilWeight; },
};

extern constexpr Item<Pool> CB{
    .symbol = "CB",
    .slot = &Quantities::CB,
    .width = 5,
    .formula = "池壁重量CB = 25 * (H + 2 * h4 + B) * 2 * H0 * h4"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Inputs& x = p.x;
            out.line("                    = 25 * ("_gbk, x.H.text, " + 2 * "_gbk, x.h4.text,
                     " + "_gbk, x.B.text, ")* 2 * "_gbk, x.H0.text, " * "_gbk, x.h4.text);
        },
    .result = "                    ="_gbk,
    .unit = "(KN)"_gbk,
    .value =
        [](const Pool& p) {
            const Inputs& x = p.x;
            return concreteWeight * (x.H.m + 2 * x.h4.m + x.B.m) * 2 * x.H0.m * x.h4.m;
        },
};

extern constexpr Item<Pool> DB1{
    .symbol = "DB1",
    .slot = &Quantities::DB1,
    .width = 5,
    .formula = "底板重量DB1 = 25 * AR1 * h1 "_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            out.line("                     = 25 * "_gbk, p.q.AR1, " * "_gbk, p.x.h1.text);
        },
    .result = "                     ="_gbk,
    .unit = "(KN)"_gbk,
    .value = [](const Pool& p) { return p.x.h1.m * (concreteWeight * p.q.AR1.val); },
};

extern constexpr Item<Pool> DB2{
    .symbol = "DB2",
    .slot = &Quantities::DB2,
    .width = 5,
    .formula = "顶板重量DB2 = 25 * AR2 * h2"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            out.line("                     = 25 *"_gbk, p.q.AR2, " * "_gbk, p.x.h2.text);
        },
    .result = "                     ="_gbk,
    .unit = "(KN)"_gbk,
    .value = [](const Pool& p) { return p.x.h2.m * (concreteWeight * p.q.AR2.val); },
};

extern constexpr Item<Pool> G{
    .symbol = "G",
    .slot = &Quantities::G,
    .width = 6,
    .formula = "水池全重G = CB + DB1 + DB2 + Fk1"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Quantities& q = p.q;
            out.line("                   ="_gbk, q.CB, "+"_gbk, q.DB1, "+"_gbk, q.DB2, " +"_gbk,
                     q.Fk1);
        },
    .result = "                   ="_gbk,
    .unit = "(KN)"_gbk,
    .value =
        [](const Pool& p) {
            const Quantities& q = p.q;
            return q.CB.val + q.DB1.val + q.DB2.val + q.Fk1.val;
        },
};

extern constexpr Item<Pool> Pwg{
    .symbol = "Pwg",
    .slot = &Quantities::Pwg,
    .width = 5,
    .formula = "单位面积水重Pwg = (H * B * Hw * 10) / AR1 "_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Inputs& x = p.x;
            out.line("                         = ("_gbk, x.H.text, " * "_gbk, x.B.text, " * "_gbk,
                     x.Hw.text, " * 10) / "_gbk, p.q.AR1);
        },
    .result = "                         ="_gbk,
    .unit = "(KN/m^2)"_gbk,
    .value =
        [](const Pool& p) {
            const Inputs& x = p.x;
            return divide(x.H.m * x.B.m * x.Hw.m * waterWeight, p.q.AR1.val, "AR1");
        },
};

extern constexpr Item<Pool> Pd{
    .symbol = "Pd",
    .slot = &Quantities::Pd,
    .width = 4,
    .formula = "单位面积垫层重Pd = 23 * h3  "_gbk,
    .numbers = [](Report& out,
                  const Pool&) { out.line("                           = 23 * "_gbk, h3 / 1000); },
    .result = "                           ="_gbk,
    .unit = "(KN/m^2)"_gbk,
    .value = [](const Pool&) { return cushionWeight * (h3 / 1000); },
};

extern constexpr WholeItem<Pool> R0{
    .symbol = "R0",
    .slot = &Quantities::R0,
    .formula = "地基反力R0 = Pg + G / AR1 + Pwg + Pd"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Quantities& q = p.q;
            out.line("                     ="_gbk, q.Pg, " + "_gbk, q.G, " / "_gbk, q.AR1,
                     " + "_gbk, q.Pwg, " + "_gbk, q.Pd);
        },
    .result = "                     ="_gbk,
    .unit = "(KN/m^2)"_gbk,
    .value =
        [](const Pool& p) {
            const Quantities& q = p.q;
            return q.Pg.val + divide(q.G.val, q.AR1.val, "AR1") + q.Pwg.val + q.Pd.val;
        },
};

} // namespace items

namespace {

// "    ( k )" and the item's formula, then its numbers and its result.
template <class ItemType>
void writeNumbered(Report& out, int number, const ItemType& item, const Pool& p) {
    out.line("    ("_gbk, number, ")"_gbk, item.formula);
    item.numbers(out, p);
    out.line(item.result, valueOf(item, p), item.unit);
}

} // namespace

Verdict bearingVerdict(const Pool& p) {
    return p.x.R > p.q.R0 ? Verdict::Sufficient : Verdict::Insufficient;
}

void writeBearing(const Pool& p, Report& out) {
    const Quantities& q = p.q;
    // Items 4 to 11 move up by one when the pool has no columns.
    const int c = p.x.n1 == 0 ? 1 : 0;
    out.line("     一.地基承载力验算"_gbk);
    writeNumbered(out, 1, items::AR1, p);
    writeNumbered(out, 2, items::AR2, p);
    if (p.x.n1 > 0) writeNumbered(out, 3, items::Fk1, p);
    writeNumbered(out, 4 - c, items::Pg, p);
    writeNumbered(out, 5 - c, items::CB, p);
    writeNumbered(out, 6 - c, items::DB1, p);
    writeNumbered(out, 7 - c, items::DB2, p);
    writeNumbered(out, 8 - c, items::G, p);
    writeNumbered(out, 9 - c, items::Pwg, p);
    writeNumbered(out, 10 - c, items::Pd, p);
    writeNumbered(out, 11 - c, items::R0, p);
    if (q.bearing == Verdict::Sufficient)
        out.line("            R0 = "_gbk, q.R0, "(KN/m^2) < R = "_gbk, p.f.R, "(KN /m^2) "_gbk,
                 "  地基承载力满足要求!"_gbk);
    else
        out.line("            R0 = "_gbk, q.R0, "(KN/m^2) > R ="_gbk, p.f.R, "(KN/m^2)"_gbk,
                 "  ****地基承载力不足****"_gbk);
}

} // namespace varkel
