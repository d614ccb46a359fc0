#include "golden_walls.h"
#include "reference.h"

#include "design/section_six.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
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
                   const char* wlim, const char* gamma, const char* psiq, const char* outer) {
    return {concrete, steel, cover, bar, wlim, gamma, psiq, outer};
}

const SettingsRow settingsRows[] = {
    {SettingTexts{}, ""},
    {texts("C25", "HPB300", "25", "8", "0.25", "1.2", "0.8", "竖向"), ""},
    {texts("C40", "HRB335", "50", "25", "0.20", "2.0", "0.5", "水平"), "250"},
    {texts("C35", "HRB400", "15", "10", "0.25", "1.0", "1.0", "竖向"), "150"},
    {texts("C30", "HRB400", "40", "16", "0.2", "1.35", "1", "水平"), "120"},
    {texts("C25", "HRB335", "100", "22", "0.20", "1.5", "0.9", "竖向"), "200"},
    {texts("C30", "HPB300", "60", "25", "0.25", "1.27", "0.6", "水平"), "130"},
    {texts("C40", "HRB400", "50", "25", "0.20", "1.27", "1.0", "竖向"), "80"},
    {texts("C35", "HRB335", "30", "18", "0.20", "1.1", "0.75", "水平"), "400"},
};

// The face a moment's printed words say it pulls: a support moment the loaded face (外侧 under
// the outside pressures, 内侧 under the inside water), a span moment the other.
Face pulled(const golden::Moment& m) {
    const bool outside = (m.position == Position::Support) == (m.loadCase == LoadCase::External);
    return outside ? Face::Outside : Face::Inside;
}

// The reference's cells of one face of a wall direction.
std::vector<std::string> referenceCells(const std::vector<golden::Moment>& moments, Direction d,
                                        Face f, const SettingsRow& row, double h, bool outer,
                                        std::string& symbol) {
    const golden::Moment* largest = nullptr;
    long long Mk = 0; // hundredths
    for (const golden::Moment& m : moments) {
        const long long v = reference::units(
            reference::rounded(std::fabs(std::strtod(m.text.c_str(), nullptr)), 2));
        if (m.direction == d && pulled(m) == f && (!largest || v > Mk)) {
            largest = &m;
            Mk = v;
        }
    }
    if (!largest) return {"", "", "", "", "", "<no moment>"};
    symbol = largest->symbol;
    const SettingTexts& t = row.texts;
    const double cover = std::strtod(t.cover.c_str(), nullptr);
    const double bar = std::strtod(t.bar.c_str(), nullptr);
    const reference::Result r = reference::design(
        {static_cast<double>(Mk) / 100, h, outer ? cover : cover + bar, bar,
         reference::materials(t.concrete, t.steel), std::strtod(t.gamma.c_str(), nullptr),
         std::strtod(t.psiq.c_str(), nullptr), std::strtod(t.wlim.c_str(), nullptr)});
    return {reference::rounded(static_cast<double>(Mk) / 100, 2),
            r.AsReq,
            r.bars,
            r.AsProv,
            r.wmax,
            r.verdict};
}

TEST(SectionSix, SettingsOverTheGoldenPoolsAgreeWithASecondComputation) {
    std::set<std::string> verdicts;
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

            const bool outerHorizontal = row.texts.outer == "水平";
            for (int w = 0; w < 2; ++w) {
                // A referred B wall shows the H wall's cells.
                const golden::Wall& wall =
                    w == 1 && walls.B.kind != WallMoments::Kind::RefersToH ? walls.B : walls.H;
                const WallDesign& design = s->designOf(w ? Wall::B : Wall::H);
                for (int d = 0; d < 2; ++d)
                    for (int f = 0; f < 2; ++f) {
                        const Direction direction =
                            d == 0 ? Direction::Horizontal : Direction::Vertical;
                        const Face face = f == 0 ? Face::Outside : Face::Inside;
                        std::string symbol;
                        const std::vector<std::string> expected = referenceCells(
                            wall.moments, direction, face, row, h,
                            (direction == Direction::Horizontal) == outerHorizontal, symbol);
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
                        ASSERT_NE(expected[5], "<no moment>") << where;
                        for (std::size_t k = 0; k < 6; ++k)
                            EXPECT_EQ(cells[at + k].text, expected[k])
                                << where << " cell " << cells[at + k].column;
                        EXPECT_EQ(design.face(direction, face).moment, symbol) << where;
                        verdicts.insert(expected[5]);
                    }
            }
            for (const std::string& line : sectionLines(*s)) {
                EXPECT_TRUE(golden::encodesAsGbk(line)) << name << ": " << line;
                EXPECT_TRUE(twoColumnsWide(line)) << name << ": " << line;
            }
        }
    }
    // The rows reach every verdict.
    EXPECT_EQ(verdicts, (std::set<std::string>{"满足", "不满足", "壁厚不足"}));
}

