// Section 五: which block writes each wall, and in which order. Covered and open pools choose
// alike; they differ in the ratio up to which a wall is two-way, in the order of their deep
// and two-way blocks, and in the blocks themselves.
#include "walls/section_five.h"

#include "walls/cases.h"

#include <array>
#include <optional>

namespace varkel::walls {
namespace {

struct Section {
    const Pool& p;
    Report& out;
    std::optional<WallRecord> H{}, B{};

    // A wall's later block adds to what its first one printed.
    void note(Wall w, const WallRecord& block) {
        std::optional<WallRecord>& r = w == Wall::H ? H : B;
        if (r)
            r->merge(block);
        else
            r = block;
    }
};

struct Step {
    WallCase wallCase; // Deep or TwoWay
    Wall wall;
};

struct Kind {
    bool open;
    double twoWayUpTo; // the largest ratio of a two-way wall
    std::array<Step, 4> plates;
    WallRecord (*deep)(const Pool& p, Wall w, Report& out);
    WallRecord (*twoWay)(const Pool& p, Wall w, Report& out);
    Cantilever (*cantilever)(const Pool& p);
};

// A covered pool's walls go by case first and by wall second, so that a deep B wall comes
// before a two-way H wall; an open pool's by wall, its deep note before its two-way wall.
constexpr Kind covered{
    .open = false,
    .twoWayUpTo = 2,
    .plates = {{{WallCase::Deep, Wall::H},
                {WallCase::Deep, Wall::B},
                {WallCase::TwoWay, Wall::H},
                {WallCase::TwoWay, Wall::B}}},
    .deep = writeDeepWall,
    .twoWay = writeTwoWayWall,
    .cantilever = closedCantilever,
};

constexpr Kind open{
    .open = true,
    .twoWayUpTo = 3,
    .plates = {{{WallCase::Deep, Wall::H},
                {WallCase::TwoWay, Wall::H},
                {WallCase::Deep, Wall::B},
                {WallCase::TwoWay, Wall::B}}},
    .deep = writeOpenDeepNote,
    .twoWay = writeOpenTwoWayWall,
    .cantilever = openCantilever,
};

// The three ranges take every ratio exactly once; the ratio is the full-precision quotient of
// the field numbers, never its cut text.
std::optional<WallCase> wallCase(const Pool& p, Wall w, const Kind& kind) {
    const double r = ratio(p, w);
    if (r < 0.5) return WallCase::Deep;
    if (r >= 0.5 && r <= kind.twoWayUpTo) return WallCase::TwoWay;
    if (r > kind.twoWayUpTo) return WallCase::Cantilever;
    return std::nullopt;
}

// The kind's blocks when the pool is of that kind. The cantilever quantities are computed in
// every run of either kind, so their zero divisors stop any run.
void writeWalls(Section& s, const Kind& kind) {
    const Pool& p = s.p;
    const bool writes = p.open() == kind.open;
    if (writes)
        for (const Step& step : kind.plates)
            if (wallCase(p, step.wall, kind) == step.wallCase)
                s.note(step.wall, (step.wallCase == WallCase::Deep ? kind.deep : kind.twoWay)(
                                      p, step.wall, s.out));
    const Cantilever c = kind.cantilever(p);
    if (!writes) return;
    if (wallCase(p, Wall::H, kind) == WallCase::Cantilever)
        s.note(Wall::H, writeCantilever(p, c, Wall::H, s.out));
    if (wallCase(p, Wall::B, kind) != WallCase::Cantilever) return;
    // Two cantilever walls of one height have the same moments but for Mn1, so the B wall is
    // not written out again. This compares ratios, not field texts.
    if (wallCase(p, Wall::H, kind) == WallCase::Cantilever) {
        s.out.line(sameHeightLine);
        WallRecord sameHeight(WallCase::Cantilever);
        sameHeight.refersToH();
        s.note(Wall::B, sameHeight);
    } else {
        s.note(Wall::B, writeCantilever(p, c, Wall::B, s.out));
    }
}

} // namespace

SectionFive writeSectionFive(const Pool& p, Report& out) {
    out.line("  "_gbk);
    out.line("    五.内 力 计 算"_gbk);
    Section s{p, out};
    writeWalls(s, covered);
    writeWalls(s, open);
    SectionFive five;
    if (s.H) five = {{s.H->summary, {}}, {s.H->moments, {}}};
    if (s.B) five.summaries.B = s.B->summary, five.moments.B = s.B->moments;
    // The book points the reader of such a B wall to the H wall's figures.
    if (five.summaries.B.refersToH) five.summaries.B.largest = five.summaries.H.largest;
    return five;
}

} // namespace varkel::walls
