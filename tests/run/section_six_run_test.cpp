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
                           const char* outer, const char* dT) {
    return {concrete, steel, cover, bar, wlim, gamma, psiq, outer, dT};
}

const design::SettingTexts settingRows[] = {
    design::SettingTexts{},
    texts("C25", "HPB300", "25", "8", "0.25", "1.2", "0.8", "竖向", "0"),
    texts("C40", "HRB335", "50", "25", "0.2", "2.0", "0.5", "水平", "15"),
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

// The default pool with --design: h4 = 200, C30, HRB400, cover 35, bar 12, horizontal bars
// outside. Each face's governing moment, by position and load case, and its figures, worked
// by hand; then with ΔT = 10 ℃.
TEST(SectionSixInTheRun, TheDefaultPoolsFacesAsWorkedByHand) {
    const struct {
        design::Direction direction;
        design::Face face;
        const char *moment, *Mk;
        design::LoadCase loadCase;
        const char *c, *h0, *Md, *alphaS, *As, *AsReq, *bars, *AsProv, *sigma, *rhoTe, *wmax;
        const char *Md10, *Mq10, *wmax10; // with ΔT = 10: Mt = 6.50 on every face
    } rows[] = {
        {design::Direction::Horizontal, design::Face::Outside, "Mx0", "5.98",
         design::LoadCase::External, "35", "159", "7.59", "0.0210", "134", "400", "Φ12@200", "565",
         "76.5", "0.00565", "0.055", "16.69", "12.48", "0.115"},
        // 五 prints −4.14, cut from −4.147…
        {design::Direction::Horizontal, design::Face::Inside, "Mx315w", "4.15",
         design::LoadCase::InsideWater, "35", "159", "5.27", "0.0146", "93", "400", "Φ12@200",
         "565", "53.1", "0.00565", "0.038", "14.37", "10.65", "0.098"},
        // Inside the horizontal bars: c = 35 + 12.
        {design::Direction::Vertical, design::Face::Outside, "My0", "7.02",
         design::LoadCase::External, "47", "147", "8.92", "0.0289", "171", "400", "Φ12@200", "565",
         "97.2", "0.00565", "0.074", "18.02", "13.52", "0.143"},
        // 五 prints −5.52; not the external case's 7.02, which pulls the other face.
        {design::Direction::Vertical, design::Face::Inside, "Mx316w", "5.53",
         design::LoadCase::InsideWater, "47", "147", "7.02", "0.0227", "134", "400", "Φ12@200",
         "565", "76.5", "0.00565", "0.059", "16.12", "12.03", "0.128"},
    };
    const RunResult plain = runCalculation(Fields{}, date, {true, {}});
    design::SettingTexts warm;
    warm.dT = "10";
    const RunResult hot = runCalculation(Fields{}, date, {true, warm});
    ASSERT_TRUE(plain.ok() && hot.ok());
    ASSERT_TRUE(hot->sectionSix->figures.Mt);
    EXPECT_EQ(hot->sectionSix->figures.Mt->text, "6.50");
    EXPECT_FALSE(plain->sectionSix->figures.Mt);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.moment);
        const design::FaceDesign& f = plain->sectionSix->H.face(r.direction, r.face);
        EXPECT_EQ(f.moment, r.moment);
        EXPECT_EQ(f.Mk.text, r.Mk);
        EXPECT_EQ(f.loadCase, r.loadCase);
        EXPECT_EQ(f.position, design::Position::Support);
        const design::FaceSteps& s = f.design;
        EXPECT_EQ(s.c.text, r.c);
        ASSERT_EQ(s.diameters.size(), 1u);
        const design::DiameterSteps& d = s.diameters[0];
        EXPECT_EQ(d.h0.text, r.h0);
        EXPECT_EQ(s.Md->text, r.Md);
        EXPECT_EQ(d.alphaS->text, r.alphaS);
        EXPECT_EQ(d.As->text, r.As);
        EXPECT_EQ(d.AsReq->text, r.AsReq);
        EXPECT_EQ(f.bars(), r.bars);
        const design::Trial& t = *s.chosen();
        EXPECT_EQ(t.AsProv.text, r.AsProv);
        EXPECT_EQ(t.crack->sigma.text, r.sigma);
        EXPECT_EQ(t.crack->rhoTe.text, r.rhoTe);
        EXPECT_EQ(t.crack->wmax.text, r.wmax);
        EXPECT_EQ(f.outcome(), design::Outcome::Satisfied);

        const design::FaceDesign& w = hot->sectionSix->H.face(r.direction, r.face);
        EXPECT_EQ(w.design.Md->text, r.Md10);
        EXPECT_EQ(w.design.Mq->text, r.Mq10);
        EXPECT_EQ(w.design.chosen()->crack->wmax.text, r.wmax10);
    }
    // The B wall has the H wall's length: section 五 refers it, and so does section 六.
    EXPECT_EQ(plain->sectionSix->B.kind, design::WallDesign::Kind::RefersToH);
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
            if (i % 6 == 5) {
                EXPECT_EQ(cells[i].text.empty(), !c.hComputed) << cells[i].column;
            }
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
        {"dT", "31", "池壁内外温差 ΔT (°C) (dT) 须在 0 到 30 之间，而不是“31”"},
        {"dT", "-5", "池壁内外温差 ΔT (°C) (dT) 须在 0 到 30 之间，而不是“-5”"},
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
