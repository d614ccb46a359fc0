#include "design/section_six.h"

#include "numbers/quantity.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace varkel::design {
namespace {

constexpr std::array<Direction, 2> directions{Direction::Horizontal, Direction::Vertical};
constexpr std::array<Face, 2> faces{Face::Outside, Face::Inside};
constexpr std::array<Wall, 2> walls{Wall::H, Wall::B};

Error programmingError(const std::string& what, const std::string& quantity) {
    return {"计算中断：第六节的输入有误：" + what, {}, quantity};
}

// Every moment must be one its case prints, read back from its own text.
Status checkMoments(const WallMoments& w, Wall wall) {
    if (w.kind == WallMoments::Kind::RefersToH && wall == Wall::H)
        return programmingError("H边池壁不能参见H边", {});
    if (w.kind != WallMoments::Kind::Printed) return {};
    for (const PrintedMoment& m : w.moments) {
        if (!headlineMoment(w.wallCase, m.symbol))
            return programmingError(
                std::string(wallName(wall)) + "池壁的内力中没有弯矩 " + m.symbol, m.symbol);
        const auto back = readNumber(m.text);
        if (!back || *back != m.value)
            return programmingError(m.symbol + " 的值与其文字“" + m.text + "”不符", m.symbol);
        if (!std::isfinite(m.computed))
            return programmingError(m.symbol + " 的计算值不是有限的数", m.symbol);
    }
    return {};
}

// A wall's moment in this section's terms: what it is, and its magnitude as printed here.
struct Candidate {
    const PrintedMoment* moment;
    const HeadlineMoment* headline;
    Figure Mk; // 2 decimals
};

std::vector<Candidate> candidates(const WallMoments& w) {
    std::vector<Candidate> out;
    out.reserve(w.moments.size());
    for (const PrintedMoment& m : w.moments)
        out.push_back(
            {&m, headlineMoment(w.wallCase, m.symbol), roundedFigure(std::fabs(m.computed), 2)});
    return out;
}

// The first moment of the largest magnitude, in book order, among those of direction d that
// put face f in tension. Magnitudes are compared as this section prints them, 2 decimals.
const Candidate* governing(const std::vector<Candidate>& moments, Direction d, Face f) {
    const Candidate* largest = nullptr;
    for (const Candidate& c : moments) {
        const HeadlineMoment& h = *c.headline;
        if (h.direction != d || tensionFace(h.position, h.loadCase) != f) continue;
        if (!largest || comparePrinted(c.Mk.text, largest->Mk.text) > 0) largest = &c;
    }
    return largest;
}

Status designWall(const SectionSixInput& in, const SectionFigures& figures, const WallMoments& w,
                  WallDesign& wall) {
    if (w.kind == WallMoments::Kind::RefersToH) {
        wall.kind = WallDesign::Kind::RefersToH;
        return {};
    }
    if (w.kind == WallMoments::Kind::None) return {};
    wall.kind = WallDesign::Kind::Designed;
    // The outer layer first: the inner layer's bars lie inside the outer bars of each face.
    const Direction outer = in.settings.outer;
    const std::vector<Candidate> moments = candidates(w);
    for (const Direction d : {outer, otherDirection(outer)}) {
        WallDirection& wd = wall.directions[static_cast<std::size_t>(d)];
        wd.direction = d;
        wd.layer = d == outer ? Layer::Outer : Layer::Inner;
        for (const Face f : faces) {
            FaceDesign& fd = wd.faces[static_cast<std::size_t>(f)];
            fd.face = f;
            FaceInput input{std::nullopt, wd.layer, std::nullopt};
            if (wd.layer == Layer::Inner)
                if (const Trial* t = wall.face(outer, f).design.chosen()) input.dOuter = t->d;
            if (const Candidate* c = governing(moments, d, f)) {
                fd.moment = c->moment->symbol;
                fd.loadCase = c->headline->loadCase;
                fd.position = c->headline->position;
                fd.Mk = c->Mk;
                fd.printedInFive = withoutBlanks(c->moment->text);
                input.Mk = fd.Mk;
            }
            if (Status ok = designFace(input, figures, in.settings, fd.design); !ok) return ok;
        }
    }
    return {};
}

// The six cells of one face.
void faceCells(const FaceDesign& f, const SectionFigures& figures, SummaryCell* cell) {
    const FaceSteps& steps = f.design;
    cell[0].text = f.Mk.text;
    if (const Figure* As = steps.requiredArea(figures)) cell[1].text = As->text;
    if (const Trial* t = steps.chosen()) {
        cell[2].text = steps.bars();
        cell[3].text = t->AsProv.text;
        if (t->crack) cell[4].text = t->crack->wmax.text;
    }
    cell[5].text = outcomeText(steps.outcome);
}

int severity(Outcome o) {
    switch (o) {
    case Outcome::Satisfied:
        return 0;
    case Outcome::NotSatisfied:
        return 1;
    case Outcome::TooThin:
        break;
    }
    return 2;
}

} // namespace

