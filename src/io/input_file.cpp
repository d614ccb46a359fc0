#include "io/input_file.h"

#include "design/settings.h"
#include "io/atomicfile.h"

#include <nlohmann/json.hpp>

#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

namespace varkel::io {
namespace {

using nlohmann::json;

// Far deeper than any input set; bounds the parser's stacks and the copying of other members.
constexpr std::size_t maxDepth = 128;
// How much of a key or value a message quotes.
constexpr std::size_t shownChars = 40;

// A string as JSON text, UTF-8 kept as it is; throws json::type_error when s is not UTF-8.
std::string quoted(const std::string& s) {
    return json(s).dump(-1, ' ', false, json::error_handler_t::strict);
}

Error failure(std::string message, std::string field = {}) {
    return Error{std::move(message), std::move(field), {}};
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first n characters of UTF-8 text, and "…" when there were more.
std::string cut(std::string_view text, std::size_t n = shownChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(text[i])) continue;
        if (chars++ == n) return std::string(text.substr(0, i)) + "…";
    }
    return std::string(text);
}

// A key as a message quotes it: JSON escapes (a tab, a line break or a quote stay visible) but
// no quotes around it.
std::string shownKey(const std::string& key) {
    const std::string q = quoted(key);
    return cut(std::string_view(q).substr(1, q.size() - 2));
}

std::string fieldNames() {
    std::string names;
    for (const FieldInfo& f : fieldTable()) {
        if (!names.empty()) names += "、";
        names += f.name;
    }
    return names;
}

// The keys a design object may hold: the section's switch, then the settings.
constexpr std::string_view sectionKey = "section";

std::string designKeys() {
    std::string names(sectionKey);
    for (const design::SettingInfo& s : design::settingTable())
        names.append("、").append(s.name);
    return names;
}

// A setting's error as the file's message gives it: where the setting stands, what is wrong.
Error settingFailure(const Error& e) {
    constexpr std::string_view lead = "输入错误：";
    std::string_view what = e.message;
    if (what.starts_with(lead)) what.remove_prefix(lead.size());
    return failure("“design”中的" + std::string(what), e.field);
}

// "line L column C" of the byte at offset (the end of the text when past it), counting
// characters rather than bytes and not counting a byte-order mark, as an editor shows them.
std::string position(std::string_view bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    std::size_t line = 1;
    std::size_t lineStart = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    std::size_t column = 1;
    for (std::size_t i = lineStart; i < offset; ++i)
        if (!isContinuation(bytes[i])) ++column;
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 列";
}

// What the JSON parser says is wrong, in its words (English), without its own position (in
// bytes) and without the text it last read, which can be long and is not always UTF-8.
std::string syntaxReason(std::string what) {
    if (what.starts_with("[json.exception."))
        if (const auto end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    if (what.starts_with("parse error"))
        if (const auto colon = what.find(": "); colon != std::string::npos)
            what.erase(0, colon + 2);
    if (const auto read = what.find("; last read: '"); read != std::string::npos) {
        const auto expected = what.rfind("'; expected ");
        what = what.substr(0, read) +
               (expected != std::string::npos && expected >= read ? what.substr(expected + 1) : "");
    }
    std::string shown;
    for (const char c : what)
        shown += c >= 0x20 && c < 0x7F ? c : '?';
    return cut(shown, 120);
}

// Writes JSON text from parse events, indented like the rest of the file: two spaces a level,
// the first level at depth.
class PrettyWriter {
  public:
    explicit PrettyWriter(std::size_t depth) : base_(depth) {}

    void key(const std::string& k) {
        item();
        out_ += quoted(k);
        out_ += ": ";
        afterKey_ = true;
    }
    void scalar(std::string_view text) {
        item();
        out_ += text;
    }
    void open(char bracket) {
        item();
        out_ += bracket;
        empty_.push_back(true);
    }
    void close(char bracket) {
        const bool empty = empty_.back();
        empty_.pop_back();
        if (!empty) newline();
        out_ += bracket;
    }
    std::string take() { return std::move(out_); }

  private:
    // Before a key, or a value no key leads: the comma and line of a new item.
    void item() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (empty_.empty()) return;
        if (!empty_.back()) out_ += ',';
        empty_.back() = false;
        newline();
    }
    void newline() {
        out_ += '\n';
        out_.append(2 * (base_ + empty_.size()), ' ');
    }

    std::size_t base_;
    std::vector<bool> empty_; // per open container: nothing in it yet
    bool afterKey_ = false;
    std::string out_;
};

// A JSON scalar as the parser gives it.
struct Scalar {
    explicit Scalar(std::string jsonText, std::optional<std::uint64_t> n = std::nullopt)
        : text(std::move(jsonText)), whole(n) {}
    explicit Scalar(const std::string* s) : string(s) {}

