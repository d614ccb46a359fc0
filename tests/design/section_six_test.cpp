#include "golden_walls.h"
#include "reference.h"

#include "design/section_six.h"
#include "numbers/quantity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace varkel::design {
namespace {

using Lines = std::vector<std::string>;

Lines sectionLines(const SectionSix& s) {
    Report book;
    writeSectionSix(s, book);
    return book.lines();
}

SectionSix designedSection(const SectionSixInput& in) {
    Result<SectionSix> s = designSectionSix(in);
    EXPECT_TRUE(s.ok()) << s.error().message;
    return s.ok() ? *s : SectionSix{};
}

// Whether every character beyond ASCII is one that Unicode fonts draw as wide as GBK counts it,
// two columns: not one of Latin-1 or the Latin extensions (such as "×" or "é"), which a word
// processor's Song face draws one column wide.
bool twoColumnsWide(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // U+0080 to U+037F: the two-byte sequences that lead with C2 to CD.
        if (lead >= 0xC2 && lead <= 0xCD) return false;
    }
    return true;
}

Settings readOrDefault(const SettingTexts& t) {
    const Result<Settings> s = readSettings(t);
    EXPECT_TRUE(s.ok()) << s.error().message;
    return s.ok() ? *s : Settings{};
}

// The walls section 五 prints, by case: every headline moment of the golden books has the
// direction, the position and the load case its printed words give it, and the table holds
// exactly the moments they print, in their order.
TEST(SectionSix, MomentTableMatchesWhatSectionFivePrints) {
    std::map<MomentCase, std::vector<std::string>> printed;
    for (const std::string& name : golden::goldenNames()) {
        const golden::Walls walls = golden::readWalls(name);
        for (const golden::Wall* w : {&walls.H, &walls.B}) {
            if (w->kind != WallMoments::Kind::Printed) continue;
            ASSERT_TRUE(w->wallCase) << name;
            std::vector<std::string> symbols;
            for (const golden::Moment& m : w->moments) {
                const HeadlineMoment* h = headlineMoment(*w->wallCase, m.symbol);
                ASSERT_TRUE(h) << name << ": " << m.symbol;
                EXPECT_EQ(h->direction, m.direction) << name << ": " << m.symbol;
                EXPECT_EQ(h->position, m.position) << name << ": " << m.symbol;
                EXPECT_EQ(h->loadCase, m.loadCase) << name << ": " << m.symbol;
                symbols.push_back(m.symbol);
            }
            auto [at, fresh] = printed.emplace(*w->wallCase, symbols);
            EXPECT_EQ(at->second, symbols) << name;
        }
    }
    std::map<MomentCase, std::vector<std::string>> table;
    for (const HeadlineMoment& m : headlineMoments())
        table[m.wallCase].push_back(std::string(m.symbol));
    EXPECT_EQ(printed, table);
    EXPECT_EQ(table.size(), 5u);
}

// One row of settings, and the wall thickness, for every golden pool.
struct SettingsRow {
    SettingTexts texts;
    const char* h4; // empty: the golden's own
};

SettingTexts texts(const char* concrete, const char* steel, const char* cover, const char* bar,
                   const char* wlim, const char* gamma, const char* psiq, const char* outer,
                   const char* dT) {
    return {concrete, steel, cover, bar, wlim, gamma, psiq, outer, dT};
}

const SettingsRow settingsRows[] = {
    {SettingTexts{}, ""},
    {texts("C25", "HPB300", "25", "8", "0.25", "1.2", "0.8", "竖向", "0"), ""},
    {texts("C40", "HRB335", "50", "25", "0.20", "2.0", "0.5", "水平", "12.5"), "250"},
    {texts("C35", "HRB400", "15", "10", "0.25", "1.0", "1.0", "竖向", "30"), "150"},
    {texts("C30", "HRB400", "40", "16", "0.2", "1.35", "1", "水平", "0"), "120"},
    {texts("C25", "HRB335", "100", "22", "0.20", "1.5", "0.9", "竖向", "5"), "200"},
    {texts("C30", "HPB300", "60", "25", "0.25", "1.27", "0.6", "水平", "0"), "130"},
    {texts("C40", "HRB400", "50", "25", "0.20", "1.27", "1.0", "竖向", "0"), "80"},
    {texts("C35", "HRB335", "30", "18", "0.20", "1.1", "0.75", "水平", "20"), "400"},
    {texts("C30", "HRB400", "35.5", "12", "0.20", "1.27", "1.0", "水平", "10"), "225.5"},
};

