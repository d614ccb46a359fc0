// Report sections 一 to 四, each written after the other, and the items they print: each item's
// formula, numbers and computation are declared in the file of the section that prints it, and
// the quantities pass computes them all before the book is begun.
#pragma once

#include "calc/item.h"
#include "calc/pool.h"
#include "calc/report.h"

namespace varkel {

namespace items {

// 一, bearing.cpp, in book order.
extern const Item<Pool> AR1, AR2, Fk1, Pg, CB, DB1, DB2, G, Pwg, Pd;
extern const WholeItem<Pool> R0;

// 二 and 三, anti_floating.cpp.
extern const Item<Pool> Fkt;
extern const WholeItem<Pool> Fk, Fw, G1, Fw1;

// 四, wall_loads.cpp. Pt1 has a formula without ground water and one with it.
extern const Item<Pool> Pt2, Pt1Dry, Pt1Wet, qD;

} // namespace items

// The verdicts, each where its section prints it.
Verdict bearingVerdict(const Pool& p);             // bearing.cpp
Verdict overallAntiFloatingVerdict(const Pool& p); // anti_floating.cpp
// Stops the run when the local check's difference G1 - Fw1 leaves 32 bits.
Verdict localAntiFloatingVerdict(const Pool& p); // anti_floating.cpp

// The earth-pressure coefficient [Tan(45-φ/2) ^ 2] and the water pressure Pw (wall_loads.cpp).
double earthPressureCoefficient(const Pool& p);
double waterPressure(const Pool& p);

void writeDesignData(const Pool& p, Report& out);   // design_data.cpp
void writeBearing(const Pool& p, Report& out);      // 一
void writeAntiFloating(const Pool& p, Report& out); // 二 and 三
void writeWallLoads(const Pool& p, Report& out);    // 四

} // namespace varkel
