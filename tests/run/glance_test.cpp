// A book at a glance, against the golden books: each line says what its book prints, with the
// figures the book prints, read from the book's own bytes.
#include "calc/report.h"
#include "golden_args.h"
#include "numbers/gbk.h"
#include "report_lines.h"
#include "run/glance.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace varkel {
namespace {

using testing::Lines;

// A golden book's lines, decoded from its GBK bytes.
Lines goldenBook(std::filesystem::path args) {
    std::string text;
    EXPECT_TRUE(gbk::appendUtf8(text, testing::readBytes(args.replace_extension(".tmp"))));
    return splitLines(text);
}

bool contains(const Lines& lines, std::string_view text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// The lines from the first that contains from to the one before the first after it that
// contains one of ends; to the end without one.
Lines part(const Lines& lines, std::string_view from, std::vector<std::string_view> ends = {}) {
    Lines out;
    bool in = false;
    for (const std::string& l : lines) {
        if (!in && l.find(from) != std::string::npos) {
            in = true;
        } else if (in) {
            for (std::string_view end : ends)
                if (l.find(end) != std::string::npos) return out;
        }
        if (in) out.push_back(l);
    }
    return out;
}

// The groups of pattern's first match in lines; empty when no line matches.
std::vector<std::string> match(const Lines& lines, const char* pattern) {
    const std::regex re(pattern);
    for (const std::string& l : lines)
        if (std::smatch m; std::regex_search(l, m, re))
            return std::vector<std::string>(m.begin() + 1, m.end());
    return {};
}

struct Expected {
    std::string text;
    Standing standing;
};

// A compared check as its section prints it: the two figures, and whether it holds.
Expected compared(std::string_view check, const std::vector<std::string>& figures,
                  const char* names[2], const char* unit, bool holds, const char* signs[2]) {
    EXPECT_EQ(figures.size(), 2u) << check;
    if (figures.size() != 2) return {};
    return {std::string(check) + (holds ? " 满足：" : " 不满足：") + names[0] + " = " + figures[0] +
                " " + signs[holds ? 0 : 1] + " " + names[1] + " = " + figures[1] + " " + unit,
            holds ? Standing::Passes : Standing::Fails};
}

// Section 六's line as the book reads: every face of every wall designed, in book order, with
// its verdict and the crack width it stands with; the worst (壁厚不足, then 不满足), the first
// of equal ones; when every face suffices, the first of the widest cracks.
Expected sectionSixAsPrinted(const Lines& six) {
    struct FaceRead {
        std::string wall, direction, face;
        int badness = 0; // 满足 0, 不满足 1, 壁厚不足 2
        std::optional<std::string> wmax;
    };
    std::vector<FaceRead> faces;
    std::string wall, direction;
    const std::regex wallHead(R"(\((H边|B边)\)池壁配筋及裂缝宽度验算(.*))");
    const std::regex directionHead(R"(^ +\d\.(水平|竖向)(?:向)?钢筋)"); // 水平向钢筋, 竖向钢筋
    const std::regex faceHead(R"(^ +\(\d\)(外侧|内侧)：)");
    const std::regex crack(R"(wmax = (\S+) mm (?:≤|>) wlim)");
    for (const std::string& l : six) {
        std::smatch m;
        if (std::regex_search(l, m, wallHead)) {
            // A B wall that refers to the H wall has its bars and is never named.
            wall = m[2].str().find("同H边") != std::string::npos ? "" : m[1].str();
        } else if (wall.empty()) {
            continue;
        } else if (std::regex_search(l, m, directionHead)) {
            direction = m[1];
        } else if (std::regex_search(l, m, faceHead)) {
            faces.push_back({wall, direction, m[1], 0, std::nullopt});
        } else if (!faces.empty()) {
            FaceRead& f = faces.back();
            // The standing trial comes after the rejected ones; the verdict stands last.
            if (std::regex_search(l, m, crack)) f.wmax = m[1];
            if (l.find("壁厚不足，需加大池壁厚度") != std::string::npos)
                f.badness = 2;
            else if (l.find("不满足") != std::string::npos)
                f.badness = std::max(f.badness, 1);
        }
    }
    if (faces.empty()) return {"配筋及裂缝 不计算", Standing::Informs};
    const FaceRead* shown = &faces.front();
    for (const FaceRead& f : faces)
        if (f.badness > shown->badness) shown = &f;
    if (shown->badness == 0)
        for (const FaceRead& f : faces)
            if (f.wmax && (!shown->wmax || std::stod(*f.wmax) > std::stod(*shown->wmax)))
                shown = &f;
    std::string text = shown->badness == 0 ? "配筋及裂缝 满足：最不利 " : "配筋及裂缝 不满足：";
    text += shown->wall + " " + shown->direction + " " + shown->face;
    if (shown->badness == 2) text += " 壁厚不足";
    if (shown->wmax) text += " wmax = " + *shown->wmax + " mm";
    return {text, shown->badness == 0 ? Standing::Passes : Standing::Fails};
}

// Every line of every golden book's glance is what the book prints: its verdicts in their
// words, with the figures as the book prints them; each wall's largest moment printed in that
// wall's block; and a note wherever the book is of other texts than those typed.
TEST(Glance, EveryGoldenBookAtAGlanceIsWhatTheBookPrints) {
    const char* R[2] = {"R0", "R"};
    const char* F[2] = {"Fk", "Kf·Fw"};
    const char* G[2] = {"G1", "Fw1"};
    const char* lessThan[2] = {"<", "≥"};
    const char* greaterThan[2] = {">", "≤"};
    const auto cases = testing::goldenCases();
    ASSERT_GE(cases.size(), 20u);
    for (const auto& args : cases) {
        SCOPED_TRACE(args.stem().string());
        const testing::GoldenCase c = testing::goldenCase(args);
        const RunResult r = runCalculation(c.fields, "2026-12-21 9:05:07", c.options);
        ASSERT_TRUE(r.ok()) << r.error().message;
        const std::vector<GlanceLine> lines = glance(*r, c.fields);
        const Lines book = goldenBook(args);

        std::vector<Expected> expected;
        const Lines one = part(book, "一.地基承载力验算", {"二.水池整体抗浮验算"});
        expected.push_back(compared("地基承载力",
                                    match(one, R"(R0 = +(\d+) \(KN/m\^2\) [<>] R = ?(\d+)\()"), R,
                                    "kPa", contains(one, "地基承载力满足要求"), lessThan));
        const Lines two = part(book, "二.水池整体抗浮验算", {"三.水池局部抗浮验算"});
        if (contains(two, "不需验算"))
            expected.push_back({"整体抗浮 不需验算", Standing::Informs});
        else
            expected.push_back(
                compared("整体抗浮", match(two, R"(Fk= *(-?\d+) \(KN\) [<>] Kf \* Fw= *(\S+) \()"),
                         F, "kN", contains(two, "整体抗浮验算满足要求"), greaterThan));
        const Lines three = part(book, "三.水池局部抗浮验算", {"四.荷 载 计 算"});
        if (contains(three, "池内无支柱"))
            expected.push_back({"局部抗浮 不需验算（无支柱）", Standing::Informs});
        else if (contains(three, "不需验算"))
            expected.push_back({"局部抗浮 不需验算", Standing::Informs});
        else
            expected.push_back(
                compared("局部抗浮", match(three, R"(G1= *(\d+) \(KN/m\^2\) [<>] Fw1= *(\d+) \()"),
                         G, "kN/m²", contains(three, "满足要求"), greaterThan));
        ASSERT_GE(lines.size(), 5u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[i].text(), expected[i].text);
            EXPECT_EQ(lines[i].standing, expected[i].standing) << expected[i].text;
        }

        // Each wall: its largest moment stands on its symbol's line in the wall's block, or on
        // one of the few lines that carry its formula on; or the block refers to the H wall, or
        // prints no moment.
        const Lines five = part(book, "五.内 力 计 算", {"六.配 筋 及 裂 缝 验 算"});
        const Lines walls[2] = {part(five, "(H边)池壁内力计算", {"(B边)池壁内力计算"}),
                                part(five, "(B边)池壁内力计算")};
        for (std::size_t w = 0; w < 2; ++w) {
            const GlanceLine& line = lines[3 + w];
            EXPECT_EQ(line.label, w == 0 ? "H边" : "B边");
            EXPECT_EQ(line.standing, Standing::Informs);
            if (line.words == "同H边") {
                // The sentence may stand without a head of its own.
                EXPECT_EQ(w, 1u);
                EXPECT_TRUE(contains(five, "参见H边") || contains(five, "同H边"));
                continue;
            }
            if (line.words == "不计算弯矩") {
                EXPECT_FALSE(contains(walls[w], "(KN-m)")) << line.text();
                continue;
            }
            std::smatch m;
            ASSERT_TRUE(
                std::regex_match(line.words, m, std::regex("最大弯矩 (\\S+) = (\\S+) kN·m")))
                << line.words;
            const std::regex printed(
                "= *" + std::regex_replace(m[2].str(), std::regex(R"([.\-])"), R"(\$&)") +
                R"( *\(KN-m\))");
            bool found = false;
            for (std::size_t i = 0; i < walls[w].size(); ++i)
                if (walls[w][i].find(m[1].str()) != std::string::npos)
                    for (std::size_t j = i; j < std::min(i + 4, walls[w].size()); ++j)
                        found = found || std::regex_search(walls[w][j], printed);
            EXPECT_TRUE(found) << line.text();
        }

        std::size_t next = 5;
        if (c.options.sectionSix) {
            ASSERT_GT(lines.size(), next);
            const Expected six = sectionSixAsPrinted(part(book, "六.配 筋 及 裂 缝 验 算"));
            EXPECT_EQ(lines[next].text(), six.text);
            EXPECT_EQ(lines[next].standing, six.standing) << six.text;
            ++next;
        }

        // The notes: the book's Hw, when it is not the text typed; no columns in the book of a
        // pool typed with columns.
        std::vector<std::string> notes;
        const std::vector<std::string> Hw = match(book, R"(池内水位Hw=(\d+)\(mm\))");
        ASSERT_EQ(Hw.size(), 1u);
        if (Hw[0] != c.fields.Hw) notes.push_back("池内水位按池深 H0 = " + Hw[0] + " mm 计算");
        if (!contains(book, "支 柱 数n1=") && c.fields.n1 != "0")
            notes.push_back("开口水池按无支柱计算（支柱数 n1 = 0）");
        std::vector<std::string> shown;
        for (std::size_t i = next; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].topic, GlanceTopic::Note);
            EXPECT_EQ(lines[i].standing, Standing::Informs);
            shown.push_back(lines[i].text());
        }
        EXPECT_EQ(shown, notes);
    }
}

