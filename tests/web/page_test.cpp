// The page's requests against the core, natively: the same answers the browser gets.
#include "web/page.h"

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

json request(const testing::GoldenCase& c) {
    json fields = json::object(), settings = json::object();
    for (const FieldInfo& f : fieldTable())
        fields[std::string(f.name)] = c.fields.*f.text;
    for (const design::SettingInfo& s : design::settingTable())
        settings[std::string(s.name)] = c.options.settings.*s.text;
    return {{"fields", fields},
            {"section", c.options.sectionSix},
            {"settings", settings},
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
        web::Page page;
        const json answer = json::parse(page.run(request(c).dump()));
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
        const io::ProjectTexts project{"某水厂", "清水池", "张三", "", "王五"};
        const Result<std::string> rtf = page.bookRtf(json{
            {"project",
             {{"project", "某水厂"},
              {"item", "清水池"},
              {"designer", "张三"},
              {"approver", "王五"}}}}.dump());
        ASSERT_TRUE(rtf.ok()) << rtf.error().message;
        EXPECT_TRUE(*rtf == io::bookRtf(*r, project)) << args;
    }
}

// The verdicts line says what the book concludes.
TEST(Page, VerdictsAreTheBooksConclusions) {
    struct Case {
        const char* name;
        const char* args;
        std::vector<std::string> verdicts; // label: verdict (detail)
    };
    const Case cases[] = {
        {"the default pool",
         "default",
         {"地基承载力: 满足 (R0 = 46 < R = 90)", "整体抗浮: 满足 (Fk = 463 > Kf·Fw = 89.1)",
          "局部抗浮: 满足 (G1 = 16 > Fw1 = 7)", "H边: My0 = -7.02 (KN-m) (双向板)",
          "B边: 同H边 ()"}},
        {"ties are insufficient",
         "verdict-ties",
         {"地基承载力: 不足 (R0 = 46 > R = 46)", "整体抗浮: 不足 (Fk = 463 < Kf·Fw = 463)",
          "局部抗浮: 不足 (G1 = 16 < Fw1 = 40)", "H边: My0 = -12.6 (KN-m) (双向板)",
          "B边: 同H边 ()"}},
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
        EXPECT_EQ(shown, c.verdicts) << c.name;
    }
}

// With section 六 a last verdict gives the worst check of the walls, where it fails.
TEST(Page, SectionSixVerdictNamesTheFirstCheckThatFails) {
    for (const char* name : {"design-default", "design-two-way-crack-trials"}) {
        const testing::GoldenCase g =
            testing::goldenCase(std::string(VARKEL_GOLDEN_DIR) + "/" + name + ".args");
        web::Page page;
        const json answer = json::parse(page.run(request(g).dump()));
        ASSERT_TRUE(answer["ok"]) << name;
        const json& last = answer["verdicts"].back();
        EXPECT_EQ(last["label"], "配筋及裂缝") << name;
        const RunResult r = runCalculation(g.fields, date, g.options);
        std::string worst = "满足", where;
        for (const design::SummaryCell& cell : *r->designCells)
            if (cell.column.ends_with("验算") && !cell.text.empty() && cell.text != "满足" &&
                where.empty()) {
                worst = cell.text;
                where = cell.column.substr(0, cell.column.size() - std::string("验算").size());
            }
        EXPECT_EQ(last["verdict"], worst) << name;
        EXPECT_EQ(last["detail"], where) << name;
        EXPECT_EQ(last["pass"], json(worst == "满足")) << name;
    }
}

// A refused run answers with the core's error, and the downloads after it are refused until a
// run succeeds again.
TEST(Page, ARefusedRunRefusesTheDownloads) {
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        const char* errorField; // what the error names
    };
    const Case cases[] = {
        {"a field that is no number", "H", "abc", "H"},
        {"a divisor field of 0", "H0", "0", "H0"},
        {"a setting that is no number", "cover", "abc", "cover"},
        {"a setting that is no choice", "concrete", "C99", "concrete"},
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
        EXPECT_EQ(answer["error"]["field"], c.errorField) << c.name;
        const Result<std::string> text = page.bookText();
        ASSERT_FALSE(text.ok()) << c.name;
        EXPECT_EQ(text.error().message, r.error().message);
        EXPECT_FALSE(page.bookRtf(R"({"project": {}})").ok()) << c.name;
    }
}

TEST(Page, ABadProjectTextRefusesTheRtfNamingIt) {
    web::Page page;
    ASSERT_TRUE(json::parse(page.run(request({}).dump()))["ok"]);
    const Result<std::string> rtf = page.bookRtf(R"({"project": {"checker": "a\nb"}})");
    ASSERT_FALSE(rtf.ok());
    EXPECT_EQ(rtf.error().field, "checker");
    EXPECT_TRUE(page.bookText().ok()); // the book itself stands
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
// version does not know kept, the fields and the design object as the file says.
TEST(Page, OpenAndSaveKeepTheFileAsTheDesktopWritesIt) {
    io::InputSet set;
    set.fields.H = "6000";
    set.fields.Kf = "1.15";
    set.design = io::DesignChoice{true, {}, {}};
    set.design->settings.cover = "40";
    set.otherMembers = {{"later", R"({"x": 2.50})"}};
    const Result<std::string> bytes = io::formatInputSet(set);
    ASSERT_TRUE(bytes.ok());

    web::Page page;
    const json opened = json::parse(page.open(*bytes));
    ASSERT_TRUE(opened["ok"]) << opened.dump();
    EXPECT_EQ(opened["fields"]["H"], "6000");
    EXPECT_EQ(opened["fields"]["Kf"], "1.15");
    EXPECT_EQ(opened["section"], true);
    EXPECT_EQ(opened["settings"]["cover"], "40");
    EXPECT_TRUE(opened["defaulted"].empty());

    json again = {{"fields", opened["fields"]},
                  {"section", opened["section"]},
                  {"settings", opened["settings"]}};
    const Result<std::string> saved = page.save(again.dump());
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_EQ(*saved, *bytes);

    // A file without a design object: the section off, the page's settings its own.
    const json plain = json::parse(page.open(R"({"format": "varkel-pool", "version": 1,
        "fields": {"H": "5000"}})"));
    ASSERT_TRUE(plain["ok"]);
    EXPECT_EQ(plain["section"], false);
    EXPECT_FALSE(plain.contains("settings"));
    EXPECT_EQ(plain["defaulted"].size(), fieldCount - 1);
    EXPECT_EQ(plain["fields"]["B"], "3000");

    const json bad = json::parse(page.open("{\"format\": \"other\"}"));
    EXPECT_FALSE(bad["ok"]);
    EXPECT_FALSE(bad["error"]["message"].get<std::string>().empty());
}

} // namespace
} // namespace varkel
