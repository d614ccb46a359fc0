#include "design/moments.h"

#include <array>

namespace varkel::design {
namespace {

constexpr Direction horizontal = Direction::Horizontal;
constexpr Direction vertical = Direction::Vertical;
constexpr Position support = Position::Support;
constexpr Position span = Position::Span;
constexpr LoadCase external = LoadCase::External;
constexpr LoadCase inside = LoadCase::InsideWater;

// "水平方向…" moments, the horizontal strip of a deep wall (Ms, Msz), the free-edge moments and
// the corner moments bend the wall horizontally; "竖直方向…" moments and the cantilever's
// span and bottom moments vertically.
constexpr std::array<HeadlineMoment, 38> table{{
    {MomentCase::ClosedDeep, "Ms", horizontal, span, external, "跨中弯矩（水平单向板）"},
    {MomentCase::ClosedDeep, "Msz", horizontal, support, external, "支座弯矩（水平单向板）"},
    {MomentCase::ClosedDeep, "Mx401", horizontal, support, external, "水平方向支座弯矩"},
    {MomentCase::ClosedDeep, "Mx402", vertical, support, external, "竖直方向支座弯矩"},
    {MomentCase::ClosedDeep, "Mx403", horizontal, span, external, "水平方向跨中弯矩"},
    {MomentCase::ClosedDeep, "Mx404", vertical, span, external, "竖直方向跨中弯矩"},
    {MomentCase::ClosedDeep, "Mx405", horizontal, support, external, "自由边支座弯矩"},
    {MomentCase::ClosedDeep, "Mx406", horizontal, span, external, "自由边跨中弯矩"},

    {MomentCase::ClosedTwoWay, "Mx", horizontal, span, external, "水平方向跨中弯矩"},
    {MomentCase::ClosedTwoWay, "My", vertical, span, external, "竖直方向跨中弯矩"},
    {MomentCase::ClosedTwoWay, "Mx0", horizontal, support, external, "水平方向支座弯矩"},
    {MomentCase::ClosedTwoWay, "My0", vertical, support, external, "竖直方向支座弯矩"},
    {MomentCase::ClosedTwoWay, "Mx312w", horizontal, span, inside, "水平方向跨中弯矩（池内水压）"},
    {MomentCase::ClosedTwoWay, "Mx314w", vertical, span, inside, "竖直方向跨中弯矩（池内水压）"},
    {MomentCase::ClosedTwoWay, "Mx315w", horizontal, support, inside,
     "水平方向支座弯矩（池内水压）"},
    {MomentCase::ClosedTwoWay, "Mx316w", vertical, support, inside, "竖直方向支座弯矩（池内水压）"},

    {MomentCase::ClosedCantilever, "Mn1", vertical, span, external, "最大弯矩"},
    {MomentCase::ClosedCantilever, "Mn2", vertical, support, external, "底端弯矩"},
    {MomentCase::ClosedCantilever, "Mj1", horizontal, support, external, "角隅最大弯矩"},
    {MomentCase::ClosedCantilever, "Mw1", vertical, span, inside, "最大弯矩（池内水压）"},
    {MomentCase::ClosedCantilever, "Mw2", vertical, support, inside, "底端弯矩（池内水压）"},
    {MomentCase::ClosedCantilever, "Mj2", horizontal, support, inside, "角隅最大弯矩（池内水压）"},

    {MomentCase::OpenTwoWay, "Mx", horizontal, span, external, "水平方向跨中弯矩"},
    {MomentCase::OpenTwoWay, "My", vertical, span, external, "竖直方向跨中弯矩"},
    {MomentCase::OpenTwoWay, "Mzx", horizontal, support, external, "水平方向支座弯矩"},
    {MomentCase::OpenTwoWay, "Mzy", vertical, support, external, "竖直方向支座弯矩"},
    {MomentCase::OpenTwoWay, "Mz0", horizontal, support, external, "自由边支座弯矩"},
    {MomentCase::OpenTwoWay, "Mx0", horizontal, span, external, "自由边跨中弯矩"},
    {MomentCase::OpenTwoWay, "Mx301w", horizontal, support, inside,
     "壁顶自由边支座弯矩（池内水压）"},
    {MomentCase::OpenTwoWay, "Mx302w", horizontal, span, inside, "壁顶自由边跨中弯矩（池内水压）"},
    {MomentCase::OpenTwoWay, "Mx303w", horizontal, span, inside, "水平方向跨中弯矩（池内水压）"},
    {MomentCase::OpenTwoWay, "Mx304w", vertical, span, inside, "竖直方向跨中弯矩（池内水压）"},
    {MomentCase::OpenTwoWay, "Mx305w", horizontal, support, inside, "水平方向支座弯矩（池内水压）"},
    {MomentCase::OpenTwoWay, "Mx306w", vertical, support, inside, "竖直方向支座弯矩（池内水压）"},

    {MomentCase::OpenCantilever, "Mn2", vertical, support, external, "底端弯矩"},
    {MomentCase::OpenCantilever, "Mj1", horizontal, support, external, "角隅最大弯矩"},
    {MomentCase::OpenCantilever, "Mw2", vertical, support, inside, "底端弯矩（池内水压）"},
    {MomentCase::OpenCantilever, "Mj2", horizontal, support, inside, "角隅最大弯矩（池内水压）"},
}};

} // namespace

std::span<const HeadlineMoment> headlineMoments() {
    return table;
}

const HeadlineMoment* headlineMoment(MomentCase c, std::string_view symbol) {
    for (const HeadlineMoment& m : table)
        if (m.wallCase == c && m.symbol == symbol) return &m;
    return nullptr;
}

std::optional<MomentCase> momentCase(WallCase c, bool open) {
    switch (c) {
    case WallCase::Deep:
        if (open) return std::nullopt;
        return MomentCase::ClosedDeep;
    case WallCase::TwoWay:
        return open ? MomentCase::OpenTwoWay : MomentCase::ClosedTwoWay;
    case WallCase::Cantilever:
        return open ? MomentCase::OpenCantilever : MomentCase::ClosedCantilever;
    }
    return std::nullopt;
}

} // namespace varkel::design
