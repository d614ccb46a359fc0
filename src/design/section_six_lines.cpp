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

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace varkel::design {
namespace {

constexpr std::size_t itemIndent = 11; // as the items of section 五
constexpr std::size_t noteIndent = 16;

gbk::Text directionWords(Direction d) {
    return d == Direction::Horizontal ? "水平向"_gbk : "竖向"_gbk;
}

gbk::Text faceWords(Face f) {
    return f == Face::Outside ? "外侧"_gbk : "内侧"_gbk;
}

// The section's lines, put together piece by piece at the end of the book, CR LF after each:
// the bytes are the same as the book's own lines. Numbers and symbols are ASCII, the same in
// GBK.
class Lines {
  public:
    explicit Lines(Report& out) : out_(out) {}
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;

    // A line of the program's own text.
    void line(gbk::Text text) {
        add(text);
        end();
    }
    Lines& begin(std::size_t indent = 0) {
        std::memset(out_.room(indent), ' ', indent);
        out_.wrote(indent);
        return *this;
    }
    Lines& beginNote() { return begin(noteIndent); }
    // "( n )": the item numbers run from 1 in each face.
    Lines& beginNumbered() {
        begin(itemIndent).add("( ");
        number(++n_, 8);
        return add(" )");
    }
    void end() { add("\r\n"); }
    void restart() { n_ = 0; }

    Lines& add(std::string_view ascii) {
        char* to = out_.room(ascii.size());
        // Most pieces are a few bytes: copied here rather than through a call.
        if (ascii.size() <= 16)
            for (const char c : ascii)
                *to++ = c;
        else
            std::memcpy(to, ascii.data(), ascii.size());
        out_.wrote(ascii.size());
        return *this;
    }
    Lines& add(gbk::Text t) { return add(t.bytes); }
    Lines& add(const std::string& ascii) { return add(std::string_view(ascii)); }
    // A literal's length is known where it is written.
    template <std::size_t N> Lines& add(const char (&ascii)[N]) {
        return add(std::string_view(ascii, N - 1));
    }
    Lines& add(int n) {
        number(n, 12);
        return *this;
    }
    // "Φ12@150".
    Lines& bars(const Trial& t) { return add("Φ"_gbk).add(t.d).add("@").add(t.s.text); }
    std::size_t column() const {
        const std::string_view written = out_.bytes();
        const std::size_t lf = written.rfind('\n');
        return written.size() - (lf == std::string_view::npos ? 0 : lf + 1);
    }

    // "( n )label = formula", then "= numbers" and "= result" under its "=". A numbered
    // item, or with an indent of its own.
    template <const auto& it>
    void item(const Scope& s, const Figure& result, gbk::Text resultTail = {},
              std::size_t indent = 0) {
        if (indent)
            begin(indent);
        else
            beginNumbered();
        const std::size_t under = column() + it.label.bytes.size() + 1;
        add(formulaHead<it>.view());
        end();
        begin(under).add("= ");
        putNumbers(*this, it, s);
        end();
        begin(under).add("= ").add(result.text).add(it.unit).add(resultTail);
        end();
    }
    // "label = formula = numbers = result" on one line, after the line as begun.
    template <const auto& it> Lines& oneLine(const Scope& s, const Figure& result) {
        add(formulaHead<it>.view()).add(" = ");
        putNumbers(*this, it, s);
        return add(" = ").add(result.text).add(it.unit);
    }

  private:
    // n in decimal, in at most the room given.
    void number(int n, std::size_t most) {
        char* at = out_.room(most);
        const auto [end, ec] = std::to_chars(at, at + most, n);
        out_.wrote(static_cast<std::size_t>(end - at));
    }

    Report& out_;
    int n_ = 0;
};

void writeHead(const SectionSix& six, Lines& out) {
    const Settings& st = six.settings;
    const SectionFigures& f = six.figures;
    const SteelMaterial& steel = steelMaterial(st.steel);
    out.begin(5)
        .add("混凝土强度等级 "_gbk)
        .add(concreteName(st.concrete))
        .add("：fc = "_gbk)
        .add(f.fc.text)
        .add("(N/mm^2)  ft = ")
        .add(f.ft.text)
        .add("(N/mm^2)  ftk = ")
        .add(f.ftk.text)
        .add("(N/mm^2)  α1 = "_gbk)
        .add(f.alpha1.text)
        .end();
    out.begin(5)
        .add("钢筋级别 "_gbk)
        .add(steelName(st.steel))
        .add("：fy = "_gbk)
        .add(f.fy.text)
        .add("(N/mm^2)  Es = ")
        .add(steel.EsText)
        .add("(N/mm^2)  ν = "_gbk)
        .add(f.nu.text)
        .add("  ξb = "_gbk)
        .add(f.xib.text)
        .end();
    out.begin(5)
        .add("保护层厚度c = "_gbk)
        .add(f.cover.text)
        .add("(mm)  钢筋直径d = "_gbk)
        .add(st.bar)
        .add("(mm)  裂缝宽度限值wlim = "_gbk)
        .add(f.wlim.text)
        .add("(mm)")
        .end();
    out.begin(5)
        .add("荷载分项系数γ = "_gbk)
        .add(f.gamma.text)
        .add("  准永久值系数ψq = "_gbk)
        .add(f.psiq.text)
        .add("  外层钢筋："_gbk)
        .add(directionWords(st.outer))
        .end();
    if (f.Mt)
        out.begin(5)
            .add("池壁内外温差ΔT = "_gbk)
            .add(f.dT.text)
            .add("(℃)  Ec = "_gbk)
            .add(concreteMaterial(st.concrete).EcText)
            .add("(N/mm^2)  αc = 1.0*10^-5(1/℃)  η = "_gbk)
            .add(f.eta.text)
            .end();
    out.begin(5)
        .add("池壁厚度h = h4 = "_gbk)
        .add(f.h.text)
        .add("(mm)  计算宽度b = "_gbk)
        .add(f.b.text)
        .add("(mm)")
        .end();

    out.line(
        "     本节假定：池壁双层双向配筋，外侧、内侧各按使该侧受拉的弯矩配筋；弯矩按每米墙宽计；"_gbk);
    out.line("               只按受弯计算，不计池壁轴力。"_gbk);
    out.line(
        "     受拉侧：支座弯矩使受荷侧受拉，跨中弯矩使另一侧受拉；池外（土、水）压力作用下"_gbk);
    out.line(
        "             受荷侧为外侧，池内水压力作用下为内侧。每侧取两种工况下使该侧受拉的弯矩中"_gbk);
    out.line("             绝对值最大者，按第五节截位前的计算值保留两位小数。"_gbk);
    out.begin(5)
        .add("钢筋层次："_gbk)
        .add(directionWords(st.outer))
        .add("钢筋在两侧均为外层，c = 保护层厚度；"_gbk)
        .add(directionWords(otherDirection(st.outer)))
        .add("钢筋在其内侧，"_gbk)
        .end();
    out.line("               c = 保护层厚度 + 该侧外层钢筋直径。"_gbk);
    out.begin(5)
        .add("钢筋直径：自 d = "_gbk)
        .add(st.bar)
        .add(" mm 起试配；一种直径的各间距均未通过时，依次改用较大直径，至 25 mm 止。"_gbk)
        .end();

    if (f.Mt) {
        out.line("     温差作用：池壁任一侧均可能为冷侧，两侧、两方向均计入温差弯矩Mt，"_gbk);
        out.line(
            "               η = 0.65 为刚度折减系数：Md = γ * Mk + 1.4 * Mt，Mq = ψq * Mk + 1.0 * Mt。"_gbk);
        Scope scope;
        setSectionFigures(scope, f);
        out.item<items::temperatureMoment>(scope, *f.Mt, {}, 5);
    }
    if (st.cover < 30) {
        out.begin(5)
            .add("注：保护层厚度 c = "_gbk)
            .add(f.cover.text)
            .add(" mm 小于 30 mm；给水排水构筑物结构设计规范要求与水接触面的"_gbk)
            .end();
        out.begin(9)
            .add("保护层厚度不小于 30 mm。本节仍按 c = "_gbk)
            .add(f.cover.text)
            .add(" mm 计算。"_gbk)
            .end();
    }
}

// "( n )选配钢筋：Φ12，间距 s 依次取 200、180、150、125、100(mm)".
void writeSpacings(int d, Lines& out) {
    out.beginNumbered()
        .add("选配钢筋：Φ"_gbk)
        .add(d)
        .add("，间距 s 依次取 200、180、150、125、100(mm)"_gbk)
        .end();
}

// "Φ12 各间距均未通过，改用Φ14": the word 不满足 stands only in a verdict.
void writeLargerBar(int from, int to, Lines& out) {
    out.beginNote().add("Φ"_gbk).add(from).add(" 各间距均未通过，改用Φ"_gbk).add(to).end();
}

Lines& wmaxAgainstLimit(Lines& out, const CrackCheck& k, const SectionFigures& f) {
    return out.add("wmax = ")
        .add(k.wmax.text)
        .add(k.meetsLimit ? " mm ≤ wlim = "_gbk : " mm > wlim = "_gbk)
        .add(f.wlim.text)
        .add(" mm");
}

// A trial that does not stand: "Φ12@200：As,prov = 565(mm^2) < As,req = 1083(mm^2)", or its
// crack width when its area suffices.
void writeRejected(const Trial& t, const Figure& needed, bool minimum, const SectionFigures& f,
                   Lines& out) {
    out.beginNote().bars(t).add("：As,prov = "_gbk).add(t.AsProv.text).add("(mm^2)");
    if (!t.meetsArea)
        out.add(minimum ? " < As,min = "_gbk : " < As,req = "_gbk).add(needed.text).add("(mm^2)");
    else
        wmaxAgainstLimit(out.add("，"_gbk), *t.crack, f);
    out.end();
}

void writeStanding(const FaceSteps& steps, const Trial& t, Lines& out) {
    out.beginNote();
    switch (steps.end) {
    case TrialsEnd::Chosen:
        out.add("选用"_gbk);
        break;
    case TrialsEnd::AllTried:
        out.add("直径至 25 mm 仍未通过，取"_gbk);
        break;
    case TrialsEnd::LargerTooThin:
    case TrialsEnd::TooThin:
        out.add("取"_gbk);
        break;
    }
    out.bars(t).end();
}

// The face that only needs As,min: its bars, and no crack check.
void writeMinimumFace(const FaceSteps& steps, const SectionFigures& f, Scope& scope, Lines& out) {
    out.item<items::minimumArea>(scope, f.AsMin);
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
    out.item<items::providedArea>(scope, standing->AsProv);
    const bool met = steps.outcome == Outcome::Satisfied;
    out.beginNote()
        .add("As,prov = ")
        .add(standing->AsProv.text)
        .add(met ? " mm^2 ≥ As,min = "_gbk : " mm^2 < As,min = "_gbk)
        .add(f.AsMin.text)
        .add(met ? " mm^2，满足要求"_gbk : " mm^2，不满足"_gbk)
        .end();
}

void writeCrack(const FaceSteps& steps, const Trial& t, Scope& scope, Lines& out) {
    const CrackCheck& k = *t.crack;
    if (steps.temperature)
        out.item<items::quasiPermanentMomentWithTemperature>(scope, *steps.Mq);
    else
        out.item<items::quasiPermanentMoment>(scope, *steps.Mq);
    out.item<items::steelStress>(scope, k.sigma);
    scope.set(Q::sigma, k.sigma);
    out.item<items::effectiveRatio>(scope, k.rhoTe);
    scope.set(Q::rhoTe, k.rhoTe);
    // ψ outside 0.4 to 1.0 is taken at the bound, written as the rule writes it.
    if (!k.psiFormula)
        out.item<items::strainFactor>(scope, Figure{0, {}}, "ρte * σsq = 0，取 ψ = 0.4"_gbk);
    else if (k.psi.text != k.psiFormula->text)
        out.item<items::strainFactor>(scope, *k.psiFormula,
                                      k.psi.value < 1 ? "，按 0.4 ≤ ψ ≤ 1.0 取 ψ = 0.4"_gbk
                                                      : "，按 0.4 ≤ ψ ≤ 1.0 取 ψ = 1.0"_gbk);
    else
        out.item<items::strainFactor>(scope, *k.psiFormula);
    scope.set(Q::psi, k.psi);
    out.item<items::crackWidth>(scope, k.wmax);
}

void writeFace(const FaceDesign& fd, std::size_t index, const SectionSix& six, Lines& out) {
    const FaceSteps& steps = fd.design;
    const SectionFigures& f = six.figures;
    Scope scope;
    setSectionFigures(scope, f);

    out.begin(12)
        .add("(")
        .add(static_cast<int>(index))
        .add(")")
        .add(faceWords(fd.face))
        .add("："_gbk);
    if (!fd.hasMoment())
        out.add(steps.temperature ? "该侧无弯矩，仅计温差弯矩"_gbk : "该侧无弯矩，按最小配筋"_gbk);
    else
        out.add(fd.moment)
            .add("，"_gbk)
            .add(fd.loadCase == LoadCase::External ? "池外（土、水）压力作用"_gbk
                                                   : "池内水压力作用"_gbk)
            .add(fd.position == Position::Support ? "下的支座弯矩"_gbk : "下的跨中弯矩"_gbk);
    out.end();
    out.restart();

    if (steps.Md) {
        out.beginNumbered().add("弯矩标准值Mk = "_gbk);
        if (fd.hasMoment()) out.add("|").add(fd.moment).add("| = ");
        out.add(steps.Mk.text).add("(KN-m)");
        // Section 五 cut the moment to its width: say how it printed it.
        if (fd.hasMoment()) {
            const std::optional<double> five = readNumber(fd.printedInFive);
            if (!five || std::fabs(*five) != steps.Mk.value)
                out.add(" (五中按位宽印作 "_gbk).add(fd.printedInFive).add(")");
        }
        out.end();
    }
    scope.set(Q::Mk, steps.Mk);
    if (steps.dOuter) {
        scope.set(Q::dOuter, *steps.dOuter);
        out.beginNumbered().oneLine<items::innerCover>(scope, steps.c);
        if (steps.outerWithoutBars) out.add("（外层壁厚不足，按钢筋直径d计）"_gbk);
        out.end();
    }
    scope.set(Q::c, steps.c);
    if (!steps.Md) return writeMinimumFace(steps, f, scope, out);

    if (steps.temperature)
        out.item<items::designMomentWithTemperature>(scope, *steps.Md);
    else
        out.item<items::designMoment>(scope, *steps.Md);
    scope.set(Q::Md, *steps.Md).set(Q::Mq, *steps.Mq);

    const Trial* standing = steps.chosen();
    for (std::size_t i = 0; i < steps.diameters.size(); ++i) {
        const DiameterSteps& ds = steps.diameters[i];
        const bool first = i == 0;
        if (!first) writeLargerBar(steps.diameters[i - 1].d, ds.d, out);
        scope.set(Q::d, ds.dFigure);
        out.item<items::effectiveDepth>(scope, ds.h0);
        if (!ds.alphaS) {
            out.beginNote()
                .add("h0 = ")
                .add(ds.h0.text)
                .add(first ? " mm ≤ 0，壁厚不足，需加大池壁厚度"_gbk
                           : " mm ≤ 0，不再加大钢筋直径"_gbk)
                .end();
            break;
        }
        scope.set(Q::h0, ds.h0);
        out.item<items::momentFactor>(scope, *ds.alphaS);
        scope.set(Q::alphaS, *ds.alphaS);
        if (first) out.beginNote().oneLine<items::momentFactorLimit>(scope, f.alphaSMax).end();
        out.beginNote()
            .add("αs = "_gbk)
            .add(ds.alphaS->text)
            .add(ds.fits ? " ≤ αs,max = "_gbk : " > αs,max = "_gbk)
            .add(f.alphaSMax.text);
        if (!ds.fits && !first) out.add("，不再加大钢筋直径"_gbk);
        out.end();
        if (ds.xi) {
            out.item<items::compressionDepth>(scope, *ds.xi);
            scope.set(Q::xi, *ds.xi);
            out.item<items::tensionArea>(scope, *ds.As);
            scope.set(Q::As, *ds.As);
            if (first) out.item<items::minimumArea>(scope, f.AsMin);
            out.item<items::requiredArea>(scope, *ds.AsReq);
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
    out.item<items::providedArea>(scope, standing->AsProv);
    scope.set(Q::AsProv, standing->AsProv);
    writeCrack(steps, *standing, scope, out);
    out.beginNote();
    if (steps.outcome == Outcome::Satisfied)
        wmaxAgainstLimit(out, *standing->crack, f).add("，满足要求"_gbk);
    else if (!standing->meetsArea)
        out.add("As,prov = ")
            .add(standing->AsProv.text)
            .add(" mm^2 < As,req = "_gbk)
            .add(ds.AsReq->text)
            .add(" mm^2，不满足，需加大池壁厚度"_gbk);
    else
        wmaxAgainstLimit(out, *standing->crack, f).add("，不满足，需加大池壁厚度"_gbk);
    out.end();
}

void writeDirection(const WallDirection& wd, std::size_t index, const SectionSix& six, Lines& out) {
    out.begin(10).add(static_cast<int>(index)).add(".").add(directionWords(wd.direction));
    if (wd.layer == Layer::Outer)
        out.add("钢筋（外层，c = "_gbk).add(six.figures.cover.text).add(" mm）"_gbk);
    else
        out.add("钢筋（内层，c = 保护层厚度 + 该侧外层钢筋直径）"_gbk);
    out.end();
    for (std::size_t i = 0; i < wd.faces.size(); ++i)
        writeFace(wd.faces[i], i + 1, six, out);
}

void writeWall(const WallDesign& w, Wall wall, const SectionSix& six, Lines& out) {
    out.begin().add(wall == Wall::H ? "    (H边)"_gbk : "    (B边)"_gbk);
    switch (w.kind) {
    case WallDesign::Kind::RefersToH:
        out.add("池壁配筋及裂缝宽度验算同H边，计算从略，结果参见H边。"_gbk).end();
        return;
    case WallDesign::Kind::NotComputed:
        out.add("池壁未计算内力，配筋及裂缝宽度验算从略。"_gbk).end();
        return;
    case WallDesign::Kind::Designed:
        break;
    }
    out.add("池壁配筋及裂缝宽度验算"_gbk).end();
    const Direction outer = six.settings.outer;
    writeDirection(w.direction(outer), 1, six, out);
    writeDirection(w.direction(otherDirection(outer)), 2, six, out);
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