// The cells the reference leaves out of the comparison above, and the figures in between.
TEST(SectionSix, FiguresBetweenTheCellsAgreeWithASecondComputation) {
    const SettingsRow& row = settingsRows[2];
    const golden::Walls walls = golden::readWalls("tall-cantilevers-wide-moments");
    const Settings settings = readOrDefault(row.texts);
    int compared = 0;
    for (const double h : {250.0, 700.0, 900.0, 1200.0, 1500.0}) {
        const SectionSix s =
            designedSection({golden::wallMoments(walls.H), golden::wallMoments(walls.B), h,
                             std::to_string(static_cast<int>(h)), settings});
        for (int d = 0; d < 2; ++d) {
            const DirectionDesign& got =
                s.H.face(d ? Direction::Vertical : Direction::Horizontal, Face::Outside).design;
            const double Mk = std::fabs(got.Mk.value);
            const reference::Result r = reference::design(
                {Mk, h, got.c, 25, reference::materials("C40", "HRB335"), 2.0, 0.5, 0.20});
            EXPECT_EQ(got.alphaS ? got.alphaS->text : "", r.alphaS) << h;
            EXPECT_EQ(got.xi ? got.xi->text : "", r.xi) << h;
            EXPECT_EQ(got.As ? got.As->text : "", r.As) << h;
            if (!got.chosen()) continue;
            const CrackCheck& k = *got.chosen()->crack;
            EXPECT_EQ(k.sigma.text, r.sigma) << h;
            EXPECT_EQ(k.rhoTe.text, r.rhoTe) << h;
            EXPECT_EQ(k.psi.text, r.psi) << h;
            ++compared;
        }
    }
    EXPECT_GE(compared, 6);
}

// The worked wall, with its moments as section 五 would print them.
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

const Lines head = {
    "  ",
    "    六.配 筋 及 裂 缝 验 算",
    "     混凝土强度等级 C30：fc = 14.3(N/mm^2)  ft = 1.43(N/mm^2)  ftk = 2.01(N/mm^2)  α1 = 1.0",
    "     钢筋级别 HRB400：fy = 360(N/mm^2)  Es = 2.0*10^5(N/mm^2)  ν = 0.7  ξb = 0.518",
    "     保护层厚度c = 35(mm)  钢筋直径d = 14(mm)  裂缝宽度限值wlim = 0.20(mm)",
    "     荷载分项系数γ = 1.33333333333333  准永久值系数ψq = 1  外层钢筋：水平向",
    "     池壁厚度h = h4 = 300(mm)  计算宽度b = 1000(mm)",
    "     本节假定：池壁双层双向配筋，外侧、内侧各按使该侧受拉的弯矩配筋，水平向钢筋在外层；",
    "     弯矩按每米墙宽计；只按受弯计算，不计池壁轴力。",
};

