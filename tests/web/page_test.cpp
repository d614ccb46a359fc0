// The page's requests against the core, natively: the same answers the browser gets.
#include "web/page.h"

#include "diagrams/pictures.h"
#include "golden_args.h"
#include "io/encoding.h"
#include "io/input_file.h"
#include "io/rtf.h"
#include "run/run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace varkel {
namespace {

using json = nlohmann::ordered_json;

constexpr const char* date = "2026-12-21 9:05:07";
const json time = json::array({2026, 12, 21, 9, 5, 7});

json request(const testing::GoldenCase& c, const io::ProjectTexts& project = {}) {
    json fields = json::object(), settings = json::object(), texts = json::object();
    for (const FieldInfo& f : fieldTable())
        fields[std::string(f.name)] = c.fields.*f.text;
    for (const design::SettingInfo& s : design::settingTable())
        settings[std::string(s.name)] = c.options.settings.*s.text;
    for (const io::ProjectText& t : io::projectTexts())
        texts[std::string(t.name)] = project.*t.member;
    return {{"fields", fields},
            {"section", c.options.sectionSix},
            {"settings", settings},
            {"project", texts},
            {"time", time}};
}

TEST(Page, TablesAreTheCoresFieldsSettingsAndProjectTexts) {
    const json t = json::parse(web::Page::tables());
    ASSERT_EQ(t["fields"].size(), fieldCount);
    const Fields defaults;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const FieldInfo& f = fieldTable()[i];
        const json& j = t["fields"][i];
        EXPECT_EQ(j["name"], f.name);
        EXPECT_EQ(j["label"], f.label);
        EXPECT_EQ(j["title"], fieldTitle(f));
        EXPECT_EQ(j["range"], fieldRangeText(f));
        EXPECT_EQ(j["default"], defaults.*f.text);
        ASSERT_EQ(j["picks"].size(), f.picks.size());
        for (std::size_t k = 0; k < f.picks.size(); ++k)
            EXPECT_EQ(j["picks"][k], f.picks[k]);
    }
    ASSERT_EQ(t["settings"].size(), design::settingTable().size());
    const design::SettingTexts settingDefaults;
    for (std::size_t i = 0; i < design::settingTable().size(); ++i) {
        const design::SettingInfo& s = design::settingTable()[i];
        const json& j = t["settings"][i];
        EXPECT_EQ(j["name"], s.name);
        EXPECT_EQ(j["caption"], design::settingCaption(s));
        EXPECT_EQ(j["default"], settingDefaults.*s.text);
        EXPECT_EQ(j["choices"].size(), s.choices.size());
        EXPECT_EQ(j["range"], s.range);
    }
    ASSERT_EQ(t["project"].size(), io::projectTextCount);
    EXPECT_EQ(t["project"][0]["name"], "project");
}

// The book the page shows and downloads for every golden case: the golden bytes, its lines,
// and the RTF the results window saves.
TEST(Page, EveryGoldenCaseGivesItsBookLinesAndRtf) {
    for (const auto& args : testing::goldenCases()) {
        const testing::GoldenCase c = testing::goldenCase(args);
        const io::ProjectTexts project{"某水厂", "清水池", "张三", "", "王五"};
        web::Page page;
        const json answer = json::parse(page.run(request(c, project).dump()));
        ASSERT_TRUE(answer["ok"]) << args << answer.dump();
        auto report = args;
        report.replace_extension(".tmp");
        const Result<std::string> text = page.bookText();
        ASSERT_TRUE(text.ok());
        EXPECT_TRUE(*text == testing::readBytes(report)) << report;
        const RunResult r = runCalculation(c.fields, date, c.options);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(answer["lines"], r->lines()) << args;
        EXPECT_EQ(answer["landscape"], io::rtfPage(r->lines(), io::RtfFont{}).landscape);
        const Result<std::string> rtf = page.bookRtf();
        ASSERT_TRUE(rtf.ok()) << rtf.error().message;
        EXPECT_TRUE(*rtf == io::bookRtf(*r, project)) << args;
    }
}