// The face a moment's printed words say it pulls: a support moment the loaded face (外侧 under
// the outside pressures, 内侧 under the inside water), a span moment the other.
Face pulled(const golden::Moment& m) {
    const bool outside = (m.position == Position::Support) == (m.loadCase == LoadCase::External);
    return outside ? Face::Outside : Face::Inside;
}

// The governing moment of a face by the printed words, as this section prints it: 2 decimals;
// empty when none pulls the face.
std::string governing(const std::vector<golden::Moment>& moments, Direction d, Face f,
                      std::string& symbol) {
    std::string Mk;
    for (const golden::Moment& m : moments) {
        if (m.direction != d || pulled(m) != f) continue;
        const std::string v = reference::rounded(abs(reference::exact(m.text)), 2);
        if (Mk.empty() || reference::exact(v) > reference::exact(Mk)) {
            Mk = v;
            symbol = m.symbol;
        }
    }
    return Mk;
}

reference::Input referenceInput(const SettingTexts& t, const std::string& h,
                                const std::string& Mk) {
    const Settings s = readOrDefault(t);
    const reference::Materials m = reference::materials(t.concrete, t.steel);
    return {Mk,
            h,
            numberText(s.cover),
            std::nullopt,
            s.bar,
            m,
            numberText(s.gamma),
            numberText(s.psiq),
            decimalText(s.wlim, 2),
            s.dT > 0 ? reference::Mt(m, numberText(s.dT), h) : ""};
}

// The six cells of a face by the reference, and its result.
std::vector<std::string> cellsOf(const reference::Result& r, const std::string& Mk) {
    return {Mk,
            r.AsReq,
            r.verdict == "壁厚不足" ? "" : r.bars,
            r.verdict == "壁厚不足" ? "" : r.AsProv,
            Mk.empty() ? "" : r.wmax,
            r.verdict};
}

