#include "diagrams/strips.h"

#include "diagrams/captions.h"
#include "numbers/quantity.h"

#include <array>

namespace varkel::diagrams {
namespace {

using design::Direction;
using design::LoadCase;
using design::MomentCase;

constexpr Direction horizontal = Direction::Horizontal;
constexpr Direction vertical = Direction::Vertical;
constexpr LoadCase external = LoadCase::External;
constexpr LoadCase inside = LoadCase::InsideWater;

// The strips of each case in the order section 五 prints their moments. The deep wall's
// horizontal strip above twice its length, then the plate below it and the plate's free top
// edge; an open two-way wall's strip about its middle and the one along its free top edge; the
// cantilevers' corner moments, which stand at the corners alone. A label names the strip where
// a direction has more than one.
constexpr std::array<StripShape, 22> shapes{{
    {MomentCase::ClosedDeep, external, horizontal, caption::upperOneWay, Ends::BothFixed, "Msz",
     "Ms"},
    {MomentCase::ClosedDeep, external, horizontal, caption::lowerPlate, Ends::BothFixed, "Mx401",
     "Mx403"},
    {MomentCase::ClosedDeep, external, vertical, caption::lowerPlate, Ends::FixedBottomFreeTop,
     "Mx402", "Mx404"},
    {MomentCase::ClosedDeep, external, horizontal, caption::lowerPlateFreeEdge, Ends::BothFixed,
     "Mx405", "Mx406"},

    {MomentCase::ClosedTwoWay, external, horizontal, {}, Ends::BothFixed, "Mx0", "Mx"},
    {MomentCase::ClosedTwoWay, external, vertical, {}, Ends::FixedBottomHeldTop, "My0", "My"},
    {MomentCase::ClosedTwoWay, inside, horizontal, {}, Ends::BothFixed, "Mx315w", "Mx312w"},
    {MomentCase::ClosedTwoWay, inside, vertical, {}, Ends::FixedBottomHeldTop, "Mx316w", "Mx314w"},

    {MomentCase::ClosedCantilever, external, vertical, {}, Ends::FixedBottomHeldTop, "Mn2", "Mn1"},
    {MomentCase::ClosedCantilever,
     external,
     horizontal,
     caption::corners,
     Ends::BothFixed,
     "Mj1",
     {}},
    {MomentCase::ClosedCantilever, inside, vertical, {}, Ends::FixedBottomHeldTop, "Mw2", "Mw1"},
    {MomentCase::ClosedCantilever,
     inside,
     horizontal,
     caption::corners,
     Ends::BothFixed,
     "Mj2",
     {}},

    {MomentCase::OpenTwoWay, external, horizontal, caption::middle, Ends::BothFixed, "Mzx", "Mx"},
    {MomentCase::OpenTwoWay, external, vertical, {}, Ends::FixedBottomFreeTop, "Mzy", "My"},
    {MomentCase::OpenTwoWay, external, horizontal, caption::freeEdge, Ends::BothFixed, "Mz0",
     "Mx0"},
    {MomentCase::OpenTwoWay, inside, horizontal, caption::topFreeEdge, Ends::BothFixed, "Mx301w",
     "Mx302w"},
    {MomentCase::OpenTwoWay, inside, horizontal, caption::middle, Ends::BothFixed, "Mx305w",
     "Mx303w"},
    {MomentCase::OpenTwoWay, inside, vertical, {}, Ends::FixedBottomFreeTop, "Mx306w", "Mx304w"},

    {MomentCase::OpenCantilever, external, vertical, {}, Ends::FixedBottomFreeTop, "Mn2", {}},
    {MomentCase::OpenCantilever,
     external,
     horizontal,
     caption::corners,
     Ends::BothFixed,
     "Mj1",
     {}},
    {MomentCase::OpenCantilever, inside, vertical, {}, Ends::FixedBottomFreeTop, "Mw2", {}},
    {MomentCase::OpenCantilever, inside, horizontal, caption::corners, Ends::BothFixed, "Mj2", {}},
}};

// The case of section 六 for a wall that section 五 computed: the pool is open when its top
// slab is 0 thick, as the run reads it.
std::optional<MomentCase> momentCase(const WallMoments& w, const Fields& fields) {
    if (!w.wallCase) return std::nullopt;
    const std::optional<double> h2 = readNumber(fields.h2);
    return design::momentCase(*w.wallCase, h2 && *h2 == 0);
}

std::optional<StripMoment> stripMoment(const WallMoments& w, MomentCase c,
                                       std::string_view symbol) {
    if (symbol.empty()) return std::nullopt;
    for (const Moment& m : w.moments)
        if (m.name == symbol)
            return StripMoment{std::string(symbol), std::string(withoutBlanks(m.value.text)),
                               m.value.val, design::headlineMoment(c, symbol)->position,
                               std::nullopt};
    return std::nullopt;
}

void addStrips(Diagram& d, const WallMoments& w, MomentCase c) {
    for (const StripShape& s : shapes) {
        if (s.wallCase != c || s.loadCase != d.loadCase) continue;
        Strip strip{s.direction, s.label, s.ends, stripMoment(w, c, s.support),
                    stripMoment(w, c, s.span)};
        if (!strip.support && !strip.span) continue;
        (s.direction == horizontal ? d.horizontal : d.vertical).push_back(std::move(strip));
    }
}

// Marks each face's governing moment, in the diagram of its load case.
void markFaces(Diagram& d, const design::WallDesign& wall) {
    if (wall.kind != design::WallDesign::Kind::Designed) return;
    for (const Direction direction : {horizontal, vertical})
        for (const Face face : {Face::Outside, Face::Inside}) {
            const design::FaceDesign& f = wall.face(direction, face);
            if (!f.hasMoment() || f.loadCase != d.loadCase) continue;
            for (Strip& s : direction == horizontal ? d.horizontal : d.vertical)
                for (std::optional<StripMoment>* m : {&s.support, &s.span})
                    if (*m && (*m)->symbol == f.moment) (*m)->governs = face;
        }
}

void addWall(std::vector<Diagram>& out, Wall wall, const WallMoments& w, const RunOutput& run) {
    // A B wall the book refers to an H wall without moments (an open pool's deep walls) has
    // none either: a note sending the reader to the H wall's diagrams would send them to none.
    const WallMoments& H = run.moments.H;
    if (w.refersToH && !H.noMoments && momentCase(H, run.fields)) {
        out.push_back({Diagram::Kind::RefersToH, wall, external, {}, {}});
        return;
    }
    const std::optional<MomentCase> c = momentCase(w, run.fields);
    if (w.refersToH || w.noMoments || !c) {
        out.push_back({Diagram::Kind::NoMoments, wall, external, {}, {}});
        return;
    }
    for (const LoadCase lc : {external, inside}) {
        Diagram d{Diagram::Kind::Strips, wall, lc, {}, {}};
        addStrips(d, w, *c);
        if (d.horizontal.empty() && d.vertical.empty()) continue;
        if (run.sectionSix) markFaces(d, run.sectionSix->wall(wall));
        out.push_back(std::move(d));
    }
}

} // namespace

std::span<const StripShape> stripShapes() {
    return shapes;
}

std::vector<Diagram> momentDiagrams(const RunOutput& run) {
    std::vector<Diagram> out;
    addWall(out, Wall::H, run.moments.H, run);
    addWall(out, Wall::B, run.moments.B, run);
    return out;
}

} // namespace varkel::diagrams