// The verdicts line says what the book concludes, in the words of the window's strip.
TEST(Page, VerdictsAreTheBooksConclusions) {
    struct Case {
        const char* name;
        const char* args;
        std::vector<std::string> verdicts; // label: verdict (detail)
    };
    const Case cases[] = {
        {"the default pool",
         "default",
         {"地基承载力: 满足 (R0 = 46 < R = 90 kPa)", "整体抗浮: 满足 (Fk = 463 > Kf·Fw = 89.1 kN)",
          "局部抗浮: 满足 (G1 = 16 > Fw1 = 7 kN/m²)", "H边: 最大弯矩 My0 = -7.02 kN·m (双向板)",
          "B边: 同H边 ()"}},
        {"ties are insufficient",
         "verdict-ties",
         {"地基承载力: 不满足 (R0 = 46 ≥ R = 46 kPa)",
          "整体抗浮: 不满足 (Fk = 463 ≤ Kf·Fw = 463 kN)",
          "局部抗浮: 不满足 (G1 = 16 ≤ Fw1 = 40 kN/m²)", "H边: 最大弯矩 My0 = -12.6 kN·m (双向板)",
          "B边: 同H边 ()"}},
        {"no ground water, no columns", "no-columns-dry", {}},
    };
    for (const Case& c : cases) {
        web::Page page;
        const testing::GoldenCase g =
            testing::goldenCase(std::string(VARKEL_GOLDEN_DIR) + "/" + c.args + ".args");
        const json answer = json::parse(page.run(request(g).dump()));
        ASSERT_TRUE(answer["ok"]) << c.name;
        std::vector<std::string> shown;
        for (const json& v : answer["verdicts"])
            shown.push_back(v["label"].get<std::string>() + ": " + v["verdict"].get<std::string>() +
                            " (" + v["detail"].get<std::string>() + ")");
        if (c.verdicts.empty()) {
            // The checks that need no verdict say so, and compare nothing.
            EXPECT_EQ(shown[1], "整体抗浮: 不需验算 ()") << c.name;
            EXPECT_EQ(shown[2], "局部抗浮: 不需验算 ()") << c.name;
            EXPECT_TRUE(answer["verdicts"][1]["pass"].is_null());
        } else {
            EXPECT_EQ(shown, c.verdicts) << c.name;
        }
        // The run takes Hw from H0: the note says so when the typed text differs.
        EXPECT_TRUE(answer["notes"].empty()) << c.name;
    }
    web::Page page;
    testing::GoldenCase g;
    g.fields.Hw = "1000";
    const json answer = json::parse(page.run(request(g).dump()));
    EXPECT_EQ(answer["notes"], json::array({"池内水位按池深 H0 = 2400 mm 计算"}));
}

// With section 六 a last verdict gives the worst face, as the window's strip does.
TEST(Page, SectionSixVerdictNamesTheWorstFace) {
    struct Case {
        const char* args;
        const char* verdict;
        bool pass;
    };
    for (const Case& c :
         {Case{"design-default", "满足", true}, Case{"design-two-way-crack-trials", "满足", true},
          Case{"design-open-too-thin-plain-bars", "不满足", false}}) {
        const testing::GoldenCase g =
            testing::goldenCase(std::string(VARKEL_GOLDEN_DIR) + "/" + c.args + ".args");
        web::Page page;
        const json answer = json::parse(page.run(request(g).dump()));
        ASSERT_TRUE(answer["ok"]) << c.args;
        const json& last = answer["verdicts"].back();
        EXPECT_EQ(last["label"], "配筋及裂缝") << c.args;
        EXPECT_EQ(last["verdict"], c.verdict) << c.args;
        EXPECT_EQ(last["pass"], c.pass) << c.args;
        // Where it stands: a wall, a direction and a face the book names.
        const RunResult r = runCalculation(g.fields, date, g.options);
        const auto worst = design::worstVerdict(*r->sectionSix);
        ASSERT_TRUE(worst.has_value());
        const std::string detail = last["detail"];
        if (!c.pass)
            EXPECT_TRUE(detail.starts_with(std::string(design::wallName(worst->wall)) + " " +
                                           std::string(design::directionName(worst->direction)) +
                                           " " + std::string(design::faceName(worst->face))))
                << detail;
        else
            EXPECT_TRUE(detail.starts_with("最不利 ")) << detail;
    }
}

// A refused run answers with the core's error, and the downloads after it are refused until a
// run succeeds again.
TEST(Page, ARefusedRunRefusesTheDownloads) {
    struct Case {
        const char* name;
        const char* field;
        const char* text;
    };
    const Case cases[] = {
        {"a field that is no number", "H", "abc"},
        {"a field beyond its range", "H0", "0"},
        {"a setting that is no number", "cover", "abc"},
        {"a setting that is no choice", "concrete", "C99"},
    };
    for (const Case& c : cases) {
        web::Page page;
        testing::GoldenCase g;
        ASSERT_TRUE(json::parse(page.run(request(g).dump()))["ok"]);
        if (const FieldInfo* f = findField(c.field))
            g.fields.*f->text = c.text;
        else
            g.options.settings.*design::findSetting(c.field)->text = c.text;
        const json answer = json::parse(page.run(request(g).dump()));
        ASSERT_FALSE(answer["ok"]) << c.name;
        const RunResult r = runCalculation(g.fields, date, g.options);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(answer["error"]["message"], r.error().message) << c.name;
        EXPECT_EQ(answer["error"]["field"], c.field) << c.name;
        const Result<std::string> text = page.bookText();
        ASSERT_FALSE(text.ok()) << c.name;
        EXPECT_EQ(text.error().message, r.error().message);
        EXPECT_FALSE(page.bookRtf().ok()) << c.name;
        EXPECT_FALSE(page.pictures().ok()) << c.name;
    }
}

