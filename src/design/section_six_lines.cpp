// The lines of section 六, in the book's manner: each formula, then the formula with the
// printed numbers put in, then the result with its unit, all from the items' declarations.
// The section's own texts are "…"_gbk literals, made when the program is built; the numbers
// and the moments' symbols are ASCII, the same in GBK.
#include "design/formula.h"
#include "design/materials.h"
#include "design/section_six.h"
#include "design/section_six_items.h"
#include "numbers/gbk.h"
#include "numbers/quantity.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace varkel::design {
namespace {

constexpr std::size_t itemIndent = 11; // as the items of section 五
constexpr std::size_t noteIndent = 16;

void add(std::string& out, gbk::Text t) {
    out += t.bytes;
}

// "Φ12@150", in GBK.
void addBars(std::string& out, const Trial& t) {
    add(out, "Φ"_gbk);
    out += std::to_string(t.d);
    out += '@';
    out += t.s.text;
}

gbk::Text directionWords(Direction d) {
    return d == Direction::Horizontal ? "水平向"_gbk : "竖向"_gbk;
}

gbk::Text faceWords(Face f) {
    return f == Face::Outside ? "外侧"_gbk : "内侧"_gbk;
}

class Lines {
  public:
    explicit Lines(Report& out) : out_(out) { line_.reserve(256); }

    // A line of the program's own text.
    void line(gbk::Text text) { out_.line(text); }
    // A line put together: begin() gives it empty, end() writes it.
    std::string& begin(std::size_t indent = 0) {
        line_.assign(indent, ' ');
        return line_;
    }
    std::string& beginNote() { return begin(noteIndent); }
    void end() { out_.line(gbk::Text{line_}); }

    // "( n )": the item numbers run from 1 in each face.
    std::string& beginNumbered() {
        std::string& l = begin(itemIndent);
        l += "( ";
        l += std::to_string(++n_);
        l += " )";
        return l;
    }
    void restart() { n_ = 0; }

    // "( n )label = formula", then "= numbers" and "= result" under its "=". A numbered
    // item, or with an indent of its own.
    template <class E>
    void item(const Item<E>& it, const Scope& s, const Figure& result, gbk::Text resultTail = {},
              std::size_t indent = 0) {
        std::string& l = indent ? begin(indent) : beginNumbered();
        add(l, it.label);
        const std::size_t under = l.size() + 1;
        l += " = ";
        putFormula(l, it);
        end();
        begin(under) += "= ";
        putNumbers(line_, it, s);
        end();
        std::string& r = begin(under);
        r += "= ";
        r += result.text;
        add(r, it.unit);
        add(r, resultTail);
        end();
    }
    // "label = formula = numbers = result" on one line, after `l` as begun.
    template <class E>
    void oneLine(std::string& l, const Item<E>& it, const Scope& s, const Figure& result) {
        add(l, it.label);
        l += " = ";
        putFormula(l, it);
        l += " = ";
        putNumbers(l, it, s);
        l += " = ";
        l += result.text;
        add(l, it.unit);
    }

