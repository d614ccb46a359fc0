// What the report sections share during one run: the field texts, the inputs read from them as
// the book uses them, and every quantity of sections 一 to 四, computed before the book is
// begun.
#pragma once

#include "calc/fields.h"
#include "calc/summary.h"
#include "numbers/quantity.h"

#include <cstdint>

namespace varkel {

// Unit weights (kN/m³) that no field sets.
inline constexpr double concreteWeight = 25; // the slabs, the walls and the columns
inline constexpr double cushionWeight = 23;  // the cushion under the bottom slab
inline constexpr double soilWeight = 18;     // rt: the soil beside the walls and on the top slab
inline constexpr double coverSoilAntiFloating = 16; // the cover soil where it holds the pool down
inline constexpr double waterWeight = 10;           // rw: the water inside and the ground water

// The cushion's thickness (mm), which no field sets either.
inline constexpr double h3 = 100;

// A length field as the book uses it: the field's number (mm), that in metres, and the metres
// as the numbers lines print them. The conversion to metres is made here once; the few
// computations that divide by 1000 at another step keep their own order.
struct Length {
    double mm = 0;
    double m = 0; // mm / 1000
    Num text;     // num(m)
};

// Each field's text read as a number. Kf is read only when Hd > 0; Hw is H0.
struct Inputs {
    Length H, B, h4, ht, H0, h1, h2, C1, a1, Hw, Hd;
    double P1 = 0, R = 0, D1 = 0, n1 = 0, Kf = 0;
};

struct Quantities {
    // 一: the bearing check.
    Fixed Fk1, Pg, CB, AR1, AR2, DB1, DB2, G, Pwg, Pd;
    std::int32_t R0 = 0;
    Verdict bearing = Verdict::None;
    // 二 and 三: overall and local anti-floating; KfFw is set when 二 compares.
    Fixed Fkt;
    std::int32_t Fk = 0, Fw = 0, G1 = 0, Fw1 = 0;
    double KfFw = 0;
    Verdict overall = Verdict::None, local = Verdict::None;
    // 四: the loads.
    Fixed qD;
    double Tan2 = 0, Pw = 0;
    Fixed Pt2, Pt1;
    // The ratio texts H/H0 and B/H0 that section 五 shows.
    Fixed HH0, BH0;
};

struct Pool {
    Fields f;
    Inputs x;
    Quantities q;

    bool open() const { return x.h2.mm == 0; }

    // Where the items of sections 一 to 四 keep their values (calc/item.h).
    using Values = Quantities;
    Quantities& values() { return q; }
    const Quantities& values() const { return q; }
};

// Normalises the fields, reads them and computes every quantity of sections 一 to 四, in the
// order the book has always computed them. Stops the run (RunStopped) on a bad input or a
// quantity that cannot be held.
Pool preparePool(const Fields& input);

} // namespace varkel
