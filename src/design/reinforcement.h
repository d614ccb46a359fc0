// The bars of one face of a wall direction and their crack width, b = 1000 mm of wall, for the
// characteristic moment Mk that pulls that face; each step's figure as the book prints it.
#pragma once

#include "design/figures.h"
#include "design/settings.h"
#include "numbers/error.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::design {

// The outer layer lies at the cover on both faces; the inner one inside it, deeper by the
// outer bar's diameter on that face.
enum class Layer { Outer, Inner };

enum class Outcome {
    Satisfied,    // bars found whose area and crack width both suffice
    NotSatisfied, // not even Φ25@100 suffices, or a larger bar no longer fits the wall
    TooThin,      // the wall cannot take the moment: no bars chosen
};

// "满足", "不满足", "壁厚不足".
std::string_view outcomeText(Outcome o);

inline constexpr double wallStrip = 1000; // b (mm)
// The spacings tried, widest first (mm).
inline constexpr std::array<int, 5> spacings{200, 180, 150, 125, 100};
// The diameters tried from the setting up (mm): the choices of the setting `bar`.
inline constexpr std::array<int, 9> diameters{8, 10, 12, 14, 16, 18, 20, 22, 25};

// "Φ12@150": bars of d mm at a spacing of s mm.
std::string barsText(int d, int spacing);

// The figures every face of the section shares: the settings and materials as the book prints
// them, and the quantities that depend on nothing else.
struct SectionFigures {
    Figure gamma, psiq, h, b, alpha1, fc, ft, ftk, fy, Es, nu, xib, cover, wlim;
    Figure eta, Ec, alphaC, dT;
    std::optional<Figure> Mt; // the temperature moment, when ΔT > 0
    Figure alphaSMax, AsMin;
    std::string wlimText; // wlim with 3 decimals, as wmax is compared with it
};

// The error names a quantity that is not a finite number (a wall thickness no wall has).
Result<SectionFigures> sectionFigures(const Settings& s, const std::string& hText, double h);

// The quasi-permanent crack width of one choice of bars.
struct CrackCheck {
    Figure sigma; // σsq (N/mm^2), 1 decimal
    Figure rhoTe; // 5 decimals
    // ψ by its formula, 4 decimals; empty when ρte·σsq is 0 (no moment), which sends ψ below
    // any bound.
    std::optional<Figure> psiFormula;
    Figure psi;              // ψ as used: the formula's, or the bound it passed ("0.4", "1.0")
    Figure wmax;             // mm, 3 decimals
    bool meetsLimit = false; // wmax ≤ wlim as printed
};

struct Trial {
    int d = 0;              // bar diameter (mm)
    Figure s;               // spacing (mm)
    Figure AsProv;          // mm^2, whole
    bool meetsArea = false; // As,prov ≥ As,req (As,min for a face with no moment) as printed
    // Worked out when the area suffices, and for the last trial when none suffices; never for
    // a face with no moment.
    std::optional<CrackCheck> crack;
};

// The steps of one bar diameter: its depth, area needed and the spacings tried.
struct DiameterSteps {
    int d = 0;
    Figure dFigure;
    // All below but trials: not for a face with no moment, which needs only As,min.
    Figure h0;                    // mm, its number text
    std::optional<Figure> alphaS; // when h0 > 0
    bool fits = false;            // h0 > 0 and αs ≤ αs,max as printed
    // When 1 − 2αs is not negative: for the first diameter also when it does not fit, for
    // the reader's measure of how far off the wall is.
    std::optional<Figure> xi, As, AsReq;
    std::vector<Trial> trials;
};

// Why the trials ended.
enum class TrialsEnd {
    Chosen,        // bars that pass
    AllTried,      // up to Φ25@100, none passes: the last trial stands, 不满足
    LargerTooThin, // a larger bar no longer fits: the last trial before it stands, 不满足
    TooThin,       // the first bar does not fit: no bars, 壁厚不足
};

// Every step of one face.
struct FaceSteps {
    Layer layer = Layer::Outer;
    bool noMoment = false;    // no moment of section 五 pulls the face
    bool temperature = false; // Mt is added
    Figure Mk;                // 2 decimals; "0.00" for a face with no moment under Mt
    // The inner layer: the diameter of the outer bars on this face, and whether it is the
    // setting's because the outer layer got no bars.
    std::optional<Figure> dOuter;
    bool outerWithoutBars = false;
    Figure c;                     // mm, to this face's bars of this direction
    std::optional<Figure> Md, Mq; // kN·m, 2 decimals; none for a face needing only As,min
    std::vector<DiameterSteps> diameters;
    TrialsEnd end = TrialsEnd::TooThin;
    Outcome outcome = Outcome::TooThin;

    // The bars standing at the end (chosen, or the last tried); null when the wall is too thin.
    const Trial* chosen() const;
    const DiameterSteps* chosenDiameter() const;
    // The area the face needs, as the summary shows it: As,req of the standing bars' diameter
    // (of the first diameter when the wall is too thin), or As,min for a face with no moment.
    const Figure* requiredArea(const SectionFigures& f) const;
    // "Φ12@150"; empty when the wall is too thin.
    std::string bars() const;
};

struct FaceInput {
    std::optional<Figure> Mk; // empty: no moment pulls the face
    Layer layer = Layer::Outer;
    // For the inner layer: the outer bars' diameter on this face, empty when they got none.
    std::optional<int> dOuter;
};

// The face's steps in their order, each from the figures printed before it; every verdict
// compares figures as printed. The error names a quantity that is not a finite number.
Result<FaceSteps> designFace(const FaceInput& in, const SectionFigures& f, const Settings& s);
// The same into `out`, which a section holds: its figures are not moved again.
Status designFace(const FaceInput& in, const SectionFigures& f, const Settings& s, FaceSteps& out);

// The scope of a section's own figures.
class Scope;
void setSectionFigures(Scope& scope, const SectionFigures& f);

} // namespace varkel::design