TEST(SectionSix, SettingsOverTheGoldenPoolsAgreeWithASecondComputation) {
    std::set<std::string> verdicts;
    int larger = 0;
    for (const SettingsRow& row : settingsRows) {
        const Settings settings = readOrDefault(row.texts);
        for (const std::string& name : golden::goldenNames()) {
            const golden::Walls walls = golden::readWalls(name);
            const std::string hText = *row.h4 ? row.h4 : golden::argument(name, "h4", "200");
            const double h = std::strtod(hText.c_str(), nullptr);
            const SectionSixInput in{golden::wallMoments(walls.H), golden::wallMoments(walls.B), h,
                                     hText, settings};
            const Result<SectionSix> s = designSectionSix(in);
            ASSERT_TRUE(s.ok()) << name << ": " << s.error().message;
            const auto cells = summaryCells(*s);
            for (int w = 0; w < 2; ++w) {
                // A referred B wall shows the H wall's cells.
                const golden::Wall& wall =
                    w == 1 && walls.B.kind != WallMoments::Kind::RefersToH ? walls.B : walls.H;
                const WallDesign& design = s->designOf(w ? Wall::B : Wall::H);
                // The outer layer first: the inner one lies inside its bars on each face.
                std::optional<int> outerBars[2];
                const Direction outer = settings.outer;
                for (const Direction direction :
                     {outer,
                      outer == Direction::Horizontal ? Direction::Vertical : Direction::Horizontal})
                    for (int f = 0; f < 2; ++f) {
                        const int d = direction == Direction::Horizontal ? 0 : 1;
                        const Face face = f == 0 ? Face::Outside : Face::Inside;
                        const std::string where = name + " " + (w ? "B" : "H") +
                                                  (d ? " 竖向" : " 水平") + (f ? "内侧" : "外侧") +
                                                  " concrete=" + row.texts.concrete +
                                                  " h4=" + hText;
                        const std::size_t at = static_cast<std::size_t>(24 * w + 12 * d + 6 * f);
                        if (wall.kind != WallMoments::Kind::Printed) {
                            for (std::size_t k = 0; k < 6; ++k)
                                EXPECT_EQ(cells[at + k].text, "") << where;
                            continue;
                        }
                        std::string symbol;
                        const std::string Mk = governing(wall.moments, direction, face, symbol);
                        reference::Input input = referenceInput(row.texts, hText, Mk);
                        if (direction != outer)
                            input.dOuter = outerBars[f] ? *outerBars[f] : settings.bar;
                        const reference::Result r = reference::design(input);
                        if (direction == outer && r.verdict != "壁厚不足")
                            outerBars[f] = std::stoi(r.bars.substr(2));
                        const std::vector<std::string> expected = cellsOf(r, Mk);
                        for (std::size_t k = 0; k < 6; ++k)
                            EXPECT_EQ(cells[at + k].text, expected[k])
                                << where << " cell " << cells[at + k].column;
                        EXPECT_EQ(design.face(direction, face).moment, symbol) << where;
                        verdicts.insert(r.verdict);
                        if (r.bars.size() > 2 && std::stoi(r.bars.substr(2)) > settings.bar)
                            ++larger;
                    }
            }
            for (const std::string& line : sectionLines(*s)) {
                EXPECT_TRUE(golden::encodesAsGbk(line)) << name << ": " << line;
                EXPECT_TRUE(twoColumnsWide(line)) << name << ": " << line;
            }
        }
    }
    // The rows reach every verdict, and larger bars than the setting's.
    EXPECT_EQ(verdicts, (std::set<std::string>{"满足", "不满足", "壁厚不足"}));
    EXPECT_GT(larger, 20);
}

// The figures between the cells, over walls that take larger bars.
TEST(SectionSix, FiguresBetweenTheCellsAgreeWithASecondComputation) {
    const SettingsRow& row = settingsRows[2];
    const golden::Walls walls = golden::readWalls("tall-cantilevers-wide-moments");
    const Settings settings = readOrDefault(row.texts);
    int compared = 0;
    for (const char* h : {"250", "700", "900", "1200", "1500"}) {
        const SectionSix s =
            designedSection({golden::wallMoments(walls.H), golden::wallMoments(walls.B),
                             std::strtod(h, nullptr), h, settings});
        for (const Face face : {Face::Outside, Face::Inside}) {
            const FaceDesign& got = s.H.face(Direction::Horizontal, face);
            const FaceSteps& steps = got.design;
            const reference::Result r =
                reference::design(referenceInput(row.texts, h, got.Mk.text));
            EXPECT_EQ(steps.Md->text, r.Md) << h;
            EXPECT_EQ(steps.Mq->text, r.Mq) << h;
            EXPECT_EQ(steps.c.text, r.c) << h;
            const DiameterSteps* d = steps.chosenDiameter();
            if (!d) d = &steps.diameters.front();
            EXPECT_EQ(d->h0.text, r.h0) << h;
            EXPECT_EQ(d->alphaS ? d->alphaS->text : "", r.alphaS) << h;
            EXPECT_EQ(d->xi ? d->xi->text : "", r.xi) << h;
            EXPECT_EQ(d->As ? d->As->text : "", r.As) << h;
            std::vector<std::string> tried;
            for (const DiameterSteps& ds : steps.diameters)
                for (const Trial& t : ds.trials)
                    tried.push_back(barsText(t.d, static_cast<int>(t.s.value)));
            EXPECT_EQ(tried, r.trials) << h;
            if (!steps.chosen()) continue;
            const CrackCheck& k = *steps.chosen()->crack;
            EXPECT_EQ(k.sigma.text, r.sigma) << h;
            EXPECT_EQ(k.rhoTe.text, r.rhoTe) << h;
            EXPECT_EQ(k.psi.text, r.psi) << h;
            EXPECT_EQ(k.wmax.text, r.wmax) << h;
            ++compared;
        }
    }
    EXPECT_GE(compared, 6);
}

