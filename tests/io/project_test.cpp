/*
 * Runs project texts through the checks made before they reach a header or signature. A table of
 * single texts goes through checkProjectText, and a whole ProjectTexts with two bad fields goes
 * through checkProjectTexts. Refusals are matched by message and by field key.
 */
#include "io/project.h"

#include <gtest/gtest.h>

#include <string>

namespace varkel::io {
namespace {

struct Case {
    const char* name;
    std::string text;
    const char* refusal; // empty when accepted
};

TEST(ProjectTexts, CheckedAsTheyWouldStandInAHeaderOrSignature) {
    const Case cases[] = {
        {"empty", "", ""},
        {"Chinese and Latin", "某某市第二净水厂 A-3 清水池", ""},
        {"at the limit", std::string(60, 'x'), ""},
        {"sixty Chinese characters",
         [] {
             // Sixty characters here take 180 UTF-8 bytes, so this row passes only while the limit
             // counts characters, not bytes.
             std::string s;
             for (int i = 0; i < 60; ++i)
                 s += "池";
             return s;
         }(),
         ""},
        {"one over the limit", std::string(61, 'x'), "最多 60 个字符"},
        {"a line break", "第一行\n第二行", "不能含有控制字符或换行"},
        {"a tab", "a\tb", "不能含有控制字符或换行"},
        {"a C1 control", "a\xC2\x85", "不能含有控制字符或换行"},
        {"a line separator", "a\xE2\x80\xA8", "不能含有控制字符或换行"},
        {"not UTF-8", "\xB3\xD8", "不是 UTF-8 文字"},
        {"a character GBK lacks", "池\xF0\x9F\x98\x80", "无法用 GBK 编码"},
    };
    // Entry 0 must stay the one keyed "project": the message prefix and field below are spelled
    // for it.
    const ProjectText& project = projectTexts()[0];
    for (const Case& c : cases) {
        const Status s = checkProjectText(project, c.text);
        if (*c.refusal == 0) {
            EXPECT_TRUE(s.ok()) << c.name << ": " << s.error().message;
            continue;
        }
        ASSERT_FALSE(s.ok()) << c.name;
        EXPECT_EQ(s.error().message.rfind("输入错误：工程名称 (project) ", 0), 0u) << c.name;
        EXPECT_NE(s.error().message.find(c.refusal), std::string::npos)
            << c.name << ": " << s.error().message;
        EXPECT_EQ(s.error().field, "project") << c.name;
    }
}

TEST(ProjectTexts, TheFirstBadTextIsNamed) {
    ProjectTexts texts;
    // Both texts are bad, so the error shows which field is reported first.
    texts.checker = "李\n四";
    texts.approver = std::string(61, 'x');
    const Status s = checkProjectTexts(texts);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().field, "checker");
    EXPECT_EQ(findProjectText("approver")->label, "审核");
    // Keys match case-sensitively; an unknown one gives nullptr.
    EXPECT_EQ(findProjectText("Project"), nullptr);
}

} // namespace
} // namespace varkel::io
