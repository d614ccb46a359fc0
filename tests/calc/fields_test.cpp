// The fields' ranges: a number that no pool can have is refused before anything is written,
// naming the field and the bound it breaks, by the run and by the check without a run alike.
#include "calc/fields.h"
#include "numbers/quantity.h"
#include "report_lines.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varkel {
namespace {

using namespace varkel::testing;

struct RangeCase {
    const char* what;
    Fields fields;
    const char* field;   // the field at fault; nullptr when the run goes on
    const char* message; // the whole message
};

// Each row is a pool, the field named and the whole message; a row without a field runs.
const std::vector<RangeCase>& rangeCases() {
    static const std::vector<RangeCase> cases = {
        {"a negative length", fields({{"H", "-1000"}}), "H",
         "输入错误：水池长度 H (mm) 必须大于 0，而不是“-1000”"},
        {"a length past its bound", fields({{"H", "1e308"}}), "H",
         "输入错误：水池长度 H (mm) 必须不大于 200000，而不是“1e308”"},
        {"the top bound itself", fields({{"H", "200000"}, {"B", "200000"}}), nullptr, nullptr},
        {"just past it", fields({{"B", "200000.5"}}), "B",
         "输入错误：水池宽度 B (mm) 必须不大于 200000，而不是“200000.5”"},
        {"zero, which the bound leaves out", fields({{"H0", "0"}}), "H0",
         "输入错误：池壁高度 H0 (mm) 必须大于 0，而不是“0”"},
        {"minus zero is zero", fields({{"h4", "-0"}}), "h4",
         "输入错误：池壁厚度 h4 (mm) 必须大于 0，而不是“-0”"},
        {"the text as typed, blanks kept", fields({{"h4", " -200 "}}), "h4",
         "输入错误：池壁厚度 h4 (mm) 必须大于 0，而不是“ -200 ”"},
        {"a wall too thick", fields({{"h4", "5001"}}), "h4",
         "输入错误：池壁厚度 h4 (mm) 必须不大于 5000，而不是“5001”"},
        {"a negative bottom slab", fields({{"h1", "-1"}}), "h1",
         "输入错误：底板厚度 h1 (mm) 必须大于 0，而不是“-1”"},
        {"a bottom slab of ten thousand metres", fields({{"h1", "1e10"}}), "h1",
         "输入错误：底板厚度 h1 (mm) 必须不大于 5000，而不是“1e10”"},
        {"an open pool", fields({{"h2", "0"}}), nullptr, nullptr},
        {"a negative top slab", fields({{"h2", "-100"}}), "h2",
         "输入错误：顶板厚度 h2 (mm) 必须为 0（敞口水池）或大于 0，而不是“-100”"},
        {"a top slab too thick", fields({{"h2", "5000.1"}}), "h2",
         "输入错误：顶板厚度 h2 (mm) 必须不大于 5000，而不是“5000.1”"},
        {"no cover", fields({{"ht", "0"}, {"C1", "0"}}), nullptr, nullptr},
        {"a negative cover", fields({{"ht", "-500"}}), "ht",
         "输入错误：覆土厚度 ht (mm) 必须不小于 0，而不是“-500”"},
        {"a cover beyond its bound", fields({{"ht", "1e300"}}), "ht",
         "输入错误：覆土厚度 ht (mm) 必须不大于 20000，而不是“1e300”"},
        {"a negative projection", fields({{"C1", "-0.1"}}), "C1",
         "输入错误：底板外伸 C1 (mm) 必须不小于 0，而不是“-0.1”"},
        {"no top load", fields({{"P1", "0"}}), nullptr, nullptr},
        {"the smallest negative number", fields({{"P1", "-4.9e-324"}}), "P1",
         "输入错误：池顶活荷载 P1 (KN/m2) 必须不小于 0，而不是“-4.9e-324”"},
        {"a top load past its bound", fields({{"P1", "1000.01"}}), "P1",
         "输入错误：池顶活荷载 P1 (KN/m2) 必须不大于 1000，而不是“1000.01”"},
        {"no bearing at all", fields({{"R", "0"}}), "R",
         "输入错误：地基容许承载力 R (KPa) 必须大于 0，而不是“0”"},
        {"a bearing past its bound", fields({{"R", "10001"}}), "R",
         "输入错误：地基容许承载力 R (KPa) 必须不大于 10000，而不是“10001”"},
        {"no friction", fields({{"D1", "0"}}), nullptr, nullptr},
        {"a right angle", fields({{"D1", "90"}}), "D1",
         "输入错误：土壤内摩擦角 D1 (°) 必须小于 90，而不是“90”"},
        {"just below it", fields({{"D1", "89.99"}}), nullptr, nullptr},
        {"a negative angle", fields({{"D1", "-1"}}), "D1",
         "输入错误：土壤内摩擦角 D1 (°) 必须不小于 0，而不是“-1”"},
        {"the water level is never read", fields({{"Hw", "-5"}}), nullptr, nullptr},
        {"half a column", fields({{"n1", "2.5"}}), "n1",
         "输入错误：支柱数 n1 必须是整数，而不是“2.5”"},
        {"a whole number written with a point", fields({{"n1", "2.0"}}), nullptr, nullptr},
        {"minus one column", fields({{"n1", "-1"}}), "n1",
         "输入错误：支柱数 n1 必须不小于 0，而不是“-1”"},
        {"the most columns", fields({{"n1", "10000"}}), nullptr, nullptr},
        {"more", fields({{"n1", "10001"}}), "n1",
         "输入错误：支柱数 n1 必须不大于 10000，而不是“10001”"},
        {"an open pool's columns are not read", fields({{"h2", "0"}, {"n1", "-2.5"}}), nullptr,
         nullptr},
        {"columns without a size", fields({{"a1", "0"}}), "a1",
         "输入错误：支柱尺寸 a1 (mm) 必须大于 0，而不是“0”"},
        {"columns of a hundred kilometres", fields({{"a1", "1e200"}}), "a1",
         "输入错误：支柱尺寸 a1 (mm) 必须不大于 5000，而不是“1e200”"},
        {"no columns, no size", fields({{"n1", "0"}, {"a1", "-300"}}), nullptr, nullptr},
        {"the size of no columns is still a number", fields({{"n1", "0"}, {"a1", "x"}}), "a1",
         "输入错误：支柱尺寸 a1 (mm) 的内容“x”不是数"},
        {"ground water below the slab", fields({{"Hd", "-500"}}), "Hd",
         "输入错误：高于底板 Hd (mm) 必须不小于 0，而不是“-500”；地下水位在底板以下时请填 0"},
        {"ground water past its bound", fields({{"Hd", "200001"}}), "Hd",
         "输入错误：高于底板 Hd (mm) 必须不大于 200000，而不是“200001”"},
        {"no safety", fields({{"Kf", "0"}}), "Kf",
         "输入错误：抗浮安全系数 Kf 必须不小于 1.0，而不是“0”"},
        {"safety of one", fields({{"Kf", "1"}}), nullptr, nullptr},
        {"too much safety", fields({{"Kf", "10.5"}}), "Kf",
         "输入错误：抗浮安全系数 Kf 必须不大于 10，而不是“10.5”"},
        {"no ground water, no safety factor", fields({{"Hd", "0"}, {"Kf", "0"}}), nullptr, nullptr},
        // The first field at fault in the order the run reads them: h2 first, then the window's.
        {"two fields at fault", fields({{"h4", "-1"}, {"H", "-1"}}), "H",
         "输入错误：水池长度 H (mm) 必须大于 0，而不是“-1”"},
        {"the top slab is read first", fields({{"H", "x"}, {"h2", "-1"}}), "h2",
         "输入错误：顶板厚度 h2 (mm) 必须为 0（敞口水池）或大于 0，而不是“-1”"},
        {"a range fault before a text that is no number", fields({{"B", "-1"}, {"R", "x"}}), "B",
         "输入错误：水池宽度 B (mm) 必须大于 0，而不是“-1”"},
    };
    return cases;
}

TEST(FieldRanges, TheRunRefusesANumberOutsideItsRange) {
    for (const RangeCase& c : rangeCases()) {
        SCOPED_TRACE(c.what);
        const RunResult r = runCalculation(c.fields, date);
        if (!c.field) {
            EXPECT_TRUE(r.ok()) << r.error().message;
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, c.message);
        EXPECT_EQ(r.error().field, c.field); // the window puts the focus there
        EXPECT_EQ(r.error().quantity, "");
    }
}

// The window and the browser page ask before a run: the same answer, the same words.
TEST(FieldRanges, TheCheckWithoutARunGivesTheRunsAnswer) {
    for (const RangeCase& c : rangeCases()) {
        SCOPED_TRACE(c.what);
        const RunResult run = runCalculation(c.fields, date);
        const Status check = checkFields(c.fields);
        ASSERT_EQ(check.ok(), run.ok() || !run.error().quantity.empty());
        if (!check.ok()) {
            EXPECT_EQ(check.error(), run.error());
        }
    }
    // A quantity that cannot be held stops the run, not the check: the fields are in range.
    const Fields tiny = fields({{"H", "0.01"}, {"B", "0.01"}, {"h4", "0.01"}});
    EXPECT_TRUE(checkFields(tiny).ok());
    EXPECT_EQ(runCalculation(tiny, date).error().quantity, "AR2");
}

TEST(FieldRanges, DefaultsAndPicksLieInTheirRanges) {
    const Fields defaults;
    EXPECT_TRUE(checkFields(defaults).ok());
    for (const FieldInfo& info : fieldTable()) {
        const auto value = readNumber(defaults.*info.text);
        ASSERT_TRUE(value) << info.name;
        EXPECT_FALSE(rangeFault(info, *value)) << info.name << " = " << defaults.*info.text;
        for (const std::string_view pick : info.picks) {
            const auto v = readNumber(pick);
            ASSERT_TRUE(v) << info.name << " " << pick;
            EXPECT_FALSE(rangeFault(info, *v)) << info.name << " = " << pick;
            Fields f;
            f.*info.text = pick;
            EXPECT_TRUE(checkFields(f).ok()) << info.name << " = " << pick;
        }
    }
}

TEST(FieldRanges, EachRangeInWordsForATooltip) {
    const std::pair<const char*, const char*> cases[] = {
        {"H", "大于 0，不大于 200000 mm"},
        {"h4", "大于 0，不大于 5000 mm"},
        {"h2", "0（敞口水池）或大于 0，不大于 5000 mm"},
        {"ht", "不小于 0，不大于 20000 mm"},
        {"P1", "不小于 0，不大于 1000 KN/m2"},
        {"R", "大于 0，不大于 10000 KPa"},
        {"D1", "不小于 0，小于 90°"},
        {"Hw", "不检查（计算时取池壁高度 H0）"},
        {"n1", "整数，不小于 0，不大于 10000（敞口水池不检查，计算时取 0）"},
        {"a1", "大于 0，不大于 5000 mm（支柱数 n1 为 0 时不检查）"},
        {"Hd", "不小于 0，不大于 200000 mm"},
        {"Kf", "不小于 1.0，不大于 10（高于底板 Hd 为 0 时不检查）"},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(fieldRangeText(*findField(name)), text) << name;
}

// A message names a field by its words, its symbol and its unit, never by the window's caption
// with its "=".
TEST(FieldTitle, IsTheCaptionTheSymbolAndTheUnit) {
    const std::pair<const char*, const char*> cases[] = {
        {"H", "水池长度 H (mm)"},
        {"P1", "池顶活荷载 P1 (KN/m2)"},
        {"R", "地基容许承载力 R (KPa)"},
        {"D1", "土壤内摩擦角 D1 (°)"},
        {"n1", "支柱数 n1"},
        {"a1", "支柱尺寸 a1 (mm)"},
        {"Kf", "抗浮安全系数 Kf"},
    };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(fieldTitle(*findField(name)), title) << name;
    for (const FieldInfo& info : fieldTable()) {
        const std::string title = fieldTitle(info);
        EXPECT_EQ(title.find('='), std::string::npos) << title;
        EXPECT_EQ(title.find(info.caption), 0u) << title;
        EXPECT_NE(info.label.find(info.caption), std::string_view::npos) << info.label;
    }
}

// A field of 900 KB gives a message of one short line: the text is cut at 80 characters.
TEST(FieldMessages, EchoAtMostEightyCharactersOfTheText) {
    // Minus a number so small that it reads as -0: a number, and outside the range.
    const std::string huge = "-0." + std::string(900 * 1024, '0') + "1";
    const std::string shown = "-0." + std::string(77, '0') + "…";
    struct Case {
        const char* what;
        Fields fields;
        std::string message;
    };
    const Case cases[] = {
        {"a number outside the range", fields({{"H", huge.c_str()}}),
         "输入错误：水池长度 H (mm) 必须大于 0，而不是“" + shown + "”"},
        {"no number", fields({{"h1", ("x" + huge).c_str()}}),
         "输入错误：底板厚度 h1 (mm) 的内容“x" + shown.substr(0, 79) + "…”不是数"},
        {"eighty characters stay whole", fields({{"R", std::string(80, 'x').c_str()}}),
         "输入错误：地基容许承载力 R (KPa) 的内容“" + std::string(80, 'x') + "”不是数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = runCalculation(c.fields, date);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, c.message);
    }
}

} // namespace
} // namespace varkel
