// What section 六 takes from section 五: for each wall the moments its block printed, and the
// direction each of them bends the wall in.
#pragma once

#include "calc/summary.h"
#include "design/settings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::design {

// The case section 五 took for a wall that prints moments.
enum class MomentCase { ClosedDeep, ClosedTwoWay, ClosedCantilever, OpenTwoWay, OpenCantilever };

// The case of a wall that section 五 computed, in a covered or an open pool; none for an open
// pool's deep wall, which prints no moments.
std::optional<MomentCase> momentCase(WallCase c, bool open);

// Where a moment stands on its strip: at a support (支座, 底端, 角隅, 自由边支座, Msz), where it
// puts the loaded face in tension, or in the span (跨中, 最大弯矩, 自由边跨中, Ms), where it
// puts the other face in tension.
enum class Position { Support, Span };

// The load case of section 五 whose block prints a moment: the soil and ground water outside
// (the pool empty and backfilled; also a block with no case heading, such as the deep wall's),
// or the water inside (the pool full before backfilling).
enum class LoadCase { External, InsideWater };

// A headline moment of a wall case: its symbol, the direction of the bars it calls for, its
// position and load case, and the words section 五 prints before it. The parts that a printed
// sum is made of (Mx412 and Mx312 of Mx) are no headline moments.
struct HeadlineMoment {
    MomentCase wallCase;
    std::string_view symbol;
    Direction direction;
    Position position;
    LoadCase loadCase;
    std::string_view printedAs;
};

// Every headline moment of every case, in the order section 五 prints them.
std::span<const HeadlineMoment> headlineMoments();

// Null when the case prints no headline moment of that symbol.
const HeadlineMoment* headlineMoment(MomentCase c, std::string_view symbol);

// A moment as section 五 printed it.
struct PrintedMoment {
    std::string symbol;
    std::string text;    // its fixed-width text, padding included
    double value = 0;    // the number read back from that text
    double computed = 0; // the value section 五 computed, before its text was cut
};

// One wall as section 五 left it.
struct WallMoments {
    enum class Kind {
        Printed,   // its block printed the moments below
        RefersToH, // a B wall whose block only sends the reader to the H wall
        None,      // a wall whose block prints no moments (an open pool's deep wall)
    };
    Kind kind = Kind::None;
    MomentCase wallCase = MomentCase::ClosedTwoWay; // for Printed
    std::vector<PrintedMoment> moments; // for Printed: the headline moments, in printed order

    static WallMoments printed(MomentCase c, std::vector<PrintedMoment> moments) {
        return {Kind::Printed, c, std::move(moments)};
    }
    static WallMoments refersToH() { return {Kind::RefersToH, {}, {}}; }
    static WallMoments none() { return {Kind::None, {}, {}}; }
};

} // namespace varkel::design
