// Report section 六: the reinforcement of each face of each wall, in each direction, and its
// crack width.
//
// What the rest of the program reads of it (the input window's verdict strip, the moment
// diagrams, the batch summary) is the plain shape below: for each wall (H边, B边), direction
// (水平, 竖向) and face (外侧, 内侧) a FaceDesign with the governing moment's symbol, its load
// case, Mk as printed, the bars and the verdict; and worstVerdict() for the section at a glance.
#pragma once

#include "calc/report.h"
#include "design/figures.h"
#include "design/moments.h"
#include "design/reinforcement.h"
#include "design/settings.h"
#include "numbers/error.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::design {

// The two walls of section 五: along the pool's length H and along its width B.
enum class Wall { H, B };

// The two faces of a wall: 外侧 toward the soil, 内侧 toward the water in the pool.
enum class Face { Outside, Inside };

// "H边", "B边".
std::string_view wallName(Wall w);
// "外侧", "内侧".
std::string_view faceName(Face f);

// The face a moment puts in tension. A support moment pulls the loaded face: 外侧 under the
// soil and ground water outside, 内侧 under the water inside. A span moment pulls the other.
Face tensionFace(Position p, LoadCase c);

// One face of one wall direction: the moment that governs it and the bars it gets.
struct FaceDesign {
    Face face = Face::Outside;
    // The governing moment: of the wall's moments in this direction that put this face in
    // tension, in either load case, the one of the largest magnitude, the first in book order
    // of equal ones. Its symbol ("Mx315w"), empty when no moment puts the face in tension
    // (then loadCase and position mean nothing and Mk is empty).
    std::string moment;
    LoadCase loadCase = LoadCase::External;
    Position position = Position::Support;
    // Its magnitude as this section prints it: the value section 五 computed, before its print
    // width cut it, with 2 decimals ("4.15").
    Figure Mk;
    // The moment as section 五 printed it, blanks dropped ("-4.14").
    std::string printedInFive;
    // Every step of the design, as the book prints it.
    FaceSteps design;

    bool hasMoment() const { return !moment.empty(); }
    // 满足, 不满足 or 壁厚不足.
    Outcome outcome() const { return design.outcome; }
    // The bars chosen, "Φ12@200" (the last tried when none passes); empty when the wall is
    // too thin.
    std::string bars() const { return design.bars(); }
};

// The bars of one direction: the layer they lie in, and each face.
struct WallDirection {
    Direction direction = Direction::Horizontal;
    Layer layer = Layer::Outer;
    std::array<FaceDesign, 2> faces; // 外侧, 内侧

    const FaceDesign& face(Face f) const { return faces[static_cast<std::size_t>(f)]; }
};

struct WallDesign {
    enum class Kind {
        Designed,    // both directions below
        RefersToH,   // a B wall that section 五 refers to the H wall: the H wall's bars
        NotComputed, // section 五 printed no moments for it
    };
    Kind kind = Kind::NotComputed;
    // Designed: 水平, then 竖向 (whatever layer each lies in).
    std::array<WallDirection, 2> directions;

    const WallDirection& direction(Direction d) const {
        return directions[static_cast<std::size_t>(d)];
    }
    const FaceDesign& face(Direction d, Face f) const { return direction(d).face(f); }
};

struct SectionSix {
    Settings settings;
    SectionFigures figures; // the settings and materials as printed, Mt, αs,max, As,min
    WallDesign H, B;

    const WallDesign& wall(Wall w) const { return w == Wall::H ? H : B; }
    // The wall whose bars a wall has: the H wall for a B wall that refers to it.
    const WallDesign& designOf(Wall w) const {
        return w == Wall::B && B.kind == WallDesign::Kind::RefersToH ? H : wall(w);
    }
};

// Where a verdict stands, and the face it is of.
struct FaceVerdict {
    Wall wall = Wall::H;
    Direction direction = Direction::Horizontal;
    Face face = Face::Outside;
    Outcome outcome = Outcome::Satisfied;
    const FaceDesign* design = nullptr; // into the SectionSix asked, which must outlive it
};

// The section's worst verdict: 壁厚不足, then 不满足, then 满足; of equal ones the first in the
// book's order (H边 before B边, the outside layer's direction first, 外侧 before 内侧). A B wall
// that refers to the H wall repeats it and is never named. Empty when no wall is designed.
std::optional<FaceVerdict> worstVerdict(const SectionSix& s);

// What the section is designed from: section 五's moments of each wall, the wall thickness and
// the settings.
struct SectionSixInput {
    WallMoments H, B;
    double h4 = 0;      // wall thickness (mm), the number read from its field
    std::string h4Text; // the field's text, as the book prints it
    Settings settings;
};

// The error names a moment that its case does not print, a text that does not read back as
// its value, an H wall referred to itself, or a quantity that is not a finite number.
Result<SectionSix> designSectionSix(const SectionSixInput& in);
// The same into `out`, where the run keeps it: a section's figures are not moved again.
Status designSectionSix(const SectionSixInput& in, SectionSix& out);

// The section's lines: its head with the settings, the materials and what it assumes, then
// the H wall and the B wall.
void writeSectionSix(const SectionSix& s, Report& out);

// One cell of the batch summary.
struct SummaryCell {
    std::string_view column; // one of summaryColumns(), held for the program's life
    std::string text;
};

inline constexpr std::size_t summaryCellCount = 48;

// For each wall (H边, B边), direction (水平, 竖向) and face (外侧, 内侧), in that order:
// "{W}{D}{F}Mk(KN-m)", "{W}{D}{F}As(mm^2)", "{W}{D}{F}配筋", "{W}{D}{F}实配As(mm^2)",
// "{W}{D}{F}wmax(mm)", "{W}{D}{F}验算".
std::array<std::string, summaryCellCount> summaryColumns();

// The cells of those columns, each number as the book prints it. Empty where a face has
// nothing to show: all six for a wall not computed; Mk and wmax for a face with no moment;
// 配筋, 实配As and wmax for a face too thin, and As too when it cannot be computed. A B wall
// referred to the H wall repeats the H wall's cells.
std::array<SummaryCell, summaryCellCount> summaryCells(const SectionSix& s);

} // namespace varkel::design
