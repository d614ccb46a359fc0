#include "run/run.h"

#include "calc/pool.h"
#include "calc/sections.h"
#include "numbers/gbk.h"
#include "walls/section_five.h"

#include <algorithm>
#include <new>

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

// The lines in the report file's form.
std::string gbkBook(const std::vector<std::string>& lines) {
    std::string book;
    for (const std::string& line : lines) {
        if (const auto c = gbk::append(book, line))
            stopRun("计算中断：计算书中的字符" + gbk::shown(*c) + "无法用 GBK 编码");
        book += "\r\n";
    }
    return book;
}

} // namespace

std::vector<std::string> RunOutput::lines() const {
    std::string text;
    gbk::appendUtf8(text, book); // the run wrote nothing but GBK
    std::vector<std::string> out;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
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
        Summary s;
        writeDesignData(p, out);
        s.bearing = writeBearing(p, out);
        s.antiFloating = writeAntiFloating(p, out);
        writeWallLoads(p, out);
        s.walls = walls::writeSectionFive(p, out);
        writeClosing(dateText, out);
        summarizeFigures(p, s);
        return RunOutput{std::move(p.f), gbkBook(out.lines()), std::move(s)};
    } catch (const RunStopped& stopped) {
        return stopped.error;
    } catch (const std::bad_alloc&) {
        return Error{"计算中断：内存不足", {}, {}};
    }
}

} // namespace varkel
