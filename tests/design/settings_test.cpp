#include "design/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace varkel::design {
namespace {

SettingTexts with(const std::string& name, const std::string& text) {
    SettingTexts t;
    t.*findSetting(name)->text = text;
    return t;
}

TEST(Settings, DefaultTextsReadAsTheDefaultSettings) {
    const Result<Settings> s = readSettings(SettingTexts{});
    ASSERT_TRUE(s.ok()) << s.error().message;
    EXPECT_EQ(*s, Settings{});
    EXPECT_EQ(s->concrete, Concrete::C30);
    EXPECT_EQ(s->steel, Steel::HRB400);
    EXPECT_EQ(s->cover, 35);
    EXPECT_EQ(s->bar, 12);
    EXPECT_EQ(s->wlim, 0.20);
    EXPECT_EQ(s->gamma, 1.27);
    EXPECT_EQ(s->psiq, 1.0);
    EXPECT_EQ(s->outer, Direction::Horizontal);
    EXPECT_EQ(s->dT, 0); // no temperature moment
}

TEST(Settings, TableNamesLabelsAndChoices) {
    const struct {
        const char* name;
        const char* caption;
        std::size_t choices;
        const char* range; // what a number takes, as a message or a dialog says it
    } rows[] = {
        {"concrete", "混凝土强度等级", 4, ""},
        {"steel", "钢筋级别", 3, ""},
        {"cover", "保护层厚度 c (mm)", 0, "15 到 100"},
        {"bar", "钢筋直径 d (mm)", 9, ""},
        {"wlim", "裂缝宽度限值 wlim (mm)", 2, ""},
        {"gamma", "荷载分项系数 γ", 0, "1.0 到 2.0"},
        {"psiq", "准永久值系数 ψq", 0, "大于 0 且不大于 1.0"},
        {"outer", "外层钢筋", 2, ""},
        {"dT", "池壁内外温差 ΔT (°C)", 0, "0 到 30"},
    };
    ASSERT_EQ(settingTable().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const SettingInfo& s = settingTable()[i];
        EXPECT_EQ(s.name, rows[i].name);
        EXPECT_EQ(settingCaption(s), rows[i].caption);
        EXPECT_EQ(s.choices.size(), rows[i].choices) << s.name;
        EXPECT_EQ(s.range, rows[i].range) << s.name;
        EXPECT_EQ(findSetting(rows[i].name), &s);
        // Every choice, and the default text, is accepted.
        for (const std::string_view c : s.choices)
            EXPECT_TRUE(readSettings(with(rows[i].name, std::string(c))).ok()) << c;
    }
    EXPECT_EQ(findSetting("H0"), nullptr);
    EXPECT_EQ(settingTitle(*findSetting("cover")), "保护层厚度 c (mm) (cover)");
}

TEST(Settings, TextsReadAsTheirValues) {
    const struct {
        const char* name;
        const char* text;
        Settings expected;
    } rows[] = {
        {"concrete", "C25", {.concrete = Concrete::C25}},
        {"concrete", " C40 ", {.concrete = Concrete::C40}},
        {"steel", "HPB300", {.steel = Steel::HPB300}},
        {"steel", "HRB335", {.steel = Steel::HRB335}},
        {"cover", "15", {.cover = 15}},
        {"cover", "100", {.cover = 100}},
        {"cover", "37.5", {.cover = 37.5}},
        {"bar", "25", {.bar = 25}},
        {"bar", "14.0", {.bar = 14}},
        {"wlim", "0.2", {.wlim = 0.20}},
        {"wlim", "0.200", {.wlim = 0.20}},
        {"wlim", "0.25", {.wlim = 0.25}},
        {"gamma", "1.0", {.gamma = 1.0}},
        {"gamma", "2", {.gamma = 2.0}},
        {"psiq", "1", {.psiq = 1.0}},
        {"psiq", "0.001", {.psiq = 0.001}},
        {"outer", "竖向", {.outer = Direction::Vertical}},
        {"dT", "0", {.dT = 0}},
        {"dT", "12.5", {.dT = 12.5}},
        {"dT", "30", {.dT = 30}},
    };
    for (const auto& r : rows) {
        const Result<Settings> s = readSettings(with(r.name, r.text));
        ASSERT_TRUE(s.ok()) << r.name << "=" << r.text << ": " << s.error().message;
        EXPECT_EQ(*s, r.expected) << r.name << "=" << r.text;
    }
}

TEST(Settings, TwoTextsOfOneChoiceAreTheSameChoice) {
    const Result<Settings> a = readSettings(with("wlim", "0.2"));
    const Result<Settings> b = readSettings(with("wlim", "0.20"));
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(*a, *b);
}

TEST(Settings, BadTextsAreRefusedNamingTheSetting) {
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } rows[] = {
        {"concrete", "C50",
         "输入错误：混凝土强度等级 (concrete) 只能是 C25、C30、C35、C40，而不是“C50”"},
        {"concrete", "c30",
         "输入错误：混凝土强度等级 (concrete) 只能是 C25、C30、C35、C40，而不是“c30”"},
        {"steel", "HRB500",
         "输入错误：钢筋级别 (steel) 只能是 HPB300、HRB335、HRB400，而不是“HRB500”"},
        {"cover", "", "输入错误：保护层厚度 c (mm) (cover) 为空，需要填入一个数"},
        {"cover", "3 5", "输入错误：保护层厚度 c (mm) (cover) 的内容“3 5”不是数"},
        {"cover", "14.99",
         "输入错误：保护层厚度 c (mm) (cover) 须在 15 到 100 之间，而不是“14.99”"},
        {"cover", "100.01",
         "输入错误：保护层厚度 c (mm) (cover) 须在 15 到 100 之间，而不是“100.01”"},
        {"bar", "13",
         "输入错误：钢筋直径 d (mm) (bar) 只能是 8、10、12、14、16、18、20、22、25，而不是“13”"},
        {"bar", "twelve",
         "输入错误：钢筋直径 d (mm) (bar) 只能是 8、10、12、14、16、18、20、22、25，而不是“twelve”"},
        {"wlim", "0.3", "输入错误：裂缝宽度限值 wlim (mm) (wlim) 只能是 0.20、0.25，而不是“0.3”"},
        {"wlim", "0.21", "输入错误：裂缝宽度限值 wlim (mm) (wlim) 只能是 0.20、0.25，而不是“0.21”"},
        {"gamma", "0.99", "输入错误：荷载分项系数 γ (gamma) 须在 1.0 到 2.0 之间，而不是“0.99”"},
        {"gamma", "2.01", "输入错误：荷载分项系数 γ (gamma) 须在 1.0 到 2.0 之间，而不是“2.01”"},
        {"psiq", "0", "输入错误：准永久值系数 ψq (psiq) 须大于 0 且不大于 1.0，而不是“0”"},
        {"psiq", "-0.5", "输入错误：准永久值系数 ψq (psiq) 须大于 0 且不大于 1.0，而不是“-0.5”"},
        {"psiq", "1.0001",
         "输入错误：准永久值系数 ψq (psiq) 须大于 0 且不大于 1.0，而不是“1.0001”"},
        {"outer", "水平向", "输入错误：外层钢筋 (outer) 只能是 水平、竖向，而不是“水平向”"},
        {"dT", "", "输入错误：池壁内外温差 ΔT (°C) (dT) 为空，需要填入一个数"},
        {"dT", "-1", "输入错误：池壁内外温差 ΔT (°C) (dT) 须在 0 到 30 之间，而不是“-1”"},
        {"dT", "30.5", "输入错误：池壁内外温差 ΔT (°C) (dT) 须在 0 到 30 之间，而不是“30.5”"},
        {"dT", "10℃", "输入错误：池壁内外温差 ΔT (°C) (dT) 的内容“10℃”不是数"},
    };
    for (const auto& r : rows) {
        const Result<Settings> s = readSettings(with(r.name, r.text));
        ASSERT_FALSE(s.ok()) << r.name << "=" << r.text;
        EXPECT_EQ(s.error().field, r.name);
        EXPECT_EQ(s.error().message, r.message);
        EXPECT_EQ(s.error().quantity, "");
    }
}

TEST(Settings, TheFirstBadSettingInTableOrderIsNamed) {
    SettingTexts t = with("outer", "横向");
    t.cover = t.outer;
    const Result<Settings> s = readSettings(t);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().field, "cover");
}

} // namespace
} // namespace varkel::design
