// Report section 五: the bending moments of the H wall and the B wall.
#pragma once

#include "calc/pool.h"
#include "calc/report.h"
#include "calc/summary.h"

namespace varkel::walls {

// Returns each wall's case and the largest moment its block prints.
WallSummaries writeSectionFive(const Pool& p, Report& out);

} // namespace varkel::walls
