// Input files (.varkel): the sixteen field texts of a pool as UTF-8 JSON, so that a pool can be
// saved, opened again and run from the command line. No Qt: the command line reads them too.
//
//   {
//     "format": "varkel-pool",
//     "version": 1,
//     "fields": {
//       "H": "3000",
//       ...
//     },
//     "design": {
//       "section": true,
//       "concrete": "C30",
//       ...
//     },
//     "project": {
//       "project": "某水厂",
//       ...
//     }
//   }
//
// The design object keeps whether the book includes section 六 and that section's settings as
// typed; a file without it writes books without the section. The project object keeps the texts
// of a book handed in (工程名称, …); a file without it has none.
#pragma once

#include "calc/fields.h"
#include "design/settings.h"
#include "io/project.h"
#include "numbers/error.h"
#include "run/run.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::io {

inline constexpr std::string_view inputFileFormat = "varkel-pool";
// The newest version this program reads, and the one it writes.
inline constexpr int inputFileVersion = 1;
// Larger files are refused unread: no pool needs more.
inline constexpr std::size_t inputFileMaxBytes = std::size_t{1} << 20;
inline constexpr std::string_view inputFileSuffix = ".varkel";

// A member of the file's top-level object that this program does not know (a later version's
// addition): its key, and its value as JSON text.
struct JsonMember {
    std::string key;
    std::string json;

    friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

// The design object: section 六 on or off ("section", a boolean) and the settings by their
// names ("concrete", ...), each a string.
struct DesignChoice {
    bool sectionSix = false;
    design::SettingTexts settings;
    // What the object did not hold and took its default ("section" first, then the settings'
    // names in the order of the setting table), but for a setting added after the design object
    // came: every file written before it lacks it, and a note would only alarm. Ignored when
    // writing.
    std::vector<std::string> defaulted;

    friend bool operator==(const DesignChoice&, const DesignChoice&) = default;
};

struct InputSet {
    Fields fields;
    // The names of the fields the file did not hold, which took their default texts, in the
    // order of the field table. Ignored when writing.
    std::vector<std::string> defaulted;
    // The top-level members other than format, version, fields and design, in the file's
    // order. They are written again after the others, so that saving a newer file keeps what
    // it added.
    std::vector<JsonMember> otherMembers;
    // Empty for a file without a design object; written after the fields when set.
    std::optional<DesignChoice> design;
    // The project object's texts, empty where it lacks one; written after the design object
    // when any is not empty, so that a file without them stays byte for byte what it was.
    ProjectTexts project = {};
};

// How the set's books are run: section 六 and its settings as its design object says, off
// without one.
RunOptions runOptions(const InputSet& set);

// The file's bytes as an input set. Refused, with a message in Chinese that says what is wrong
// but does not name the file: more than inputFileMaxBytes; text in UTF-16 or UTF-32 (the message
// names the encoding); a NUL byte anywhere; not JSON ("第 L 行第 C 个字符：不是合法的 JSON（…）",
// L and C counted in characters, C at the fault: the character that cannot stand there, the start
// of a token out of place, the comma too many); a key twice in one object; nesting deeper than
// 128; a top level that is no object; a missing or other "format"; a missing, invalid or newer
// "version"; "fields" not an object, a key in it that is no field name (the message lists the
// names), a field value that is not a string (the error's field names the field); "design" not
// an object, a key in it that is neither "section" nor a setting's name (the message lists
// them), a "section" that is not a boolean, a setting that is not a string or not one the
// section takes (the error's field names the setting); "project" not an object, a key in it that
// is no project text's name (the message lists them), a value that is not a string or a text
// that checkProjectText refuses (the error's field names it). Within each object the first fault
// in the file's order counts, the settings' values in the table's order. A UTF-8 byte-order mark
// is allowed. A number in another member keeps its text as written (2.50, -0, 1E5).
Result<InputSet> parseInputSet(std::string_view bytes);

// The file's bytes: the fields as their texts in the field table's order, the design object
// (section, then the settings in the setting table's order) when set, the project object (the
// texts in their table's order) when a text is not empty, then otherMembers; two-space indents,
// LF line ends, a final newline. Refused when a text is not valid UTF-8, a setting would not
// read back or a project text is refused by checkProjectText (the error's field names it), when
// a member's key is format, version, fields, design, project or repeated or its json is not one
// JSON value, or when the file would be larger than inputFileMaxBytes.
Result<std::string> formatInputSet(const InputSet& set);

// parseInputSet on the bytes of a file that a message names as name (its path, or its name
// alone as a browser gives it): every message starts with "无法打开输入文件“NAME”：".
Result<InputSet> parseInputFile(std::string_view bytes, const std::string& name);

// parseInputFile on the file's bytes, named by its path; a system call's failure gives its
// reason in Chinese (systemErrorText) after the same start.
Result<InputSet> readInputFile(const std::filesystem::path& path);

// formatInputSet, then one atomic replace of the file: on any failure the old file stays as it
// was. Every message names the path.
Status writeInputFile(const std::filesystem::path& path, const InputSet& set);

} // namespace varkel::io
