// The lines of section 六, in the book's manner: each formula, then the formula with the
// numbers put in, then the result with its unit.
#include "design/materials.h"
#include "design/section_six.h"
#include "numbers/gbk.h"
#include "numbers/quantity.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace varkel::design {
namespace {

// Columns a text takes in the book: a character outside ASCII is two bytes in GBK and as wide
// as two ASCII ones, so that the "=" of a formula's later lines stand under its first.
std::size_t columns(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80)
            ++n;
        else if (u >= 0xC0) // the first byte of a character, not a continuation
            n += 2;
    }
    return n;
}

// One whole line, UTF-8, without its line end. The section's lines are made of its own texts
// and of number texts, all of them in GBK (the tests check every line), so the encoding never
// stops short; it is done here because the lines are put together at run time.
void writeLine(Report& out, std::string_view line) {
    std::string bytes;
    bytes.reserve(line.size());
    [[maybe_unused]] const auto lacking = gbk::append(bytes, line);
    assert(!lacking);
    out.line(gbk::Text{bytes});
}

std::string str(std::string_view s) {
    return std::string(s);
}

const std::string itemIndent(11, ' '); // as the items of section 五
const std::string noteIndent(16, ' ');

class Lines {
  public:
    explicit Lines(Report& out) : out_(out) {}

    void line(const std::string& text) { writeLine(out_, text); }
    void note(const std::string& text) { line(noteIndent + text); }

    // "( n )name = formula", then "= numbers" and "= result" under its "=".
    void item(std::string_view name, std::string_view formula, const std::string& numbers,
              const std::string& result) {
        const std::string lead = itemIndent + number() + str(name);
        const std::string under(columns(lead) + 1, ' ');
        line(lead + " = " + str(formula));
        line(under + "= " + numbers);
        line(under + "= " + result);
    }
    // "( n )text" on one line.
    void single(std::string_view text) { line(itemIndent + number() + str(text)); }
    void restart() { n_ = 0; }

  private:
    std::string number() { return "( " + std::to_string(++n_) + " )"; }

    Report& out_;
    int n_ = 0;
};

std::string mm(const std::string& t) {
    return t + "(mm)";
}
std::string mm2(const std::string& t) {
    return t + "(mm^2)";
}

// "水平向", "竖向".
std::string directionWords(Direction d) {
    return d == Direction::Horizontal ? "水平向" : "竖向";
}

void writeHead(const SectionSix& s, Lines& out) {
    const Settings& st = s.settings;
    const ConcreteMaterial& c = concreteMaterial(st.concrete);
    const SteelMaterial& steel = steelMaterial(st.steel);
    const auto label = [](std::string_view name) {
        const SettingInfo& info = *findSetting(name);
        return str(info.label) + str(info.symbol);
    };
    out.line("     " + label("concrete") + " " + str(concreteName(st.concrete)) +
             "：fc = " + numberText(c.fc) + "(N/mm^2)  ft = " + numberText(c.ft) +
             "(N/mm^2)  ftk = " + numberText(c.ftk) + "(N/mm^2)  α1 = " + str(alpha1Text));
    out.line("     " + label("steel") + " " + str(steelName(st.steel)) +
             "：fy = " + numberText(steel.fy) + "(N/mm^2)  Es = " + str(steel.EsText) +
             "(N/mm^2)  ν = " + str(steel.nuText) + "  ξb = " + numberText(steel.xib));
    out.line("     " + label("cover") + " = " + mm(numberText(st.cover)) + "  " + label("bar") +
             " = " + mm(std::to_string(st.bar)) + "  " + label("wlim") + " = " +
             mm(decimalText(st.wlim, 2)));
    out.line("     " + label("gamma") + " = " + numberText(st.gamma) + "  " + label("psiq") +
             " = " + numberText(st.psiq) + "  " + label("outer") + "：" + directionWords(st.outer));
    out.line("     池壁厚度h = h4 = " + mm(s.hText) + "  计算宽度b = " + mm(numberText(wallStrip)));
    out.line("     本节假定：池壁双层双向配筋，外侧、内侧各按使该侧受拉的弯矩配筋，" +
             directionWords(st.outer) + "钢筋在外层；");
    out.line("     弯矩按每米墙宽计；只按受弯计算，不计池壁轴力。");
}

