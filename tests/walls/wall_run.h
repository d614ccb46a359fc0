// The pool of a run as section 五 gets it, for the tests that call a wall's block directly.
#pragma once

#include "calc/pool.h"
#include "report_lines.h"

namespace varkel::walls::runs {

using namespace varkel::testing;

// The pool as the run hands it to section 五: its fields read, every quantity before the walls
// computed, the wall pressures included.
inline Pool runPool(const Fields& f) {
    return preparePool(f);
}

// The same pool with the wall pressures replaced, for cases that pin them.
inline Pool poolWithPressures(const Fields& f, double Pt1, double Pt2) {
    Pool p = runPool(f);
    p.q.Pt1 = cutToWidth("Pt1", Pt1, 5);
    p.q.Pt2 = cutToWidth("Pt2", Pt2, 4);
    return p;
}

} // namespace varkel::walls::runs
