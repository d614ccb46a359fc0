// What the report sections share during one run: the field texts, the numbers read from
// them, and the quantities computed before the report is written.
#pragma once

#include "calc/fields.h"
#include "numbers/quantity.h"

#include <cstdint>

namespace varkel {

// Fixed values with no input field.
inline constexpr int h3 = 100; // cushion thickness (mm)
inline constexpr int rt = 18;  // soil unit weight (kN/m^3)

// Each field's text read as a number. Kf is read only when Hd > 0; Hw equals H0.
struct Inputs {
    double H = 0, B = 0, h4 = 0, ht = 0, H0 = 0, h1 = 0, h2 = 0, C1 = 0;
    double P1 = 0, R = 0, D1 = 0, Hw = 0, n1 = 0, a1 = 0, Hd = 0, Kf = 0;
};

struct Quantities {
    Fixed Fk1, Pg, CB, AR1, AR2, DB1, DB2, G, Pwg, Pd;
    std::int32_t R0 = 0;
    Fixed Fkt;
    std::int32_t Fk = 0, Fw = 0, G1 = 0, Fw1 = 0;
    Fixed qD;
    double Tan2 = 0, Pw = 0;
    Fixed HH0, BH0; // the ratio texts H/H0 and B/H0
    // Set by the wall loads section.
    Fixed Pt2, Pt1;
};

struct Pool {
    Fields f;
    Inputs x;
    Quantities q;

    bool open() const { return x.h2 == 0; }
};

// Normalises the fields, reads them and computes every quantity that is known before the
// report is begun. Stops the run (RunStopped) on a bad input.
Pool preparePool(const Fields& input);

} // namespace varkel