std::string wmaxAgainstLimit(const CrackCheck& k, const Settings& s) {
    return "wmax = " + k.wmax.text + " mm " + (k.meetsLimit ? "≤" : ">") +
           " wlim = " + decimalText(s.wlim, 2) + " mm";
}

void writeTrials(const DirectionDesign& d, const Settings& s, Lines& out) {
    std::string list;
    for (const int spacing : spacings)
        list += (list.empty() ? "" : "、") + std::to_string(spacing);
    out.single("选配钢筋：Φ" + std::to_string(d.d) + "，间距 s 依次取 " + list + "(mm)");
    for (const Trial& t : d.trials) {
        const bool chosen = &t == d.chosen();
        if (chosen && d.outcome == Outcome::Satisfied) break;
        const std::string lead = barsText(d.d, t.spacing) + "：As,prov = " + mm2(t.AsProv.text);
        if (!t.meetsArea)
            out.note(lead + " < As,req = " + mm2(d.AsReq->text));
        else
            out.note(lead + "，" + wmaxAgainstLimit(*t.crack, s));
    }
    const Trial& t = *d.chosen();
    if (d.outcome == Outcome::Satisfied)
        out.note("选用" + barsText(d.d, t.spacing));
    else
        out.note("间距 " + std::to_string(t.spacing) + "(mm) 仍不满足，取" +
                 barsText(d.d, t.spacing));
}

void writeCrack(const DirectionDesign& d, const Trial& t, const SectionSix& s, Lines& out) {
    const Settings& st = s.settings;
    const ConcreteMaterial& concrete = concreteMaterial(st.concrete);
    const SteelMaterial& steel = steelMaterial(st.steel);
    const CrackCheck& k = *t.crack;
    const std::string dText = std::to_string(d.d);
    out.item("实配钢筋面积As,prov", "π * d^2 / 4 * 1000 / s",
             "π * " + dText + "^2 / 4 * 1000 / " + std::to_string(t.spacing), mm2(t.AsProv.text));
    out.item("准永久组合弯矩Mq", "ψq * Mk", numberText(st.psiq) + " * " + d.Mk.text,
             k.Mq.text + "(KN-m)");
    out.item("钢筋应力σsq", "Mq * 10^6 / (0.87 * As,prov * h0)",
             k.Mq.text + " * 10^6 / (0.87 * " + t.AsProv.text + " * " + d.h0.text + ")",
             k.sigma.text + "(N/mm^2)");
    out.item("有效配筋率ρte", "As,prov / (0.5 * b * h)",
             t.AsProv.text + " / (0.5 * " + numberText(wallStrip) + " * " + s.hText + ")",
             k.rhoTe.text);
    // ψ outside 0.4 to 1.0 is taken at the bound, written as the rule writes it.
    const bool bounded = !k.psiFormula || k.psi.value != k.psiFormula->value;
    const std::string psiUsed = !bounded ? k.psi.text : k.psi.value < 1 ? "0.4" : "1.0";
    std::string psi;
    if (!k.psiFormula)
        psi = "ρte * σsq = 0，取 ψ = 0.4";
    else if (bounded)
        psi = k.psiFormula->text + "，按 0.4 ≤ ψ ≤ 1.0 取 ψ = " + psiUsed;
    else
        psi = k.psi.text;
    out.item("应变不均匀系数ψ", "1.1 - 0.65 * ftk / (ρte * σsq)",
             "1.1 - 0.65 * " + numberText(concrete.ftk) + " / (" + k.rhoTe.text + " * " +
                 k.sigma.text + ")",
             psi);
    out.item("最大裂缝宽度wmax", "1.8 * ψ * σsq / Es * (1.5 * c + 0.11 * d / ρte) * ν",
             "1.8 * " + psiUsed + " * " + k.sigma.text + " / " + numberText(steel.Es) +
                 " * (1.5 * " + numberText(d.c) + " + 0.11 * " + dText + " / " + k.rhoTe.text +
                 ") * " + str(steel.nuText),
             mm(k.wmax.text));
}

