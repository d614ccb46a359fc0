// The case blocks of section 五. Each block writes its whole wall, first lines included, and
// returns its case and the largest moment it prints; the section decides which blocks run.
#pragma once

#include "calc/pool.h"
#include "calc/report.h"
#include "calc/summary.h"

#include <string_view>

namespace varkel::walls {

enum class Wall { H, B };

// The wall's length S (mm) and its ratio S / H0 at full precision.
double length(const Pool& p, Wall w);
double ratio(const Pool& p, Wall w);

// The H and B field texts compared exactly, character by character.
bool sameLengthTexts(const Pool& p);

// Lines that the wall blocks share.
void writeWallHeader(Wall w, Report& out);
void writeRatioLine(const Pool& p, Wall w, Report& out);
inline constexpr std::string_view sameLengthLine =
    "     由于B边池壁长度与H边相同,故计算从略，内力计算结果参见H边池壁计算。";
inline constexpr std::string_view sameHeightLine =
    "     由于B边池壁高度与H边相同,故计算从略，内力计算结果参见H边池壁计算。";

// Deep wall of a covered pool (ratio < 0.5).
WallSummary writeDeepWall(const Pool& p, Wall w, Report& out);

// Two-way wall of a covered pool (0.5 <= ratio <= 2): outside pressure, then inside water.
WallSummary writeTwoWayOutside(const Pool& p, Wall w, Report& out);
WallSummary writeTwoWayInside(const Pool& p, Wall w, Report& out);

// Cantilever wall of a covered pool (ratio > 2). The quantities are computed in every run.
struct Cantilever {
    double Pt0 = 0;
    Fixed U, V, QA, Y0, Mn1, Mn2, Mw1;
    double Yw = 0;
    Fixed Mj1, Mw2, Mj2;
};
Cantilever closedCantilever(const Pool& p);
WallSummary writeCantilever(const Pool& p, const Cantilever& c, Wall w, Report& out);

// Cantilever quantities of an open pool, computed in every run.
struct OpenCantilever {
    double Pt0 = 0;
    Fixed Mn2, Mj1, Mw2, Mj2;
};
OpenCantilever openCantilever(const Pool& p);

// Deep wall of an open pool (ratio < 0.5): a note, no moments.
WallSummary writeOpenDeepNote(const Pool& p, Wall w, Report& out);

// Two-way wall of an open pool (0.5 <= ratio <= 3): outside pressure, then inside water.
WallSummary writeOpenTwoWayOutside(const Pool& p, Wall w, Report& out);
WallSummary writeOpenTwoWayInside(const Pool& p, Wall w, Report& out);

// Cantilever wall of an open pool (ratio > 3).
WallSummary writeOpenCantilever(const Pool& p, const OpenCantilever& c, Wall w, Report& out);

} // namespace varkel::walls