// A wall whose moments pull each face once, as section 五 would print them: -60.0 cut to
// "-60." is designed for as computed.
SectionSixInput workedWall() {
    SettingTexts t;
    t.bar = "14";
    t.gamma = "1.3333333333333333";
    t.psiq = "1.0";
    return {WallMoments::printed(MomentCase::ClosedTwoWay, {{"Mx", "-45.", -45, -45.2},
                                                            {"My", "60.0", 60, 60.04},
                                                            {"Mx0", "-60.", -60, -60},
                                                            {"My0", "-60.", -60, -60.001}}),
            WallMoments::refersToH(), 300, "300", readOrDefault(t)};
}

// One moment of a closed two-way wall, with the default settings, h = 250.
SectionSixInput oneMoment(const char* symbol, double value, const char* h = "250") {
    const std::string text = decimalText(value, 2);
    return {WallMoments::printed(MomentCase::ClosedTwoWay,
                                 {{symbol, text, std::strtod(text.c_str(), nullptr), value}}),
            WallMoments::none(), std::strtod(h, nullptr), h, Settings{}};
}

Lines between(const Lines& lines, const std::string& from, const std::string& to) {
    const auto a = std::find(lines.begin(), lines.end(), from);
    const auto b = std::find(a, lines.end(), to);
    EXPECT_NE(b, lines.end()) << from << " … " << to;
    return b == lines.end() ? Lines{} : Lines(a, b + 1);
}

TEST(SectionSix, ARejectedTrialIsOneLineAndALargerBarRestartsTheSteps) {
    // h = 250, Mk = 60: Φ12 meets the area only at 100 mm and not its crack width; Φ14 takes
    // its own h0 and As, and passes at 100 mm.
    const Lines lines = sectionLines(designedSection(oneMoment("Mx0", -60)));
    EXPECT_EQ(between(lines,
                      "           ( 9 )选配钢筋：Φ12，间距 s 依次取 200、180、150、125、100(mm)",
                      "                选用Φ14@100"),
              (Lines{
                  "           ( 9 )选配钢筋：Φ12，间距 s 依次取 200、180、150、125、100(mm)",
                  "                Φ12@200：As,prov = 565(mm^2) < As,req = 1083(mm^2)",
                  "                Φ12@180：As,prov = 628(mm^2) < As,req = 1083(mm^2)",
                  "                Φ12@150：As,prov = 754(mm^2) < As,req = 1083(mm^2)",
                  "                Φ12@125：As,prov = 905(mm^2) < As,req = 1083(mm^2)",
                  "                Φ12@100：As,prov = 1131(mm^2)，wmax = 0.221 mm > wlim = 0.20 mm",
                  "                Φ12 各间距均未通过，改用Φ14",
                  "           ( 10 )截面有效高度h0 = h - c - d / 2",
                  "                                = 250 - 35 - 14 / 2",
                  "                                = 208(mm)",
                  "           ( 11 )截面抵抗矩系数αs = Md * 10^6 / (α1 * fc * b * h0^2)",
                  "                                   = 76.20 * 10^6 / (1.0 * 14.3 * 1000 * 208^2)",
                  "                                   = 0.1232",
                  "                αs = 0.1232 ≤ αs,max = 0.3838",
                  "           ( 12 )相对受压区高度ξ = 1 - (1 - 2 * αs) ^ 0.5",
                  "                                  = 1 - (1 - 2 * 0.1232) ^ 0.5",
                  "                                  = 0.1319",
                  "           ( 13 )受拉钢筋面积As = α1 * fc * b * ξ * h0 / fy",
                  "                                = 1.0 * 14.3 * 1000 * 0.1319 * 208 / 360",
                  "                                = 1090(mm^2)",
                  "           ( 14 )所需钢筋面积As,req = max(As, As,min)",
                  "                                    = max(1090, 500)",
                  "                                    = 1090(mm^2)",
                  "           ( 15 )选配钢筋：Φ14，间距 s 依次取 200、180、150、125、100(mm)",
                  "                Φ14@200：As,prov = 770(mm^2) < As,req = 1090(mm^2)",
                  "                Φ14@180：As,prov = 855(mm^2) < As,req = 1090(mm^2)",
                  "                Φ14@150：As,prov = 1026(mm^2) < As,req = 1090(mm^2)",
                  "                Φ14@125：As,prov = 1232(mm^2)，wmax = 0.215 mm > wlim = 0.20 mm",
                  "                选用Φ14@100",
              }));
}

