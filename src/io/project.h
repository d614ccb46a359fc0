// The project texts of a book handed in: 工程名称, 子项名称 and the three who sign it. Empty by
// default. They are not part of the calculation: the text book never shows them; the RTF, its
// printed pages and the input files carry them.
#pragma once

#include "numbers/error.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace varkel::io {

struct ProjectTexts {
    std::string project;  // 工程名称
    std::string item;     // 子项名称
    std::string designer; // 计算
    std::string checker;  // 校对
    std::string approver; // 审核

    bool empty() const {
        return project.empty() && item.empty() && designer.empty() && checker.empty() &&
               approver.empty();
    }
    friend bool operator==(const ProjectTexts&, const ProjectTexts&) = default;
};

// One project text: its name on the command line, as a batch column and as a key of the input
// file's project object, its label, and where it is held.
struct ProjectText {
    std::string_view name;
    std::string_view label;
    std::string ProjectTexts::*member;
};

// In the order of the dialog, the command line's help and the input file.
inline constexpr std::size_t projectTextCount = 5;
const std::array<ProjectText, projectTextCount>& projectTexts();

// Empty when no project text has that name.
const ProjectText* findProjectText(std::string_view name);

// The longest text, in characters: a header line or a signature fits on a page.
inline constexpr std::size_t projectTextMaxChars = 60;

// A text as it may stand in the book's header or signature lines: UTF-8, every character one
// that GBK has (the windows' 宋体 and the printed page), no control character or line break, at
// most projectTextMaxChars characters. The error names the text by its label and its name
// ("输入错误：工程名称 (project) …"), with the name as the error's field.
Status checkProjectText(const ProjectText& t, std::string_view text);

// Every text checked, in order; the first that fails.
Status checkProjectTexts(const ProjectTexts& texts);

} // namespace varkel::io
