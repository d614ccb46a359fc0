#include "run/run.h"

#include "calc/pool.h"
#include "calc/sections.h"
#include "numbers/gbk.h"
#include "walls/section_five.h"

#include <new>

namespace varkel {
namespace {

void writeClosing(gbk::Text date, Report& out) {
    out.line("      "_gbk);
    out.line("      "_gbk);
    out.line("                         【计算结束时间："_gbk, date, "】"_gbk);
}

// What the book concludes, as it prints it.
Summary summaryOf(const Pool& p, const WallSummaries& walls) {
    const Quantities& q = p.q;
    Summary s;
    s.bearing = q.bearing;
    s.antiFloating = {q.overall, q.local, q.KfFw};
    s.R0 = q.R0;
    s.Fk = q.Fk;
    s.G1 = q.G1;
    s.Fw1 = q.Fw1;
    s.Pt2 = q.Pt2;
    s.Pt1 = q.Pt1;
    s.walls = walls;
    return s;
}

} // namespace

std::vector<std::string> RunOutput::lines() const {
    return bookLines(book);
}

RunResult runCalculation(const Fields& input, std::string_view dateText) {
    std::string date;
    if (const auto c = gbk::append(date, dateText))
        return Error{"结束时间的文字“" + std::string(dateText) + "”中的字符" + gbk::shown(*c) +
                         "无法用 GBK 编码，报告未写入",
                     {},
                     {}};
    try {
        Pool p = preparePool(input);
        Report out;
        writeDesignData(p, out);
        writeBearing(p, out);
        writeAntiFloating(p, out);
        writeWallLoads(p, out);
        walls::SectionFive five = walls::writeSectionFive(p, out);
        writeClosing(gbk::Text{date}, out);
        Summary summary = summaryOf(p, five.summaries);
        return RunOutput{std::move(p.f), out.take(), std::move(summary), std::move(five.moments)};
    } catch (const RunStopped& stopped) {
        return stopped.error;
    } catch (const std::bad_alloc&) {
        return Error{"计算中断：内存不足", {}, {}};
    }
}

} // namespace varkel
