#include "cli/batch_summary.h"

#include "calc/summary.h"
#include "cli/csv.h"
#include "design/section_six.h"
#include "numbers/quantity.h"

#include <vector>

namespace varkel::cli {
namespace {

// id, 行号, 错误, then the figures.
constexpr std::size_t leadColumns = 3;

const std::vector<std::string>& columnNames() {
    static const std::vector<std::string> names = {
        "id",
        "行号",
        "错误",
        "一.地基承载力",
        "二.整体抗浮",
        "三.局部抗浮",
        "R0(KN/m^2)",
        "R(KN/m^2)",
        "Fk(KN)",
        "Kf*Fw(KN)",
        "G1(KN/m^2)",
        "Fw1(KN/m^2)",
        "Pt2(KN/m^2)",
        "Pt1(KN/m^2)",
        "H边工况",
        "H边弯矩",
        "H边最大弯矩(KN-m)",
        "B边工况",
        "B边弯矩",
        "B边最大弯矩(KN-m)",
        "B边参见H边",
    };
    return names;
}

// A fixed-width text without its padding, as the figure reads in the book.
std::string shown(const Fixed& q) {
    return std::string(withoutBlanks(q.text));
}

// An id that a spreadsheet would take for a formula gets a quote before it, which shows the
// id as text; the book's file keeps the id as it is.
std::string idCell(std::string_view id) {
    std::string cell;
    if (!id.empty() && std::string_view("=+-@\t\r").find(id.front()) != std::string_view::npos)
        cell = '\'';
    return cell.append(id); // GCC 12 warns falsely on "'" + std::string
}

void addWall(std::vector<std::string>& cells, const WallSummary& w) {
    cells.emplace_back(w.wallCase ? wallCaseText(*w.wallCase) : "");
    cells.emplace_back(w.largest ? w.largest->name : "");
    cells.push_back(w.largest ? shown(w.largest->value) : "");
}

} // namespace

std::string summaryHead(bool sectionSix) {
    std::vector<std::string> names = columnNames();
    if (sectionSix)
        for (std::string& column : design::summaryColumns())
            names.push_back(std::move(column));
    return "\xEF\xBB\xBF" + csv::recordText(names);
}

std::string summaryRecord(std::string_view id, std::size_t row, const RunOutput& run) {
    const Summary& s = run.summary;
    const AntiFloatingResult& af = s.antiFloating;
    const bool overall = compares(af.overall), local = compares(af.local);
    std::vector<std::string> cells = {idCell(id), std::to_string(row), ""};
    for (const Verdict v : {s.bearing, af.overall, af.local})
        cells.emplace_back(verdictText(v));
    cells.push_back(std::to_string(s.R0));
    cells.push_back(run.fields.R);
    cells.push_back(overall ? std::to_string(s.Fk) : "");
    cells.push_back(overall ? numberText(af.KfFw) : "");
    cells.push_back(local ? std::to_string(s.G1) : "");
    cells.push_back(local ? std::to_string(s.Fw1) : "");
    cells.push_back(shown(s.Pt2));
    cells.push_back(shown(s.Pt1));
    addWall(cells, s.walls.H);
    addWall(cells, s.walls.B);
    cells.emplace_back(s.walls.B.refersToH ? "是" : "");
    if (run.designCells)
        for (const design::SummaryCell& c : *run.designCells)
            cells.push_back(c.text);
    return csv::recordText(cells);
}

std::string failedSummaryRecord(std::string_view id, std::size_t row, std::string_view error,
                                bool sectionSix) {
    std::vector<std::string> cells(columnNames().size() +
                                   (sectionSix ? design::summaryCellCount : 0));
    cells[0] = idCell(id);
    cells[1] = std::to_string(row);
    cells[leadColumns - 1] = error;
    return csv::recordText(cells);
}

} // namespace varkel::cli