// The bottom moment Mn2 of an open pool's cantilever, with the vertical bars outside.
SectionSixInput cantileverWall(const char* Mn2, const char* h, int bar) {
    SectionSixInput in = workedWall();
    in.H =
        WallMoments::printed(MomentCase::OpenCantilever,
                             {{"Mn2", Mn2, std::strtod(Mn2, nullptr), std::strtod(Mn2, nullptr)}});
    in.h4 = std::strtod(h, nullptr);
    in.h4Text = h;
    in.settings.bar = bar;
    in.settings.outer = Direction::Vertical;
    return in;
}

TEST(SectionSix, VerdictLinesOfWallsThatFail) {
    const struct {
        const char* what;
        const char* Mn2;
        const char* h;
        int bar;
        Lines last; // the last lines of the face Mn2 pulls, the vertical bars' 外侧
    } rows[] = {
        {"cover and bars do not fit",
         "-1.",
         "40",
         14,
         {"                               = -2(mm)",
          "                h0 = -2 mm ≤ 0，壁厚不足，需加大池壁厚度"}},
        {"compression zone too deep",
         "-300",
         "300",
         14,
         // ξ = 1 - (1 - 2 * 0.4202) ^ 0.5 = 0.6005, As = 14.3 * 1000 * 0.6005 * 258 / 360
         {"                                   = 6154(mm^2)",
          "                壁厚不足，需加大池壁厚度"}},
        {"no compression zone",
         "-600",
         "250",
         14,
         {"                αs = 1.2931 > αs,max = 0.3838",
          "                壁厚不足，需加大池壁厚度"}},
        // Φ25: h0 = 552.5, Md = 933.33, αs = 0.2138, ξ = 0.2434, As = 5342.
        {"no bar up to Φ25 suffices",
         "-700",
         "600",
         8,
         {"                                  = 0.343(mm)",
          "                As,prov = 4909 mm^2 < As,req = 5342 mm^2，不满足，需加大池壁厚度"}},
    };
    for (const auto& r : rows) {
        const Lines lines = sectionLines(designedSection(cantileverWall(r.Mn2, r.h, r.bar)));
        // Mn2 pulls only the vertical bars' 外侧: the other three faces get As,min.
        EXPECT_EQ(
            std::count(lines.begin(), lines.end(), "            (2)内侧：该侧无弯矩，按最小配筋"),
            2)
            << r.what;
        const auto inside =
            std::find(lines.begin(), lines.end(), "            (2)内侧：该侧无弯矩，按最小配筋");
        ASSERT_GE(inside - lines.begin(), static_cast<std::ptrdiff_t>(r.last.size()));
        EXPECT_EQ(Lines(inside - static_cast<std::ptrdiff_t>(r.last.size()), inside), r.last)
            << r.what;
    }
}