// The words of the walls' lines, and of section 六 where no wall is designed, exactly: each
// case of section 五, a moment printed cut to its width ("-20."), a B wall referred to the H
// wall, an open pool's deep walls.
TEST(Glance, EachKindOfWallLineInItsWords) {
    struct Case {
        const char* args;
        bool sectionSix;
        std::vector<std::string> lines; // from the H wall's line on, notes left out
    };
    const Case cases[] = {
        {"default", false, {"H边 最大弯矩 My0 = -7.02 kN·m（双向板）", "B边 同H边"}},
        {"b-cantilever-h-two-way",
         false,
         {"H边 最大弯矩 My0 = -14.2 kN·m（双向板）", "B边 最大弯矩 Mn2 = -20. kN·m（挡土墙）"}},
        {"deep-both",
         false,
         {"H边 最大弯矩 Mx403 = -2.5 kN·m（深池）", "B边 最大弯矩 Mx403 = -2.0 kN·m（深池）"}},
        {"open-deep-6000-texts", false, {"H边 不计算弯矩", "B边 不计算弯矩"}},
        {"open-deep-6000-texts", true, {"H边 不计算弯矩", "B边 不计算弯矩", "配筋及裂缝 不计算"}},
        {"open-deep-same-texts", false, {"H边 不计算弯矩", "B边 同H边"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        testing::GoldenCase g =
            testing::goldenCase(std::string(VARKEL_GOLDEN_DIR) + "/" + c.args + ".args");
        g.options.sectionSix = c.sectionSix;
        const RunResult r = runCalculation(g.fields, "d", g.options);
        ASSERT_TRUE(r.ok()) << r.error().message;
        std::vector<std::string> shown;
        for (const GlanceLine& l : glance(*r, g.fields))
            if (l.topic != GlanceTopic::Note && l.topic >= GlanceTopic::WallH)
                shown.push_back(l.text());
        EXPECT_EQ(shown, c.lines);
        for (const GlanceLine& l : glance(*r, g.fields)) {
            if (l.topic == GlanceTopic::WallH || l.topic == GlanceTopic::WallB ||
                (l.topic == GlanceTopic::SectionSix && l.words == "不计算")) {
                EXPECT_EQ(l.standing, Standing::Informs) << l.text();
            }
        }
    }
}

// The notes follow the texts typed, not the book: a water level typed other than H0, columns
// typed for an open pool, both; none when the texts are those the run takes.
TEST(Glance, NotesSayWhatTheRunTookInPlaceOfTheTextsTyped) {
    struct Case {
        const char* Hw;
        const char* h2;
        const char* n1;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"2400", "100", "1", {}},
        {"2000", "100", "1", {"池内水位按池深 H0 = 2400 mm 计算"}},
        {"2400.0", "100", "1", {"池内水位按池深 H0 = 2400 mm 计算"}},
        {"2400", "0", "1", {"开口水池按无支柱计算（支柱数 n1 = 0）"}},
        {"2400", "0", "0", {}},
        {"1000",
         "0",
         "3",
         {"池内水位按池深 H0 = 2400 mm 计算", "开口水池按无支柱计算（支柱数 n1 = 0）"}},
    };
    for (const Case& c : cases) {
        const Fields typed = testing::fields({{"Hw", c.Hw}, {"h2", c.h2}, {"n1", c.n1}});
        const RunResult r = runCalculation(typed, "d");
        ASSERT_TRUE(r.ok()) << r.error().message;
        std::vector<std::string> notes;
        for (const GlanceLine& l : glance(*r, typed))
            if (l.topic == GlanceTopic::Note) {
                EXPECT_TRUE(l.label.empty());
                EXPECT_EQ(l.text(), l.words);
                notes.push_back(l.words);
            }
        EXPECT_EQ(notes, c.notes) << c.Hw << ", " << c.h2 << ", " << c.n1;
    }
}

// A book that concludes nothing for a check (no pool a run accepts gives one) still has its
// line, which informs.
TEST(Glance, ACheckWithoutAVerdictSaysSo) {
    RunResult r = runCalculation(Fields{}, "d");
    ASSERT_TRUE(r.ok());
    r->summary.antiFloating.local = Verdict::None;
    const std::vector<GlanceLine> lines = glance(*r, r->fields);
    EXPECT_EQ(lines[2].text(), "局部抗浮 无结论");
    EXPECT_EQ(lines[2].standing, Standing::Informs);
}

} // namespace
} // namespace varkel
