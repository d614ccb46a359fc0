// What section 六 takes from section 五: for each wall the moments its block printed, and the
// direction each of them bends the wall in.
#pragma once

#include "design/settings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::design {

// The case section 五 took for a wall that prints moments.
enum class MomentCase { ClosedDeep, ClosedTwoWay, ClosedCantilever, OpenTwoWay, OpenCantilever };

// A headline moment of a wall case: its symbol, the direction of the bars it calls for, and
// the words section 五 prints before it. The parts that a printed sum is made of (Mx412 and
// Mx312 of Mx) are no headline moments.
struct HeadlineMoment {
    MomentCase wallCase;
    std::string_view symbol;
    Direction direction;
    std::string_view printedAs;
};

// Every headline moment of every case, in the order section 五 prints them.
std::span<const HeadlineMoment> headlineMoments();

// Empty when the case prints no headline moment of that symbol.
std::optional<Direction> directionOf(MomentCase c, std::string_view symbol);

// A moment as section 五 printed it.
struct PrintedMoment {
    std::string symbol;
    std::string text; // its fixed-width text, padding included
    double value = 0; // the number read back from that text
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