// "(1)外侧：Mx0，池外（土、水）压力作用下的支座弯矩".
std::string faceHeading(const FaceDesign& f, std::size_t index) {
    std::string line = "            (" + std::to_string(index) + ")" + str(faceName(f.face)) + "：";
    if (!f.hasMoment()) return line + "该侧无弯矩，按最小配筋";
    return line + f.moment + "，" + str(loadCaseName(f.loadCase)) + "下的" +
           (f.position == Position::Support ? "支座弯矩" : "跨中弯矩");
}

void writeMinimumFace(const DirectionDesign& d, const SectionSix& s, Lines& out) {
    const ConcreteMaterial& concrete = concreteMaterial(s.settings.concrete);
    const SteelMaterial& steel = steelMaterial(s.settings.steel);
    out.item("最小配筋面积As,min", "max(0.20%, 0.45 * ft / fy) * b * h",
             "max(0.20%, 0.45 * " + numberText(concrete.ft) + " / " + numberText(steel.fy) +
                 ") * " + numberText(wallStrip) + " * " + s.hText,
             mm2(d.AsMin->text));
    std::string list;
    for (const int spacing : spacings)
        list += (list.empty() ? "" : "、") + std::to_string(spacing);
    out.single("选配钢筋：Φ" + std::to_string(d.d) + "，间距 s 依次取 " + list + "(mm)");
    for (const Trial& t : d.trials) {
        if (&t == d.chosen()) break;
        out.note(barsText(d.d, t.spacing) + "：As,prov = " + mm2(t.AsProv.text) +
                 " < As,min = " + mm2(d.AsMin->text));
    }
    const Trial& t = *d.chosen();
    out.note((d.outcome == Outcome::Satisfied ? "选用" : "仍不满足，取") +
             barsText(d.d, t.spacing));
    out.item("实配钢筋面积As,prov", "π * d^2 / 4 * 1000 / s",
             "π * " + std::to_string(d.d) + "^2 / 4 * 1000 / " + std::to_string(t.spacing),
             mm2(t.AsProv.text));
    if (d.outcome == Outcome::Satisfied)
        out.note("As,prov = " + t.AsProv.text + " mm^2 ≥ As,min = " + d.AsMin->text +
                 " mm^2，满足要求");
    else
        out.note("As,prov = " + t.AsProv.text + " mm^2 < As,min = " + d.AsMin->text +
                 " mm^2，不满足，需加大钢筋直径");
}

