#include "web/page.h"

#include "calc/fields.h"
#include "calc/summary.h"
#include "design/section_six.h"
#include "design/settings.h"
#include "diagrams/pictures.h"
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

// A fixed-width text without its padding, as the figure reads in the book.
std::string shown(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// One verdict of the line at the top, in the words of the input window's strip: what is
// checked, its verdict, the figures it rests on; pass is empty for a verdict that compares
// nothing.
json verdict(std::string_view label, std::string_view text, std::optional<bool> pass,
             std::string detail = {}) {
    json v = {{"label", label}, {"verdict", text}, {"detail", std::move(detail)}};
    v["pass"] = pass ? json(*pass) : json(nullptr);
    return v;
}

// A compared check, with the sign that holds between its figures.
json check(std::string_view label, Verdict v, const std::string& ifSufficient,
           const std::string& ifInsufficient) {
    switch (v) {
    case Verdict::Sufficient:
        return verdict(label, "满足", true, ifSufficient);
    case Verdict::Insufficient:
        return verdict(label, "不满足", false, ifInsufficient);
    case Verdict::NotNeeded:
        return verdict(label, "不需验算", std::nullopt);
    case Verdict::NoColumns:
        return verdict(label, "不需验算", std::nullopt, "无支柱");
    case Verdict::None:
        break;
    }
    return verdict(label, "无结论", std::nullopt);
}

json wallVerdict(std::string_view label, const WallSummary& w) {
    if (w.refersToH) return verdict(label, "同H边", std::nullopt);
    if (!w.largest) return verdict(label, "不计算弯矩", std::nullopt);
    std::string detail = w.wallCase ? std::string(wallCaseText(*w.wallCase)) : "";
    return verdict(label,
                   "最大弯矩 " + std::string(w.largest->name) + " = " +
                       shown(w.largest->value.text) + " kN·m",
                   std::nullopt, std::move(detail));
}

// Section 六 at a glance: its worst verdict with the wall, direction and face it stands at; when
// every face suffices, the face whose crack is the widest (the first of equal ones).
json designVerdict(const design::SectionSix& six) {
    const std::optional<design::FaceVerdict> worst = design::worstVerdict(six);
    if (!worst) return verdict("配筋及裂缝", "不计算", std::nullopt);
    const auto crackOf = [](const design::FaceDesign& f) -> const design::Figure* {
        const design::Trial* t = f.design.chosen();
        return t && t->crack ? &t->crack->wmax : nullptr;
    };
    design::Wall wall = worst->wall;
    design::Direction direction = worst->direction;
    design::Face face = worst->face;
    const design::FaceDesign* at = worst->design;
    const bool satisfied = worst->outcome == design::Outcome::Satisfied;
    if (satisfied)
        for (design::Wall w : {design::Wall::H, design::Wall::B}) {
            const design::WallDesign& d = six.wall(w);
            if (d.kind != design::WallDesign::Kind::Designed) continue;
            for (const design::WallDirection& dir : d.directions)
                for (const design::FaceDesign& f : dir.faces) {
                    const design::Figure* crack = crackOf(f);
                    const design::Figure* widest = crackOf(*at);
                    if (crack && (!widest || crack->value > widest->value)) {
                        wall = w;
                        direction = dir.direction;
                        face = f.face;
                        at = &f;
                    }
                }
        }
    std::string where = std::string(design::wallName(wall)) + " " +
                        std::string(design::directionName(direction)) + " " +
                        std::string(design::faceName(face));
    if (worst->outcome == design::Outcome::TooThin) where += " 壁厚不足";
    if (const design::Figure* crack = crackOf(*at)) where += " wmax = " + crack->text + " mm";
    return verdict("配筋及裂缝", satisfied ? "满足" : "不满足", satisfied,
                   (satisfied ? "最不利 " : "") + where);
}

json verdicts(const RunOutput& run) {
    const Summary& s = run.summary;
    const AntiFloatingResult& af = s.antiFloating;
    const std::string R = shown(run.fields.R), R0 = std::to_string(s.R0);
    const std::string Fk = std::to_string(s.Fk), KfFw = numberText(af.KfFw);
    const std::string G1 = std::to_string(s.G1), Fw1 = std::to_string(s.Fw1);
    json list = json::array();
    list.push_back(check("地基承载力", s.bearing, "R0 = " + R0 + " < R = " + R + " kPa",
                         "R0 = " + R0 + " ≥ R = " + R + " kPa"));
    list.push_back(check("整体抗浮", af.overall, "Fk = " + Fk + " > Kf·Fw = " + KfFw + " kN",
                         "Fk = " + Fk + " ≤ Kf·Fw = " + KfFw + " kN"));
    list.push_back(check("局部抗浮", af.local, "G1 = " + G1 + " > Fw1 = " + Fw1 + " kN/m²",
                         "G1 = " + G1 + " ≤ Fw1 = " + Fw1 + " kN/m²"));
    list.push_back(wallVerdict("H边", s.walls.H));
    list.push_back(wallVerdict("B边", s.walls.B));
    if (run.sectionSix) list.push_back(designVerdict(*run.sectionSix));
    return list;
}

// Where the run took other texts than those typed.
json notes(const RunOutput& run, const Fields& typed) {
    json list = json::array();
    if (run.fields.Hw != typed.Hw)
        list.push_back("池内水位按池深 H0 = " + shown(run.fields.H0) + " mm 计算");
    if (run.fields.n1 != typed.n1)
        list.push_back("开口水池按无支柱计算（支柱数 n1 = " + shown(run.fields.n1) + "）");
    return list;
}

json fileJson(const io::InputDocument& doc) {
    return {{"name", doc.name()}, {"modified", doc.isModified()}};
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
    json reply = {{"ok", true},
                  {"lines", lines},
                  {"verdicts", verdicts(*r)},
                  {"notes", notes(*r, doc_.fields())},
                  {"landscape", io::rtfPage(lines, io::RtfFont{}).landscape},
                  {"file", fileJson(doc_)}};
    run_ = std::move(r);
    return reply.dump();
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
                  {"pairs",
                   {{"columns", doc_.isPairOn(io::OptionPair::Columns)},
                    {"groundWater", doc_.isPairOn(io::OptionPair::GroundWater)}}},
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
