// Running a pool for the section 五 tests, and the report lines the tests look at.
#pragma once

#include "calc/pool.h"
#include "calc/report.h"
#include "calc/sections.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace varkel::walls::runs {

using Lines = std::vector<std::string>;

inline const std::string sectionFiveTitle = "    五.内 力 计 算";

// Section 五 of the report of a run, from its title to the last line before the closing lines.
inline Lines sectionFive(const Fields& f) {
    const RunResult r = runCalculation(f, "2026-12-21 9:05:07");
    EXPECT_TRUE(r.ok()) << r.error().message;
    if (!r.ok()) return {};
    const Lines& all = r->lines();
    const auto title = std::find(all.begin(), all.end(), sectionFiveTitle);
    EXPECT_NE(title, all.end());
    EXPECT_GE(all.end() - title, 3);
    if (all.end() - title < 3) return {};
    return Lines(title, all.end() - 3);
}

// The pool as the run hands it to section 五: its fields read, its quantities and the wall
// pressures computed.
inline Pool runPool(const Fields& f) {
    Pool p = preparePool(f);
    Report scratch;
    writeWallLoads(p, scratch);
    return p;
}

// The same pool with the wall pressures replaced, for cases that pin them.
inline Pool poolWithPressures(const Fields& f, double Pt1, double Pt2) {
    Pool p = runPool(f);
    p.q.Pt1 = store("Pt1", Pt1, 5);
    p.q.Pt2 = store("Pt2", Pt2, 4);
    return p;
}

inline Fields fields(std::initializer_list<std::pair<const char*, const char*>> texts) {
    Fields f;
    for (const auto& [name, text] : texts)
        f.*findField(name)->text = text;
    return f;
}

} // namespace varkel::walls::runs
