// The moment diagrams of section 五 as numbers: for each wall and load case the horizontal and
// the vertical strips, each with the support and span moments the book prints for it. What the
// pictures draw, taken from the run's moments and never from the book's text.
#pragma once

#include "design/moments.h"
#include "design/section_six.h"
#include "design/settings.h"
#include "run/run.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::diagrams {

using design::Face;
using design::Wall;

// How a strip is held at its ends. A horizontal strip runs between the walls beside it, which
// hold it fixed at both corners; a vertical strip rises from the bottom slab, fixed there, to
// the top slab that holds it (a covered pool) or to a free edge (an open pool, or the top of a
// deep wall's lower plate).
enum class Ends { BothFixed, FixedBottomHeldTop, FixedBottomFreeTop };

// A moment as the book prints it, where it stands on its strip.
struct StripMoment {
    std::string symbol;
    std::string text; // its printed text without the blanks of its width
    double value = 0; // the number that text reads as, which every later line uses
    design::Position position = design::Position::Support;
    // The face whose bars section 六 designs for this moment, if any: none without the
    // section.
    std::optional<Face> governs;
};

struct Strip {
    design::Direction direction = design::Direction::Horizontal;
    // Which of the wall's strips of that direction it is ("自由边"), empty for the only one.
    std::string_view label;
    Ends ends = Ends::BothFixed;
    std::optional<StripMoment> support; // at the fixed end or ends
    std::optional<StripMoment> span;    // between them; none for a strip of corner moments
};

// One picture: a wall under one load case, or a wall without moments of its own.
struct Diagram {
    enum class Kind {
        Strips,    // the strips below
        RefersToH, // a B wall that section 五 refers to the H wall
        NoMoments, // a wall whose block prints no moments (an open pool's deep wall)
    };
    Kind kind = Kind::Strips;
    Wall wall = Wall::H;
    design::LoadCase loadCase = design::LoadCase::External; // for Strips
    std::vector<Strip> horizontal, vertical;                // for Strips, in book order
};

// Each wall, H边 then B边, and for each the external case, then the inside water's (a deep
// wall has only the first): one diagram each; one of another kind for a wall without moments.
std::vector<Diagram> momentDiagrams(const RunOutput& run);

// Which headline moments make a strip: its case, load case and direction, and the symbols of
// its support and span moments (empty when it has none). Every headline moment stands in
// exactly one strip.
struct StripShape {
    design::MomentCase wallCase;
    design::LoadCase loadCase;
    design::Direction direction;
    std::string_view label;
    Ends ends;
    std::string_view support, span;
};

std::span<const StripShape> stripShapes();

} // namespace varkel::diagrams
