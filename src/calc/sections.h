// Report sections 一 to 四, each written after the other.
#pragma once

#include "calc/pool.h"
#include "calc/report.h"
#include "calc/summary.h"

namespace varkel {

void writeDesignData(const Pool& p, Report& out);
// Each check section returns what it concludes, for the summary.
Verdict writeBearing(const Pool& p, Report& out);                 // 一
AntiFloatingResult writeAntiFloating(const Pool& p, Report& out); // 二 and 三
void writeWallLoads(Pool& p, Report& out);                        // 四; stores Pt2 and Pt1

} // namespace varkel
