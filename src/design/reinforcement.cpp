#include "design/reinforcement.h"

#include "design/materials.h"
#include "numbers/quantity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varkel::design {
namespace {

// Figures whose value is not a finite number (only a wall thickness no wall has leads there)
// are noted by the first quantity's name, and the design is refused with it.
class Figures {
  public:
    Figure operator()(std::string_view name, double value, int decimals) {
        if (!std::isfinite(value)) {
            if (bad_.empty()) bad_ = name;
            return {value, {}};
        }
        return figure(value, decimals);
    }
    Figure number(std::string_view name, double value) {
        if (!std::isfinite(value)) return (*this)(name, value, 0);
        return {value, numberText(value)};
    }
    bool failed() const { return !bad_.empty(); }
    Error error() const { return {"计算中断：" + bad_ + " 的计算结果不是有限的数", {}, bad_}; }

  private:
    std::string bad_;
};

CrackCheck crackWidth(const DirectionInput& in, const DirectionDesign& r, double AsProv,
                      Figures& fig) {
    const Settings& s = in.settings;
    const ConcreteMaterial& concrete = concreteMaterial(s.concrete);
    const SteelMaterial& steel = steelMaterial(s.steel);
    const double d = r.d, h = in.h, h0 = r.h0.value;
    CrackCheck k;
    const double Mq = s.psiq * in.Mk;
    k.Mq = fig("Mq", Mq, 2);
    const double sigma = Mq * 1e6 / (0.87 * AsProv * h0);
    k.sigma = fig("σsq", sigma, 1);
    // No lower bound on ρte: the water-structure rule has none.
    const double rhoTe = AsProv / (0.5 * wallStrip * h);
    k.rhoTe = fig("ρte", rhoTe, 4);
    double psi = 0.4; // the formula's value falls without bound as ρte·σsq goes to 0
    if (const double strain = rhoTe * sigma; strain != 0) {
        const double formula = 1.1 - 0.65 * concrete.ftk / strain;
        k.psiFormula = fig("ψ", formula, 4);
        psi = std::clamp(formula, 0.4, 1.0);
    }
    k.psi = fig("ψ", psi, 4);
    const double wmax = 1.8 * psi * (sigma / steel.Es) * (1.5 * r.c + 0.11 * d / rhoTe) * steel.nu;
    k.wmax = fig("wmax", wmax, 3);
    k.meetsLimit = comparePrinted(k.wmax.text, decimalText(s.wlim, 3)) <= 0;
    return k;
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

std::string DirectionDesign::bars() const {
    if (outcome == Outcome::TooThin) return {};
    return barsText(d, chosen()->spacing);
}

double layerCover(const Settings& s, Layer layer) {
    return layer == Layer::Outer ? s.cover : s.cover + s.bar;
}

Result<DirectionDesign> designDirection(const DirectionInput& in) {
    const Settings& s = in.settings;
    const ConcreteMaterial& concrete = concreteMaterial(s.concrete);
    const SteelMaterial& steel = steelMaterial(s.steel);
    Figures fig;
    DirectionDesign r;
    r.layer = in.layer;
    r.d = s.bar;
    r.c = layerCover(s, in.layer);
    const double b = wallStrip, h = in.h, d = r.d;
    const double rhoMin = std::max(0.002, 0.45 * concrete.ft / steel.fy);
    if (in.noMoment) {
        r.noMoment = true;
        r.AsMin = fig("As,min", rhoMin * b * h, 0);
        r.AsReq = r.AsMin;
        if (fig.failed()) return fig.error();
        r.outcome = Outcome::NotSatisfied;
        for (const int spacing : spacings) {
            Trial t;
            t.spacing = spacing;
            t.AsProv = fig("As,prov", std::numbers::pi * std::pow(d, 2) / 4 * 1000 / spacing, 0);
            t.meetsArea = comparePrinted(t.AsProv.text, r.AsReq->text) >= 0;
            r.trials.push_back(std::move(t));
            if (r.trials.back().meetsArea) {
                r.outcome = Outcome::Satisfied;
                break;
            }
        }
        return r;
    }
    r.Mk = fig.number("Mk", in.Mk);
    const double Md = s.gamma * in.Mk;
    r.Md = fig("Md", Md, 2);
    const double h0 = h - r.c - d / 2;
    r.h0 = fig.number("h0", h0);
    if (fig.failed()) return fig.error();
    // Cover and bars do not fit in the wall.
    if (h0 <= 0) return r;

    // 1. The moment the section can take before its compression zone grows too deep.
    const double alphaS = Md * 1e6 / (alpha1 * concrete.fc * b * std::pow(h0, 2));
    r.alphaS = fig("αs", alphaS, 4);
    r.alphaSMax = fig("αs,max", steel.xib * (1 - 0.5 * steel.xib), 4);
    if (fig.failed()) return fig.error();
    const bool thin = comparePrinted(r.alphaS->text, r.alphaSMax->text) > 0;

    // 2. and 3. The area the moment needs, and the least area of any wall. A wall too thin
    // still gets them where they exist, for the reader's measure of how far off it is.
    if (const double root = 1 - 2 * alphaS; root >= 0) {
        const double xi = 1 - std::sqrt(root);
        r.xi = fig("ξ", xi, 4);
        const double As = alpha1 * concrete.fc * b * xi * h0 / steel.fy;
        r.As = fig("As", As, 0);
        const double AsMin = rhoMin * b * h;
        r.AsMin = fig("As,min", AsMin, 0);
        r.AsReq = fig("As,req", std::max(As, AsMin), 0);
        if (fig.failed()) return fig.error();
    }
    if (thin) return r;

    // 4. and 5. The widest spacing whose area and crack width both suffice.
    for (const int spacing : spacings) {
        Trial t;
        t.spacing = spacing;
        const double AsProv = std::numbers::pi * std::pow(d, 2) / 4 * 1000 / spacing;
        t.AsProv = fig("As,prov", AsProv, 0);
        t.meetsArea = comparePrinted(t.AsProv.text, r.AsReq->text) >= 0;
        if (t.meetsArea) t.crack = crackWidth(in, r, AsProv, fig);
        if (fig.failed()) return fig.error();
        r.trials.push_back(std::move(t));
        const Trial& last = r.trials.back();
        if (last.meetsArea && last.crack->meetsLimit) {
            r.outcome = Outcome::Satisfied;
            return r;
        }
    }
    // None does: the closest spacing, with its crack width for the reader.
    Trial& closest = r.trials.back();
    if (!closest.crack) closest.crack = crackWidth(in, r, closest.AsProv.value, fig);
    if (fig.failed()) return fig.error();
    r.outcome = Outcome::NotSatisfied;
    return r;
}

} // namespace varkel::design
