#include "design/reinforcement.h"

#include "design/formula.h"
#include "design/section_six_items.h"
#include "numbers/quantity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace varkel::design {
namespace {

SectionFigures figuresOf(const Settings& s, double h) {
    const Result<SectionFigures> f = sectionFigures(s, numberText(h), h);
    EXPECT_TRUE(f.ok()) << f.error().message;
    return f.ok() ? *f : SectionFigures{};
}

// One face of the default settings (C30, HRB400, cover 35, bar 12, γ 1.27, ψq 1.0), the bars
// in the outer layer unless given.
FaceSteps designed(double Mk, double h, Settings s = {}, FaceInput in = {}) {
    in.Mk = figureOf(decimalText(Mk, 2));
    const Result<FaceSteps> r = designFace(in, figuresOf(s, h), s);
    EXPECT_TRUE(r.ok()) << r.error().message;
    return r.ok() ? *r : FaceSteps{};
}

// Every trial as "Φd@s" with its area, or its crack width when its area suffices.
std::vector<std::string> trials(const FaceSteps& f) {
    std::vector<std::string> out;
    for (const DiameterSteps& d : f.diameters)
        for (const Trial& t : d.trials)
            out.push_back(barsText(t.d, static_cast<int>(t.s.value)) + " " +
                          (t.crack ? t.crack->wmax.text : t.AsProv.text));
    return out;
}

// Two hand-worked cases of the design step alone, at the default settings.
TEST(Reinforcement, ACrackWidthThatPrintsAbove0_20TakesTheNextSpacing) {
    const FaceSteps f = designed(22.85, 225);
    ASSERT_EQ(f.outcome, Outcome::Satisfied);
    EXPECT_EQ(trials(f), (std::vector<std::string>{"Φ12@200 0.201", "Φ12@180 0.166"}));
    EXPECT_EQ(f.bars(), "Φ12@180");
    const Trial& t = *f.chosen();
    EXPECT_EQ(t.AsProv.text, "628");
    EXPECT_EQ(t.crack->sigma.text, "227.3");
    EXPECT_EQ(t.crack->rhoTe.text, "0.00558");
    EXPECT_EQ(t.crack->wmax.text, "0.166");
}

TEST(Reinforcement, WhenNoSpacingOfABarPassesTheNextDiameterIsTried) {
    const FaceSteps f = designed(60, 250);
    ASSERT_EQ(f.outcome, Outcome::Satisfied);
    ASSERT_EQ(f.diameters.size(), 2u);
    // Φ14 lies a millimetre deeper than Φ12 in h0's terms and needs its own As.
    EXPECT_EQ(f.diameters[0].h0.text, "209");
    EXPECT_EQ(f.diameters[0].AsReq->text, "1083");
    EXPECT_EQ(f.diameters[1].h0.text, "208");
    EXPECT_EQ(f.diameters[1].AsReq->text, "1090");
    EXPECT_EQ(trials(f),
              (std::vector<std::string>{
                  "Φ12@200 565", "Φ12@180 628", "Φ12@150 754", "Φ12@125 905",
                  "Φ12@100 0.221", // the area at last, but not the crack width
                  "Φ14@200 770", "Φ14@180 855", "Φ14@150 1026", "Φ14@125 0.215", "Φ14@100 0.146"}));
    EXPECT_EQ(f.bars(), "Φ14@100");
    EXPECT_EQ(f.end, TrialsEnd::Chosen);
}

TEST(Reinforcement, NothingUpToPhi25At100PassesGivesNotSatisfiedWithTheLastTrial) {
    Settings wide; // a cover of 100 widens the crack
    wide.cover = 100;
    const struct {
        const char* what;
        double Mk, h;
        Settings settings;
        bool areaMet;
        const char* wmax;
    } rows[] = {
        {"As,req 4974 beyond Φ25@100's 4909", 700, 600, {}, false, "0.343"},
        {"the area, but not the crack width", 300, 500, wide, true, "0.243"},
    };
    for (const auto& r : rows) {
        const FaceSteps f = designed(r.Mk, r.h, r.settings);
        EXPECT_EQ(f.outcome, Outcome::NotSatisfied) << r.what;
        EXPECT_EQ(f.end, TrialsEnd::AllTried) << r.what;
        EXPECT_EQ(f.diameters.back().d, 25) << r.what;
        EXPECT_EQ(f.bars(), "Φ25@100") << r.what;
        ASSERT_TRUE(f.chosen()->crack) << r.what;
        EXPECT_EQ(f.chosen()->meetsArea, r.areaMet) << r.what;
        EXPECT_EQ(f.chosen()->crack->wmax.text, r.wmax) << r.what;
        EXPECT_EQ(trials(f).size(), 7u * 5u) << r.what; // Φ12 to Φ25, five spacings each
    }
}

TEST(Reinforcement, ALargerBarThatNoLongerFitsEndsTheTrials) {
    // αs rises with the bar: 0.3800 for Φ12, 0.3829 for Φ14, 0.3859 > 0.3838 for Φ16. Neither
    // of the first two gives the area; the last Φ14 stands, not satisfied.
    const FaceSteps f = designed(287, 300);
    ASSERT_EQ(f.diameters.size(), 3u);
    EXPECT_TRUE(f.diameters[0].fits);
    EXPECT_TRUE(f.diameters[1].fits);
    EXPECT_EQ(f.diameters[2].alphaS->text, "0.3859");
    EXPECT_FALSE(f.diameters[2].fits);
    EXPECT_FALSE(f.diameters[2].AsReq);
    EXPECT_TRUE(f.diameters[2].trials.empty());
    EXPECT_EQ(f.end, TrialsEnd::LargerTooThin);
    EXPECT_EQ(f.outcome, Outcome::NotSatisfied);
    EXPECT_EQ(f.bars(), "Φ14@100");
    EXPECT_EQ(f.chosenDiameter(), &f.diameters[1]);
    EXPECT_TRUE(f.chosen()->crack);
}

TEST(Reinforcement, WallsTooThin) {
    const struct {
        const char* what;
        double Mk, h;
        bool hasAlphaS, hasAs;
        const char* AsReq;
    } rows[] = {
        // 200 - 35 - 6 = 159 mm fits; 40 - 35 - 6 = -1 mm does not.
        {"cover and bars do not fit", 10, 40, false, false, ""},
        {"h0 of exactly 0", 10, 41, false, false, ""},
        // αs = 0.4197 > 0.3838, and 1 - 2αs is still positive: As shown for reference.
        {"compression zone too deep", 317, 300, true, true, "6166"},
        // αs above 0.5: no ξ.
        {"no compression zone at all", 400, 250, true, false, ""},
    };
    for (const auto& r : rows) {
        const FaceSteps f = designed(r.Mk, r.h);
        EXPECT_EQ(f.outcome, Outcome::TooThin) << r.what;
        EXPECT_EQ(f.end, TrialsEnd::TooThin) << r.what;
        EXPECT_EQ(f.bars(), "") << r.what;
        EXPECT_EQ(f.chosen(), nullptr) << r.what;
        ASSERT_EQ(f.diameters.size(), 1u) << r.what;
        EXPECT_EQ(f.diameters[0].alphaS.has_value(), r.hasAlphaS) << r.what;
        EXPECT_EQ(f.diameters[0].xi.has_value(), r.hasAs) << r.what;
        const Figure* As = f.requiredArea(figuresOf({}, r.h));
        EXPECT_EQ(As ? As->text : "", r.AsReq) << r.what;
    }
}

TEST(Reinforcement, TheInnerLayerLiesInsideTheOuterBarsOfItsFace) {
    FaceInput inner{std::nullopt, Layer::Inner, 16};
    const FaceSteps f = designed(7.02, 200, {}, inner);
    EXPECT_EQ(f.c.text, "51"); // 35 + 16
    EXPECT_EQ(f.diameters[0].h0.text, "143");
    EXPECT_FALSE(f.outerWithoutBars);
    // Outer bars too thin to be chosen: the setting's diameter stands for them.
    inner.dOuter.reset();
    const FaceSteps g = designed(7.02, 200, {}, inner);
    EXPECT_EQ(g.c.text, "47");
    EXPECT_TRUE(g.outerWithoutBars);
}

// 130 − (92.222 + 25) − 25 / 2 is 0.278 exactly; its double is 0.278000000000006.
TEST(Reinforcement, ALengthIsPrintedAsTheReaderComputesItNotWithTheDoublesLastDigits) {
    Settings s;
    s.cover = 92.222;
    s.bar = 25;
    const FaceSteps f = designed(1, 130, s, {std::nullopt, Layer::Inner, 25});
    EXPECT_EQ(f.c.text, "117.222");
    EXPECT_EQ(f.diameters[0].h0.text, "0.278");
}

TEST(Reinforcement, AFaceWithNoMomentGetsTheLeastAreaAndNoCrackCheck) {
    const Settings s;
    const SectionFigures f = figuresOf(s, 300); // As,min = 600
    const Result<FaceSteps> r = designFace({std::nullopt, Layer::Outer, std::nullopt}, f, s);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->noMoment);
    EXPECT_FALSE(r->Md);
    EXPECT_EQ(r->outcome, Outcome::Satisfied);
    EXPECT_EQ(r->bars(), "Φ12@180");
    EXPECT_FALSE(r->chosen()->crack);
    EXPECT_EQ(r->requiredArea(f)->text, "600");
}

