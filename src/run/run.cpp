#include "run/run.h"

#include "calc/pool.h"
#include "calc/sections.h"
#include "design/moments.h"
#include "numbers/gbk.h"
#include "walls/section_five.h"

#include <new>
#include <utility>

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

// A wall as section 五 printed it, in the terms of section 六.
Result<design::WallMoments> printedWall(const WallMoments& w, bool open) {
    if (w.refersToH) return design::WallMoments::refersToH();
    if (w.noMoments) return design::WallMoments::none();
    const std::optional<design::MomentCase> c =
        w.wallCase ? design::momentCase(*w.wallCase, open) : std::nullopt;
    if (!c) return Error{"计算中断：第五节未给出池壁的工况", {}, {}};
    std::vector<design::PrintedMoment> moments;
    moments.reserve(w.moments.size());
    for (const Moment& m : w.moments)
        moments.push_back({std::string(m.name), m.value.text, m.value.val, m.value.computed});
    return design::WallMoments::printed(*c, std::move(moments));
}

// Designed where the run hands it out, so that its figures are not moved.
Status designWalls(const Pool& p, const PrintedMoments& moments, const design::Settings& settings,
                   design::SectionSix& out) {
    Result<design::WallMoments> H = printedWall(moments.H, p.open());
    if (!H) return H.error();
    Result<design::WallMoments> B = printedWall(moments.B, p.open());
    if (!B) return B.error();
    return design::designSectionSix({std::move(*H), std::move(*B), p.x.h4.mm, p.f.h4, settings},
                                    out);
}

} // namespace

std::vector<std::string> RunOutput::lines() const {
    return bookLines(book);
}

RunResult runCalculation(const Fields& input, std::string_view dateText,
                         const RunOptions& options) {
    std::string date;
    if (const auto c = gbk::append(date, dateText))
        return Error{"结束时间的文字“" + std::string(dateText) + "”中的字符" + gbk::shown(*c) +
                         "无法用 GBK 编码，报告未写入",
                     {},
                     {}};
    try {
        Pool p = preparePool(input);
        // The default texts read as the default settings: most runs need not read them.
        static const design::SettingTexts defaultTexts;
        const Result<design::Settings> settings = options.settings == defaultTexts
                                                      ? design::Settings{}
                                                      : design::readSettings(options.settings);
        if (!settings) return settings.error();
        // Section 六 makes a book about four times as long: room for it at once, not grown.
        Report out(options.sectionSix ? 48 * 1024 : 12 * 1024);
        writeDesignData(p, out);
        writeBearing(p, out);
        writeAntiFloating(p, out);
        writeWallLoads(p, out);
        walls::SectionFive five = walls::writeSectionFive(p, out);
        const std::size_t fiveEnd = out.bytes().size();
        std::shared_ptr<const design::SectionSix> six;
        std::shared_ptr<const std::array<design::SummaryCell, design::summaryCellCount>> cells;
        if (options.sectionSix) {
            auto designed = std::make_shared<design::SectionSix>();
            if (Status ok = designWalls(p, five.moments, *settings, *designed); !ok)
                return ok.error();
            design::writeSectionSix(*designed, out);
            cells =
                std::make_shared<const std::array<design::SummaryCell, design::summaryCellCount>>(
                    design::summaryCells(*designed));
            six = std::move(designed);
        }
        writeClosing(gbk::Text{date}, out);
        return RunOutput{
            std::move(p.f),          out.take(),     fiveEnd,         summaryOf(p, five.summaries),
            std::move(five.moments), std::move(six), std::move(cells)};
    } catch (const RunStopped& stopped) {
        return stopped.error;
    } catch (const std::bad_alloc&) {
        return Error{"计算中断：内存不足", {}, {}};
    }
}

} // namespace varkel
