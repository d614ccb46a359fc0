#include "io/input_file.h"

#include "design/settings.h"
#include "io/atomicfile.h"
#include "io/encoding.h"
#include "io/system_error.h"
#include "numbers/utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>
#include <utility>

namespace varkel::io {
namespace {

// Objects keep their members in the file's order, so that other members come back as they were.
using Json = nlohmann::ordered_json;

// Far deeper than any input set; bounds the trees a file can build.
constexpr std::size_t maxDepth = 128;
// How much of a key or value a message quotes.
constexpr std::size_t shownChars = 40;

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

// A UTF-8 string as JSON text.
std::string quoted(const std::string& s) {
    return Json(s).dump();
}

// A key as a message quotes it: JSON escapes (a tab, a line break or a quote stay visible) but
// no quotes around it.
std::string shownKey(const std::string& key) {
    const std::string q = quoted(key);
    return cut(std::string_view(q).substr(1, q.size() - 2));
}

template <class Table> std::string namesOf(const Table& table, std::string names = {}) {
    for (const auto& entry : table) {
        if (!names.empty()) names += "、";
        names += entry.name;
    }
    return names;
}

// "第 L 行第 C 个字符" of the byte at offset (the end of the text when past it), counting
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
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 个字符";
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the token that ends at text[end] begins. The parser read it whole (a string, a number,
// a literal, a bracket), so a string's opening quote is the first quote before that no odd
// number of backslashes escapes.
std::size_t tokenStart(std::string_view text, std::size_t end) {
    if (end >= text.size()) return end;
    if (text[end] == '"') {
        for (std::size_t i = end; i-- > 0;) {
            if (text[i] != '"') continue;
            std::size_t slashes = 0;
            while (slashes < i && text[i - 1 - slashes] == '\\')
                ++slashes;
            if (slashes % 2 == 0) return i;
        }
        return end;
    }
    const auto inWord = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-' || c == '+' || c == '.';
    };
    std::size_t start = end;
    while (start > 0 && inWord(text[end]) && inWord(text[start - 1]))
        --start;
    return start;
}

// The offset of the comma right before text[end], blanks between; end when there is none.
std::size_t commaBefore(std::string_view text, std::size_t end) {
    std::size_t before = end;
    while (before > 0 && isBlank(text[before - 1]))
        --before;
    return before > 0 && text[before - 1] == ',' ? before - 1 : end;
}

// Why the parser stopped, in our words, and where: the library's own texts are English and
// count bytes. Its message is only matched against, never shown.
std::string syntaxMessage(std::string_view text, std::size_t read, const std::exception& e) {
    const std::string_view what = e.what();
    const auto says = [&what](std::string_view part) {
        return what.find(part) != std::string_view::npos;
    };
    // read counts the characters taken, the one at fault included; past the end at its end.
    const std::size_t last = std::min(read > 0 ? read - 1 : 0, text.size());
    const char atLast = last < text.size() ? text[last] : '\0';
    std::size_t at = last;
    std::string reason;
    std::string_view body = text;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        reason = "文件是空的";
    } else if (says("number overflow")) {
        at = tokenStart(text, last);
        reason = "数字超出范围";
    } else if (says("unexpected end of input") || says("missing closing quote")) {
        at = text.size();
        reason = says("missing closing quote") ? "文本缺少结尾的引号" : "文件在此处意外结束";
    } else if (says("; expected end of input")) {
        at = tokenStart(text, last);
        reason = "JSON 值之后还有多余的内容";
    } else if (says("invalid BOM")) {
        reason = "字节顺序标记不完整";
    } else if (says("ill-formed UTF-8")) {
        // Not a fault of the JSON but of the file's encoding, which the user can mend.
        return position(text, at) + "：不是 UTF-8 编码的文字" + saveAsUtf8(text, "文件");
    } else if (says("control character")) {
        reason = atLast == '\n' || atLast == '\r' ? "文本中不能直接换行，须写作 \\n"
                                                  : "文本中不能直接有控制字符，须用 \\u 转义";
    } else if (says("surrogate")) {
        reason = "文本中的 \\u 代理对不成对";
    } else if (says("backslash") || says("\\u")) {
        reason = "文本中的反斜杠转义无效";
    } else if (says("invalid number")) {
        reason = "数字的写法有误";
    } else if (says("invalid literal")) {
        reason = atLast == '/'    ? "JSON 中不能有注释"
                 : atLast == '\'' ? "文本须用双引号"
                                  : "此处只能是 true、false、null、数字或带双引号的文本";
    } else if (const std::size_t comma = commaBefore(text, last);
               (atLast == '}' || atLast == ']') && comma < last) {
        at = comma;
        reason = "多余的逗号";
    } else {
        at = tokenStart(text, last);
        if (says("; expected string literal"))
            reason = "对象的键须是带双引号的文本";
        else if (says("; expected ':'"))
            reason = "键之后缺少冒号";
        else if (says("; expected '}'"))
            reason = "缺少逗号或“}”";
        else if (says("; expected ']'"))
            reason = "缺少逗号或“]”";
        else if (says("; expected '[', '{', or a literal"))
            reason = "此处缺少一个值";
    }
    return position(text, at) + "：不是合法的 JSON" + (reason.empty() ? "" : "（" + reason + "）");
}

// A JSON text as a tree, and the text of each of its numbers as written, in the tree's order:
// the library would write 2.50 as 2.5 and -0 as 0.
struct Parsed {
    Json value;
    std::vector<std::string> numbers;
};

// A member put at the end of an object whose keys are known to differ from it: the object's
// own insertion would compare it with every member before it.
Json& append(Json& object, std::string key, Json value) {
    auto& members = object.get_ref<Json::object_t&>();
    members.Json::object_t::Container::emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

// Builds the tree from the parser's events, refusing a key twice in one object and nesting past
// maxDepth. Each value is placed once where it belongs and each object's keys are compared once,
// when it closes: nothing is searched or rescanned as values come, so that the time stays in
// proportion to the text (a key twice is then found when its object closes).
class TreeBuilder final : public nlohmann::json_sax<Json> {
  public:
    // depth: the levels already open around the text; member: the top-level member it is, if
    // known (messages name it).
    TreeBuilder(std::string_view text, std::size_t depth, std::string member)
        : text_(text), depth_(depth), member_(std::move(member)) {}

    bool null() override { return add(nullptr); }
    bool boolean(bool b) override { return add(b); }
    bool number_integer(number_integer_t n) override {
        // Only a negative number comes here, and "-0"; the others come unsigned.
        parsed.numbers.push_back(n == 0 ? "-0" : std::to_string(n));
        return add(n);
    }
    bool number_unsigned(number_unsigned_t n) override {
        parsed.numbers.push_back(std::to_string(n));
        return add(n);
    }
    bool number_float(number_float_t x, const string_t& text) override {
        parsed.numbers.push_back(text);
        return add(x);
    }
    bool string(string_t& s) override { return add(std::move(s)); }
    bool binary(binary_t&) override { return false; } // not in JSON text
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool key(string_t& k) override {
        if (depth_ + open_.size() == 1) member_ = k;
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        if (const std::string* repeated = repeatedKey(*open_.back()))
            return refuse(where() + "的键“" + shownKey(*repeated) + "”出现了不止一次");
        return close();
    }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t read, const std::string&,
                     const nlohmann::detail::exception& e) override {
        return refuse(syntaxMessage(text_, read, e));
    }

    Parsed parsed;
    std::optional<std::string> error;

  private:
    // The key of a closing object that an earlier member has already, the earliest such in the
    // file's order; nullptr when each key is there once. Sorted rather than hashed as they
    // come: no allocation per key, and the keys lie side by side.
    const std::string* repeatedKey(const Json& object) {
        // As the vector it is: the map's own operator[] looks a key up.
        const Json::object_t::Container& members = object.get_ref<const Json::object_t&>();
        if (members.size() < 2) return nullptr;
        order_.resize(members.size());
        for (std::size_t i = 0; i < order_.size(); ++i)
            order_[i] = i;
        std::stable_sort(order_.begin(), order_.end(), [&members](std::size_t a, std::size_t b) {
            return members[a].first < members[b].first;
        });
        std::size_t first = members.size();
        for (std::size_t i = 1; i < order_.size(); ++i)
            if (members[order_[i]].first == members[order_[i - 1]].first)
                first = std::min(first, order_[i]);
        return first < members.size() ? &members[first].first : nullptr;
    }

    Json& place(Json value) {
        if (open_.empty()) return parsed.value = std::move(value);
        Json& parent = *open_.back();
        if (parent.is_object()) return append(parent, std::move(key_), std::move(value));
        parent.get_ref<Json::array_t&>().push_back(std::move(value));
        return parent.back();
    }
    bool add(Json value) {
        place(std::move(value));
        return true;
    }
    // An open container is the last value of its parent, and nothing is added to the parent
    // before it closes: its place stays put.
    bool open(Json value) {
        if (depth_ + open_.size() >= maxDepth)
            return refuse("JSON 的嵌套超过 " + std::to_string(maxDepth) + " 层");
        open_.push_back(&place(std::move(value)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }
    bool refuse(std::string message) {
        if (!error) error = std::move(message);
        return false;
    }
    std::string where() const {
        if (depth_ + open_.size() == 1) return "顶层";
        return "“" + shownKey(member_) + "”中";
    }

    std::string_view text_;
    std::size_t depth_;
    std::string member_;
    std::vector<Json*> open_;
    std::vector<std::size_t> order_; // of the members of the object that closes
    std::string key_;                // of the value to come
};

// One JSON value, depth levels inside others. A NUL byte is refused first: the parser would take
// it for the end of the text and drop what follows.
Result<Parsed> parseJson(std::string_view text, std::size_t depth, std::string member = {}) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        return failure(position(text, nul) + "：含有空字符");
    TreeBuilder builder(text, depth, std::move(member));
    if (!Json::sax_parse(text.begin(), text.end(), &builder) || builder.error)
        return failure(builder.error.value_or("不是合法的 JSON"));
    return std::move(builder.parsed);
}

std::size_t numberCount(const Json& v) {
    if (v.is_number()) return 1;
    std::size_t n = 0;
    if (v.is_structured())
        for (const Json& e : v)
            n += numberCount(e);
    return n;
}

// dump() writes every number of a tree in the tree's order, its own way; the texts as read, in
// the same order, take their places. Outside the strings a number is the only thing that starts
// with a digit or a minus.
std::string withNumberTexts(const std::string& dumped, std::span<const std::string> texts) {
    std::string out;
    out.reserve(dumped.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < dumped.size();) {
        const char c = dumped[i];
        std::size_t end = i + 1;
        if (c == '"') {
            while (dumped[end] != '"')
                end += dumped[end] == '\\' ? 2 : 1;
            out.append(dumped, i, ++end - i);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            end = std::min(dumped.find_first_not_of("0123456789+-.eE", i), dumped.size());
            // As many texts as numbers: both come from the same parse.
            if (next < texts.size())
                out += texts[next++];
            else
                out.append(dumped, i, end - i);
        } else {
            out += c;
        }
        i = std::min(end, dumped.size());
    }
    return out;
}

// A value as a message shows it: a scalar as the file writes it, cut; a container by its
// brackets. numbers: the texts of the value's numbers.
std::string shown(const Json& v, std::span<const std::string> numbers) {
    if (v.is_object()) return "{…}";
    if (v.is_array()) return "[…]";
    return cut(v.is_number() ? numbers.front() : v.dump());
}

// The top-level members this program reads.
constexpr std::array<std::string_view, 5> knownMembers = {"format", "version", "fields", "design",
                                                          "project"};

// The keys a design object may hold: the section's switch, then the settings.
constexpr std::string_view sectionKey = "section";

// The settings the design object has held since it came. A file written before a later one was
// added lacks it, and that one takes its default without a note.
constexpr std::array<std::string_view, 8> firstSettings = {"concrete", "steel", "cover", "bar",
                                                           "wlim",     "gamma", "psiq",  "outer"};

// An error of the settings or the project texts as the file's message gives it: where the text
// stands, what is wrong.
Error within(std::string_view object, const Error& e) {
    constexpr std::string_view lead = "输入错误：";
    std::string_view what = e.message;
    if (what.starts_with(lead)) what.remove_prefix(lead.size());
    return failure("“" + std::string(object) + "”中的" + std::string(what), e.field);
}

// The members of a file's object, each with the texts of its numbers.
class Members {
  public:
    Members(const Json& object, std::span<const std::string> numbers) {
        for (const auto& [key, value] : object.get_ref<const Json::object_t&>()) {
            const std::size_t n = numberCount(value);
            list_.push_back({&key, &value, numbers.subspan(0, n)});
            numbers = numbers.subspan(n);
        }
    }
    struct Member {
        const std::string* key;
        const Json* value;
        std::span<const std::string> numbers;
    };
    const Member* find(std::string_view key) const {
        for (const Member& m : list_)
            if (*m.key == key) return &m;
        return nullptr;
    }
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

  private:
    std::vector<Member> list_;
};

using Member = Members::Member;

Status readFields(const Member& member, InputSet& set) {
    if (!member.value->is_object())
        return failure("“fields”应为 JSON 对象，文件中是 " + shown(*member.value, member.numbers));
    std::array<bool, fieldCount> seen{};
    for (const Member& m : Members(*member.value, member.numbers)) {
        const FieldInfo* field = findField(*m.key);
        if (!field)
            return failure("“fields”中的“" + shownKey(*m.key) + "”不是字段名；字段名有：" +
                           namesOf(fieldTable()));
        if (!m.value->is_string())
            return failure(fieldTitle(*field) + " 的值应为带引号的文本，文件中是 " +
                               shown(*m.value, m.numbers),
                           std::string(field->name));
        set.fields.*field->text = m.value->get<std::string>();
        seen[std::size_t(field->field)] = true;
    }
    for (const FieldInfo& f : fieldTable())
        if (!seen[std::size_t(f.field)]) set.defaulted.emplace_back(f.name);
    return {};
}

Status readDesign(const Member& member, InputSet& set) {
    if (!member.value->is_object())
        return failure("“design”应为 JSON 对象，文件中是 " + shown(*member.value, member.numbers));
    const auto& table = design::settingTable();
    DesignChoice choice;
    bool sectionSeen = false;
    std::vector<bool> seen(table.size());
    for (const Member& m : Members(*member.value, member.numbers)) {
        if (*m.key == sectionKey) {
            if (!m.value->is_boolean())
                return failure("“design”中的“section”（计算书是否包括第六节）应为 true 或 false，"
                               "文件中是 " +
                               shown(*m.value, m.numbers));
            choice.sectionSix = m.value->get<bool>();
            sectionSeen = true;
            continue;
        }
        const design::SettingInfo* setting = design::findSetting(*m.key);
        if (!setting)
            return failure("“design”中的“" + shownKey(*m.key) + "”不是设置名；设置名有：" +
                           namesOf(table, std::string(sectionKey)));
        if (!m.value->is_string())
            return failure("“design”中的" + design::settingTitle(*setting) +
                               " 的值应为带引号的文本，文件中是 " + shown(*m.value, m.numbers),
                           std::string(setting->name));
        choice.settings.*setting->text = m.value->get<std::string>();
        seen[std::size_t(setting - table.data())] = true;
    }
    if (const Result<design::Settings> read = design::readSettings(choice.settings); !read)
        return within("design", read.error());
    if (!sectionSeen) choice.defaulted.emplace_back(sectionKey);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!seen[i] && std::find(firstSettings.begin(), firstSettings.end(), table[i].name) !=
                            firstSettings.end())
            choice.defaulted.emplace_back(table[i].name);
    set.design = std::move(choice);
    return {};
}

Status readProject(const Member& member, InputSet& set) {
    if (!member.value->is_object())
        return failure("“project”应为 JSON 对象，文件中是 " + shown(*member.value, member.numbers));
    for (const Member& m : Members(*member.value, member.numbers)) {
        const ProjectText* text = findProjectText(*m.key);
        if (!text)
            return failure("“project”中的“" + shownKey(*m.key) + "”不是工程信息的名称；名称有：" +
                           namesOf(projectTexts()));
        const std::string name(text->name);
        if (!m.value->is_string())
            return failure("“project”中的" + std::string(text->label) + " (" + name +
                               ") 的值应为带引号的文本，文件中是 " + shown(*m.value, m.numbers),
                           name);
        const std::string& value = m.value->get_ref<const std::string&>();
        if (const Status checked = checkProjectText(*text, value); !checked)
            return within("project", checked.error());
        set.project.*text->member = value;
    }
    return {};
}

Result<InputSet> readSet(const Parsed& parsed) {
    if (!parsed.value.is_object()) return failure("不是 Varkel 输入文件：顶层不是 JSON 对象");
    const Members members(parsed.value, parsed.numbers);
    const Member* format = members.find("format");
    if (!format) return failure("不是 Varkel 输入文件：缺少“format”");
    if (!format->value->is_string() ||
        format->value->get_ref<const std::string&>() != inputFileFormat)
        return failure("不是 Varkel 水池输入文件：“format”是 " +
                       shown(*format->value, format->numbers) + "，应为 \"" +
                       std::string(inputFileFormat) + "\"");
    const Member* version = members.find("version");
    if (!version) return failure("缺少“version”");
    if (!version->value->is_number_unsigned() || *version->value == 0)
        return failure("“version”应为正整数，文件中是 " + shown(*version->value, version->numbers));
    if (version->value->get<std::uint64_t>() > std::uint64_t(inputFileVersion))
        return failure("文件的版本 " + version->numbers.front() + " 比本程序能读的版本 " +
                       std::to_string(inputFileVersion) + " 新，请用更新的 Varkel 打开");
    InputSet set;
    const Member* fields = members.find("fields");
    if (fields) {
        if (Status read = readFields(*fields, set); !read) return read.error();
    } else {
        for (const FieldInfo& f : fieldTable())
            set.defaulted.emplace_back(f.name);
    }
    if (const Member* design = members.find("design"))
        if (Status read = readDesign(*design, set); !read) return read.error();
    if (const Member* project = members.find("project"))
        if (Status read = readProject(*project, set); !read) return read.error();
    for (const Member& m : members) {
        if (std::find(knownMembers.begin(), knownMembers.end(), *m.key) != knownMembers.end())
            continue;
        set.otherMembers.push_back({*m.key, withNumberTexts(m.value->dump(2), m.numbers)});
    }
    return set;
}

Status checkUtf8(const std::string& text, std::string title, std::string field) {
    if (validUtf8(text)) return {};
    return failure(std::move(title) + " 的文本不是有效的 UTF-8", std::move(field));
}

Result<std::string> format(const InputSet& set) {
    Json file = Json::object();
    std::vector<std::string> numbers = {std::to_string(inputFileVersion)};
    append(file, "format", std::string(inputFileFormat));
    append(file, "version", inputFileVersion);
    Json& fields = append(file, "fields", Json::object());
    for (const FieldInfo& f : fieldTable()) {
        const std::string& text = set.fields.*f.text;
        if (Status s = checkUtf8(text, fieldTitle(f), std::string(f.name)); !s) return s.error();
        append(fields, std::string(f.name), text);
    }
    if (set.design) {
        const DesignChoice& d = *set.design;
        for (const design::SettingInfo& s : design::settingTable())
            if (Status ok = checkUtf8(d.settings.*s.text, "“design”中的" + design::settingTitle(s),
                                      std::string(s.name));
                !ok)
                return ok.error();
        // Only what reads back is written.
        if (const Result<design::Settings> read = design::readSettings(d.settings); !read)
            return within("design", read.error());
        Json& object = append(file, "design", Json::object());
        append(object, std::string(sectionKey), d.sectionSix);
        for (const design::SettingInfo& s : design::settingTable())
            append(object, std::string(s.name), d.settings.*s.text);
    }
    if (!set.project.empty()) {
        if (const Status checked = checkProjectTexts(set.project); !checked)
            return within("project", checked.error());
        Json& object = append(file, "project", Json::object());
        for (const ProjectText& t : projectTexts())
            append(object, std::string(t.name), set.project.*t.member);
    }
    std::unordered_set<std::string> keys;
    for (const std::string_view known : knownMembers)
        keys.emplace(known);
    for (const JsonMember& m : set.otherMembers) {
        if (!validUtf8(m.key)) return failure("其他成员的键不是有效的 UTF-8");
        if (!keys.insert(m.key).second)
            return failure("顶层的键" + quoted(m.key) + "已有，不能再作为其他成员写入");
        Result<Parsed> value = parseJson(m.json, 1, m.key);
        if (!value)
            return failure("成员" + quoted(m.key) + "的值不是一个 JSON 值（" +
                           value.error().message + "）");
        append(file, m.key, std::move(value->value));
        numbers.insert(numbers.end(), value->numbers.begin(), value->numbers.end());
    }
    std::string bytes = withNumberTexts(file.dump(2), numbers) + "\n";
    if (bytes.size() > inputFileMaxBytes)
        return failure("文件将有 " + std::to_string(bytes.size()) + " 字节，大于 1 MiB");
    return bytes;
}

Error prefixed(std::string prefix, Error e) {
    e.message = std::move(prefix) + e.message;
    return e;
}

std::string cannotOpen(const std::string& name) {
    return "无法打开输入文件“" + name + "”：";
}

} // namespace

