#include "report_lines.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varkel {
namespace {

using namespace varkel::testing;

Lines reportOf(const Fields& f) {
    return bookOf(f);
}

TEST(Run, NormalisesWaterLevelAndOpenPoolColumns) {
    Fields f;
    f.Hw = "1000";
    f.h2 = "0";
    const RunResult r = runCalculation(f, "d");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->fields.Hw, "2400");
    EXPECT_EQ(r->fields.n1, "0");
    const Lines& lines = r->lines();
    EXPECT_EQ(lines[4], "     池顶活荷P1=1.5(KN/m^2)   覆土厚度ht=500(mm)  池内水位Hw=2400(mm)  "
                        "容许承载力R=90(KN/m^2)");
    EXPECT_FALSE(has(lines, "     支 柱 数n1=1       支柱截面尺寸a1 = 300(mm)"));
    EXPECT_TRUE(has(lines, "                   =153.6+72.2 +0     +0    "));
    EXPECT_TRUE(
        has(lines, "                      = [10.5 + 18 * ( 0.5  + 0 )] * [Tan(45-30/2) ^ 2]"));
}

TEST(Run, DesignDataLinesDependOnColumnsAndGroundWater) {
    Fields f;
    Lines lines = reportOf(f);
    EXPECT_EQ(lines[8], "     支 柱 数n1=1       支柱截面尺寸a1 = 300(mm)");
    EXPECT_EQ(lines[9], "     地下水位高于底板Hd=500(mm)       抗浮安全系数Kf = 1.10");
    f.n1 = "0";
    f.Hd = "0";
    lines = reportOf(f);
    EXPECT_EQ(
        lines[8],
        "    ________________________________________________________________________________________ ");
}

struct BadInput {
    const char* field;
    const char* text;
    const char* error;
};

TEST(Run, BadInputIsRefusedWithTheFieldNamed) {
    const BadInput cases[] = {
        {"H0", "abc", "输入错误：池壁高度 H0 (mm) 的内容“abc”不是数"},
        {"H", "", "输入错误：水池长度 H (mm) 为空，需要填入一个数"},
        {"R", "9O", "输入错误：地基容许承载力 R (KPa) 的内容“9O”不是数"},
        {"Kf", "", "输入错误：抗浮安全系数 Kf 为空，需要填入一个数"},
        {"Hd", "-500",
         "输入错误：高于底板 Hd (mm) 必须不小于 0，而不是“-500”；地下水位在底板以下时请填 0"},
        {"D1", "1.5E", "输入错误：土壤内摩擦角 D1 (°) 的内容“1.5E”不是数"},
    };
    for (const auto& c : cases) {
        Fields f;
        f.*findField(c.field)->text = c.text;
        const RunResult r = runCalculation(f, "d");
        EXPECT_FALSE(r.ok()) << c.field;
        EXPECT_EQ(r.error().message, c.error);
        EXPECT_EQ(r.error().field, c.field); // the window puts the focus there
    }
}

TEST(Run, FieldsTheRunDoesNotReadAreNotChecked) {
    Fields f;
    f.Hw = "abc"; // replaced by H0
    f.Hd = "0";
    f.Kf = ""; // only read when the ground water stands above the slab
    EXPECT_TRUE(runCalculation(f, "d").ok());
    Fields open;
    open.h2 = "0";
    open.n1 = "x"; // an open pool has no columns
    EXPECT_TRUE(runCalculation(open, "d").ok());
}

TEST(Run, ImpossibleQuantitiesStopTheRunWithAClearError) {
    struct Case {
        Fields fields;
        const char* named;
        const char* atFault;  // the field the window focuses, "" for a computed quantity
        const char* quantity; // the quantity whose computation stopped, "" for a field
    };
    const Case cases[] = {
        {fields({{"H0", "0"}}), "池壁高度 H0 (mm)", "H0", ""},
        {fields({{"R", "1e400"}}), "地基容许承载力 R (KPa)", "R", ""},
        // A pool a hundredth of a millimetre across: its top slab's area reads back as 0.
        {fields({{"H", "0.01"}, {"B", "0.01"}, {"h4", "0.01"}}), "AR2", "", "AR2"},
    };
    for (const auto& c : cases) {
        const RunResult r = runCalculation(c.fields, "d");
        ASSERT_FALSE(r.ok()) << c.named;
        EXPECT_NE(r.error().message.find(c.named), std::string::npos) << r.error().message;
        EXPECT_EQ(r.error().field, c.atFault) << r.error().message;
        EXPECT_EQ(r.error().quantity, c.quantity) << r.error().message;
    }
}

TEST(Run, ClosingLineCarriesTheDateText) {
    const Lines lines = reportOf(Fields{});
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "      ");
    EXPECT_EQ(lines.back(), "                         【计算结束时间：2026-12-21 9:05:07】");
}

TEST(Run, DateTextThatGbkCannotHoldIsRefused) {
    const RunResult r = runCalculation(Fields{}, "2026-12-21 😀");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("“😀”（U+1F600）"), std::string::npos) << r.error().message;
    EXPECT_TRUE(runCalculation(Fields{}, "二〇二六年").ok());
}

} // namespace
} // namespace varkel
