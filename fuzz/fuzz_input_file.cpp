// libFuzzer target: arbitrary bytes as the contents of a .varkel input file.
//
// Reading gives either a field set or an error with a message, never a crash. A set that was
// read writes back (unless the written file would pass the size limit), and the written bytes
// read as the same set, its design object, project texts and other members included, and write
// the same bytes again. A message is valid UTF-8, as a window needs it, and names a field, a
// setting or a project text when it names anything; a message on the JSON's syntax is in our
// words alone, none of the JSON library's English.

#include "design/settings.h"
#include "io/input_file.h"
#include "io/project.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using varkel::FieldInfo;
using varkel::Fields;
using varkel::io::InputSet;

// A broken property is a crash for libFuzzer: it keeps the input and stops.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "property failed: %s\n", what.c_str());
    std::abort();
}

void require(bool holds, const std::string& what) {
    if (!holds) fail(what);
}

bool validUtf8(std::string_view s) {
    static constexpr std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80       ? 0
                              : c >> 5 == 6  ? 1
                              : c >> 4 == 14 ? 2
                              : c >> 3 == 30 ? 3
                                             : 4;
        if (n == 4 || s.size() - i <= n) return false;
        std::uint32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3F);
        }
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// The words a syntax message of ours has in Latin letters; any other is the library's.
bool ourSyntaxWords(std::string message) {
    for (const std::string word : {"JSON", "UTF-8", "true", "false", "null", "\\n", "\\u"})
        for (std::size_t at; (at = message.find(word)) != std::string::npos;)
            message.erase(at, word.size());
    for (const char c : message)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    return true;
}

bool sameFields(const Fields& a, const Fields& b) {
    for (const FieldInfo& f : varkel::fieldTable())
        if (a.*f.text != b.*f.text) return false;
    return true;
}

// The defaulted names: field names, each once, in the field table's order.
void checkDefaulted(const InputSet& set) {
    std::size_t next = 0;
    for (const std::string& name : set.defaulted) {
        const auto& table = varkel::fieldTable();
        while (next < table.size() && table[next].name != name)
            ++next;
        require(next < table.size(), "defaulted name out of order or unknown: " + name);
        require(set.fields.*table[next].text == Fields{}.*table[next].text,
                "defaulted field " + name + " does not hold its default");
        ++next;
    }
}

// The design object's defaulted names: "section", then setting names in the table's order,
// each holding its default; the settings read.
void checkDesign(const InputSet& set) {
    if (!set.design) return;
    const varkel::io::DesignChoice& d = *set.design;
    require(varkel::design::readSettings(d.settings).ok(), "a design object with a bad setting");
    std::size_t next = 0;
    for (const std::string& name : d.defaulted) {
        if (name == "section") {
            require(next == 0, "section defaulted after a setting");
            require(!d.sectionSix, "defaulted section is on");
            continue;
        }
        const auto& table = varkel::design::settingTable();
        while (next < table.size() && table[next].name != name)
            ++next;
        require(next < table.size(), "defaulted setting out of order or unknown: " + name);
        require(d.settings.*table[next].text == varkel::design::SettingTexts{}.*table[next].text,
                "defaulted setting " + name + " does not hold its default");
        ++next;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = varkel::io::parseInputSet(bytes);
    if (!read.ok()) {
        const auto& e = read.error();
        require(!e.message.empty(), "error without a message");
        require(validUtf8(e.message), "message is not UTF-8: " + e.message);
        // Ours start with the place of the fault; other messages may quote the file's keys.
        if (e.message.starts_with("第 ") &&
            e.message.find("：不是合法的 JSON") != std::string::npos)
            require(ourSyntaxWords(e.message), "a syntax message in other words: " + e.message);
        require(e.field.empty() || varkel::findField(e.field) ||
                    varkel::design::findSetting(e.field) || varkel::io::findProjectText(e.field),
                "error names no field, setting or project text: " + e.field);
        return 0;
    }
    checkDefaulted(*read);
    checkDesign(*read);

    const auto written = varkel::io::formatInputSet(*read);
    if (!written.ok()) {
        require(written.error().message.find("1 MiB") != std::string::npos,
                "a set that was read does not write: " + written.error().message);
        return 0;
    }
    const auto again = varkel::io::parseInputSet(*written);
    require(again.ok(), "written file does not read: " +
                            (again.ok() ? std::string() : again.error().message) + "\n" + *written);
    require(sameFields(again->fields, read->fields), "fields differ after a save:\n" + *written);
    require(again->otherMembers == read->otherMembers, "other members differ after a save");
    require(again->project == read->project, "project texts differ after a save");
    require(varkel::io::checkProjectTexts(read->project).ok(), "a project text read is refused");
    require(again->defaulted.empty(), "a written file lacks fields");
    require(again->design.has_value() == read->design.has_value(),
            "the design object comes or goes with a save");
    if (again->design) {
        require(again->design->sectionSix == read->design->sectionSix &&
                    again->design->settings == read->design->settings,
                "the design object differs after a save:\n" + *written);
        require(again->design->defaulted.empty(), "a written design object lacks settings");
    }
    const auto twice = varkel::io::formatInputSet(*again);
    require(twice.ok() && *twice == *written, "a second save writes other bytes");
    return 0;
}