void writeFace(const FaceDesign& f, std::size_t index, const SectionSix& s, Lines& out) {
    const DirectionDesign& d = f.design;
    const Settings& st = s.settings;
    const ConcreteMaterial& concrete = concreteMaterial(st.concrete);
    const SteelMaterial& steel = steelMaterial(st.steel);
    const std::string dText = std::to_string(d.d);
    out.line(faceHeading(f, index));
    out.restart();
    if (!f.hasMoment()) return writeMinimumFace(d, s, out);
    std::string Mk = "弯矩标准值Mk = |" + f.moment + "| = " + f.Mk.text + "(KN-m)";
    if (!readNumber(f.printedInFive) || std::fabs(*readNumber(f.printedInFive)) != f.Mk.value)
        Mk += " (五中按位宽印作 " + f.printedInFive + ")";
    out.single(Mk);
    out.item("弯矩设计值Md", "γ * Mk", numberText(st.gamma) + " * " + d.Mk.text,
             d.Md.text + "(KN-m)");
    out.item("截面有效高度h0", "h - c - d / 2",
             s.hText + " - " + numberText(d.c) + " - " + dText + " / 2", mm(d.h0.text));
    if (!d.alphaS) {
        out.note("h0 = " + d.h0.text + " mm ≤ 0，壁厚不足，需加大池壁厚度");
        return;
    }
    out.item("截面抵抗矩系数αs", "Md * 10^6 / (α1 * fc * b * h0^2)",
             d.Md.text + " * 10^6 / (" + str(alpha1Text) + " * " + numberText(concrete.fc) + " * " +
                 numberText(wallStrip) + " * " + d.h0.text + "^2)",
             d.alphaS->text);
    out.note("αs,max = ξb * (1 - 0.5 * ξb) = " + numberText(steel.xib) + " * (1 - 0.5 * " +
             numberText(steel.xib) + ") = " + d.alphaSMax->text);
    const bool thin = d.outcome == Outcome::TooThin;
    out.note("αs = " + d.alphaS->text + (thin ? " > " : " ≤ ") + "αs,max = " + d.alphaSMax->text);
    if (d.xi) {
        out.item("相对受压区高度ξ", "1 - (1 - 2 * αs) ^ 0.5",
                 "1 - (1 - 2 * " + d.alphaS->text + ") ^ 0.5", d.xi->text);
        out.item("受拉钢筋面积As", "α1 * fc * b * ξ * h0 / fy",
                 str(alpha1Text) + " * " + numberText(concrete.fc) + " * " + numberText(wallStrip) +
                     " * " + d.xi->text + " * " + d.h0.text + " / " + numberText(steel.fy),
                 mm2(d.As->text));
        out.item("最小配筋面积As,min", "max(0.20%, 0.45 * ft / fy) * b * h",
                 "max(0.20%, 0.45 * " + numberText(concrete.ft) + " / " + numberText(steel.fy) +
                     ") * " + numberText(wallStrip) + " * " + s.hText,
                 mm2(d.AsMin->text));
        out.item("所需钢筋面积As,req", "max(As, As,min)",
                 "max(" + d.As->text + ", " + d.AsMin->text + ")", mm2(d.AsReq->text));
    }
    if (thin) {
        out.note("壁厚不足，需加大池壁厚度");
        return;
    }
    writeTrials(d, st, out);
    const Trial& t = *d.chosen();
    writeCrack(d, t, s, out);
    if (d.outcome == Outcome::Satisfied)
        out.note(wmaxAgainstLimit(*t.crack, st) + "，满足要求");
    else if (!t.meetsArea)
        out.note("As,prov = " + t.AsProv.text + " mm^2 < As,req = " + d.AsReq->text +
                 " mm^2，不满足，需加大钢筋直径或池壁厚度");
    else
        out.note(wmaxAgainstLimit(*t.crack, st) + "，不满足，需加大钢筋直径或池壁厚度");
}

void writeDirection(const WallDirection& wd, std::size_t index, const SectionSix& s, Lines& out) {
    const Settings& st = s.settings;
    const std::string direction = directionWords(wd.direction) + "钢筋";
    if (wd.layer == Layer::Outer)
        out.line("          " + std::to_string(index) + "." + direction +
                 "（外层，c = " + numberText(layerCover(st, Layer::Outer)) + " mm）");
    else
        out.line("          " + std::to_string(index) + "." + direction +
                 "（内层，c = 保护层厚度 + d = " + numberText(st.cover) + " + " +
                 std::to_string(st.bar) + " = " + numberText(layerCover(st, Layer::Inner)) +
                 " mm）");
    for (std::size_t i = 0; i < wd.faces.size(); ++i)
        writeFace(wd.faces[i], i + 1, s, out);
}

void writeWall(const WallDesign& w, bool hWall, const SectionSix& s, Lines& out) {
    const std::string wall = hWall ? "(H边)" : "(B边)";
    switch (w.kind) {
    case WallDesign::Kind::RefersToH:
        out.line("    " + wall + "池壁配筋及裂缝宽度验算同H边，计算从略，结果参见H边。");
        return;
    case WallDesign::Kind::NotComputed:
        out.line("    " + wall + "池壁未计算内力，配筋及裂缝宽度验算从略。");
        return;
    case WallDesign::Kind::Designed:
        break;
    }
    out.line("    " + wall + "池壁配筋及裂缝宽度验算");
    const Direction outer = s.settings.outer;
    const Direction inner =
        outer == Direction::Horizontal ? Direction::Vertical : Direction::Horizontal;
    writeDirection(w.direction(outer), 1, s, out);
    writeDirection(w.direction(inner), 2, s, out);
}

} // namespace

void writeSectionSix(const SectionSix& s, Report& book) {
    Lines out(book);
    out.line("  ");
    out.line("    六.配 筋 及 裂 缝 验 算");
    writeHead(s, out);
    writeWall(s.H, true, s, out);
    writeWall(s.B, false, s, out);
}

} // namespace varkel::design
