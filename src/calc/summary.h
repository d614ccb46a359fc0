// What a calculation book concludes: the verdicts of its checks and the figures they rest on,
// filled by the run as it writes the book, so that a list of many pools can be read at a glance.
#pragma once

#include "numbers/quantity.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace varkel {

// A check section's outcome. None: the section writes no verdict, which only a pool that the
// field checks refuse would give (a negative n1 or Hd).
enum class Verdict { None, Sufficient, Insufficient, NotNeeded, NoColumns };

// "满足", "不足", "不需验算", "无支柱"; empty for None.
std::string_view verdictText(Verdict v);

enum class WallCase { Deep, TwoWay, Cantilever };

// "深池", "双向板", "挡土墙".
std::string_view wallCaseText(WallCase c);

// A moment as the book prints it: its symbol and its fixed-width text.
struct Moment {
    std::string_view name; // a literal of the block that prints it
    Fixed value;
};

// One wall in section 五.
struct WallSummary {
    std::optional<WallCase> wallCase;
    // The first printed moment of the largest magnitude; empty when the block prints none.
    std::optional<Moment> largest;
    // The B wall's block is only the sentence that sends the reader to the H wall, so its
    // figure is the H wall's.
    bool refersToH = false;

    // Called for each moment in the order the block prints them.
    void consider(std::string_view name, const Fixed& value);
    // Adds the second part of a wall written in two steps.
    void merge(const WallSummary& part);
};

struct WallSummaries {
    WallSummary H, B;
};

// What section 五 printed for one wall, for the sections after it.
struct WallMoments {
    std::optional<WallCase> wallCase;
    // The moments the block prints as its results, in book order: a sum, never the parts it is
    // made of (the two-way walls' Mx412, Mx312 or Mx401, Mx301 and their kin).
    std::vector<Moment> moments;
    // The B wall's block only sends the reader to the H wall ("参见H边", "同H边"): its moments
    // are the H wall's, and moments is empty.
    bool refersToH = false;
    // The block prints no moments at all: an open pool's deep wall, of which only a note says
    // how it would be computed.
    bool noMoments = false;
};

struct PrintedMoments {
    WallMoments H, B;
};

// What sections 二 and 三 conclude; KfFw is set when section 二 prints a verdict.
struct AntiFloatingResult {
    Verdict overall = Verdict::None, local = Verdict::None;
    double KfFw = 0;
};

// The figures are those the book prints; Fk, KfFw and G1, Fw1 mean something only when their
// section's verdict is Sufficient or Insufficient.
struct Summary {
    Verdict bearing = Verdict::None;
    AntiFloatingResult antiFloating;
    std::int32_t R0 = 0, Fk = 0, G1 = 0, Fw1 = 0;
    Fixed Pt2, Pt1;
    WallSummaries walls;
};

// A verdict that compares two figures, as against one that says the check was not needed.
inline bool compares(Verdict v) {
    return v == Verdict::Sufficient || v == Verdict::Insufficient;
}

} // namespace varkel