std::string_view wallName(Wall w) {
    return w == Wall::H ? "H边" : "B边";
}

std::string_view faceName(Face f) {
    return f == Face::Outside ? "外侧" : "内侧";
}

Face tensionFace(Position p, LoadCase c) {
    const Face loaded = c == LoadCase::External ? Face::Outside : Face::Inside;
    if (p == Position::Support) return loaded;
    return loaded == Face::Outside ? Face::Inside : Face::Outside;
}

std::optional<FaceVerdict> worstVerdict(const SectionSix& s) {
    std::optional<FaceVerdict> worst;
    const Direction outer = s.settings.outer;
    for (const Wall w : walls) {
        const WallDesign& wall = s.wall(w);
        if (wall.kind != WallDesign::Kind::Designed) continue;
        for (const Direction d : {outer, otherDirection(outer)})
            for (const Face f : faces) {
                const FaceDesign& fd = wall.face(d, f);
                if (!worst || severity(fd.outcome()) > severity(worst->outcome))
                    worst = FaceVerdict{w, d, f, fd.outcome(), &fd};
            }
    }
    return worst;
}

Status designSectionSix(const SectionSixInput& in, SectionSix& s) {
    s = SectionSix{};
    if (Status ok = checkMoments(in.H, Wall::H); !ok) return ok;
    if (Status ok = checkMoments(in.B, Wall::B); !ok) return ok;
    Result<SectionFigures> figures = sectionFigures(in.settings, in.h4Text, in.h4);
    if (!figures) return figures.error();
    s.settings = in.settings;
    s.figures = std::move(*figures);
    if (Status ok = designWall(in, s.figures, in.H, s.H); !ok) return ok;
    return designWall(in, s.figures, in.B, s.B);
}

Result<SectionSix> designSectionSix(const SectionSixInput& in) {
    SectionSix s;
    if (Status ok = designSectionSix(in, s); !ok) return ok.error();
    return s;
}

namespace {

// The columns' names, made once: every run that writes the section gives its cells with them.
const std::array<std::string, summaryCellCount>& columnNames() {
    static const std::array<std::string, summaryCellCount> names = [] {
        std::array<std::string, summaryCellCount> columns;
        std::size_t i = 0;
        for (const Wall w : walls)
            for (const std::string_view direction : {"水平", "竖向"})
                for (const Face f : faces)
                    for (const std::string_view what :
                         {"Mk(KN-m)", "As(mm^2)", "配筋", "实配As(mm^2)", "wmax(mm)", "验算"})
                        columns[i++] = std::string(wallName(w)) + std::string(direction) +
                                       std::string(faceName(f)) + std::string(what);
        return columns;
    }();
    return names;
}

} // namespace

std::array<std::string, summaryCellCount> summaryColumns() {
    return columnNames();
}

std::array<SummaryCell, summaryCellCount> summaryCells(const SectionSix& s) {
    std::array<SummaryCell, summaryCellCount> cells;
    const std::array<std::string, summaryCellCount>& columns = columnNames();
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i].column = columns[i];
    std::size_t at = 0;
    for (const Wall w : walls) {
        const WallDesign& wall = s.designOf(w);
        for (const Direction d : directions)
            for (const Face f : faces) {
                if (wall.kind == WallDesign::Kind::Designed)
                    faceCells(wall.face(d, f), s.figures, &cells[at]);
                at += 6;
            }
    }
    return cells;
}

} // namespace varkel::design
