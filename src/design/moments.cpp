#include "design/moments.h"

#include <array>

namespace varkel::design {
namespace {

constexpr Direction horizontal = Direction::Horizontal;
constexpr Direction vertical = Direction::Vertical;

// "水平方向…" moments, the horizontal strip of a deep wall (Ms, Msz), the free-edge moments and
// the corner moments bend the wall horizontally; "竖直方向…" moments and the cantilever's
// span and bottom moments vertically.
constexpr std::array<HeadlineMoment, 38> table{{
    {MomentCase::ClosedDeep, "Ms", horizontal, "跨中弯矩（水平单向板）"},
    {MomentCase::ClosedDeep, "Msz", horizontal, "支座弯矩（水平单向板）"},
    {MomentCase::ClosedDeep, "Mx401", horizontal, "水平方向支座弯矩"},
    {MomentCase::ClosedDeep, "Mx402", vertical, "竖直方向支座弯矩"},
    {MomentCase::ClosedDeep, "Mx403", horizontal, "水平方向跨中弯矩"},
    {MomentCase::ClosedDeep, "Mx404", vertical, "竖直方向跨中弯矩"},
    {MomentCase::ClosedDeep, "Mx405", horizontal, "自由边支座弯矩"},
    {MomentCase::ClosedDeep, "Mx406", horizontal, "自由边跨中弯矩"},

    {MomentCase::ClosedTwoWay, "Mx", horizontal, "水平方向跨中弯矩"},
    {MomentCase::ClosedTwoWay, "My", vertical, "竖直方向跨中弯矩"},
    {MomentCase::ClosedTwoWay, "Mx0", horizontal, "水平方向支座弯矩"},
    {MomentCase::ClosedTwoWay, "My0", vertical, "竖直方向支座弯矩"},
    {MomentCase::ClosedTwoWay, "Mx312w", horizontal, "水平方向跨中弯矩（池内水压）"},
    {MomentCase::ClosedTwoWay, "Mx314w", vertical, "竖直方向跨中弯矩（池内水压）"},
    {MomentCase::ClosedTwoWay, "Mx315w", horizontal, "水平方向支座弯矩（池内水压）"},
    {MomentCase::ClosedTwoWay, "Mx316w", vertical, "竖直方向支座弯矩（池内水压）"},

    {MomentCase::ClosedCantilever, "Mn1", vertical, "最大弯矩"},
    {MomentCase::ClosedCantilever, "Mn2", vertical, "底端弯矩"},
    {MomentCase::ClosedCantilever, "Mj1", horizontal, "角隅最大弯矩"},
    {MomentCase::ClosedCantilever, "Mw1", vertical, "最大弯矩（池内水压）"},
    {MomentCase::ClosedCantilever, "Mw2", vertical, "底端弯矩（池内水压）"},
    {MomentCase::ClosedCantilever, "Mj2", horizontal, "角隅最大弯矩（池内水压）"},

    {MomentCase::OpenTwoWay, "Mx", horizontal, "水平方向跨中弯矩"},
    {MomentCase::OpenTwoWay, "My", vertical, "竖直方向跨中弯矩"},
    {MomentCase::OpenTwoWay, "Mzx", horizontal, "水平方向支座弯矩"},
    {MomentCase::OpenTwoWay, "Mzy", vertical, "竖直方向支座弯矩"},
    {MomentCase::OpenTwoWay, "Mz0", horizontal, "自由边支座弯矩"},
    {MomentCase::OpenTwoWay, "Mx0", horizontal, "自由边跨中弯矩"},
    {MomentCase::OpenTwoWay, "Mx301w", horizontal, "壁顶自由边支座弯矩（池内水压）"},
    {MomentCase::OpenTwoWay, "Mx302w", horizontal, "壁顶自由边跨中弯矩（池内水压）"},
    {MomentCase::OpenTwoWay, "Mx303w", horizontal, "水平方向跨中弯矩（池内水压）"},
    {MomentCase::OpenTwoWay, "Mx304w", vertical, "竖直方向跨中弯矩（池内水压）"},
    {MomentCase::OpenTwoWay, "Mx305w", horizontal, "水平方向支座弯矩（池内水压）"},
    {MomentCase::OpenTwoWay, "Mx306w", vertical, "竖直方向支座弯矩（池内水压）"},

    {MomentCase::OpenCantilever, "Mn2", vertical, "底端弯矩"},
    {MomentCase::OpenCantilever, "Mj1", horizontal, "角隅最大弯矩"},
    {MomentCase::OpenCantilever, "Mw2", vertical, "底端弯矩（池内水压）"},
    {MomentCase::OpenCantilever, "Mj2", horizontal, "角隅最大弯矩（池内水压）"},
}};

} // namespace

std::span<const HeadlineMoment> headlineMoments() {
    return table;
}

std::optional<Direction> directionOf(MomentCase c, std::string_view symbol) {
    for (const HeadlineMoment& m : table)
        if (m.wallCase == c && m.symbol == symbol) return m.direction;
    return std::nullopt;
}

} // namespace varkel::design