TEST(SectionSix, TheMomentLineSaysHowSectionFivePrintedAMomentItsWidthCut) {
    const Lines lines = sectionLines(designedSection(workedWall()));
    for (const char* line : {
             "           ( 1 )弯矩标准值Mk = |Mx0| = 60.00(KN-m)",
             "           ( 1 )弯矩标准值Mk = |Mx| = 45.20(KN-m) (五中按位宽印作 -45.)",
             "           ( 1 )弯矩标准值Mk = |My0| = 60.00(KN-m)",
             "           ( 1 )弯矩标准值Mk = |My| = 60.04(KN-m) (五中按位宽印作 60.0)",
         })
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    // Each direction, the outer layer first, then each face, 外侧 first.
    const Lines headings = [&] {
        Lines h;
        for (const std::string& l : lines)
            if (l.starts_with("    (") || l.starts_with("          1.") ||
                l.starts_with("          2.") || l.starts_with("            ("))
                h.push_back(l);
        return h;
    }();
    EXPECT_EQ(headings, (Lines{
                            "    (H边)池壁配筋及裂缝宽度验算",
                            "          1.水平向钢筋（外层，c = 35 mm）",
                            "            (1)外侧：Mx0，池外（土、水）压力作用下的支座弯矩",
                            "            (2)内侧：Mx，池外（土、水）压力作用下的跨中弯矩",
                            "          2.竖向钢筋（内层，c = 保护层厚度 + 该侧外层钢筋直径）",
                            "            (1)外侧：My0，池外（土、水）压力作用下的支座弯矩",
                            "            (2)内侧：My，池外（土、水）压力作用下的跨中弯矩",
                            "    (B边)池壁配筋及裂缝宽度验算同H边，计算从略，结果参见H边。",
                        }));
}

TEST(SectionSix, TheTemperatureMomentAppearsOnlyWithATemperatureDifference) {
    SectionSixInput in = oneMoment("Mx0", -5.98, "200");
    const Lines without = sectionLines(designedSection(in));
    for (const std::string& l : without) {
        EXPECT_EQ(l.find("温差"), std::string::npos) << l;
        EXPECT_EQ(l.find("Mt"), std::string::npos) << l;
        EXPECT_EQ(l.find("ΔT"), std::string::npos) << l;
    }
    in.settings.dT = 10;
    const Lines with = sectionLines(designedSection(in));
    EXPECT_EQ(
        between(
            with,
            "     池壁内外温差ΔT = 10(℃)  Ec = 3.00*10^4(N/mm^2)  αc = 1.0*10^-5(1/℃)  η = 0.65",
            "     池壁厚度h = h4 = 200(mm)  计算宽度b = 1000(mm)")
            .size(),
        2u);
    EXPECT_EQ(
        between(with, "     温差作用：池壁任一侧均可能为冷侧，两侧、两方向均计入温差弯矩Mt，",
                "                = 6.50(KN-m)"),
        (Lines{
            "     温差作用：池壁任一侧均可能为冷侧，两侧、两方向均计入温差弯矩Mt，",
            "               η = 0.65 为刚度折减系数：Md = γ * Mk + 1.4 * Mt，Mq = ψq * Mk + 1.0 * Mt。",
            "     温差弯矩Mt = η * Ec * αc * ΔT * b * h^2 / 12 / 10^6",
            "                = 0.65 * 30000 * 0.00001 * 10 * 1000 * 200^2 / 12 / 10^6",
            "                = 6.50(KN-m)",
        }));
    EXPECT_EQ(between(with, "           ( 2 )弯矩设计值Md = γ * Mk + 1.4 * Mt",
                      "                             = 16.69(KN-m)"),
              (Lines{"           ( 2 )弯矩设计值Md = γ * Mk + 1.4 * Mt",
                     "                             = 1.27 * 5.98 + 1.4 * 6.50",
                     "                             = 16.69(KN-m)"}));
    EXPECT_EQ(std::count(with.begin(), with.end(),
                         "                                  = 1 * 5.98 + 1.0 * 6.50"),
              1);
    // The faces no moment pulls take Mt alone.
    EXPECT_EQ(std::count(with.begin(), with.end(), "            (2)内侧：该侧无弯矩，仅计温差弯矩"),
              2);
}

TEST(SectionSix, ACoverBelow30mmIsNotedInTheHead) {
    for (const auto& [cover, noted] : {std::pair{25.0, true}, std::pair{29.5, true},
                                       std::pair{30.0, false}, std::pair{35.0, false}}) {
        SectionSixInput in = oneMoment("Mx0", -5.98, "200");
        in.settings.cover = cover;
        const Lines lines = sectionLines(designedSection(in));
        const std::string note = "     注：保护层厚度 c = " + numberText(cover) +
                                 " mm 小于 30 mm；给水排水构筑物结构设计规范要求与水接触面的";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), note), noted ? 1 : 0) << cover;
        // The design goes on.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "    (H边)池壁配筋及裂缝宽度验算"),
                  lines.end());
    }
}