    std::string text;                    // its JSON text, unless it is a string
    const std::string* string = nullptr; // the string's value
    std::optional<std::uint64_t> whole;  // a non-negative integer's value

    std::string json() const { return string ? quoted(*string) : text; }
};

const char* bracketShown(bool object) {
    return object ? "{…}" : "[…]";
}

// The parser's events, shared by the reader and the copier: a scalar or the start of a
// container is a value.
template <class Derived> class Events {
  public:
    bool null() { return self().value(Scalar("null")); }
    bool boolean(bool b) { return self().value(Scalar(b ? "true" : "false")); }
    bool number_integer(json::number_integer_t n) { // negative: others come unsigned
        return self().value(Scalar(std::to_string(n)));
    }
    bool number_unsigned(json::number_unsigned_t n) {
        return self().value(Scalar(std::to_string(n), n));
    }
    bool number_float(json::number_float_t, const json::string_t& text) {
        return self().value(Scalar(text)); // its text as written: 1.10 stays 1.10
    }
    bool string(json::string_t& s) { return self().value(Scalar(&s)); }
    bool binary(json::binary_t&) { return false; } // not in JSON text
    bool start_object(std::size_t) { return self().open(true); }
    bool start_array(std::size_t) { return self().open(false); }
    bool end_object() { return self().close(true); }
    bool end_array() { return self().close(false); }
    bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
        syntaxAt = position;
        syntaxWhat = e.what();
        return false;
    }

    std::optional<std::size_t> syntaxAt; // the parser's count of bytes read at the fault
    std::string syntaxWhat;

  private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

// Checks one JSON value for repeated keys and depth while writing it through a PrettyWriter.
class Copier : public Events<Copier> {
  public:
    Copier(PrettyWriter& out, std::size_t depth) : out_(out), depth_(depth) {}

    bool value(const Scalar& s) {
        out_.scalar(s.json());
        return true;
    }
    bool open(bool object) {
        if (depth_ + keys_.size() >= maxDepth) {
            tooDeep = true;
            return false;
        }
        out_.open(object ? '{' : '[');
        keys_.emplace_back();
        return true;
    }
    bool key(json::string_t& k) {
        if (!keys_.back().insert(k).second) {
            repeated = k;
            return false;
        }
        out_.key(k);
        return true;
    }
    bool close(bool object) {
        keys_.pop_back();
        out_.close(object ? '}' : ']');
        return true;
    }

    bool tooDeep = false;
    std::optional<std::string> repeated;

  private:
    PrettyWriter& out_;
    std::size_t depth_;
    std::vector<std::unordered_set<std::string>> keys_;
};

// Reads a whole file's JSON into an input set, noting what is wrong on the way; the checks are
// made in their order of importance once the text has been read to the end (see verdict()).
class Reader : public Events<Reader> {
  public:
    bool value(const Scalar& s) {
        switch (place()) {
        case Role::Top: // a scalar at the top
            notObject_ = true;
            break;
        case Role::Format:
            format_ = s.json();
            break;
        case Role::Version:
            version_ = s.json();
            versionNumber_ = s.whole;
            break;
        case Role::Fields:
            fields_ = s.json();
            break;
        case Role::Field:
            if (s.string)
                set_.fields.*field_->text = *s.string;
            else
                notString(s.json());
            break;
        case Role::Other:
            writer_.scalar(s.json());
            if (frames_.size() == 1) endMember();
            break;
        case Role::Design:
            design_ = s.json();
            break;
        case Role::DesignSection:
            if (!s.string && (s.text == "true" || s.text == "false"))
                choice_.sectionSix = s.text == "true";
            else
                notBoolean(s.json());
            break;
        case Role::DesignSetting:
            if (s.string)
                choice_.settings.*setting_->text = *s.string;
            else
                settingNotString(s.json());
            break;
        case Role::Ignored:
            break;
        }
        return true;
    }