TEST(SectionSix, WorkedWallLines) {
    const Lines lines = sectionLines(designedSection(workedWall()));
    // The steps of the vertical bars' 外侧, after its Mk.
    const Lines verticalOutside = {
        "           ( 2 )弯矩设计值Md = γ * Mk",
        "                             = 1.33333333333333 * 60",
        "                             = 80.00(KN-m)",
        "           ( 3 )截面有效高度h0 = h - c - d / 2",
        "                               = 300 - 49 - 14 / 2",
        "                               = 244(mm)",
        "           ( 4 )截面抵抗矩系数αs = Md * 10^6 / (α1 * fc * b * h0^2)",
        "                                  = 80.00 * 10^6 / (1.0 * 14.3 * 1000 * 244^2)",
        "                                  = 0.0940",
        "                αs,max = ξb * (1 - 0.5 * ξb) = 0.518 * (1 - 0.5 * 0.518) = 0.3838",
        "                αs = 0.0940 ≤ αs,max = 0.3838",
        "           ( 5 )相对受压区高度ξ = 1 - (1 - 2 * αs) ^ 0.5",
        "                                 = 1 - (1 - 2 * 0.0940) ^ 0.5",
        "                                 = 0.0989",
        "           ( 6 )受拉钢筋面积As = α1 * fc * b * ξ * h0 / fy",
        "                               = 1.0 * 14.3 * 1000 * 0.0989 * 244 / 360",
        "                               = 958(mm^2)",
        "           ( 7 )最小配筋面积As,min = max(0.20%, 0.45 * ft / fy) * b * h",
        "                                   = max(0.20%, 0.45 * 1.43 / 360) * 1000 * 300",
        "                                   = 600(mm^2)",
        "           ( 8 )所需钢筋面积As,req = max(As, As,min)",
        "                                   = max(958, 600)",
        "                                   = 958(mm^2)",
        "           ( 9 )选配钢筋：Φ14，间距 s 依次取 200、180、150、125、100(mm)",
        "                Φ14@200：As,prov = 770(mm^2) < As,req = 958(mm^2)",
        "                Φ14@180：As,prov = 855(mm^2) < As,req = 958(mm^2)",
        "                Φ14@150：As,prov = 1026(mm^2)，wmax = 0.211 mm > wlim = 0.20 mm",
        "                选用Φ14@125",
        "           ( 10 )实配钢筋面积As,prov = π * d^2 / 4 * 1000 / s",
        "                                     = π * 14^2 / 4 * 1000 / 125",
        "                                     = 1232(mm^2)",
        "           ( 11 )准永久组合弯矩Mq = ψq * Mk",
        "                                  = 1 * 60",
        "                                  = 60.00(KN-m)",
        "           ( 12 )钢筋应力σsq = Mq * 10^6 / (0.87 * As,prov * h0)",
        "                              = 60.00 * 10^6 / (0.87 * 1232 * 244)",
        "                              = 229.5(N/mm^2)",
        "           ( 13 )有效配筋率ρte = As,prov / (0.5 * b * h)",
        "                                = 1232 / (0.5 * 1000 * 300)",
        "                                = 0.0082",
        "           ( 14 )应变不均匀系数ψ = 1.1 - 0.65 * ftk / (ρte * σsq)",
        "                                  = 1.1 - 0.65 * 2.01 / (0.0082 * 229.5)",
        "                                  = 0.4066",
        "           ( 15 )最大裂缝宽度wmax = 1.8 * ψ * σsq / Es * (1.5 * c + 0.11 * d / ρte) * ν",
        "                                  = 1.8 * 0.4066 * 229.5 / 200000 * (1.5 * 49 + 0.11 * 14 / 0.0082) * 0.7",
        "                                  = 0.154(mm)",
        "                wmax = 0.154 mm ≤ wlim = 0.20 mm，满足要求",
    };
    const auto at = [&](const std::string& line) {
        const auto i = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(i, lines.end()) << line;
        return i;
    };
    ASSERT_GE(lines.size(), head.size() + 1);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + head.size()), head);
    // Each direction, the outer layer first, then each face, 外侧 first: the support moments
    // of the outside pressures pull 外侧, their span moments 内侧. A moment cut by its width in
    // section 五 is designed for as computed, and the line says so.
    const auto wall = at("    (H边)池壁配筋及裂缝宽度验算");
    const auto horizontal = at("          1.水平向钢筋（外层，c = 35 mm）");
    const auto hOutside = at("            (1)外侧：Mx0，池外（土、水）压力作用下的支座弯矩");
    const auto hOutsideMk = at("           ( 1 )弯矩标准值Mk = |Mx0| = 60.00(KN-m)");
    const auto hInside = at("            (2)内侧：Mx，池外（土、水）压力作用下的跨中弯矩");
    const auto hInsideMk =
        at("           ( 1 )弯矩标准值Mk = |Mx| = 45.20(KN-m) (五中按位宽印作 -45.)");
    const auto vertical = at("          2.竖向钢筋（内层，c = 保护层厚度 + d = 35 + 14 = 49 mm）");
    const auto vOutside = at("            (1)外侧：My0，池外（土、水）压力作用下的支座弯矩");
    const auto vOutsideMk = at("           ( 1 )弯矩标准值Mk = |My0| = 60.00(KN-m)");
    const auto vInside = at("            (2)内侧：My，池外（土、水）压力作用下的跨中弯矩");
    const auto vInsideMk =
        at("           ( 1 )弯矩标准值Mk = |My| = 60.04(KN-m) (五中按位宽印作 60.0)");
    const std::vector<Lines::const_iterator> order = {wall,       horizontal, hOutside, hOutsideMk,
                                                      hInside,    hInsideMk,  vertical, vOutside,
                                                      vOutsideMk, vInside,    vInsideMk};
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(wall - lines.begin(), static_cast<std::ptrdiff_t>(head.size()));
    ASSERT_GE(vInside - vOutsideMk, static_cast<std::ptrdiff_t>(verticalOutside.size()));
    EXPECT_EQ(
        Lines(vOutsideMk + 1, vOutsideMk + 1 + static_cast<std::ptrdiff_t>(verticalOutside.size())),
        verticalOutside);
    EXPECT_EQ(vInside - vOutsideMk, static_cast<std::ptrdiff_t>(verticalOutside.size()) + 1);
    EXPECT_EQ(lines.back(), "    (B边)池壁配筋及裂缝宽度验算同H边，计算从略，结果参见H边。");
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
         {"                                   = 6155(mm^2)",
          "                壁厚不足，需加大池壁厚度"}},
        {"no compression zone",
         "-600",
         "250",
         14,
         {"                αs = 1.2931 > αs,max = 0.3838",
          "                壁厚不足，需加大池壁厚度"}},
        {"bars too thin",
         "-60.",
         "300",
         8,
         {"                                  = 0.417(mm)",
          "                As,prov = 503 mm^2 < As,req = 890 mm^2，不满足，需加大钢筋直径或池壁厚度"}},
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
        "300.00", "6155", "",        "",    "",      "壁厚不足", // H边水平外侧: Mj1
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
