/*
 * Holds the table of a book's project texts and the rules a text must meet. The table ties each
 * key to its label and its ProjectTexts member, so lookup, messages and checkProjectTexts all work
 * from one list, and its order decides which fault is reported first.
 */
#include "io/project.h"

#include "numbers/gbk.h"
#include "numbers/utf8.h"

namespace varkel::io {
namespace {

const std::array<ProjectText, projectTextCount> table{{
    {"project", "工程名称", &ProjectTexts::project},
    {"item", "子项名称", &ProjectTexts::item},
    {"designer", "计算", &ProjectTexts::designer},
    {"checker", "校对", &ProjectTexts::checker},
    {"approver", "审核", &ProjectTexts::approver},
}};

Error refused(const ProjectText& t, std::string_view why) {
    return Error{"输入错误：" + std::string(t.label) + " (" + std::string(t.name) + ") " +
                     std::string(why),
                 std::string(t.name),
                 {}};
}

} // namespace

const std::array<ProjectText, projectTextCount>& projectTexts() {
    return table;
}

const ProjectText* findProjectText(std::string_view name) {
    for (const ProjectText& t : table)
        if (t.name == name) return &t;
    return nullptr;
}

Status checkProjectText(const ProjectText& t, std::string_view text) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        // decodeUtf8 moves i past the character, so the loop has no step of its own and the limit
        // counts characters, not bytes: "水厂" is 6 bytes but counts as 2.
        const char32_t c = decodeUtf8(text, i);
        if (c == notUtf8) return refused(t, "不是 UTF-8 文字");
        // C0 and C1 controls, DEL, and the line and paragraph separators would break the line.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
            return refused(t, "不能含有控制字符或换行");
        ++chars;
    }
    if (chars > projectTextMaxChars)
        return refused(t, "最多 " + std::to_string(projectTextMaxChars) + " 个字符");
    std::string bytes;
    // The encoded bytes are thrown away; only the character that GBK lacks, if there is one,
    // matters here.
    if (const auto c = gbk::append(bytes, text))
        return refused(t, "中的字符" + gbk::shown(*c) + "无法用 GBK 编码");
    return {};
}

Status checkProjectTexts(const ProjectTexts& texts) {
    for (const ProjectText& t : table)
        if (Status s = checkProjectText(t, texts.*t.member); !s) return s;
    return {};
}

} // namespace varkel::io
