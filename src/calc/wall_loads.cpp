// 四. The loads: the water inside, the earth and ground water outside, and the bottom slab's.
#include "calc/sections.h"

#include <cmath>

namespace varkel {

// The active earth-pressure coefficient tan²(45° - φ/2), as the program has always taken it:
// 45° as the radians 141.371667 / 180 and π as 3.1415926.
double earthPressureCoefficient(const Pool& p) {
    return finite("Tan2", std::pow(std::tan(141.371667 / 180 - p.x.D1 * 3.1415926 / 360), 2));
}

double waterPressure(const Pool& p) {
    return finite("Pw", p.x.H0.m * waterWeight);
}

namespace items {

extern constexpr Item<Pool> Pt2{
    .symbol = "Pt2",
    .slot = &Quantities::Pt2,
    .width = 4,
    .formula = "          池壁顶端Pt2 = [Pg + rt * (ht + h2)] * [Tan(45-φ/2) ^ 2]"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Inputs& x = p.x;
            out.line("                      = ["_gbk, p.q.Pg, "+"_gbk, soilWeight, "* ("_gbk,
                     x.ht.text, " +"_gbk, x.h2.text, ")] * [Tan(45-"_gbk, p.f.D1, "/2) ^ 2]"_gbk);
        },
    .result = "                      = "_gbk,
    .unit = "(KN/m^2)"_gbk,
    .value =
        [](const Pool& p) { return ((p.x.ht.m + p.x.h2.m) * soilWeight + p.q.Pg.val) * p.q.Tan2; },
};

// Without ground water above the bottom slab.
extern constexpr Item<Pool> Pt1Dry{
    .symbol = "Pt1",
    .slot = &Quantities::Pt1,
    .width = 5,
    .formula = "          池壁底端Pt1 = [Pg + rt * (ht + h2 + H0)] * [Tan(45-φ/2) ^ 2]"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Inputs& x = p.x;
            out.line("                      = ["_gbk, p.q.Pg, "+"_gbk, soilWeight, " * ("_gbk,
                     x.ht.text, " +"_gbk, x.h2.text, " +"_gbk, x.H0.text, ")] * [Tan(45-"_gbk,
                     p.f.D1, "/2) ^ 2]"_gbk);
        },
    .result = "                      = "_gbk,
    .unit = "(KN/m^2)"_gbk,
    .value =
        [](const Pool& p) {
            const Inputs& x = p.x;
            return (p.q.Pg.val + soilWeight * (x.ht.m + x.h2.m + x.H0.m)) * p.q.Tan2;
        },
};

// With ground water above the bottom slab. The formula line says rt * Hd for the soil under
// the water; the numbers line and the computation take 10 * Hd there, as the program always
// has, with the water term formed as Hd * 10 / 1000 from the millimetres.
extern constexpr Item<Pool> Pt1Wet{
    .symbol = "Pt1",
    .slot = &Quantities::Pt1,
    .width = 5,
    .formula =
        "          池壁底端Pt1 = [Pg + rt * (ht + h2 + H0 - Hd) + rt * Hd] * [Tan(45-φ/2) ^ 2] + 10 * Hd"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Inputs& x = p.x;
            out.line("                      = ["_gbk, p.q.Pg, "+"_gbk, soilWeight, "*("_gbk,
                     x.ht.text, "+"_gbk, x.h2.text, "+"_gbk, x.H0.text, "-"_gbk, x.Hd.text,
                     ")+10 *"_gbk, x.Hd.text, "] * [Tan(45-"_gbk, p.f.D1, "/2)^2] + 10 *"_gbk,
                     x.Hd.text);
        },
    .result = "                      = "_gbk,
    .unit = "(KN/m^2)"_gbk,
    .value =
        [](const Pool& p) {
            const Inputs& x = p.x;
            const double water = x.Hd.mm * waterWeight / 1000;
            const double soil = soilWeight * (x.ht.m + x.h2.m + x.H0.m - x.Hd.m);
            return (p.q.Pg.val + soil + water) * p.q.Tan2 + water;
        },
};

extern constexpr Item<Pool> qD{
    .symbol = "qD",
    .slot = &Quantities::qD,
    .width = 5,
    .formula = "          池底荷载qD = Pg + (Fk1 + CB) / AR2"_gbk,
    .numbers =
        [](Report& out, const Pool& p) {
            const Quantities& q = p.q;
            out.line("                     = "_gbk, q.Pg, "+("_gbk, q.Fk1, "+"_gbk, q.CB,
                     ") / "_gbk, q.AR2);
        },
    .result = "                     = "_gbk,
    .unit = "(KN/m^2)"_gbk,
    .value =
        [](const Pool& p) {
            const Quantities& q = p.q;
            return q.Pg.val + divide(q.Fk1.val + q.CB.val, q.AR2.val, "AR2");
        },
};

} // namespace items

void writeWallLoads(const Pool& p, Report& out) {
    const Quantities& q = p.q;
    out.line("    四.荷 载 计 算"_gbk);
    out.line("         （1）池内水压Pw= rw * H0 = 10 * "_gbk, p.x.H0.text, "="_gbk, q.Pw,
             "(KN/m^2)"_gbk);
    out.line("         （2）池外土压Pt："_gbk);
    write(out, items::Pt2, p);
    if (p.x.Hd.mm == 0)
        write(out, items::Pt1Dry, p);
    else if (p.x.Hd.mm > 0)
        write(out, items::Pt1Wet, p);
    write(out, items::qD, p);
}

} // namespace varkel