    bool open(bool object) {
        if (frames_.size() >= maxDepth) {
            tooDeep_ = true;
            return false;
        }
        Role role = place();
        switch (role) {
        case Role::Top:
            if (object) break;
            notObject_ = true;
            role = Role::Ignored;
            break;
        case Role::Format:
            format_ = bracketShown(object);
            role = Role::Ignored;
            break;
        case Role::Version:
            version_ = bracketShown(object);
            role = Role::Ignored;
            break;
        case Role::Fields:
            if (object) break;
            fields_ = bracketShown(object);
            role = Role::Ignored;
            break;
        case Role::Field:
            notString(bracketShown(object));
            role = Role::Ignored;
            break;
        case Role::Other:
            writer_.open(object ? '{' : '[');
            break;
        case Role::Design:
            if (object) break;
            design_ = bracketShown(object);
            role = Role::Ignored;
            break;
        case Role::DesignSection:
            notBoolean(bracketShown(object));
            role = Role::Ignored;
            break;
        case Role::DesignSetting:
            settingNotString(bracketShown(object));
            role = Role::Ignored;
            break;
        case Role::Ignored:
            break;
        }
        frames_.push_back({role, {}});
        return true;
    }

    bool key(json::string_t& k) {
        Frame& frame = frames_.back();
        if (frame.role != Role::Ignored && !frame.keys.insert(k).second && !repeated_)
            repeated_ = where() + "的键“" + shownKey(k) + "”出现了不止一次";
        key_ = k;
        switch (frame.role) {
        case Role::Fields:
            field_ = findField(k);
            if (!field_)
                fieldError(failure("“fields”中的“" + shownKey(k) + "”不是字段名；字段名有：" +
                                   fieldNames()));
            break;
        case Role::Other:
            writer_.key(k);
            break;
        case Role::Design:
            setting_ = design::findSetting(k);
            if (!setting_ && k != sectionKey)
                designError(failure("“design”中的“" + shownKey(k) + "”不是设置名；设置名有：" +
                                    designKeys()));
            break;
        default:
            break;
        }
        return true;
    }

    bool close(bool object) {
        const Role role = frames_.back().role;
        frames_.pop_back();
        if (role == Role::Other) {
            writer_.close(object ? '}' : ']');
            if (frames_.size() == 1) endMember();
        }
        return true;
    }

    Result<InputSet> verdict(std::string_view bytes) && {
        if (syntaxAt)
            return failure("不是有效的 JSON，" +
                           position(bytes, *syntaxAt > 0 ? *syntaxAt - 1 : 0) + "有误（" +
                           syntaxReason(syntaxWhat) + "）");
        if (tooDeep_) return failure("JSON 的嵌套超过 " + std::to_string(maxDepth) + " 层");
        if (repeated_) return failure(*repeated_);
        if (notObject_) return failure("不是 Varkel 输入文件：顶层不是 JSON 对象");
        if (!format_) return failure("不是 Varkel 输入文件：缺少“format”");
        if (*format_ != quoted(std::string(inputFileFormat)))
            return failure("不是 Varkel 水池输入文件：“format”是 " + cut(*format_) + "，应为 \"" +
                           std::string(inputFileFormat) + "\"");
        if (!version_) return failure("缺少“version”");
        if (!versionNumber_ || *versionNumber_ == 0)
            return failure("“version”应为正整数，文件中是 " + cut(*version_));
        if (*versionNumber_ > std::uint64_t(inputFileVersion))
            return failure("文件的版本 " + *version_ + " 比本程序能读的版本 " +
                           std::to_string(inputFileVersion) + " 新，请用更新的 Varkel 打开");
        if (fields_) return failure("“fields”应为 JSON 对象，文件中是 " + cut(*fields_));
        if (fieldError_) return *fieldError_;
        if (design_) return failure("“design”应为 JSON 对象，文件中是 " + cut(*design_));
        if (designError_) return *designError_;
        if (hasDesign_) {
            if (const Result<design::Settings> read = design::readSettings(choice_.settings); !read)
                return settingFailure(read.error());
            if (!designSeen_[0]) choice_.defaulted.emplace_back(sectionKey);
            // dT came after the first files: a file without it is no note.
            for (std::size_t i = 0; i < design::settingTable().size(); ++i)
                if (!designSeen_[i + 1] && design::settingTable()[i].name != "dT")
                    choice_.defaulted.emplace_back(design::settingTable()[i].name);
            set_.design = std::move(choice_);
        }
        for (std::size_t i = 0; i < fieldTable().size(); ++i)
            if (!seen_[i]) set_.defaulted.emplace_back(fieldTable()[i].name);
        return std::move(set_);
    }

