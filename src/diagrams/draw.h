// A moment diagram drawn as a picture: the title, the horizontal strips on the left, the
// vertical strip on the right, each with the wall's outline, its supports, the curve through
// its moments and their printed values, and the note that the curves are schematic.
#pragma once

#include "diagrams/image.h"
#include "diagrams/strips.h"

namespace varkel::diagrams {

// The pictures' resolution: their width is 6 inches, within the book's text width.
inline constexpr int dotsPerInch = 200;
inline constexpr int pictureWidth = 1200;

Image drawDiagram(const Diagram& d);

// The value of a strip's curve at t, from 0 at one end to 1 at the other (a horizontal strip
// from corner to corner, a vertical one from the bottom slab up): the shape of a uniformly
// loaded strip through its printed support and span moments. spanAt is where the span moment
// stands. Made of + − × ÷ and square roots only, exactly rounded in every build.
struct StripCurve {
    double support = 0; // at t = 0, and at t = 1 too for a strip fixed at both ends
    double span = 0;
    bool hasSpan = false;
    Ends ends = Ends::BothFixed;
    double spanAt = 0.5;
    bool vertex = false; // a vertical strip's parabola has its vertex at the span moment

    static StripCurve of(const Strip& s);
    double at(double t) const;
};

} // namespace varkel::diagrams
