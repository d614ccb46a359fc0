#include "design/reinforcement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varkel::design {
namespace {

// The worked wall: h = 300, c = 35, d = 14, C30, HRB400, Md = 80 kN·m and Mq = 60 kN·m.
DirectionInput workedWall(Layer layer) {
    Settings s;
    s.bar = 14;
    s.gamma = 4.0 / 3.0;
    s.psiq = 1.0;
    return {60, 300, layer, s};
}

DirectionDesign designed(const DirectionInput& in) {
    Result<DirectionDesign> d = designDirection(in);
    EXPECT_TRUE(d.ok()) << d.error().message;
    return d.ok() ? *d : DirectionDesign{};
}

TEST(Reinforcement, WorkedWallOuterLayer) {
    const DirectionDesign d = designed(workedWall(Layer::Outer));
    EXPECT_EQ(d.c, 35);
    EXPECT_EQ(d.Md.text, "80.00");
    EXPECT_EQ(d.h0.text, "258");
    EXPECT_EQ(d.alphaS->text, "0.0840");
    EXPECT_EQ(d.xi->text, "0.0879");
    EXPECT_EQ(d.As->text, "901");
    EXPECT_EQ(d.AsReq->text, "901");
    ASSERT_EQ(d.outcome, Outcome::Satisfied);
    EXPECT_EQ(d.bars(), "Φ14@150");
    const Trial& t = *d.chosen();
    EXPECT_EQ(t.AsProv.text, "1026");
    EXPECT_EQ(t.crack->Mq.text, "60.00");
    EXPECT_EQ(t.crack->sigma.text, "260.5");
    EXPECT_EQ(t.crack->rhoTe.text, "0.0068");
    EXPECT_EQ(t.crack->psi.value, 0.4);
    EXPECT_EQ(t.crack->wmax.text, "0.182");
    // 200 and 180 give too little area.
    ASSERT_EQ(d.trials.size(), 3u);
    EXPECT_FALSE(d.trials[0].meetsArea);
    EXPECT_FALSE(d.trials[1].meetsArea);
}

TEST(Reinforcement, WorkedWallInnerLayerNeedsACloserSpacingForItsCrackWidth) {
    const DirectionDesign d = designed(workedWall(Layer::Inner));
    EXPECT_EQ(d.c, 49);
    EXPECT_EQ(d.h0.text, "244");
    EXPECT_EQ(d.alphaS->text, "0.0940");
    EXPECT_EQ(d.xi->text, "0.0989");
    EXPECT_EQ(d.As->text, "958");
    ASSERT_EQ(d.trials.size(), 4u);
    const Trial& at150 = d.trials[2];
    EXPECT_EQ(at150.spacing, 150);
    EXPECT_TRUE(at150.meetsArea);
    EXPECT_EQ(at150.crack->wmax.text, "0.211");
    EXPECT_FALSE(at150.crack->meetsLimit);
    ASSERT_EQ(d.outcome, Outcome::Satisfied);
    EXPECT_EQ(d.bars(), "Φ14@125");
    const Trial& t = *d.chosen();
    EXPECT_EQ(t.AsProv.text, "1232");
    EXPECT_EQ(t.crack->sigma.text, "229.5");
    EXPECT_EQ(t.crack->rhoTe.text, "0.0082");
    EXPECT_EQ(t.crack->psi.text, "0.4066");
    EXPECT_EQ(t.crack->wmax.text, "0.154");
}

TEST(Reinforcement, WallsTooThin) {
    const struct {
        const char* what;
        double Mk, h;
        bool hasAlphaS, hasAs;
        const char* AsReq;
    } rows[] = {
        // 300 - 35 - 7 = 258 mm fits; 40 - 35 - 7 = -2 mm does not.
        {"cover and bars do not fit", 10, 40, false, false, ""},
        {"h0 of exactly 0", 10, 42, false, false, ""},
        // αs = 0.4202 > 0.3838, and 1 - 2αs is still positive: As shown for reference.
        {"compression zone too deep", 300, 300, true, true, "6155"},
        // αs above 0.5: no ξ.
        {"no compression zone at all", 400, 250, true, false, ""},
    };
    for (const auto& r : rows) {
        DirectionInput in = workedWall(Layer::Outer);
        in.Mk = r.Mk;
        in.h = r.h;
        const DirectionDesign d = designed(in);
        EXPECT_EQ(d.outcome, Outcome::TooThin) << r.what;
        EXPECT_EQ(d.bars(), "") << r.what;
        EXPECT_TRUE(d.trials.empty()) << r.what;
        EXPECT_EQ(d.alphaS.has_value(), r.hasAlphaS) << r.what;
        EXPECT_EQ(d.xi.has_value(), r.hasAs) << r.what;
        EXPECT_EQ(d.AsReq ? d.AsReq->text : "", r.AsReq) << r.what;
    }
}

TEST(Reinforcement, NoSpacingSufficesLeavesTheClosestOne) {
    // Φ8 bars give at most 503 mm^2 per metre, less than the 901 needed.
    DirectionInput area = workedWall(Layer::Outer);
    area.settings.bar = 8;
    // Φ25 bars give the area, but a cover of 100 widens the crack beyond 0.20 mm.
    DirectionInput crack = workedWall(Layer::Outer);
    crack.Mk = 220;
    crack.settings.bar = 25;
    crack.settings.cover = 100;
    crack.h = 400;
    for (const DirectionInput& in : {area, crack}) {
        const DirectionDesign d = designed(in);
        EXPECT_EQ(d.outcome, Outcome::NotSatisfied);
        ASSERT_EQ(d.trials.size(), 5u);
        const Trial& t = *d.chosen();
        EXPECT_EQ(t.spacing, 100);
        ASSERT_TRUE(t.crack);
        EXPECT_EQ(d.bars(), "Φ" + std::to_string(in.settings.bar) + "@100");
    }
    EXPECT_FALSE(designed(area).chosen()->meetsArea);
    EXPECT_TRUE(designed(crack).chosen()->meetsArea);
    EXPECT_FALSE(designed(crack).chosen()->crack->meetsLimit);
}

// Each verdict compares the figures as printed, not the exact values behind them.
TEST(Reinforcement, VerdictsCompareThePrintedFigures) {
    // αs just above its limit 0.383838…, but both print as 0.3838.
    DirectionInput alpha = workedWall(Layer::Outer);
    alpha.settings.gamma = 1;
    alpha.Mk = 0.38384 * 14.3 * 1000 * std::pow(258.0, 2) / 1e6;
    const DirectionDesign a = designed(alpha);
    EXPECT_GT(a.alphaS->value, a.alphaSMax->value);
    EXPECT_EQ(a.alphaS->text, a.alphaSMax->text);
    EXPECT_NE(a.outcome, Outcome::TooThin);

    // As,min = 565.49 mm^2 exactly, more than the 565.487 mm^2 of Φ12@200, both printed 565.
    DirectionInput area;
    area.Mk = 1;
    area.h = 282.745;
    const DirectionDesign b = designed(area);
    EXPECT_GT(b.AsReq->value, b.trials.front().AsProv.value);
    EXPECT_EQ(b.AsReq->text, "565");
    EXPECT_TRUE(b.trials.front().meetsArea);
    EXPECT_EQ(b.bars(), "Φ12@200");

    // A crack width a little above 0.2 mm that prints as 0.200 meets the limit.
    DirectionInput crack;
    crack.h = 200;
    bool found = false;
    for (double Mk = 10; Mk < 40 && !found; Mk += 0.001) {
        crack.Mk = Mk;
        const DirectionDesign d = designed(crack);
        for (const Trial& t : d.trials)
            if (t.crack && t.crack->wmax.text == "0.200" && t.crack->wmax.value > 0.2) {
                found = true;
                EXPECT_TRUE(t.crack->meetsLimit) << Mk;
                EXPECT_EQ(&t, d.chosen()) << Mk;
            }
    }
    EXPECT_TRUE(found);
}

TEST(Reinforcement, PsiStaysWithinItsBounds) {
    // No moment: ρte·σsq is 0 and ψ takes its lower bound; the wall needs only As,min.
    DirectionInput none = workedWall(Layer::Outer);
    none.Mk = 0;
    const DirectionDesign z = designed(none);
    EXPECT_EQ(z.outcome, Outcome::Satisfied);
    EXPECT_FALSE(z.chosen()->crack->psiFormula);
    EXPECT_EQ(z.chosen()->crack->psi.value, 0.4);
    EXPECT_EQ(z.chosen()->crack->wmax.text, "0.000");
    // ρte·σsq does not depend on the bars; near the largest moment a thick C40 wall takes,
    // ψ passes 1.0.
    DirectionInput high{7000, 1000, Layer::Outer, {}};
    high.settings.concrete = Concrete::C40;
    high.settings.steel = Steel::HPB300;
    high.settings.gamma = 1;
    const DirectionDesign p = designed(high);
    ASSERT_TRUE(p.chosen()->crack->psiFormula);
    EXPECT_GT(p.chosen()->crack->psiFormula->value, 1.0);
    EXPECT_EQ(p.chosen()->crack->psi.value, 1.0);
}

TEST(Reinforcement, AWallNoWallHasIsRefusedNamingTheQuantity) {
    DirectionInput in = workedWall(Layer::Outer);
    in.h = 1e308; // ρmin·b·h leaves the doubles
    const Result<DirectionDesign> d = designDirection(in);
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error().quantity, "As,min");
    EXPECT_EQ(d.error().message, "计算中断：As,min 的计算结果不是有限的数");
}

} // namespace
} // namespace varkel::design