  private:
    // What a value is, by where it stands.
    enum class Role {
        Top,
        Format,
        Version,
        Fields,
        Field,
        Design,        // the design object
        DesignSection, // its switch of section 六
        DesignSetting, // one of its settings
        Other,
        Ignored
    };

    struct Frame { // an open container
        Role role;
        std::unordered_set<std::string> keys;
    };

    // The role of the value that starts now; notes the field it sets, or starts the text of an
    // other member.
    Role place() {
        if (frames_.empty()) return Role::Top;
        const Frame& parent = frames_.back();
        switch (parent.role) {
        case Role::Top:
            if (key_ == "format") return Role::Format;
            if (key_ == "version") return Role::Version;
            if (key_ == "fields") return Role::Fields;
            if (key_ == "design") {
                hasDesign_ = true;
                return Role::Design;
            }
            set_.otherMembers.push_back({key_, {}});
            writer_ = PrettyWriter(0);
            return Role::Other;
        case Role::Fields:
            if (!field_) return Role::Ignored;
            seen_.set(std::size_t(field_ - fieldTable().data()));
            return Role::Field;
        case Role::Design:
            if (key_ == sectionKey) {
                designSeen_.set(0);
                return Role::DesignSection;
            }
            if (!setting_) return Role::Ignored;
            designSeen_.set(std::size_t(setting_ - design::settingTable().data()) + 1);
            return Role::DesignSetting;
        default:
            return parent.role;
        }
    }

    void endMember() { set_.otherMembers.back().json = writer_.take(); }

    std::string where() const {
        switch (frames_.back().role) {
        case Role::Top:
            return "顶层";
        case Role::Fields:
            return "“fields”中";
        case Role::Design:
            return "“design”中";
        default:
            return "“" + shownKey(set_.otherMembers.back().key) + "”中";
        }
    }

    void notString(const std::string& shown) {
        fieldError(failure(fieldTitle(*field_) + " 的值应为带引号的文本，文件中是 " + cut(shown),
                           std::string(field_->name)));
    }
    void fieldError(Error e) {
        if (!fieldError_) fieldError_ = std::move(e);
    }
    void notBoolean(const std::string& shown) {
        designError(failure("“design”中的“section”（计算书是否包括第六节）应为 true 或 false，"
                            "文件中是 " +
                            cut(shown)));
    }
    void settingNotString(const std::string& shown) {
        designError(failure("“design”中的" + design::settingTitle(*setting_) +
                                " 的值应为带引号的文本，文件中是 " + cut(shown),
                            std::string(setting_->name)));
    }
    void designError(Error e) {
        if (!designError_) designError_ = std::move(e);
    }

