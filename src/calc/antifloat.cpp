#include "calc/sections.h"

namespace varkel {
namespace {

AntiFloatingResult writeOverallChecks(const Pool& p, Report& out) {
    const Inputs& x = p.x;
    const Quantities& q = p.q;
    if (x.C1 > 0) {
        out.line(
            "          底板外伸部分回填土重Fkt=[(H + 2 * h4 + 2 * C1) + (B + 2 * h4)] * 2 * C1 * H0 * 16");
        const std::string h4 = num(x.h4 / 1000), C1 = num(x.C1 / 1000);
        out.line("                                 =[(", num(x.H / 1000), "+ 2 *", h4, "+ 2 *", C1,
                 ") + (", num(x.B / 1000), "+ 2 *", h4, ")]* 2 *", C1, "*", num(x.H0 / 1000),
                 "* 16");
        out.line("                                 =", q.Fkt, "(KN)");
    }
    out.line("          抗浮全重Fk = G + ht * AR2 * 16+ Fkt (抗浮时覆土容重取16KN/m^3)");
    out.line("                     = ", q.G, "+", num(x.ht / 1000), " *", q.AR2, " * 16 +", q.Fkt);
    const std::string Fk = num(q.Fk);
    out.line("                     = ", Fk, "(KN)");
    out.line("          总 浮 力Fw = AR2 * (Hd + h1) * 10");
    out.line("                     = ", q.AR2, " * (", num(x.Hd / 1000), "+", num(x.h1 / 1000),
             ") * 10");
    out.line("                     = ", num(q.Fw), "(KN)");
    const double KfFw = x.Kf * q.Fw;
    if (q.Fk - KfFw > 0) {
        out.line("         Fk=", Fk, "(KN) > Kf * Fw=", num(KfFw), "(KN)",
                 "   整体抗浮验算满足要求!");
        return {Verdict::Sufficient, Verdict::None, KfFw};
    }
    out.line("         Fk=", Fk, "(KN) < Kf * Fw=", num(KfFw), "(KN)",
             "    ****整体抗浮能力不足****");
    return {Verdict::Insufficient, Verdict::None, KfFw};
}

Verdict writeLocalChecks(const Pool& p, Report& out) {
    const Inputs& x = p.x;
    const Quantities& q = p.q;
    out.line("         单位面积抗浮力G1=[(16 * ht + 25 * h1 + 25 * h2) * AR2 + Fk1] / AR2");
    const std::string h1 = num(x.h1 / 1000), G1 = num(q.G1), Fw1 = num(q.Fw1);
    out.line("                         =[(16 *", num(x.ht / 1000), " +", "25 *", h1, " +", "25 *",
             num(x.h2 / 1000), ") * ", q.AR2, " + ", q.Fk1, "] /", q.AR2);
    out.line("                         = ", G1, "(KN/m^2)");
    out.line("          局 部 浮 力Fw1 = 10 * ( Hd + h1 )");
    out.line("                         = 10 * (", num(x.Hd / 1000), " + ", h1, ")");
    out.line("                         = ", Fw1, "(KN/m^2)");
    // The difference is a 32-bit integer like G1 and Fw1: when it cannot be held the run stops.
    if (storeInt("G1 - Fw1", double(q.G1) - double(q.Fw1)) > 0) {
        out.line("          G1=", G1, "(KN/m^2) > Fw1=", Fw1,
                 "(KN/m^2)    水池局部抗浮验算满足要求!");
        return Verdict::Sufficient;
    }
    out.line("          G1=", G1, "(KN/m^2) < Fw1=", Fw1, "(KN/m^2)    ****局部抗浮能力不足****!");
    return Verdict::Insufficient;
}

} // namespace

AntiFloatingResult writeAntiFloating(const Pool& p, Report& out) {
    const Inputs& x = p.x;
    AntiFloatingResult r;
    out.line("    二.水池整体抗浮验算");
    if (x.Hd == 0) {
        out.line("         地下水位在底板以下,不需验算");
        r.overall = Verdict::NotNeeded;
    } else if (x.Hd > 0) {
        r = writeOverallChecks(p, out);
    }

    out.line("    三.水池局部抗浮验算");
    if (x.Hd == 0) {
        out.line("         地下水位在底板以下,不需验算");
        r.local = Verdict::NotNeeded;
    } else if (x.n1 == 0) {
        out.line("         池内无支柱,不需验算");
        r.local = Verdict::NoColumns;
    } else if (x.n1 > 0) {
        r.local = writeLocalChecks(p, out);
    }
    return r;
}

void writeWallLoads(Pool& p, Report& out) {
    const Inputs& x = p.x;
    Quantities& q = p.q;
    const Fields& f = p.f;
    const double ht = x.ht / 1000, h2 = x.h2 / 1000, H0 = x.H0 / 1000, Hd = x.Hd / 1000;
    out.line("    四.荷 载 计 算");
    out.line("         （1）池内水压Pw= rw * H0 = 10 * ", num(H0), "=", num(q.Pw), "(KN/m^2)");
    out.line("         （2）池外土压Pt：");
    q.Pt2 = store("Pt2", ((ht + h2) * 18 + q.Pg.val) * q.Tan2, 4);
    out.line("          池壁顶端Pt2 = [Pg + rt * (ht + h2)] * [Tan(45-φ/2) ^ 2]");
    // Each number's text once, for the lines of Pt2 and Pt1.
    const std::string rtText = num(rt), htText = num(ht), h2Text = num(h2), H0Text = num(H0);
    out.line("                      = [", q.Pg, "+", rtText, "* (", htText, " +", h2Text,
             ")] * [Tan(45-", f.D1, "/2) ^ 2]");
    out.line("                      = ", q.Pt2, "(KN/m^2)");
    if (x.Hd == 0) {
        q.Pt1 = store("Pt1", (q.Pg.val + rt * (ht + h2 + H0)) * q.Tan2, 5);
        out.line("          池壁底端Pt1 = [Pg + rt * (ht + h2 + H0)] * [Tan(45-φ/2) ^ 2]");
        out.line("                      = [", q.Pg, "+", rtText, " * (", htText, " +", h2Text, " +",
                 H0Text, ")] * [Tan(45-", f.D1, "/2) ^ 2]");
        out.line("                      = ", q.Pt1, "(KN/m^2)");
    } else if (x.Hd > 0) {
        const double water = x.Hd * 10 / 1000;
        q.Pt1 = store("Pt1", (q.Pg.val + rt * (ht + h2 + H0 - Hd) + water) * q.Tan2 + water, 5);
        out.line(
            "          池壁底端Pt1 = [Pg + rt * (ht + h2 + H0 - Hd) + rt * Hd] * [Tan(45-φ/2) ^ 2] + 10 * Hd");
        const std::string HdText = num(Hd);
        out.line("                      = [", q.Pg, "+", rtText, "*(", htText, "+", h2Text, "+",
                 H0Text, "-", HdText, ")+10 *", HdText, "] * [Tan(45-", f.D1, "/2)^2] + 10 *",
                 HdText);
        out.line("                      = ", q.Pt1, "(KN/m^2)");
    }
    out.line("          池底荷载qD = Pg + (Fk1 + CB) / AR2");
    out.line("                     = ", q.Pg, "+(", q.Fk1, "+", q.CB, ") / ", q.AR2);
    out.line("                     = ", q.qD, "(KN/m^2)");
}

} // namespace varkel