TEST(Page, ABadProjectTextRefusesTheRtfNamingIt) {
    web::Page page;
    ASSERT_TRUE(json::parse(page.run(request({}, {"", "", "", "a\nb", ""}).dump()))["ok"]);
    const Result<std::string> rtf = page.bookRtf();
    ASSERT_FALSE(rtf.ok());
    EXPECT_EQ(rtf.error().field, "checker");
    EXPECT_TRUE(page.bookText().ok()); // the book itself stands
}

// The pictures the page shows are the RTF's, in its order.
TEST(Page, PicturesAreTheBooksMomentDiagrams) {
    web::Page page;
    ASSERT_TRUE(json::parse(page.run(request({}).dump()))["ok"]);
    const Result<std::string> bytes = page.pictures();
    ASSERT_TRUE(bytes.ok());
    const RunResult r = runCalculation(Fields{}, date);
    const std::vector<diagrams::Picture> expected = diagrams::momentPictures(*r);
    ASSERT_FALSE(expected.empty());
    std::size_t at = 0;
    const auto number = [&] {
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n |= std::uint32_t(static_cast<unsigned char>((*bytes)[at++])) << (8 * i);
        return n;
    };
    for (const diagrams::Picture& p : expected) {
        const std::uint32_t size = number();
        EXPECT_EQ(number(), std::uint32_t(p.width));
        EXPECT_EQ(number(), std::uint32_t(p.height));
        ASSERT_EQ(size, p.png.size());
        EXPECT_TRUE(bytes->compare(at, size, p.png) == 0);
        at += size;
    }
    EXPECT_EQ(at, bytes->size());
}

// 无 and 否 put "0" in both fields of their pair, keeping the texts shown (typed since the last
// run too); 有 and 是 give them back, as the window's document does.
TEST(Page, AnOptionPairSwitchedOffAndOnGivesItsFieldsBackTheirTexts) {
    struct Case {
        const char* pair;
        const char* fields[2];
        const char* typed[2];
    };
    for (const Case& c : {Case{"columns", {"n1", "a1"}, {"4", "350"}},
                          Case{"groundWater", {"Hd", "Kf"}, {"800", "1.20"}}}) {
        web::Page page;
        ASSERT_TRUE(json::parse(page.run(request({}).dump()))["ok"]);
        json texts = request({});
        texts.erase("time");
        for (int i = 0; i < 2; ++i)
            texts["fields"][c.fields[i]] = c.typed[i];
        const auto choose = [&](bool on) {
            json r = texts;
            r["pair"] = c.pair;
            r["on"] = on;
            return json::parse(page.choosePair(r.dump()));
        };
        const json off = choose(false);
        ASSERT_TRUE(off["ok"]) << off.dump();
        EXPECT_EQ(off["pairs"][c.pair], false);
        for (const char* f : c.fields)
            EXPECT_EQ(off["fields"][f], "0") << c.pair;
        // Locked, the page sends the fields' "0"s with its texts.
        for (const char* f : c.fields)
            texts["fields"][f] = "0";
        const json on = choose(true);
        ASSERT_TRUE(on["ok"]) << on.dump();
        EXPECT_EQ(on["pairs"], json({{"columns", true}, {"groundWater", true}}));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(on["fields"][c.fields[i]], c.typed[i]) << c.pair;
        EXPECT_EQ(on["fields"]["H"], "3000");
    }

    // What the script might send wrong is refused; a pair the page names is switched.
    web::Page page;
    for (const char* r : {R"({"on": true})", R"({"pair": "walls", "on": true})",
                          R"({"pair": "columns"})", R"({"pair": "columns", "on": 1})",
                          R"({"pair": "columns", "on": false, "fields": {"n1": 4}})"}) {
        const json answer = json::parse(page.choosePair(r));
        EXPECT_FALSE(answer["ok"]) << r;
        EXPECT_FALSE(answer["error"]["message"].get<std::string>().empty()) << r;
    }
    const json off = json::parse(page.choosePair(R"({"pair": "columns", "on": false})"));
    EXPECT_EQ(off["fields"]["a1"], "0");
    EXPECT_EQ(json::parse(page.choosePair(R"({"pair": "columns", "on": true})"))["fields"]["a1"],
              "300");
}

