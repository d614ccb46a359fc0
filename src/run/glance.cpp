#include "run/glance.h"

#include "calc/summary.h"
#include "design/section_six.h"
#include "numbers/quantity.h"

#include <optional>
#include <utility>

namespace varkel {
namespace {

// A fixed-width text without its padding, as the figure reads in the book.
std::string shown(std::string_view text) {
    return std::string(withoutBlanks(text));
}

// A compared check: its verdict, then the figures the book compares, with the sign that holds.
GlanceLine check(GlanceTopic topic, std::string_view label, Verdict v, std::string ifSufficient,
                 std::string ifInsufficient) {
    switch (v) {
    case Verdict::Sufficient:
        return {topic, label, "满足", std::move(ifSufficient), Standing::Passes};
    case Verdict::Insufficient:
        return {topic, label, "不满足", std::move(ifInsufficient), Standing::Fails};
    case Verdict::NotNeeded:
        return {topic, label, "不需验算", {}, Standing::Informs};
    case Verdict::NoColumns:
        return {topic, label, "不需验算", "无支柱", Standing::Informs};
    case Verdict::None:
        break;
    }
    return {topic, label, "无结论", {}, Standing::Informs};
}

GlanceLine wallLine(GlanceTopic topic, std::string_view label, const WallSummary& w) {
    if (w.refersToH) return {topic, label, "同H边", {}, Standing::Informs};
    if (!w.largest) return {topic, label, "不计算弯矩", {}, Standing::Informs};
    return {topic, label,
            "最大弯矩 " + std::string(w.largest->name) + " = " + shown(w.largest->value.text) +
                " kN·m",
            w.wallCase ? std::string(wallCaseText(*w.wallCase)) : std::string(), Standing::Informs};
}

const design::Figure* crackOf(const design::FaceDesign& f) {
    const design::Trial* t = f.design.chosen();
    return t && t->crack ? &t->crack->wmax : nullptr;
}

// Section 六's worst verdict with the wall, direction and face it stands at; when every face
// suffices, the face whose crack is the widest (the first of equal ones).
GlanceLine sectionSixLine(const design::SectionSix& six) {
    constexpr std::string_view label = "配筋及裂缝";
    const std::optional<design::FaceVerdict> worst = design::worstVerdict(six);
    if (!worst) return {GlanceTopic::SectionSix, label, "不计算", {}, Standing::Informs};
    design::FaceVerdict at = *worst;
    const bool satisfied = worst->outcome == design::Outcome::Satisfied;
    if (satisfied)
        for (const design::Wall w : {design::Wall::H, design::Wall::B}) {
            const design::WallDesign& d = six.wall(w);
            if (d.kind != design::WallDesign::Kind::Designed) continue;
            for (const design::WallDirection& dir : d.directions)
                for (const design::FaceDesign& f : dir.faces) {
                    const design::Figure* crack = crackOf(f);
                    const design::Figure* widest = crackOf(*at.design);
                    if (crack && (!widest || crack->value > widest->value))
                        at = {w, dir.direction, f.face, f.outcome(), &f};
                }
        }
    std::string where = satisfied ? "最不利 " : "";
    where += std::string(design::wallName(at.wall)) + " " +
             std::string(design::directionName(at.direction)) + " " +
             std::string(design::faceName(at.face));
    if (worst->outcome == design::Outcome::TooThin) where += " 壁厚不足";
    if (const design::Figure* crack = crackOf(*at.design))
        where += " wmax = " + crack->text + " mm";
    return {GlanceTopic::SectionSix, label, satisfied ? "满足" : "不满足", std::move(where),
            satisfied ? Standing::Passes : Standing::Fails};
}

GlanceLine note(std::string words) {
    return {GlanceTopic::Note, {}, std::move(words), {}, Standing::Informs};
}

} // namespace

std::string GlanceLine::text() const {
    if (topic == GlanceTopic::Note) return words;
    std::string out = std::string(label) + " " + words;
    if (detail.empty()) return out;
    if (standing == Standing::Informs) return out + "（" + detail + "）";
    return out + "：" + detail;
}

std::vector<GlanceLine> glance(const RunOutput& run, const Fields& typed) {
    const Summary& s = run.summary;
    const AntiFloatingResult& af = s.antiFloating;
    const std::string R = shown(run.fields.R), R0 = std::to_string(s.R0);
    const std::string Fk = std::to_string(s.Fk), KfFw = numberText(af.KfFw);
    const std::string G1 = std::to_string(s.G1), Fw1 = std::to_string(s.Fw1);
    std::vector<GlanceLine> lines;
    lines.reserve(8);
    lines.push_back(check(GlanceTopic::Bearing, "地基承载力", s.bearing,
                          "R0 = " + R0 + " < R = " + R + " kPa",
                          "R0 = " + R0 + " ≥ R = " + R + " kPa"));
    lines.push_back(check(GlanceTopic::OverallFloating, "整体抗浮", af.overall,
                          "Fk = " + Fk + " > Kf·Fw = " + KfFw + " kN",
                          "Fk = " + Fk + " ≤ Kf·Fw = " + KfFw + " kN"));
    lines.push_back(check(GlanceTopic::LocalFloating, "局部抗浮", af.local,
                          "G1 = " + G1 + " > Fw1 = " + Fw1 + " kN/m²",
                          "G1 = " + G1 + " ≤ Fw1 = " + Fw1 + " kN/m²"));
    lines.push_back(wallLine(GlanceTopic::WallH, "H边", s.walls.H));
    lines.push_back(wallLine(GlanceTopic::WallB, "B边", s.walls.B));
    if (run.sectionSix) lines.push_back(sectionSixLine(*run.sectionSix));
    // The book is of these texts, not of those typed: say so where they differ.
    if (run.fields.Hw != typed.Hw)
        lines.push_back(note("池内水位按池深 H0 = " + shown(run.fields.H0) + " mm 计算"));
    if (run.fields.n1 != typed.n1)
        lines.push_back(note("开口水池按无支柱计算（支柱数 n1 = " + shown(run.fields.n1) + "）"));
    return lines;
}

} // namespace varkel