RunOptions runOptions(const InputSet& set) {
    if (!set.design) return {};
    return {set.design->sectionSix, set.design->settings};
}

Result<InputSet> parseInputSet(std::string_view bytes) {
    if (bytes.size() > inputFileMaxBytes) return failure("文件大于 1 MiB");
    if (const std::string wide = wideEncoding(bytes); !wide.empty())
        return failure("文件的编码是 " + wide + "：请把文件另存为 UTF-8");
    try {
        const Result<Parsed> parsed = parseJson(bytes, 0);
        if (!parsed) return parsed.error();
        return readSet(*parsed);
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

Result<InputSet> parseInputFile(std::string_view bytes, const std::string& name) {
    Result<InputSet> set = parseInputSet(bytes);
    if (!set) return prefixed(cannotOpen(name), set.error());
    return set;
}

Result<InputSet> readInputFile(const std::filesystem::path& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"),
                                                               &std::fclose);
    if (!file) return failure(cannotOpen(path.string()) + systemErrorText(errno));
    // One byte past the limit tells a file that is too large without reading all of it.
    std::string bytes(inputFileMaxBytes + 1, '\0');
    std::size_t size = 0;
    while (size < bytes.size()) {
        const std::size_t n = std::fread(bytes.data() + size, 1, bytes.size() - size, file.get());
        if (n == 0) break;
        size += n;
    }
    if (std::ferror(file.get())) return failure(cannotOpen(path.string()) + systemErrorText(errno));
    bytes.resize(size);
    return parseInputFile(bytes, path.string());
}

Status writeInputFile(const std::filesystem::path& path, const InputSet& set) {
    const Result<std::string> bytes = formatInputSet(set);
    if (!bytes) return prefixed("无法保存输入文件“" + path.string() + "”：", bytes.error());
    return writeFile({path.native(), Existing::FollowLinks, "输入文件", {}}, *bytes);
}

} // namespace varkel::io