    InputSet set_;
    std::vector<Frame> frames_;
    std::string key_;                  // the key of the value to come
    const FieldInfo* field_ = nullptr; // the field it names, in "fields"
    std::bitset<16> seen_;
    const design::SettingInfo* setting_ = nullptr; // the setting a key names, in "design"
    DesignChoice choice_;
    bool hasDesign_ = false;
    std::bitset<1 + design::settingCount> designSeen_; // the section's switch, then the settings
    std::optional<std::string> design_; // the design member's JSON text when no object
    std::optional<Error> designError_;
    PrettyWriter writer_{0}; // the other member being read
    bool tooDeep_ = false;
    bool notObject_ = false;
    std::optional<std::string> repeated_;
    std::optional<std::string> format_, version_, fields_; // JSON texts; fields_ only if wrong
    std::optional<std::uint64_t> versionNumber_;
    std::optional<Error> fieldError_;
};

Error prefixed(std::string prefix, Error e) {
    e.message = std::move(prefix) + e.message;
    return e;
}

std::string systemReason(int error) {
    switch (error) {
    case ENOENT:
        return "文件不存在";
    case EACCES:
    case EPERM:
        return "没有权限";
    case EISDIR:
        return "这是文件夹";
    default:
        return std::strerror(error);
    }
}

Result<std::string> format(const InputSet& set) {
    PrettyWriter out(0);
    out.open('{');
    out.key("format");
    out.scalar(quoted(std::string(inputFileFormat)));
    out.key("version");
    out.scalar(std::to_string(inputFileVersion));
    out.key("fields");
    out.open('{');
    for (const FieldInfo& f : fieldTable()) {
        std::string text;
        try {
            text = quoted(set.fields.*f.text);
        } catch (const json::type_error&) {
            return failure(fieldTitle(f) + " 的文本不是有效的 UTF-8", std::string(f.name));
        }
        out.key(std::string(f.name));
        out.scalar(text);
    }
    out.close('}');
    if (set.design) {
        const DesignChoice& d = *set.design;
        std::vector<std::string> texts;
        for (const design::SettingInfo& s : design::settingTable()) {
            try {
                texts.push_back(quoted(d.settings.*s.text));
            } catch (const json::type_error&) {
                return failure("“design”中的" + design::settingTitle(s) + " 的文本不是有效的 UTF-8",
                               std::string(s.name));
            }
        }
        // Only what reads back is written.
        if (const Result<design::Settings> read = design::readSettings(d.settings); !read)
            return settingFailure(read.error());
        out.key("design");
        out.open('{');
        out.key(std::string(sectionKey));
        out.scalar(d.sectionSix ? "true" : "false");
        for (std::size_t i = 0; i < texts.size(); ++i) {
            out.key(std::string(design::settingTable()[i].name));
            out.scalar(texts[i]);
        }
        out.close('}');
    }
    std::unordered_set<std::string> keys = {"format", "version", "fields", "design"};
    for (const JsonMember& m : set.otherMembers) {
        std::string key;
        try {
            key = quoted(m.key);
        } catch (const json::type_error&) {
            return failure("其他成员的键不是有效的 UTF-8");
        }
        if (!keys.insert(m.key).second)
            return failure("顶层的键" + key + "已有，不能再作为其他成员写入");
        out.key(m.key);
        Copier copier(out, 1);
        if (!json::sax_parse(m.json, &copier) || copier.repeated)
            return failure(
                "成员" + key + "的值不是一个 JSON 值" + (copier.tooDeep ? "（嵌套过深）" : "") +
                (copier.repeated ? "（键“" + shownKey(*copier.repeated) + "”重复）" : ""));
    }
    out.close('}');
    std::string bytes = out.take() + "\n";
    if (bytes.size() > inputFileMaxBytes)
        return failure("文件将有 " + std::to_string(bytes.size()) + " 字节，大于 1 MiB");
    return bytes;
}

} // namespace

RunOptions runOptions(const InputSet& set) {
    if (!set.design) return {};
    return {set.design->sectionSix, set.design->settings};
}

Result<InputSet> parseInputSet(std::string_view bytes) {
    if (bytes.size() > inputFileMaxBytes) return failure("文件大于 1 MiB");
    try {
        Reader reader;
        json::sax_parse(bytes, &reader);
        return std::move(reader).verdict(bytes);
    } catch (const std::exception& e) { // out of memory: nothing else throws here
        return failure(std::string("无法读取：") + e.what());
    }
}

Result<std::string> formatInputSet(const InputSet& set) {
    try {
        return format(set);
    } catch (const std::exception& e) {
        return failure(std::string("无法写出：") + e.what());
    }
}

Result<InputSet> readInputFile(const std::filesystem::path& path) {
    std::string prefix = "无法打开输入文件“" + path.string() + "”：";
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) return failure(prefix + systemReason(errno));
    // One byte past the limit tells a file that is too large without reading all of it.
    std::string bytes(inputFileMaxBytes + 1, '\0');
    std::size_t size = 0;
    while (size < bytes.size()) {
        const std::size_t n = std::fread(bytes.data() + size, 1, bytes.size() - size, file.get());
        if (n == 0) break;
        size += n;
    }
    if (std::ferror(file.get())) return failure(prefix + systemReason(errno));
    bytes.resize(size);
    Result<InputSet> set = parseInputSet(bytes);
    if (!set) return prefixed(std::move(prefix), set.error());
    return set;
}

Status writeInputFile(const std::filesystem::path& path, const InputSet& set) {
    const Result<std::string> bytes = formatInputSet(set);
    if (!bytes) return prefixed("无法保存输入文件“" + path.string() + "”：", bytes.error());
    return writeFile({path.native(), Existing::FollowLinks, "输入文件", {}}, *bytes);
}

} // namespace varkel::io
