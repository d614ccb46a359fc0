// The bars of one wall direction and their crack width: b = 1000 mm of wall, reinforced alike
// on both faces for the characteristic moment Mk of that direction.
#pragma once

#include "design/figures.h"
#include "design/settings.h"
#include "numbers/error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::design {

// The outer layer lies at the cover; the inner one inside it, one bar diameter deeper.
enum class Layer { Outer, Inner };

enum class Outcome {
    Satisfied,    // bars found whose area and crack width both suffice
    NotSatisfied, // not even the closest spacing suffices
    TooThin,      // the wall cannot take the moment: no bars chosen
};

// "满足", "不满足", "壁厚不足".
std::string_view outcomeText(Outcome o);

inline constexpr double wallStrip = 1000; // b (mm)
// The spacings tried, widest first (mm).
inline constexpr int spacings[] = {200, 180, 150, 125, 100};

struct DirectionInput {
    double Mk = 0; // characteristic moment, a magnitude (kN·m)
    double h = 0;  // wall thickness (mm)
    Layer layer = Layer::Outer;
    Settings settings;
    // No moment puts the face in tension: the bars meet As,min, and the crack width is not
    // checked.
    bool noMoment = false;
};

// The quasi-permanent crack width of one choice of bars.
struct CrackCheck {
    Figure Mq;    // kN·m, 2 decimals
    Figure sigma; // σsq (N/mm^2), 1 decimal
    Figure rhoTe; // 4 decimals
    // ψ by its formula, 4 decimals; empty when ρte·σsq is 0 (no moment), which sends ψ below
    // any bound.
    std::optional<Figure> psiFormula;
    Figure psi;              // ψ within 0.4 to 1.0, 4 decimals
    Figure wmax;             // mm, 3 decimals
    bool meetsLimit = false; // wmax ≤ wlim as printed
};

struct Trial {
    int spacing = 0;        // s (mm)
    Figure AsProv;          // mm^2, whole
    bool meetsArea = false; // As,prov ≥ As,req as printed
    // Worked out when the area suffices, and for the last spacing when none suffices; never
    // for a face with no moment.
    std::optional<CrackCheck> crack;
};

// Each step's figures, as far as the design gets.
struct DirectionDesign {
    Layer layer = Layer::Outer;
    bool noMoment = false; // only As,min and the bars that meet it
    int d = 0;             // bar diameter (mm)
    double c = 0;          // cover to this direction's bars (mm)
    Figure Mk;             // the number text of Mk
    Figure Md;             // kN·m, 2 decimals
    Figure h0;             // mm, its number text
    // From here on only when h0 > 0.
    std::optional<Figure> alphaS, alphaSMax; // 4 decimals
    // Only when 1 - 2αs is not negative.
    std::optional<Figure> xi;               // 4 decimals
    std::optional<Figure> As, AsMin, AsReq; // mm^2, whole
    // Only when the wall is thick enough: each spacing tried, the bars chosen last.
    std::vector<Trial> trials;
    Outcome outcome = Outcome::TooThin;

    // The bars chosen, "Φ12@150"; empty when the wall is too thin.
    std::string bars() const;
    const Trial* chosen() const { return trials.empty() ? nullptr : &trials.back(); }
};

// "Φ12@150": bars of d mm at a spacing of s mm.
std::string barsText(int d, int spacing);

// Steps 1 to 5 in their order, with the exact values; every verdict compares the numbers as
// printed. The error names a quantity that is not a finite number (a wall thickness no wall
// has).
Result<DirectionDesign> designDirection(const DirectionInput& in);

// The cover to a layer's bars: the setting for the outer layer, one bar more for the inner.
double layerCover(const Settings& s, Layer layer);

} // namespace varkel::design