// What the script sends wrong is an answer, never a crash.
TEST(Page, AMalformedRequestIsAnError) {
    const char* requests[] = {
        "",
        "[]",
        "{",
        R"({"fields": 3, "time": [2026,12,21,9,5,7]})",
        R"({"fields": {"H": 3000}, "time": [2026,12,21,9,5,7]})",
        R"({"section": "yes",
        "time": [2026,12,21,9,5,7]})",
        R"({"project": [], "time": [2026,12,21,9,5,7]})",
        R"({"fields": {}})",
        R"({"time": [2026, 12]})",
        R"({"time": [2026,12,21,9,5,"7"]})",
    };
    for (const char* r : requests) {
        web::Page page;
        const json answer = json::parse(page.run(r));
        EXPECT_FALSE(answer["ok"]) << r;
        EXPECT_FALSE(answer["error"]["message"].get<std::string>().empty()) << r;
        EXPECT_FALSE(page.bookText().ok()) << r;
    }
}

// A file opened and saved again: the same bytes as the desktop writes, the members this
// version does not know kept, the fields, design and project objects as the file says, the
// title's name and mark as the window's.
TEST(Page, OpenAndSaveKeepTheFileAsTheDesktopWritesIt) {
    io::InputSet set;
    set.fields.H = "6000";
    set.fields.Kf = "1.15";
    set.fields.n1 = "0";
    set.fields.a1 = "0";
    set.design = io::DesignChoice{true, {}, {}};
    set.design->settings.cover = "40";
    set.design->settings.wlim = "0.2";
    set.project.project = "某水厂";
    set.otherMembers = {{"later", R"({"x": 2.50})"}};
    const Result<std::string> bytes = io::formatInputSet(set);
    ASSERT_TRUE(bytes.ok());

    web::Page page;
    EXPECT_EQ(json::parse(page.file()), json({{"name", ""}, {"modified", false}}));
    const json opened = json::parse(page.open(*bytes, "池A.varkel"));
    ASSERT_TRUE(opened["ok"]) << opened.dump();
    EXPECT_EQ(opened["fields"]["H"], "6000");
    EXPECT_EQ(opened["fields"]["Kf"], "1.15");
    EXPECT_EQ(opened["section"], true);
    EXPECT_EQ(opened["settings"]["cover"], "40");
    EXPECT_EQ(opened["settings"]["wlim"], "0.2");
    EXPECT_EQ(opened["project"]["project"], "某水厂");
    EXPECT_EQ(opened["pairs"], json({{"columns", false}, {"groundWater", true}}));
    EXPECT_TRUE(opened["notes"].empty());
    EXPECT_EQ(opened["file"], json({{"name", "池A.varkel"}, {"modified", false}}));

    // The page sends its texts back with each run; typed back as they were, nothing is
    // modified, and a save writes the file's own bytes.
    json texts = {{"fields", opened["fields"]},
                  {"section", opened["section"]},
                  {"settings", opened["settings"]},
                  {"project", opened["project"]},
                  {"time", time}};
    texts["fields"]["B"] = "5000";
    EXPECT_EQ(json::parse(page.run(texts.dump()))["file"]["modified"], true);
    texts["fields"]["B"] = "3000";
    EXPECT_EQ(json::parse(page.run(texts.dump()))["file"]["modified"], false);
    const Result<std::string> saved = page.save();
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_EQ(*saved, *bytes);

    // A file without a design object: the section off, the page's settings its own; the notes
    // name what it lacked.
    const json plain = json::parse(page.open(R"({"format": "varkel-pool", "version": 1,
        "fields": {"H": "5000"}})",
                                             "plain.varkel"));
    ASSERT_TRUE(plain["ok"]);
    EXPECT_EQ(plain["section"], false);
    EXPECT_EQ(plain["settings"]["cover"], "40");
    EXPECT_EQ(plain["notes"].size(), 1u);
    EXPECT_TRUE(
        plain["notes"][0].get<std::string>().starts_with("输入文件“plain.varkel”中没有 B、"));
    EXPECT_EQ(plain["fields"]["B"], "3000");

    // Refused, the page keeps its document.
    const json bad = json::parse(page.open("{\"format\": \"other\"}", "bad.varkel"));
    EXPECT_FALSE(bad["ok"]);
    EXPECT_TRUE(
        bad["error"]["message"].get<std::string>().starts_with("无法打开输入文件“bad.varkel”："));
    EXPECT_EQ(json::parse(page.file())["name"], "plain.varkel");

    // Nothing open, a save names the file as the page downloads it.
    web::Page fresh;
    ASSERT_TRUE(json::parse(fresh.run(request({}).dump()))["ok"]);
    ASSERT_TRUE(fresh.save().ok());
    EXPECT_EQ(json::parse(fresh.file()), json({{"name", "Varkel.varkel"}, {"modified", false}}));
}

} // namespace
} // namespace varkel
