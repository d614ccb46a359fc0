// The case blocks of section 五. Each block writes its whole wall, first lines included, and
// returns what it printed; the section decides which blocks run.
#pragma once

#include "calc/item.h"
#include "calc/pool.h"
#include "calc/report.h"
#include "calc/summary.h"
#include "numbers/gbk.h"

#include <string_view>

namespace varkel::walls {

enum class Wall { H, B };

// What a block printed, recorded at the lines that print it: every moment for the summary's
// largest, the results alone for the sections after 五.
struct WallRecord {
    WallSummary summary;
    WallMoments moments;

    explicit WallRecord(WallCase c);
    // A moment the block prints as a result.
    void result(std::string_view symbol, const Fixed& value);
    // A moment it prints as a part of a sum.
    void part(std::string_view symbol, const Fixed& value);
    // The block only sends the reader to the H wall.
    void refersToH();
    // Adds the record of a wall's later block.
    void merge(const WallRecord& later);
};

// The wall's length S (mm) and its ratio S / H0 at full precision.
double length(const Pool& p, Wall w);
double ratio(const Pool& p, Wall w);
// The field of the wall's length, H or B.
Field lengthField(Wall w);

// The H and B field texts compared exactly, character by character.
bool sameLengthTexts(const Pool& p);

// Lines that the wall blocks share.
void writeWallHeader(Wall w, Report& out);
void writeRatioLine(const Pool& p, Wall w, Report& out);
inline constexpr gbk::Text sameLengthLine =
    "     由于B边池壁长度与H边相同,故计算从略，内力计算结果参见H边池壁计算。"_gbk;
inline constexpr gbk::Text sameHeightLine =
    "     由于B边池壁高度与H边相同,故计算从略，内力计算结果参见H边池壁计算。"_gbk;

// A B wall whose length text is the H wall's is not written out again: after its header its
// block is only `line`, which sends the reader to the H wall. True when that is so, the line
// written and recorded.
bool writtenAsTheHWall(const Pool& p, Wall w, gbk::Text line, Report& out, WallRecord& record);

// How a block shows a moment: as one of its results, or as a part of a sum.
enum class Shown { Result, Part };

// Writes an item's lines and records its value as the block's result or as a part of a sum.
template <class ItemType, class In>
void writeMoment(Report& out, WallRecord& record, Shown shown, const ItemType& item, const In& in) {
    write(out, item, in);
    if (shown == Shown::Result)
        record.result(item.symbol, valueOf(item, in));
    else
        record.part(item.symbol, valueOf(item, in));
}

// Deep wall of a covered pool (ratio < 0.5).
WallRecord writeDeepWall(const Pool& p, Wall w, Report& out);

// Two-way wall of a covered pool (0.5 <= ratio <= 2): outside pressure, then inside water.
WallRecord writeTwoWayWall(const Pool& p, Wall w, Report& out);

// The quantities of a cantilever wall (ratio > 2 covered, > 3 open), computed in every run of
// either pool. Mn1, U, V, QA, Y0, Mw1 and Yw are a covered pool's only; Mn1 is the H wall's.
struct Cantilever {
    bool open = false;
    double Pt0 = 0;
    Fixed U, V, QA, Y0, Mn1, Mn2, Mw1;
    double Yw = 0;
    Fixed Mj1, Mw2, Mj2;
};
Cantilever closedCantilever(const Pool& p);
Cantilever openCantilever(const Pool& p);
WallRecord writeCantilever(const Pool& p, const Cantilever& c, Wall w, Report& out);

// Deep wall of an open pool (ratio < 0.5): a note, no moments.
WallRecord writeOpenDeepNote(const Pool& p, Wall w, Report& out);

// Two-way wall of an open pool (0.5 <= ratio <= 3): outside pressure, then inside water.
WallRecord writeOpenTwoWayWall(const Pool& p, Wall w, Report& out);

} // namespace varkel::walls
