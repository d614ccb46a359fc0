// Report section 五: the bending moments of the H wall and the B wall.
#pragma once

#include "calc/pool.h"
#include "calc/report.h"

namespace varkel::walls {

void writeSectionFive(const Pool& p, Report& out);

} // namespace varkel::walls
