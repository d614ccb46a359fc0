#include "walls/section_five.h"

#include "walls/cases.h"

namespace varkel::walls {
namespace {

// What the precomputation steps leave for the steps after them.
struct Section {
    const Pool& p;
    Report& out;
    Cantilever closed{};
    OpenCantilever open{};
    WallSummaries walls{};

    void note(Wall w, const WallSummary& part) { (w == Wall::H ? walls.H : walls.B).merge(part); }
};

// A step runs its block only when its whole test holds; no step looks at another's outcome.
struct Step {
    bool (*test)(const Pool&);
    void (*block)(Section&);
};

bool always(const Pool&) {
    return true;
}

bool closedPool(const Pool& p) {
    return !p.open();
}

// The three ranges of a covered pool's wall ratio take every ratio exactly once; the ratio is
// the full-precision quotient of the field numbers, never its cut text.
template <Wall w> bool closedDeep(const Pool& p) {
    return closedPool(p) && ratio(p, w) < 0.5;
}

template <Wall w> bool closedTwoWay(const Pool& p) {
    if (!closedPool(p)) return false;
    const double r = ratio(p, w);
    return r >= 0.5 && r <= 2;
}

template <Wall w> bool closedCantileverWall(const Pool& p) {
    return closedPool(p) && ratio(p, w) > 2;
}

template <Wall w> void deepWall(Section& s) {
    s.note(w, writeDeepWall(s.p, w, s.out));
}

template <Wall w> void twoWayOutside(Section& s) {
    s.note(w, writeTwoWayOutside(s.p, w, s.out));
}

template <Wall w> void twoWayInside(Section& s) {
    s.note(w, writeTwoWayInside(s.p, w, s.out));
}

void closedCantileverQuantities(Section& s) {
    s.closed = closedCantilever(s.p);
}

void cantileverH(Section& s) {
    s.note(Wall::H, writeCantilever(s.p, s.closed, Wall::H, s.out));
}

// Two cantilever walls of one height have the same moments but for Mn1, so the B wall is not
// written out again. This compares ratios, not field texts.
void cantileverB(Section& s) {
    if (ratio(s.p, Wall::H) > 2) {
        s.out.line(sameHeightLine);
        s.note(Wall::B, {WallCase::Cantilever, std::nullopt, true});
    } else {
        s.note(Wall::B, writeCantilever(s.p, s.closed, Wall::B, s.out));
    }
}

bool openPool(const Pool& p) {
    return p.open();
}

// An open pool's wall is two-way up to a ratio of 3, not 2.
template <Wall w> bool openDeep(const Pool& p) {
    return openPool(p) && ratio(p, w) < 0.5;
}

template <Wall w> bool openTwoWay(const Pool& p) {
    if (!openPool(p)) return false;
    const double r = ratio(p, w);
    return r >= 0.5 && r <= 3;
}

template <Wall w> bool openCantileverWall(const Pool& p) {
    return openPool(p) && ratio(p, w) > 3;
}

template <Wall w> void openDeepNote(Section& s) {
    s.note(w, writeOpenDeepNote(s.p, w, s.out));
}

template <Wall w> void openTwoWayOutside(Section& s) {
    s.note(w, writeOpenTwoWayOutside(s.p, w, s.out));
}

template <Wall w> void openTwoWayInside(Section& s) {
    s.note(w, writeOpenTwoWayInside(s.p, w, s.out));
}

void openCantileverQuantities(Section& s) {
    s.open = openCantilever(s.p);
}

void openCantileverH(Section& s) {
    s.note(Wall::H, writeOpenCantilever(s.p, s.open, Wall::H, s.out));
}

// As for a covered pool: two cantilever walls share their moments, by ratio, not by text.
void openCantileverB(Section& s) {
    if (ratio(s.p, Wall::H) > 3) {
        s.out.line(sameHeightLine);
        s.note(Wall::B, {WallCase::Cantilever, std::nullopt, true});
    } else {
        s.note(Wall::B, writeOpenCantilever(s.p, s.open, Wall::B, s.out));
    }
}

// Grouped by case first and by wall second, so a B wall of an earlier case comes before the
// H wall. The precomputations run in every run, whatever the pool and its walls.
constexpr Step steps[] = {
    {closedDeep<Wall::H>, deepWall<Wall::H>},          // 1
    {closedDeep<Wall::B>, deepWall<Wall::B>},          // 2
    {closedTwoWay<Wall::H>, twoWayOutside<Wall::H>},   // 3
    {closedTwoWay<Wall::H>, twoWayInside<Wall::H>},    // 4
    {closedTwoWay<Wall::B>, twoWayOutside<Wall::B>},   // 5
    {closedTwoWay<Wall::B>, twoWayInside<Wall::B>},    // 6
    {always, closedCantileverQuantities},              // 7
    {closedCantileverWall<Wall::H>, cantileverH},      // 8
    {closedCantileverWall<Wall::B>, cantileverB},      // 9
    {openDeep<Wall::H>, openDeepNote<Wall::H>},        // 10
    {openTwoWay<Wall::H>, openTwoWayOutside<Wall::H>}, // 11
    {openTwoWay<Wall::H>, openTwoWayInside<Wall::H>},  // 12
    {openDeep<Wall::B>, openDeepNote<Wall::B>},        // 13
    {openTwoWay<Wall::B>, openTwoWayOutside<Wall::B>}, // 14
    {openTwoWay<Wall::B>, openTwoWayInside<Wall::B>},  // 15
    {always, openCantileverQuantities},                // 16
    {openCantileverWall<Wall::H>, openCantileverH},    // 17
    {openCantileverWall<Wall::B>, openCantileverB},    // 18
};

} // namespace

WallSummaries writeSectionFive(const Pool& p, Report& out) {
    out.line("  ");
    out.line("    五.内 力 计 算");
    Section s{p, out};
    for (const Step& step : steps)
        if (step.test(p)) step.block(s);
    // The book points the reader of such a B wall to the H wall's figures.
    if (s.walls.B.refersToH) s.walls.B.largest = s.walls.H.largest;
    return s.walls;
}

} // namespace varkel::walls
