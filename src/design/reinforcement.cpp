#include "design/reinforcement.h"

#include "design/formula.h"
#include "design/materials.h"
#include "design/section_six_items.h"
#include "numbers/quantity.h"

#include <algorithm>
#include <cmath>

namespace varkel::design {
namespace {

// Computes items, noting the first whose value is not a finite number (only a wall thickness
// no wall has leads there): the design is refused with it.
class Computer {
  public:
    explicit Computer(const Scope& scope) : scope_(scope) {}

    template <class E> Figure operator()(const Item<E>& item) {
        if (std::optional<Figure> f = compute(item, scope_)) return std::move(*f);
        if (bad_.empty()) bad_ = item.name;
        return {};
    }
    bool failed() const { return !bad_.empty(); }
    Error error() const { return {"计算中断：" + bad_ + " 的计算结果不是有限的数", {}, bad_}; }

  private:
    const Scope& scope_;
    std::string bad_;
};

Figure wholeFigure(int n) {
    return {static_cast<double>(n), std::to_string(n)};
}

// σsq, ρte, ψ and wmax of the bars in the scope.
CrackCheck crackCheck(Scope& scope, Computer& compute, const SectionFigures& f) {
    CrackCheck k;
    k.sigma = compute(items::steelStress);
    scope.set(Q::sigma, k.sigma);
    k.rhoTe = compute(items::effectiveRatio);
    scope.set(Q::rhoTe, k.rhoTe);
    // The formula's value falls without bound as ρte·σsq goes to 0 (no moment).
    k.psi = {0.4, "0.4"};
    if (k.rhoTe.value * k.sigma.value != 0) {
        k.psiFormula = compute(items::strainFactor);
        if (comparePrinted(k.psiFormula->text, "1.0000") > 0)
            k.psi = {1.0, "1.0"};
        else if (comparePrinted(k.psiFormula->text, "0.4000") >= 0)
            k.psi = *k.psiFormula;
    }
    scope.set(Q::psi, k.psi);
    k.wmax = compute(items::crackWidth);
    k.meetsLimit = !compute.failed() && comparePrinted(k.wmax.text, f.wlimText) <= 0;
    return k;
}

std::size_t firstDiameter(const Settings& s) {
    const auto at = std::find(diameters.begin(), diameters.end(), s.bar);
    return at == diameters.end() ? 0 : static_cast<std::size_t>(at - diameters.begin());
}

// The steps of a diameter begun, its figure in the scope.
DiameterSteps& beginDiameter(FaceSteps& r, int d, Scope& scope) {
    DiameterSteps& ds = r.diameters.emplace_back();
    ds.d = d;
    ds.dFigure = wholeFigure(d);
    ds.trials.reserve(spacings.size());
    scope.set(Q::d, ds.dFigure);
    return ds;
}

// A trial of the diameter's bars at a spacing, with the area they provide in the scope.
Trial& beginTrial(DiameterSteps& ds, int spacing, Scope& scope, Computer& compute) {
    Trial& t = ds.trials.emplace_back();
    t.d = ds.d;
    t.s = wholeFigure(spacing);
    scope.set(Q::s, t.s);
    t.AsProv = compute(items::providedArea);
    scope.set(Q::AsProv, t.AsProv);
    return t;
}

// A face no moment pulls, without a temperature moment: the widest spacing of the first
// diameter whose area meets As,min, then the larger diameters.
void minimumBars(FaceSteps& r, Scope& scope, Computer& compute, const SectionFigures& f,
                 const Settings& s) {
    r.end = TrialsEnd::AllTried;
    r.outcome = Outcome::NotSatisfied;
    for (std::size_t i = firstDiameter(s); i < diameters.size(); ++i) {
        DiameterSteps& ds = beginDiameter(r, diameters[i], scope);
        for (const int spacing : spacings) {
            Trial& t = beginTrial(ds, spacing, scope, compute);
            t.meetsArea = comparePrinted(t.AsProv.text, f.AsMin.text) >= 0;
            if (t.meetsArea) {
                r.end = TrialsEnd::Chosen;
                r.outcome = Outcome::Satisfied;
                return;
            }
        }
    }
}

} // namespace

std::string_view outcomeText(Outcome o) {
    switch (o) {
    case Outcome::Satisfied:
        return "满足";
    case Outcome::NotSatisfied:
        return "不满足";
    case Outcome::TooThin:
        break;
    }
    return "壁厚不足";
}

std::string barsText(int d, int spacing) {
    return "Φ" + std::to_string(d) + "@" + std::to_string(spacing);
}

void setSectionFigures(Scope& scope, const SectionFigures& f) {
    scope.set(Q::gamma, f.gamma)
        .set(Q::psiq, f.psiq)
        .set(Q::h, f.h)
        .set(Q::b, f.b)
        .set(Q::alpha1, f.alpha1)
        .set(Q::fc, f.fc)
        .set(Q::ft, f.ft)
        .set(Q::ftk, f.ftk)
        .set(Q::fy, f.fy)
        .set(Q::Es, f.Es)
        .set(Q::nu, f.nu)
        .set(Q::xib, f.xib)
        .set(Q::cover, f.cover)
        .set(Q::eta, f.eta)
        .set(Q::Ec, f.Ec)
        .set(Q::alphaC, f.alphaC)
        .set(Q::dT, f.dT)
        .set(Q::alphaSMax, f.alphaSMax)
        .set(Q::AsMin, f.AsMin);
    if (f.Mt) scope.set(Q::Mt, *f.Mt);
}

Result<SectionFigures> sectionFigures(const Settings& s, const std::string& hText, double h) {
    const ConcreteMaterial& concrete = concreteMaterial(s.concrete);
    const SteelMaterial& steel = steelMaterial(s.steel);
    // Each setting as its text, and that text's value: a γ typed with 17 digits is computed
    // with the 15 the book shows.
    const auto number = [](double x) { return figureOf(numberText(x)); };
    SectionFigures f;
    f.gamma = number(s.gamma);
    f.psiq = number(s.psiq);
    f.h = {h, hText};
    f.b = number(wallStrip);
    f.alpha1 = figureOf(std::string(alpha1Text));
    f.fc = number(concrete.fc);
    f.ft = number(concrete.ft);
    f.ftk = number(concrete.ftk);
    f.fy = number(steel.fy);
    f.Es = number(steel.Es);
    f.nu = figureOf(std::string(steel.nuText));
    f.xib = number(steel.xib);
    f.cover = number(s.cover);
    f.wlim = figureOf(decimalText(s.wlim, 2));
    f.wlimText = decimalText(s.wlim, 3);
    f.eta = figureOf("0.65");
    f.Ec = number(concrete.Ec);
    f.alphaC = figureOf("0.00001");
    f.dT = number(s.dT);
    Scope scope;
    setSectionFigures(scope, f);
    Computer compute(scope);
    if (f.dT.value > 0) f.Mt = compute(items::temperatureMoment);
    f.alphaSMax = compute(items::momentFactorLimit);
    f.AsMin = compute(items::minimumArea);
    if (compute.failed()) return compute.error();
    return f;
}

const Trial* FaceSteps::chosen() const {
    const DiameterSteps* d = chosenDiameter();
    return d ? &d->trials.back() : nullptr;
}

const DiameterSteps* FaceSteps::chosenDiameter() const {
    for (auto d = diameters.rbegin(); d != diameters.rend(); ++d)
        if (!d->trials.empty()) return &*d;
    return nullptr;
}

const Figure* FaceSteps::requiredArea(const SectionFigures& f) const {
    if (noMoment && !temperature) return &f.AsMin;
    const DiameterSteps* d = chosenDiameter();
    if (!d && !diameters.empty()) d = &diameters.front();
    return d && d->AsReq ? &*d->AsReq : nullptr;
}

std::string FaceSteps::bars() const {
    const Trial* t = chosen();
    return t ? barsText(t->d, static_cast<int>(t->s.value)) : std::string();
}

Status designFace(const FaceInput& in, const SectionFigures& f, const Settings& s, FaceSteps& r) {
    r = FaceSteps{};
    r.diameters.reserve(2); // mostly one diameter, sometimes two
    r.layer = in.layer;
    r.noMoment = !in.Mk;
    r.temperature = f.Mt.has_value();
    Scope scope;
    setSectionFigures(scope, f);
    Computer compute(scope);
    if (in.layer == Layer::Outer) {
        r.c = f.cover;
    } else {
        r.outerWithoutBars = !in.dOuter;
        r.dOuter = wholeFigure(in.dOuter.value_or(s.bar));
        scope.set(Q::dOuter, *r.dOuter);
        r.c = compute(items::innerCover);
    }
    scope.set(Q::c, r.c);
    if (r.noMoment && !r.temperature) {
        minimumBars(r, scope, compute, f, s);
        if (compute.failed()) return compute.error();
        return {};
    }

    r.Mk = in.Mk ? *in.Mk : Figure{0, "0.00"};
    scope.set(Q::Mk, r.Mk);
    r.Md =
        r.temperature ? compute(items::designMomentWithTemperature) : compute(items::designMoment);
    r.Mq = r.temperature ? compute(items::quasiPermanentMomentWithTemperature)
                         : compute(items::quasiPermanentMoment);
    if (compute.failed()) return compute.error();
    scope.set(Q::Md, *r.Md).set(Q::Mq, *r.Mq);

    // Each diameter from the setting's up to 25: its depth, the area it needs, and its
    // spacings, widest first, until one passes both the area and the crack width.
    const std::size_t first = firstDiameter(s);
    r.end = TrialsEnd::AllTried;
    for (std::size_t i = first; i < diameters.size(); ++i) {
        const TrialsEnd misfit = i == first ? TrialsEnd::TooThin : TrialsEnd::LargerTooThin;
        DiameterSteps& ds = beginDiameter(r, diameters[i], scope);
        ds.h0 = compute(items::effectiveDepth);
        if (compute.failed()) return compute.error();
        // Cover and bars do not fit in the wall.
        if (ds.h0.value <= 0) {
            r.end = misfit;
            break;
        }
        scope.set(Q::h0, ds.h0);
        ds.alphaS = compute(items::momentFactor);
        if (compute.failed()) return compute.error();
        scope.set(Q::alphaS, *ds.alphaS);
        // The moment the section can take before its compression zone grows too deep.
        ds.fits = comparePrinted(ds.alphaS->text, f.alphaSMax.text) <= 0;
        // A wall too thin still gets ξ, As and As,req where they exist, for the reader's
        // measure of how far off it is; a larger bar that no longer fits ends the trials.
        if ((ds.fits || i == first) && 1 - 2 * ds.alphaS->value >= 0) {
            ds.xi = compute(items::compressionDepth);
            scope.set(Q::xi, *ds.xi);
            ds.As = compute(items::tensionArea);
            scope.set(Q::As, *ds.As);
            ds.AsReq = compute(items::requiredArea);
            if (compute.failed()) return compute.error();
        }
        if (!ds.fits) {
            r.end = misfit;
            break;
        }
        scope.set(Q::AsReq, *ds.AsReq);
        for (const int spacing : spacings) {
            Trial& t = beginTrial(ds, spacing, scope, compute);
            t.meetsArea = comparePrinted(t.AsProv.text, ds.AsReq->text) >= 0;
            if (t.meetsArea) t.crack = crackCheck(scope, compute, f);
            if (compute.failed()) return compute.error();
            if (t.meetsArea && t.crack->meetsLimit) {
                r.end = TrialsEnd::Chosen;
                r.outcome = Outcome::Satisfied;
                return {};
            }
        }
    }
    if (r.end == TrialsEnd::TooThin) {
        r.outcome = Outcome::TooThin;
        return {};
    }
    // Nothing passes: the last bars tried stand, with their crack width for the reader.
    r.outcome = Outcome::NotSatisfied;
    DiameterSteps& ds =
        r.diameters[static_cast<std::size_t>(r.chosenDiameter() - r.diameters.data())];
    Trial& t = ds.trials.back();
    if (!t.crack) {
        scope.set(Q::d, ds.dFigure).set(Q::h0, ds.h0).set(Q::s, t.s).set(Q::AsProv, t.AsProv);
        t.crack = crackCheck(scope, compute, f);
        if (compute.failed()) return compute.error();
    }
    return {};
}

Result<FaceSteps> designFace(const FaceInput& in, const SectionFigures& f, const Settings& s) {
    FaceSteps r;
    if (Status ok = designFace(in, f, s, r); !ok) return ok.error();
    return r;
}
} // namespace varkel::design