TEST(SectionSix, SummaryCellsOfWallsReferredNotComputedAndTooThin) {
    // The H wall of an open pool's deep wall prints no moments; the B wall refers to it.
    SectionSixInput none = workedWall();
    none.H = WallMoments::none();
    const SectionSix n = designedSection(none);
    const Lines lines = sectionLines(n);
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
              (Lines{"    (H边)池壁未计算内力，配筋及裂缝宽度验算从略。",
                     "    (B边)池壁配筋及裂缝宽度验算同H边，计算从略，结果参见H边。"}));
    for (const SummaryCell& c : summaryCells(n))
        EXPECT_EQ(c.text, "") << c.column;

    // Too thin on one face: the area it needs stays, the bars do not. A face that no moment
    // pulls gets As,min, and no crack width.
    SectionSixInput thin = workedWall();
    thin.H = WallMoments::printed(MomentCase::ClosedCantilever,
                                  {{"Mn1", "30.1", 30.1, 30.1}, {"Mj1", "-300", -300, -300}});
    thin.B = WallMoments::none();
    const auto cells = summaryCells(designedSection(thin));
    const std::vector<std::string> expected = {
        "300.00", "6154", "",        "",    "",      "壁厚不足", // H边水平外侧: Mj1
        "",       "600",  "Φ14@200", "770", "",      "满足",     // H边水平内侧
        "",       "600",  "Φ14@200", "770", "",      "满足",     // H边竖向外侧
        "30.10",  "600",  "Φ14@200", "770", "0.173", "满足",     // H边竖向内侧: Mn1
    };
    ASSERT_EQ(cells.size(), 48u);
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].text, i < expected.size() ? expected[i] : "") << cells[i].column;
}

TEST(SectionSix, ASupportMomentPullsTheLoadedFaceASpanMomentTheOther) {
    EXPECT_EQ(tensionFace(Position::Support, LoadCase::External), Face::Outside);
    EXPECT_EQ(tensionFace(Position::Span, LoadCase::External), Face::Inside);
    EXPECT_EQ(tensionFace(Position::Support, LoadCase::InsideWater), Face::Inside);
    EXPECT_EQ(tensionFace(Position::Span, LoadCase::InsideWater), Face::Outside);
}

TEST(SectionSix, TheWorstVerdictNamesTheFirstFaceOfTheWorstOutcomeInBookOrder) {
    const auto wall = [](std::vector<PrintedMoment> moments) {
        return WallMoments::printed(MomentCase::ClosedCantilever, std::move(moments));
    };
    const PrintedMoment thin{"Mj1", "-300", -300, -300}, weak{"Mw2", "-150", -150, -150},
        fine{"Mn1", "30.1", 30.1, 30.1};
    const struct {
        const char* what;
        WallMoments H, B;
        Direction outer;
        std::optional<FaceVerdict> worst;
    } rows[] = {
        {"too thin before not met", wall({weak, thin}), WallMoments::none(), Direction::Horizontal,
         FaceVerdict{Wall::H, Direction::Horizontal, Face::Outside, Outcome::TooThin}},
        {"the outside layer's direction first", wall({fine, weak}), wall({thin}),
         Direction::Vertical,
         FaceVerdict{Wall::B, Direction::Horizontal, Face::Outside, Outcome::TooThin}},
        {"all met: the first face", wall({fine}), WallMoments::refersToH(), Direction::Vertical,
         FaceVerdict{Wall::H, Direction::Vertical, Face::Outside, Outcome::Satisfied}},
        {"nothing designed", WallMoments::none(), WallMoments::refersToH(), Direction::Vertical,
         std::nullopt},
    };
    for (const auto& r : rows) {
        SectionSixInput in = workedWall();
        in.H = r.H;
        in.B = r.B;
        in.settings.outer = r.outer;
        const SectionSix s = designedSection(in);
        const std::optional<FaceVerdict> worst = worstVerdict(s);
        ASSERT_EQ(worst.has_value(), r.worst.has_value()) << r.what;
        if (!worst) continue;
        EXPECT_EQ(worst->wall, r.worst->wall) << r.what;
        EXPECT_EQ(worst->direction, r.worst->direction) << r.what;
        EXPECT_EQ(worst->face, r.worst->face) << r.what;
        EXPECT_EQ(worst->outcome, r.worst->outcome) << r.what;
        EXPECT_EQ(worst->design, &s.wall(worst->wall).face(worst->direction, worst->face))
            << r.what;
        EXPECT_EQ(worst->design->outcome(), worst->outcome) << r.what;
    }
}

