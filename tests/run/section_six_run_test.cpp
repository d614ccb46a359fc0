// Section 六 in the whole run: placed between section 五 and the closing lines, designed from
// the moments section 五 printed, its settings checked whether or not the book includes it.
#include "design/golden_walls.h"
#include "golden_args.h"
#include "report_lines.h"
#include "run/run.h"

#include "design/section_six.h"
#include "design/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varkel {
namespace {

using namespace varkel::testing;

GoldenCase golden(const std::string& name) {
    return goldenCase(std::string(VARKEL_GOLDEN_DIR) + "/" + name + ".args");
}

design::SettingTexts texts(const char* concrete, const char* steel, const char* cover,
                           const char* bar, const char* wlim, const char* gamma, const char* psiq,
                           const char* outer) {
    return {concrete, steel, cover, bar, wlim, gamma, psiq, outer};
}

const design::SettingTexts settingRows[] = {
    design::SettingTexts{},
    texts("C25", "HPB300", "25", "8", "0.25", "1.2", "0.8", "竖向"),
    texts("C40", "HRB335", "50", "25", "0.2", "2.0", "0.5", "水平"),
};

// A wall read from the golden book's own lines, with the value section 五 computed for each
// moment (which the book does not print) taken from the run, whose text must be the book's.
design::WallMoments withComputed(const design::golden::Wall& w, const WallMoments& run) {
    design::WallMoments wall = design::golden::wallMoments(w);
    EXPECT_EQ(wall.moments.size(), run.moments.size());
    for (std::size_t i = 0; i < wall.moments.size() && i < run.moments.size(); ++i) {
        EXPECT_EQ(wall.moments[i].symbol, run.moments[i].name);
        EXPECT_EQ(wall.moments[i].text, run.moments[i].value.text);
        wall.moments[i].computed = run.moments[i].value.computed;
    }
    return wall;
}

// The bytes of the section as the design writes it for the walls read from the golden book's
// own lines, not from the run.
std::string expectedSection(const std::string& name, const Fields& f, const design::SettingTexts& t,
                            const PrintedMoments& run, design::SectionSix& six) {
    const design::golden::Walls walls = design::golden::readWalls(name);
    const Result<design::Settings> settings = design::readSettings(t);
    EXPECT_TRUE(settings.ok());
    const Result<design::SectionSix> s = design::designSectionSix(
        {withComputed(walls.H, run.H), withComputed(walls.B, run.B),
         std::strtod(f.h4.c_str(), nullptr), f.h4, settings.ok() ? *settings : design::Settings{}});
    EXPECT_TRUE(s.ok()) << name << ": " << s.error().message;
    if (!s.ok()) return {};
    six = *s;
    Report book;
    design::writeSectionSix(six, book);
    return std::string(book.bytes());
}

// The closing lines: two blank lines and the one with the date, each with its CR LF.
std::size_t closingStart(const std::string& book) {
    std::size_t at = book.size();
    for (int i = 0; i < 4 && at > 0; ++i)
        at = book.rfind("\r\n", at - 1);
    return at + 2;
}

TEST(SectionSixInTheRun, GoldenPoolsGetTheSectionOfTheMomentsTheirBooksPrint) {
    for (const std::string& name : design::golden::goldenNames()) {
        const GoldenCase c = golden(name);
        const RunResult off = runCalculation(c.fields, date);
        ASSERT_TRUE(off.ok()) << name << ": " << off.error().message;
        EXPECT_FALSE(off->sectionSix);
        EXPECT_FALSE(off->designCells);
        for (const design::SettingTexts& t : settingRows) {
            SCOPED_TRACE(name + " concrete=" + t.concrete);
            // Settings with the section off change nothing.
            const RunResult offWith = runCalculation(c.fields, date, {false, t});
            ASSERT_TRUE(offWith.ok()) << offWith.error().message;
            EXPECT_TRUE(offWith->book == off->book);

            const RunResult on = runCalculation(c.fields, date, {true, t});
            ASSERT_TRUE(on.ok()) << on.error().message;
            design::SectionSix six;
            const std::string section = expectedSection(name, c.fields, t, on->moments, six);
            const std::size_t closing = closingStart(off->book);
            EXPECT_TRUE(on->book ==
                        off->book.substr(0, closing) + section + off->book.substr(closing));
            ASSERT_TRUE(on->designCells);
            const auto cells = design::summaryCells(six);
            for (std::size_t i = 0; i < cells.size(); ++i) {
                EXPECT_EQ((*on->designCells)[i].column, cells[i].column);
                EXPECT_EQ((*on->designCells)[i].text, cells[i].text) << cells[i].column;
            }
            // The rest of what the run gives is the same with the section.
            EXPECT_EQ(on->fields.Hw, off->fields.Hw);
            EXPECT_EQ(on->summary.walls.H.largest.has_value(),
                      off->summary.walls.H.largest.has_value());
        }
    }
}

TEST(SectionSixInTheRun, BWallsThatSectionFiveRefersToTheHWallAreReferredToo) {
    const std::string referred = "    (B边)池壁配筋及裂缝宽度验算同H边，计算从略，结果参见H边。";
    const struct {
        const char* golden;
        const char* why;
        bool hComputed;
    } cases[] = {
        {"default", "two-way walls of one length", true},
        {"both-cantilevers", "cantilever walls of another length", true},
        {"open-deep-same-texts", "an open pool's deep walls", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const RunResult r = runCalculation(golden(c.golden).fields, date, {true, {}});
        ASSERT_TRUE(r.ok()) << r.error().message;
        const Lines lines = r->lines();
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[lines.size() - 4], referred);
        EXPECT_EQ(has(lines, "    (H边)池壁未计算内力，配筋及裂缝宽度验算从略。"), !c.hComputed);
        const auto& cells = *r->designCells;
        for (std::size_t i = 0; i < 24; ++i) {
            EXPECT_EQ(cells[24 + i].text, cells[i].text) << cells[24 + i].column;
            if (i % 6 == 5) EXPECT_EQ(cells[i].text.empty(), !c.hComputed) << cells[i].column;
        }
    }
}

TEST(SectionSixInTheRun, ABadSettingRefusesTheRunNamingItAlsoWithTheSectionOff) {
    const struct {
        const char* setting;
        const char* text;
        const char* says;
    } cases[] = {
        {"concrete", "C50", "混凝土强度等级 (concrete) 只能是 C25、C30、C35、C40，而不是“C50”"},
        {"steel", "hrb400", "钢筋级别 (steel)"},
        {"cover", "10", "保护层厚度 c (mm) (cover) 须在 15 到 100 之间，而不是“10”"},
        {"bar", "13", "钢筋直径 d (mm) (bar)"},
        {"wlim", "0.3", "裂缝宽度限值 wlim (mm) (wlim)"},
        {"gamma", "", "荷载分项系数 γ (gamma) 为空"},
        {"psiq", "0", "准永久值系数 ψq (psiq)"},
        {"outer", "横向", "外层钢筋 (outer)"},
    };
    for (const auto& c : cases) {
        for (const bool on : {false, true}) {
            SCOPED_TRACE(std::string(c.setting) + "=" + c.text + (on ? " with" : " without"));
            RunOptions options{on, {}};
            options.settings.*design::findSetting(c.setting)->text = c.text;
            const RunResult r = runCalculation(Fields{}, date, options);
            ASSERT_FALSE(r.ok());
            EXPECT_NE(r.error().message.find(c.says), std::string::npos) << r.error().message;
            EXPECT_EQ(r.error().field, c.setting);
        }
    }
    // A bad field is named before a bad setting, as the book reads the fields first.
    RunOptions badCover{true, {}};
    badCover.settings.cover = "x";
    const RunResult both = runCalculation(fields({{"H0", "x"}}), date, badCover);
    ASSERT_FALSE(both.ok());
    EXPECT_EQ(both.error().field, "H0");
}

TEST(SectionSixInTheRun, TextsOfOneChoiceWriteOneBook) {
    RunOptions a{true, {}}, b{true, {}};
    a.settings.wlim = "0.2";
    b.settings.wlim = "0.20";
    a.settings.bar = "12.0";
    a.settings.concrete = " C30 ";
    const RunResult ra = runCalculation(Fields{}, date, a), rb = runCalculation(Fields{}, date, b);
    ASSERT_TRUE(ra.ok() && rb.ok());
    EXPECT_TRUE(ra->book == rb->book);
}

} // namespace
} // namespace varkel
