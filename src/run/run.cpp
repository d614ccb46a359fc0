#include "run/run.h"

#include "calc/pool.h"
#include "calc/sections.h"
#include "walls/section_five.h"


namespace varkel {
namespace {

void writeClosing(std::string_view dateText, Report& out) {
    out.line("      ");
    out.line("      ");
    out.line("                         【计算结束时间：", dateText, "】");
}

// The figures the summary shows beside the verdicts, as the book prints them.
void summarizeFigures(const Pool& p, Summary& s) {
    const Quantities& q = p.q;
    s.R0 = q.R0;
    s.Fk = q.Fk;
    s.G1 = q.G1;
    s.Fw1 = q.Fw1;
    s.Pt2 = q.Pt2;
    s.Pt1 = q.Pt1;
}

} // namespace

RunResult runCalculation(const Fields& input, std::string_view dateText) {
    try {
        Pool p = preparePool(input);
        Report out;
        Summary s;
        writeDesignData(p, out);
        s.bearing = writeBearing(p, out);
        s.antiFloating = writeAntiFloating(p, out);
        writeWallLoads(p, out);
        s.walls = walls::writeSectionFive(p, out);
        writeClosing(dateText, out);
        summarizeFigures(p, s);
        return {RunOutput{std::move(p.f), out.take(), std::move(s)}, {}, {}};
    } catch (const CalcError& e) {
        return {std::nullopt, e.what(), e.field()};
    }
}

} // namespace varkel
