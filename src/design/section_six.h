// Report section 六: the reinforcement of each wall in each direction and its crack width.
#pragma once

#include "calc/report.h"
#include "design/moments.h"
#include "design/reinforcement.h"
#include "design/settings.h"
#include "numbers/error.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace varkel::design {

// What the section is designed from: section 五's moments of each wall, the wall thickness and
// the settings.
struct SectionSixInput {
    WallMoments H, B;
    double h4 = 0;      // wall thickness (mm), the number read from its field
    std::string h4Text; // the field's text, as the book prints it
    Settings settings;
};

// The bars of one direction, for the moment that governs it.
struct WallDirection {
    Direction direction = Direction::Horizontal;
    std::string moment; // the governing moment's symbol
    DirectionDesign design;
};

struct WallDesign {
    enum class Kind {
        Designed,    // both directions below
        RefersToH,   // a B wall that section 五 refers to the H wall: the H wall's bars
        NotComputed, // section 五 printed no moments for it
    };
    Kind kind = Kind::NotComputed;
    // Designed: horizontal, then vertical; empty for a direction in which the wall printed no
    // moment (no case of section 五 does so).
    std::array<std::optional<WallDirection>, 2> directions;
};

struct SectionSix {
    Settings settings;
    double h = 0;
    std::string hText;
    WallDesign H, B;
};

// Mk of each direction is the largest magnitude among the wall's headline moments of that
// direction, the first printed of equal ones. The error names a moment that its case does not
// print, a text that does not read back as its value, an H wall referred to itself, or a
// quantity that is not a finite number.
Result<SectionSix> designSectionSix(const SectionSixInput& in);

// The section's lines: its head with the settings, the materials and what it assumes, then
// the H wall and the B wall.
void writeSectionSix(const SectionSix& s, Report& out);

// One cell of the batch summary.
struct SummaryCell {
    std::string column;
    std::string text;
};

inline constexpr std::size_t summaryCellCount = 24;

// For each wall (H边, B边) and direction (水平, 竖向), in that order: "{W}{D}Mk(KN-m)",
// "{W}{D}As(mm^2)", "{W}{D}配筋", "{W}{D}实配As(mm^2)", "{W}{D}wmax(mm)", "{W}{D}验算".
std::array<std::string, summaryCellCount> summaryColumns();

// The cells of those columns, each number as the book prints it and Mk as its magnitude.
// Empty where a wall has nothing to show: all six for a wall not computed; 配筋, 实配As and
// wmax for a wall too thin, and As too when it cannot be computed. A B wall referred to the
// H wall repeats the H wall's cells.
std::array<SummaryCell, summaryCellCount> summaryCells(const SectionSix& s);

} // namespace varkel::design
