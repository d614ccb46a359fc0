#include "web/page.h"

#include "calc/fields.h"
#include "calc/summary.h"
#include "design/section_six.h"
#include "design/settings.h"
#include "io/datetext.h"
#include "io/encoding.h"
#include "io/project.h"
#include "io/rtf.h"
#include "numbers/quantity.h"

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

struct Choice {
    Fields fields;
    bool sectionSix = false;
    design::SettingTexts settings;
};

Result<Choice> readChoice(const json& j) {
    Choice c;
    if (Status s = readTexts(j, "fields", fieldTable(), c.fields, &FieldInfo::text); !s)
        return s.error();
    if (Status s = readTexts(j, "settings", design::settingTable(), c.settings,
                             &design::SettingInfo::text);
        !s)
        return s.error();
    if (const auto section = j.find("section"); section != j.end()) {
        if (!section->is_boolean()) return badRequest("section 不是布尔值");
        c.sectionSix = section->get<bool>();
    }
    return c;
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

// A fixed-width text without its padding, as the figure reads in the book.
std::string shown(const Fixed& q) {
    const auto first = q.text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return q.text.substr(first, q.text.find_last_not_of(' ') - first + 1);
}

json verdict(std::string_view label, std::string_view text, std::optional<bool> pass,
             std::string detail = {}) {
    json v = {{"label", label}, {"verdict", text}, {"detail", std::move(detail)}};
    v["pass"] = pass ? json(*pass) : json(nullptr);
    return v;
}

std::optional<bool> passes(Verdict v) {
    if (v == Verdict::Sufficient) return true;
    if (v == Verdict::Insufficient) return false;
    return std::nullopt;
}

// The comparison a verdict rests on, as the book words it: a strict one holds, an equality does
// not.
std::string comparison(std::string_view left, std::string_view a, std::string_view right,
                       std::string_view b, bool leftIsLarger) {
    return std::string(left) + " = " + std::string(a) + (leftIsLarger ? " > " : " < ") +
           std::string(right) + " = " + std::string(b);
}

json wallVerdict(std::string_view label, const WallSummary& w) {
    if (w.refersToH) return verdict(label, "同H边", std::nullopt);
    const std::string wallCase(w.wallCase ? wallCaseText(*w.wallCase) : "");
    if (!w.largest) return verdict(label, "无弯矩", std::nullopt, wallCase);
    return verdict(label,
                   std::string(w.largest->name) + " = " + shown(w.largest->value) + " (KN-m)",
                   std::nullopt, wallCase);
}

// Section 六's worst check of every wall, direction and face: the first that fails in book
// order, else 满足; nothing when no wall is designed.
std::optional<json> designVerdict(const RunOutput& run) {
    if (!run.designCells) return std::nullopt;
    constexpr std::string_view check = "验算";
    bool any = false;
    for (const design::SummaryCell& cell : *run.designCells) {
        if (!cell.column.ends_with(check) || cell.text.empty()) continue;
        any = true;
        if (cell.text != "满足")
            return verdict("配筋及裂缝", cell.text, false,
                           cell.column.substr(0, cell.column.size() - check.size()));
    }
    if (!any) return std::nullopt;
    return verdict("配筋及裂缝", "满足", true);
}

json verdicts(const RunOutput& run) {
    const Summary& s = run.summary;
    const AntiFloatingResult& af = s.antiFloating;
    json list = json::array();
    std::string bearing;
    if (compares(s.bearing))
        bearing = comparison("R0", std::to_string(s.R0), "R", run.fields.R,
                             s.bearing == Verdict::Insufficient);
    list.push_back(verdict("地基承载力", verdictText(s.bearing), passes(s.bearing), bearing));
    std::string overall;
    if (compares(af.overall))
        overall = comparison("Fk", std::to_string(s.Fk), "Kf·Fw", numberText(af.KfFw),
                             af.overall == Verdict::Sufficient);
    list.push_back(verdict("整体抗浮", verdictText(af.overall), passes(af.overall), overall));
    std::string local;
    if (compares(af.local))
        local = comparison("G1", std::to_string(s.G1), "Fw1", std::to_string(s.Fw1),
                           af.local == Verdict::Sufficient);
    list.push_back(verdict("局部抗浮", verdictText(af.local), passes(af.local), local));
    list.push_back(wallVerdict("H边", s.walls.H));
    list.push_back(wallVerdict("B边", s.walls.B));
    if (std::optional<json> d = designVerdict(run)) list.push_back(std::move(*d));
    return list;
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
    const auto answer = [this](Error e) {
        run_ = Result<RunOutput>(e);
        return refusal(e).dump();
    };
    Result<json> j = parse(request);
    if (!j) return answer(j.error());
    Result<Choice> choice = readChoice(*j);
    if (!choice) return answer(choice.error());
    Result<std::string> date = readDate(*j);
    if (!date) return answer(date.error());
    RunResult r = runCalculation(choice->fields, *date, {choice->sectionSix, choice->settings});
    if (!r) return answer(r.error());
    const std::vector<std::string> lines = r->lines();
    json reply = {{"ok", true},
                  {"lines", lines},
                  {"verdicts", verdicts(*r)},
                  {"landscape", io::rtfPage(lines, io::RtfFont{}).landscape}};
    run_ = std::move(r);
    return reply.dump();
}

Result<std::string> Page::bookText() const {
    if (!run_) return Error{"还没有计算书。", {}, {}};
    if (!*run_) return run_->error();
    return io::encodeReport(**run_, io::Encoding::Gbk);
}

Result<std::string> Page::bookRtf(std::string_view projectRequest) const {
    if (!run_) return Error{"还没有计算书。", {}, {}};
    if (!*run_) return run_->error();
    Result<json> j = parse(projectRequest);
    if (!j) return j.error();
    io::ProjectTexts project;
    if (Status s = readTexts(*j, "project", io::projectTexts(), project, &io::ProjectText::member);
        !s)
        return s.error();
    if (Status s = io::checkProjectTexts(project); !s) return s.error();
    return io::bookRtf(**run_, project);
}

std::string Page::open(std::string_view fileBytes) {
    Result<io::InputSet> set = io::parseInputSet(fileBytes);
    if (!set) return refusal(set.error()).dump();
    json fields = json::object();
    for (const FieldInfo& f : fieldTable())
        fields[std::string(f.name)] = set->fields.*f.text;
    json reply = {{"ok", true}, {"fields", std::move(fields)}, {"defaulted", set->defaulted}};
    reply["section"] = set->design && set->design->sectionSix;
    if (set->design) {
        json settings = json::object();
        for (const design::SettingInfo& s : design::settingTable())
            settings[std::string(s.name)] = set->design->settings.*s.text;
        reply["settings"] = std::move(settings);
        reply["designDefaulted"] = set->design->defaulted;
    }
    otherMembers_ = std::move(set->otherMembers);
    return reply.dump();
}

Result<std::string> Page::save(std::string_view request) const {
    Result<json> j = parse(request);
    if (!j) return j.error();
    Result<Choice> choice = readChoice(*j);
    if (!choice) return choice.error();
    io::InputSet set;
    set.fields = choice->fields;
    set.design = io::DesignChoice{choice->sectionSix, choice->settings, {}};
    set.otherMembers = otherMembers_;
    return io::formatInputSet(set);
}

} // namespace varkel::web
