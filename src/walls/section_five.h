// Report section 五: the bending moments of the H wall and the B wall.
#pragma once

#include "calc/pool.h"
#include "calc/report.h"
#include "calc/summary.h"

namespace varkel::walls {

// What the section printed of each wall: its case and largest moment for the summary, its
// results for the sections after it.
struct SectionFive {
    WallSummaries summaries;
    PrintedMoments moments;
};

SectionFive writeSectionFive(const Pool& p, Report& out);

} // namespace varkel::walls