TEST(Reinforcement, TheTemperatureMomentAddsToBothCombinations) {
    Settings s;
    s.dT = 10;
    const SectionFigures f = figuresOf(s, 200);
    ASSERT_TRUE(f.Mt);
    EXPECT_EQ(f.Mt->text, "6.50");
    const FaceSteps face = designed(5.98, 200, s);
    EXPECT_EQ(face.Md->text, "16.69"); // 1.27 * 5.98 + 1.4 * 6.50
    EXPECT_EQ(face.Mq->text, "12.48"); // 1 * 5.98 + 1.0 * 6.50
    EXPECT_EQ(face.chosen()->crack->wmax.text, "0.115");
    // With no moment of its own, a face still takes Mt: designed in full, Mk = 0.
    const Result<FaceSteps> none = designFace({std::nullopt, Layer::Outer, std::nullopt}, f, s);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->Mk.text, "0.00");
    EXPECT_EQ(none->Md->text, "9.10");
    EXPECT_TRUE(none->chosen()->crack);
    // ΔT = 0: no temperature moment at all.
    EXPECT_FALSE(figuresOf({}, 200).Mt);
}

// Each verdict compares the figures as printed, not the exact values behind them.
TEST(Reinforcement, VerdictsCompareThePrintedFigures) {
    // αs = 494.00 / 1287 = 0.383838… just above its limit 0.383838, but both print as 0.3838.
    Settings one;
    one.gamma = 1;
    const FaceSteps a = designed(494, 341, one);
    EXPECT_GT(494 / 1287.0, 0.518 * (1 - 0.5 * 0.518));
    EXPECT_EQ(a.diameters[0].alphaS->text, "0.3838");
    EXPECT_TRUE(a.diameters[0].fits);
    EXPECT_NE(a.outcome, Outcome::TooThin);

    // A crack width that prints as 0.200 meets the limit.
    bool found = false;
    for (int cents = 1000; cents < 4000 && !found; ++cents) {
        const FaceSteps f = designed(cents / 100.0, 200);
        for (const DiameterSteps& d : f.diameters)
            for (const Trial& t : d.trials)
                if (t.crack && t.crack->wmax.text == "0.200") {
                    found = true;
                    EXPECT_TRUE(t.crack->meetsLimit) << cents;
                    EXPECT_EQ(&t, f.chosen()) << cents;
                }
    }
    EXPECT_TRUE(found);
}

