#include "design/section_six.h"

#include "numbers/quantity.h"

#include <cmath>
#include <cstddef>

namespace varkel::design {
namespace {

constexpr std::array<Direction, 2> directions{Direction::Horizontal, Direction::Vertical};

std::string_view wallName(bool hWall) {
    return hWall ? "H边" : "B边";
}

Error programmingError(const std::string& what, const std::string& quantity) {
    return {"计算中断：第六节的输入有误：" + what, {}, quantity};
}

// Every moment must be one its case prints, read back from its own text.
Status checkMoments(const WallMoments& w, bool hWall) {
    if (w.kind == WallMoments::Kind::RefersToH && hWall)
        return programmingError("H边池壁不能参见H边", {});
    if (w.kind != WallMoments::Kind::Printed) return {};
    for (const PrintedMoment& m : w.moments) {
        if (!directionOf(w.wallCase, m.symbol))
            return programmingError(
                std::string(wallName(hWall)) + "池壁的内力中没有弯矩 " + m.symbol, m.symbol);
        const auto back = readNumber(m.text);
        if (!back || *back != m.value)
            return programmingError(m.symbol + " 的值与其文字“" + m.text + "”不符", m.symbol);
    }
    return {};
}

// The first printed moment of the largest magnitude in that direction.
const PrintedMoment* governing(const WallMoments& w, Direction d) {
    const PrintedMoment* largest = nullptr;
    for (const PrintedMoment& m : w.moments)
        if (*directionOf(w.wallCase, m.symbol) == d &&
            (!largest || std::fabs(m.value) > std::fabs(largest->value)))
            largest = &m;
    return largest;
}

Result<WallDesign> designWall(const SectionSixInput& in, const WallMoments& w) {
    WallDesign wall;
    if (w.kind == WallMoments::Kind::RefersToH) {
        wall.kind = WallDesign::Kind::RefersToH;
        return wall;
    }
    if (w.kind == WallMoments::Kind::None) return wall;
    wall.kind = WallDesign::Kind::Designed;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const PrintedMoment* m = governing(w, directions[i]);
        if (!m) continue;
        const Layer layer = directions[i] == in.settings.outer ? Layer::Outer : Layer::Inner;
        Result<DirectionDesign> design =
            designDirection({std::fabs(m->value), in.h4, layer, in.settings});
        if (!design) return design.error();
        wall.directions[i] = WallDirection{directions[i], m->symbol, std::move(*design)};
    }
    return wall;
}

// The six cells of one wall direction.
void directionCells(const std::optional<WallDirection>& wd, SummaryCell* cell) {
    if (!wd) return;
    const DirectionDesign& d = wd->design;
    cell[0].text = d.Mk.text;
    if (d.AsReq) cell[1].text = d.AsReq->text;
    if (const Trial* t = d.chosen()) {
        cell[2].text = d.bars();
        cell[3].text = t->AsProv.text;
        cell[4].text = t->crack->wmax.text;
    }
    cell[5].text = outcomeText(d.outcome);
}

} // namespace

Result<SectionSix> designSectionSix(const SectionSixInput& in) {
    if (Status ok = checkMoments(in.H, true); !ok) return ok.error();
    if (Status ok = checkMoments(in.B, false); !ok) return ok.error();
    SectionSix s{in.settings, in.h4, in.h4Text, {}, {}};
    Result<WallDesign> H = designWall(in, in.H);
    if (!H) return H.error();
    s.H = std::move(*H);
    Result<WallDesign> B = designWall(in, in.B);
    if (!B) return B.error();
    s.B = std::move(*B);
    return s;
}

std::array<std::string, summaryCellCount> summaryColumns() {
    std::array<std::string, summaryCellCount> columns;
    std::size_t i = 0;
    for (const std::string_view wall : {"H边", "B边"})
        for (const std::string_view direction : {"水平", "竖向"})
            for (const std::string_view what :
                 {"Mk(KN-m)", "As(mm^2)", "配筋", "实配As(mm^2)", "wmax(mm)", "验算"})
                columns[i++] = std::string(wall) + std::string(direction) + std::string(what);
    return columns;
}

std::array<SummaryCell, summaryCellCount> summaryCells(const SectionSix& s) {
    std::array<SummaryCell, summaryCellCount> cells;
    const std::array<std::string, summaryCellCount> columns = summaryColumns();
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i].column = columns[i];
    // The B wall that refers to the H wall shows the H wall's figures.
    const WallDesign& B = s.B.kind == WallDesign::Kind::RefersToH ? s.H : s.B;
    for (std::size_t i = 0; i < 2; ++i) {
        directionCells(s.H.directions[i], &cells[6 * i]);
        directionCells(B.directions[i], &cells[12 + 6 * i]);
    }
    return cells;
}

} // namespace varkel::design
