#include "web/page.h"

#include "calc/fields.h"
#include "design/settings.h"
#include "diagrams/pictures.h"
#include "io/datetext.h"
#include "io/encoding.h"
#include "io/project.h"
#include "io/rtf.h"
#include "run/glance.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <utility>

namespace varkel::web {
namespace {

using json = nlohmann::ordered_json;

// The page sends only what its script builds; anything else is a fault of the script, answered
// as an error rather than a crash.
Error badRequest(std::string_view what) {
    return {"页面请求有误：" + std::string(what), {}, {}};
}

Result<json> parse(std::string_view request) {
    json j = json::parse(request.begin(), request.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return badRequest("不是 JSON 对象");
    return j;
}

// The texts of j[key] by the names of a table, each held where the entry's member points; a
// name the object lacks keeps the text the target already has (its default).
template <class Table, class Texts, class Entry>
Status readTexts(const json& j, std::string_view key, const Table& table, Texts& texts,
                 std::string Texts::*Entry::*member) {
    const auto found = j.find(key);
    if (found == j.end()) return {};
    if (!found->is_object()) return badRequest(std::string(key) + " 不是对象");
    for (const Entry& entry : table) {
        const auto text = found->find(std::string(entry.name));
        if (text == found->end()) continue;
        if (!text->is_string()) return badRequest(std::string(entry.name) + " 不是字符串");
        texts.*(entry.*member) = text->template get<std::string>();
    }
    return {};
}

// The page's texts over those the document holds.
Result<io::InputTexts> pageTexts(const json& j, io::InputTexts t) {
    if (Status s = readTexts(j, "fields", fieldTable(), t.fields, &FieldInfo::text); !s)
        return s.error();
    if (Status s = readTexts(j, "settings", design::settingTable(), t.design.settings,
                             &design::SettingInfo::text);
        !s)
        return s.error();
    if (Status s = readTexts(j, "project", io::projectTexts(), t.project, &io::ProjectText::member);
        !s)
        return s.error();
    if (const auto section = j.find("section"); section != j.end()) {
        if (!section->is_boolean()) return badRequest("section 不是布尔值");
        t.design.sectionSix = section->get<bool>();
    }
    return t;
}

template <class Table, class Texts, class Entry>
json textsJson(const Table& table, const Texts& texts, std::string Texts::*Entry::*member) {
    json out = json::object();
    for (const Entry& entry : table)
        out[std::string(entry.name)] = texts.*(entry.*member);
    return out;
}

// The closing line's date from the page's clock: [year, month, day, hour, minute, second].
Result<std::string> readDate(const json& j) {
    const auto time = j.find("time");
    if (time == j.end() || !time->is_array() || time->size() != 6)
        return badRequest("time 不是六个整数");
    int parts[6];
    for (std::size_t i = 0; i < 6; ++i) {
        if (!(*time)[i].is_number_integer()) return badRequest("time 不是六个整数");
        parts[i] = (*time)[i].get<int>();
    }
    std::tm local{};
    local.tm_year = parts[0] - 1900;
    local.tm_mon = parts[1] - 1;
    local.tm_mday = parts[2];
    local.tm_hour = parts[3];
    local.tm_min = parts[4];
    local.tm_sec = parts[5];
    return io::dateText(local);
}

json errorObject(const Error& e) {
    return {{"message", e.message}, {"field", e.field}, {"quantity", e.quantity}};
}

json refusal(const Error& e) {
    return {{"ok", false}, {"error", errorObject(e)}};
}

// The run at a glance, in the words of the input window's strip: the verdicts line's entries
// (what is checked, its verdict, what it rests on; pass null for words that compare nothing),
// and the notes on the texts the run took in place of those typed.
std::pair<json, json> glanceJson(const RunOutput& run, const Fields& typed) {
    json verdicts = json::array(), notes = json::array();
    for (GlanceLine& line : glance(run, typed)) {
        if (line.topic == GlanceTopic::Note) {
            notes.push_back(std::move(line.words));
            continue;
        }
        json v = {{"label", line.label},
                  {"verdict", std::move(line.words)},
                  {"detail", std::move(line.detail)}};
        v["pass"] = line.standing == Standing::Informs ? json(nullptr)
                                                       : json(line.standing == Standing::Passes);
        verdicts.push_back(std::move(v));
    }
    return {std::move(verdicts), std::move(notes)};
}

json fileJson(const io::InputDocument& doc) {
    return {{"name", doc.name()}, {"modified", doc.isModified()}};
}

// The option pairs by the names the page gives them.
constexpr std::pair<std::string_view, io::OptionPair> pairNames[] = {
    {"columns", io::OptionPair::Columns}, {"groundWater", io::OptionPair::GroundWater}};

json pairsJson(const io::InputDocument& doc) {
    json out = json::object();
    for (const auto& [name, pair] : pairNames)
        out[std::string(name)] = doc.isPairOn(pair);
    return out;
}

void putNumber(std::string& out, std::size_t n) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
}

} // namespace

std::string errorJson(const Error& e) {
    return errorObject(e).dump();
}

std::string Page::tables() {
    json fields = json::array();
    const Fields defaults;
    for (const FieldInfo& f : fieldTable()) {
        json picks = json::array();
        for (std::string_view p : f.picks)
            picks.push_back(p);
        fields.push_back({{"name", f.name},
                          {"label", f.label},
                          {"title", fieldTitle(f)},
                          {"range", fieldRangeText(f)},
                          {"default", defaults.*f.text},
                          {"picks", std::move(picks)}});
    }
    json settings = json::array();
    const design::SettingTexts settingDefaults;
    for (const design::SettingInfo& s : design::settingTable()) {
        json choices = json::array();
        for (std::string_view c : s.choices)
            choices.push_back(c);
        settings.push_back({{"name", s.name},
                            {"caption", design::settingCaption(s)},
                            {"default", settingDefaults.*s.text},
                            {"choices", std::move(choices)},
                            {"range", s.range}});
    }
    json project = json::array();
    for (const io::ProjectText& t : io::projectTexts())
        project.push_back({{"name", t.name}, {"label", t.label}});
    return json{{"fields", std::move(fields)},
                {"settings", std::move(settings)},
                {"project", std::move(project)},
                {"projectMaxChars", io::projectTextMaxChars}}
        .dump();
}

std::string Page::run(std::string_view request) {
    const auto refused = [this](Error e) {
        run_ = Result<RunOutput>(e);
        json reply = refusal(e);
        reply["file"] = fileJson(doc_);
        return reply.dump();
    };
    Result<json> j = parse(request);
    if (!j) return refused(j.error());
    Result<io::InputTexts> texts = pageTexts(*j, doc_.texts());
    if (!texts) return refused(texts.error());
    Result<std::string> date = readDate(*j);
    if (!date) return refused(date.error());
    doc_.setFields(texts->fields);
    doc_.setDesign(texts->design);
    doc_.setProject(texts->project);
    RunResult r = runCalculation(doc_.fields(), *date, doc_.runOptions());
    if (!r) return refused(r.error());
    const std::vector<std::string> lines = r->lines();
    auto [verdicts, notes] = glanceJson(*r, doc_.fields());
    json reply = {{"ok", true},
                  {"lines", lines},
                  {"verdicts", std::move(verdicts)},
                  {"notes", std::move(notes)},
                  {"landscape", io::rtfPage(lines, io::RtfFont{}).landscape},
                  {"file", fileJson(doc_)}};
    run_ = std::move(r);
    return reply.dump();
}

std::string Page::choosePair(std::string_view request) {
    Result<json> j = parse(request);
    if (!j) return refusal(j.error()).dump();
    const auto name = j->find("pair");
    const io::OptionPair* pair = nullptr;
    if (name != j->end() && name->is_string())
        for (const auto& [n, p] : pairNames)
            if (n == name->get<std::string>()) pair = &p;
    if (!pair) return refusal(badRequest("pair 不是 columns 或 groundWater")).dump();
    const auto on = j->find("on");
    if (on == j->end() || !on->is_boolean()) return refusal(badRequest("on 不是布尔值")).dump();
    // The texts shown first, so that off keeps those typed since the last run.
    Result<io::InputTexts> texts = pageTexts(*j, doc_.texts());
    if (!texts) return refusal(texts.error()).dump();
    doc_.setFields(texts->fields);
    doc_.setDesign(texts->design);
    doc_.setProject(texts->project);
    doc_.setPairOn(*pair, on->get<bool>());
    return json{{"ok", true},
                {"fields", textsJson(fieldTable(), doc_.fields(), &FieldInfo::text)},
                {"pairs", pairsJson(doc_)},
                {"file", fileJson(doc_)}}
        .dump();
}

std::string Page::file() const {
    return fileJson(doc_).dump();
}

Result<std::string> Page::bookText() const {
    if (!run_) return Error{"还没有计算书。", {}, {}};
    if (!*run_) return run_->error();
    return io::encodeReport(**run_, io::Encoding::Gbk);
}

Result<std::string> Page::bookRtf() const {
    if (!run_) return Error{"还没有计算书。", {}, {}};
    if (!*run_) return run_->error();
    if (Status s = io::checkProjectTexts(doc_.project()); !s) return s.error();
    return io::bookRtf(**run_, doc_.project());
}

Result<std::string> Page::pictures() const {
    if (!run_) return Error{"还没有计算书。", {}, {}};
    if (!*run_) return run_->error();
    std::string out;
    for (const diagrams::Picture& p : diagrams::momentPictures(**run_)) {
        putNumber(out, p.png.size());
        putNumber(out, static_cast<std::size_t>(p.width));
        putNumber(out, static_cast<std::size_t>(p.height));
        out += p.png;
    }
    return out;
}

std::string Page::open(std::string_view bytes, std::string name) {
    Result<io::InputDocument> opened =
        io::InputDocument::openBytes(bytes, std::move(name), doc_.design().settings);
    if (!opened) return refusal(opened.error()).dump();
    doc_ = std::move(*opened);
    const io::InputTexts& t = doc_.texts();
    json reply = {{"ok", true},
                  {"fields", textsJson(fieldTable(), t.fields, &FieldInfo::text)},
                  {"section", t.design.sectionSix},
                  {"settings", textsJson(design::settingTable(), t.design.settings,
                                         &design::SettingInfo::text)},
                  {"project", textsJson(io::projectTexts(), t.project, &io::ProjectText::member)},
                  {"pairs", pairsJson(doc_)},
                  {"notes", doc_.openNotes()},
                  {"file", fileJson(doc_)}};
    return reply.dump();
}

Result<std::string> Page::save() {
    Result<std::string> bytes = doc_.bytes();
    if (!bytes) return bytes.error();
    doc_.markSaved(doc_.isOpen() ? doc_.name() : "Varkel.varkel");
    return bytes;
}

} // namespace varkel::web