  private:
    Report& out_;
    std::string line_;
    int n_ = 0;
};

void writeHead(const SectionSix& six, Lines& out) {
    const Settings& st = six.settings;
    const SectionFigures& f = six.figures;
    const SteelMaterial& steel = steelMaterial(st.steel);
    std::string& concrete = out.begin(5);
    add(concrete, "混凝土强度等级 "_gbk);
    concrete += concreteName(st.concrete);
    add(concrete, "：fc = "_gbk);
    concrete += f.fc.text;
    concrete += "(N/mm^2)  ft = ";
    concrete += f.ft.text;
    concrete += "(N/mm^2)  ftk = ";
    concrete += f.ftk.text;
    add(concrete, "(N/mm^2)  α1 = "_gbk);
    concrete += f.alpha1.text;
    out.end();

    std::string& bars = out.begin(5);
    add(bars, "钢筋级别 "_gbk);
    bars += steelName(st.steel);
    add(bars, "：fy = "_gbk);
    bars += f.fy.text;
    bars += "(N/mm^2)  Es = ";
    bars += steel.EsText;
    add(bars, "(N/mm^2)  ν = "_gbk);
    bars += f.nu.text;
    add(bars, "  ξb = "_gbk);
    bars += f.xib.text;
    out.end();

    std::string& cover = out.begin(5);
    add(cover, "保护层厚度c = "_gbk);
    cover += f.cover.text;
    add(cover, "(mm)  钢筋直径d = "_gbk);
    cover += std::to_string(st.bar);
    add(cover, "(mm)  裂缝宽度限值wlim = "_gbk);
    cover += f.wlim.text;
    cover += "(mm)";
    out.end();

    std::string& factors = out.begin(5);
    add(factors, "荷载分项系数γ = "_gbk);
    factors += f.gamma.text;
    add(factors, "  准永久值系数ψq = "_gbk);
    factors += f.psiq.text;
    add(factors, "  外层钢筋："_gbk);
    add(factors, directionWords(st.outer));
    out.end();

    if (f.Mt) {
        std::string& t = out.begin(5);
        add(t, "池壁内外温差ΔT = "_gbk);
        t += f.dT.text;
        add(t, "(℃)  Ec = "_gbk);
        t += concreteMaterial(st.concrete).EcText;
        add(t, "(N/mm^2)  αc = 1.0*10^-5(1/℃)  η = "_gbk);
        t += f.eta.text;
        out.end();
    }

    std::string& wall = out.begin(5);
    add(wall, "池壁厚度h = h4 = "_gbk);
    wall += f.h.text;
    add(wall, "(mm)  计算宽度b = "_gbk);
    wall += f.b.text;
    wall += "(mm)";
    out.end();

    out.line(
        "     本节假定：池壁双层双向配筋，外侧、内侧各按使该侧受拉的弯矩配筋；弯矩按每米墙宽计；"_gbk);
    out.line("               只按受弯计算，不计池壁轴力。"_gbk);
    out.line(
        "     受拉侧：支座弯矩使受荷侧受拉，跨中弯矩使另一侧受拉；池外（土、水）压力作用下"_gbk);
    out.line(
        "             受荷侧为外侧，池内水压力作用下为内侧。每侧取两种工况下使该侧受拉的弯矩中"_gbk);
    out.line("             绝对值最大者，按第五节截位前的计算值保留两位小数。"_gbk);
    std::string& layers = out.begin(5);
    add(layers, "钢筋层次："_gbk);
    add(layers, directionWords(st.outer));
    add(layers, "钢筋在两侧均为外层，c = 保护层厚度；"_gbk);
    add(layers, directionWords(st.outer == Direction::Horizontal ? Direction::Vertical
                                                                 : Direction::Horizontal));
    add(layers, "钢筋在其内侧，"_gbk);
    out.end();
    out.line("               c = 保护层厚度 + 该侧外层钢筋直径。"_gbk);
    std::string& bar = out.begin(5);
    add(bar, "钢筋直径：自 d = "_gbk);
    bar += std::to_string(st.bar);
    add(bar, " mm 起试配；一种直径的各间距均未通过时，依次改用较大直径，至 25 mm 止。"_gbk);
    out.end();

    if (f.Mt) {
        out.line("     温差作用：池壁任一侧均可能为冷侧，两侧、两方向均计入温差弯矩Mt，"_gbk);
        out.line(
            "               η = 0.65 为刚度折减系数：Md = γ * Mk + 1.4 * Mt，Mq = ψq * Mk + 1.0 * Mt。"_gbk);
        Scope scope;
        setSectionFigures(scope, f);
        out.item(items::temperatureMoment, scope, *f.Mt, {}, 5);
    }
    if (st.cover < 30) {
        std::string& note = out.begin(5);
        add(note, "注：保护层厚度 c = "_gbk);
        note += f.cover.text;
        add(note, " mm 小于 30 mm；给水排水构筑物结构设计规范要求与水接触面的"_gbk);
        out.end();
        std::string& rest = out.begin(9);
        add(rest, "保护层厚度不小于 30 mm。本节仍按 c = "_gbk);
        rest += f.cover.text;
        add(rest, " mm 计算。"_gbk);
        out.end();
    }
}

// "( n )选配钢筋：Φ12，间距 s 依次取 200、180、150、125、100(mm)".
void writeSpacings(int d, Lines& out) {
    std::string& l = out.beginNumbered();
    add(l, "选配钢筋：Φ"_gbk);
    l += std::to_string(d);
    add(l, "，间距 s 依次取 200、180、150、125、100(mm)"_gbk);
    out.end();
}

// "Φ12 各间距均未通过，改用Φ14": the word 不满足 stands only in a verdict.
void writeLargerBar(int from, int to, Lines& out) {
    std::string& l = out.beginNote();
    add(l, "Φ"_gbk);
    l += std::to_string(from);
    add(l, " 各间距均未通过，改用Φ"_gbk);
    l += std::to_string(to);
    out.end();
}

void wmaxAgainstLimit(std::string& l, const CrackCheck& k, const SectionFigures& f) {
    l += "wmax = ";
    l += k.wmax.text;
    add(l, k.meetsLimit ? " mm ≤ wlim = "_gbk : " mm > wlim = "_gbk);
    l += f.wlim.text;
    l += " mm";
}

// A trial that does not stand: "Φ12@200：As,prov = 565(mm^2) < As,req = 1083(mm^2)", or its
// crack width when its area suffices.
void writeRejected(const Trial& t, const Figure& needed, bool minimum, const SectionFigures& f,
                   Lines& out) {
    std::string& l = out.beginNote();
    addBars(l, t);
    add(l, "：As,prov = "_gbk);
    l += t.AsProv.text;
    l += "(mm^2)";
    if (!t.meetsArea) {
        add(l, minimum ? " < As,min = "_gbk : " < As,req = "_gbk);
        l += needed.text;
        l += "(mm^2)";
    } else {
        add(l, "，"_gbk);
        wmaxAgainstLimit(l, *t.crack, f);
    }
    out.end();
}

void writeStanding(const FaceSteps& steps, const Trial& t, Lines& out) {
    std::string& l = out.beginNote();
    switch (steps.end) {
    case TrialsEnd::Chosen:
        add(l, "选用"_gbk);
        break;
    case TrialsEnd::AllTried:
        add(l, "直径至 25 mm 仍未通过，取"_gbk);
        break;
    case TrialsEnd::LargerTooThin:
    case TrialsEnd::TooThin:
        add(l, "取"_gbk);
        break;
    }
    addBars(l, t);
    out.end();
}

// The face that only needs As,min: its bars, and no crack check.
void writeMinimumFace(const FaceSteps& steps, const SectionFigures& f, Scope& scope, Lines& out) {
    out.item(items::minimumArea, scope, f.AsMin);
    const Trial* standing = steps.chosen();
    for (std::size_t i = 0; i < steps.diameters.size(); ++i) {
        const DiameterSteps& ds = steps.diameters[i];
        if (i > 0) writeLargerBar(steps.diameters[i - 1].d, ds.d, out);
        writeSpacings(ds.d, out);
        for (const Trial& t : ds.trials)
            if (&t != standing) writeRejected(t, f.AsMin, true, f, out);
    }
    writeStanding(steps, *standing, out);
    const DiameterSteps& ds = *steps.chosenDiameter();
    scope.set(Q::d, ds.dFigure).set(Q::s, standing->s);
    out.item(items::providedArea, scope, standing->AsProv);
    std::string& l = out.beginNote();
    l += "As,prov = ";
    l += standing->AsProv.text;
    add(l, steps.outcome == Outcome::Satisfied ? " mm^2 ≥ As,min = "_gbk : " mm^2 < As,min = "_gbk);
    l += f.AsMin.text;
    add(l, steps.outcome == Outcome::Satisfied ? " mm^2，满足要求"_gbk : " mm^2，不满足"_gbk);
    out.end();
}

void writeCrack(const FaceSteps& steps, const Trial& t, Scope& scope, Lines& out) {
    const CrackCheck& k = *t.crack;
    if (steps.temperature)
        out.item(items::quasiPermanentMomentWithTemperature, scope, *steps.Mq);
    else
        out.item(items::quasiPermanentMoment, scope, *steps.Mq);
    out.item(items::steelStress, scope, k.sigma);
    scope.set(Q::sigma, k.sigma);
    out.item(items::effectiveRatio, scope, k.rhoTe);
    scope.set(Q::rhoTe, k.rhoTe);
    // ψ outside 0.4 to 1.0 is taken at the bound, written as the rule writes it.
    if (!k.psiFormula) {
        out.item(items::strainFactor, scope, Figure{0, {}}, "ρte * σsq = 0，取 ψ = 0.4"_gbk);
    } else if (k.psi.text != k.psiFormula->text) {
        out.item(items::strainFactor, scope, *k.psiFormula,
                 k.psi.value < 1 ? "，按 0.4 ≤ ψ ≤ 1.0 取 ψ = 0.4"_gbk
                                 : "，按 0.4 ≤ ψ ≤ 1.0 取 ψ = 1.0"_gbk);
    } else {
        out.item(items::strainFactor, scope, *k.psiFormula);
    }
    scope.set(Q::psi, k.psi);
    out.item(items::crackWidth, scope, k.wmax);
}

void writeFace(const FaceDesign& fd, std::size_t index, const SectionSix& six, Lines& out) {
    const FaceSteps& steps = fd.design;
    const SectionFigures& f = six.figures;
    Scope scope;
    setSectionFigures(scope, f);

    std::string& heading = out.begin(12);
    heading += '(';
    heading += std::to_string(index);
    heading += ')';
    add(heading, faceWords(fd.face));
    add(heading, "："_gbk);
    if (!fd.hasMoment()) {
        add(heading,
            steps.temperature ? "该侧无弯矩，仅计温差弯矩"_gbk : "该侧无弯矩，按最小配筋"_gbk);
    } else {
        heading += fd.moment;
        add(heading, "，"_gbk);
        add(heading, fd.loadCase == LoadCase::External ? "池外（土、水）压力作用"_gbk
                                                       : "池内水压力作用"_gbk);
        add(heading, fd.position == Position::Support ? "下的支座弯矩"_gbk : "下的跨中弯矩"_gbk);
    }
    out.end();
    out.restart();

    if (steps.Md) {
        std::string& Mk = out.beginNumbered();
        add(Mk, "弯矩标准值Mk = "_gbk);
        if (fd.hasMoment()) {
            Mk += '|';
            Mk += fd.moment;
            Mk += "| = ";
        }
        Mk += steps.Mk.text;
        Mk += "(KN-m)";
        // Section 五 cut the moment to its width: say how it printed it.
        if (fd.hasMoment()) {
            const std::optional<double> five = readNumber(fd.printedInFive);
            if (!five || std::fabs(*five) != steps.Mk.value) {
                add(Mk, " (五中按位宽印作 "_gbk);
                Mk += fd.printedInFive;
                Mk += ')';
            }
        }
        out.end();
    }
    scope.set(Q::Mk, steps.Mk);
    if (steps.dOuter) {
        scope.set(Q::dOuter, *steps.dOuter);
        std::string& c = out.beginNumbered();
        out.oneLine(c, items::innerCover, scope, steps.c);
        if (steps.outerWithoutBars) add(c, "（外层壁厚不足，按钢筋直径d计）"_gbk);
        out.end();
    }
    scope.set(Q::c, steps.c);
    if (!steps.Md) return writeMinimumFace(steps, f, scope, out);

    if (steps.temperature)
        out.item(items::designMomentWithTemperature, scope, *steps.Md);
    else
        out.item(items::designMoment, scope, *steps.Md);
    scope.set(Q::Md, *steps.Md).set(Q::Mq, *steps.Mq);

    const Trial* standing = steps.chosen();
    for (std::size_t i = 0; i < steps.diameters.size(); ++i) {
        const DiameterSteps& ds = steps.diameters[i];
        const bool first = i == 0;
        if (!first) writeLargerBar(steps.diameters[i - 1].d, ds.d, out);
        scope.set(Q::d, ds.dFigure);
        out.item(items::effectiveDepth, scope, ds.h0);
        if (!ds.alphaS) {
            std::string& l = out.beginNote();
            l += "h0 = ";
            l += ds.h0.text;
            add(l,
                first ? " mm ≤ 0，壁厚不足，需加大池壁厚度"_gbk : " mm ≤ 0，不再加大钢筋直径"_gbk);
            out.end();
            break;
        }
        scope.set(Q::h0, ds.h0);
        out.item(items::momentFactor, scope, *ds.alphaS);
        scope.set(Q::alphaS, *ds.alphaS);
        if (first) {
            std::string& l = out.beginNote();
            out.oneLine(l, items::momentFactorLimit, scope, f.alphaSMax);
            out.end();
        }
        std::string& compare = out.beginNote();
        add(compare, "αs = "_gbk);
        compare += ds.alphaS->text;
        add(compare, ds.fits ? " ≤ αs,max = "_gbk : " > αs,max = "_gbk);
        compare += f.alphaSMax.text;
        if (!ds.fits && !first) add(compare, "，不再加大钢筋直径"_gbk);
        out.end();
        if (ds.xi) {
            out.item(items::compressionDepth, scope, *ds.xi);
            scope.set(Q::xi, *ds.xi);
            out.item(items::tensionArea, scope, *ds.As);
            scope.set(Q::As, *ds.As);
            if (first) out.item(items::minimumArea, scope, f.AsMin);
            out.item(items::requiredArea, scope, *ds.AsReq);
        }
        if (!ds.fits) {
            if (first) out.line("                壁厚不足，需加大池壁厚度"_gbk);
            break;
        }
        writeSpacings(ds.d, out);
        for (const Trial& t : ds.trials)
            if (&t != standing) writeRejected(t, *ds.AsReq, false, f, out);
    }
    if (!standing) return;

    writeStanding(steps, *standing, out);
    const DiameterSteps& ds = *steps.chosenDiameter();
    scope.set(Q::d, ds.dFigure).set(Q::h0, ds.h0).set(Q::s, standing->s);
    out.item(items::providedArea, scope, standing->AsProv);
    scope.set(Q::AsProv, standing->AsProv);
    writeCrack(steps, *standing, scope, out);
    std::string& verdict = out.beginNote();
    if (steps.outcome == Outcome::Satisfied) {
        wmaxAgainstLimit(verdict, *standing->crack, f);
        add(verdict, "，满足要求"_gbk);
    } else if (!standing->meetsArea) {
        verdict += "As,prov = ";
        verdict += standing->AsProv.text;
        add(verdict, " mm^2 < As,req = "_gbk);
        verdict += ds.AsReq->text;
        add(verdict, " mm^2，不满足，需加大池壁厚度"_gbk);
    } else {
        wmaxAgainstLimit(verdict, *standing->crack, f);
        add(verdict, "，不满足，需加大池壁厚度"_gbk);
    }
    out.end();
}

void writeDirection(const WallDirection& wd, std::size_t index, const SectionSix& six, Lines& out) {
    std::string& l = out.begin(10);
    l += std::to_string(index);
    l += '.';
    add(l, directionWords(wd.direction));
    if (wd.layer == Layer::Outer) {
        add(l, "钢筋（外层，c = "_gbk);
        l += six.figures.cover.text;
        add(l, " mm）"_gbk);
    } else {
        add(l, "钢筋（内层，c = 保护层厚度 + 该侧外层钢筋直径）"_gbk);
    }
    out.end();
    for (std::size_t i = 0; i < wd.faces.size(); ++i)
        writeFace(wd.faces[i], i + 1, six, out);
}

void writeWall(const WallDesign& w, Wall wall, const SectionSix& six, Lines& out) {
    const gbk::Text name = wall == Wall::H ? "    (H边)"_gbk : "    (B边)"_gbk;
    std::string& l = out.begin();
    add(l, name);
    switch (w.kind) {
    case WallDesign::Kind::RefersToH:
        add(l, "池壁配筋及裂缝宽度验算同H边，计算从略，结果参见H边。"_gbk);
        out.end();
        return;
    case WallDesign::Kind::NotComputed:
        add(l, "池壁未计算内力，配筋及裂缝宽度验算从略。"_gbk);
        out.end();
        return;
    case WallDesign::Kind::Designed:
        break;
    }
    add(l, "池壁配筋及裂缝宽度验算"_gbk);
    out.end();
    const Direction outer = six.settings.outer;
    const Direction inner =
        outer == Direction::Horizontal ? Direction::Vertical : Direction::Horizontal;
    writeDirection(w.direction(outer), 1, six, out);
    writeDirection(w.direction(inner), 2, six, out);
}

} // namespace

void writeSectionSix(const SectionSix& s, Report& book) {
    Lines out(book);
    out.line("  "_gbk);
    out.line("    六.配 筋 及 裂 缝 验 算"_gbk);
    writeHead(s, out);
    writeWall(s.H, Wall::H, s, out);
    writeWall(s.B, Wall::B, s, out);
}

} // namespace varkel::design