TEST(SectionSix, SummaryColumnsInWallDirectionThenFaceOrder) {
    const auto columns = summaryColumns();
    const auto cells = summaryCells(designedSection(workedWall()));
    const std::pair<std::size_t, const char*> named[] = {
        {0, "H边水平外侧Mk(KN-m)"},     {1, "H边水平外侧As(mm^2)"},  {2, "H边水平外侧配筋"},
        {3, "H边水平外侧实配As(mm^2)"}, {4, "H边水平外侧wmax(mm)"},  {5, "H边水平外侧验算"},
        {6, "H边水平内侧Mk(KN-m)"},     {12, "H边竖向外侧Mk(KN-m)"}, {18, "H边竖向内侧Mk(KN-m)"},
        {24, "B边水平外侧Mk(KN-m)"},    {47, "B边竖向内侧验算"},
    };
    for (const auto& [i, name] : named) {
        EXPECT_EQ(columns[i], name);
        EXPECT_EQ(cells[i].column, name);
    }
    // The B wall refers to the H wall and repeats its cells.
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(cells[24 + i].text, cells[i].text) << cells[i].column;
    EXPECT_EQ(cells[14].text, "Φ14@125");
}

TEST(SectionSix, TwoTextsOfOneCrackLimitWriteTheSameSection) {
    SettingTexts a, b;
    a.wlim = "0.2";
    b.wlim = "0.20";
    SectionSixInput in = workedWall();
    in.settings = readOrDefault(a);
    const Lines withA = sectionLines(designedSection(in));
    in.settings = readOrDefault(b);
    EXPECT_EQ(sectionLines(designedSection(in)), withA);
}

TEST(SectionSix, InputsSectionFiveCannotGiveAreRefused) {
    const struct {
        const char* what;
        WallMoments H, B;
        const char* quantity;
    } rows[] = {
        {"an H wall referred to itself", WallMoments::refersToH(), WallMoments::none(), ""},
        {"a part of a sum",
         WallMoments::printed(MomentCase::ClosedTwoWay, {{"Mx412", "0.89", 0.89}}),
         WallMoments::none(), "Mx412"},
        {"a part in the open two-way wall", WallMoments::none(),
         WallMoments::printed(MomentCase::OpenTwoWay, {{"Mx401", "1.2", 1.2}}), "Mx401"},
        {"a moment of another case",
         WallMoments::printed(MomentCase::OpenCantilever, {{"Mn1", "32.7", 32.7}}),
         WallMoments::none(), "Mn1"},
        {"a value that is not its text",
         WallMoments::printed(MomentCase::ClosedTwoWay, {{"Mx", "1.93", 1.94}}),
         WallMoments::none(), "Mx"},
        {"a text that is no number",
         WallMoments::printed(MomentCase::ClosedTwoWay, {{"My", "1.5E", 1.5}}), WallMoments::none(),
         "My"},
    };
    for (const auto& r : rows) {
        SectionSixInput in = workedWall();
        in.H = r.H;
        in.B = r.B;
        const Result<SectionSix> s = designSectionSix(in);
        ASSERT_FALSE(s.ok()) << r.what;
        EXPECT_EQ(s.error().quantity, r.quantity) << r.what;
        EXPECT_TRUE(s.error().message.starts_with("计算中断：")) << r.what;
    }
}

} // namespace
} // namespace varkel::design