// The book's numbers are rounded half away from zero on the exact value of the numbers they
// are computed from, also where the double computed falls just short of the half.
TEST(Reinforcement, AnExactHalfRoundsAwayFromZeroAsTheReadersCalculatorDoes) {
    const Figure gamma = figureOf("1.27"), Mk = figureOf("2.50"), b = figureOf("1000"),
                 h = figureOf("400"), AsProv = figureOf("1539");
    Scope s;
    s.set(Q::gamma, gamma).set(Q::Mk, Mk).set(Q::b, b).set(Q::h, h).set(Q::AsProv, AsProv);
    // 1.27 * 2.50 = 3.175; the double is 3.17499999999999982…
    EXPECT_EQ(compute(items::designMoment, s)->text, "3.18");
    EXPECT_EQ(decimalText(1.27 * 2.50, 2), "3.17");
    // 1539 / (0.5 * 1000 * 400) = 0.007695; the double is 0.00769499999999999…
    EXPECT_EQ(compute(items::effectiveRatio, s)->text, "0.00770");
    EXPECT_EQ(decimalText(1539 / (0.5 * 1000 * 400), 5), "0.00769");
    // And the designed face.
    EXPECT_EQ(designed(2.50, 200).Md->text, "3.18");
}

TEST(Reinforcement, PsiStaysWithinItsBounds) {
    // No moment: ρte·σsq is 0 and ψ takes its lower bound.
    const FaceSteps z = designed(0, 300);
    EXPECT_EQ(z.outcome, Outcome::Satisfied);
    EXPECT_FALSE(z.chosen()->crack->psiFormula);
    EXPECT_EQ(z.chosen()->crack->psi.text, "0.4");
    EXPECT_EQ(z.chosen()->crack->wmax.text, "0.000");
    // Near the largest moment a thick C40 wall takes, ψ passes 1.0.
    Settings s;
    s.concrete = Concrete::C40;
    s.steel = Steel::HPB300;
    s.gamma = 1;
    const FaceSteps p = designed(7000, 1000, s);
    ASSERT_TRUE(p.chosen()->crack->psiFormula);
    EXPECT_GT(p.chosen()->crack->psiFormula->value, 1.0);
    EXPECT_EQ(p.chosen()->crack->psi.text, "1.0");
}

TEST(Reinforcement, AWallNoWallHasIsRefusedNamingTheQuantity) {
    const Result<SectionFigures> f = sectionFigures({}, "1E308", 1e308); // ρmin·b·h overflows
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.error().quantity, "As,min");
    EXPECT_EQ(f.error().message, "计算中断：As,min 的计算结果不是有限的数");
}

} // namespace
} // namespace varkel::design
