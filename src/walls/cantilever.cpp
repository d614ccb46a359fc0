#include "walls/cases.h"

#include <cmath>
#include <string>

namespace varkel::walls {
namespace {

// The largest span moment is the only quantity that depends on the wall's length S (mm).
Fixed spanMoment(const Pool& p, const Cantilever& c, Wall w) {
    const double QA = c.QA.val, Y0 = c.Y0.val, Pt2 = p.q.Pt2.val;
    const Field field = w == Wall::H ? Field::H : Field::B;
    const double S = length(p, w);
    return store("Mn1",
                 (QA * Y0 - Pt2 * std::pow(Y0, 2) / 2) -
                     divideByField(c.Pt0 * std::pow(Y0, 3), S * 6 / 1000, field),
                 4);
}

} // namespace

Cantilever closedCantilever(const Pool& p) {
    const Quantities& q = p.q;
    const double Pt1 = q.Pt1.val, Pt2 = q.Pt2.val;
    const double H0 = p.x.H0.mm / 1000, H0sq = std::pow(H0, 2);
    Cantilever c;
    c.Pt0 = Pt1 - Pt2;
    c.U = store("U", divide(Pt2, Pt1, "Pt1"), 3);
    const double U = c.U.val;
    c.V = store("V", std::pow(((U * 7 + std::pow(U, 2) * 9) + 4) / 20, 0.5), 3);
    c.QA = store("QA", p.x.H0.mm * (Pt1 * 4 + Pt2 * 11) / 1000 / 40, 3);
    c.Y0 = store("Y0", divide(H0 * (c.V.val - U), 1 - U, "1 - U"), 3);
    c.Mn1 = spanMoment(p, c, Wall::H);
    c.Mn2 = store("Mn2", -(Pt1 * 8 + Pt2 * 7) * H0sq / 120, 4);
    c.Mw1 = store("Mw1", (q.Pw * 0.0298) * H0sq, 4);
    c.Yw = H0 * 0.553;
    c.Mj1 = store("Mj1", Pt1 * (-0.076) * H0sq, 4);
    c.Mw2 = store("Mw2", -(q.Pw * H0sq) / 15, 4);
    c.Mj2 = store("Mj2", (q.Pw * (-0.035)) * H0sq, 4);
    return c;
}

WallSummary writeCantilever(const Pool& p, const Cantilever& c, Wall w, Report& out) {
    const Quantities& q = p.q;
    const bool hWall = w == Wall::H;
    const Fixed Mn1 = hWall ? c.Mn1 : spanMoment(p, c, w);
    const std::string H0 = num(p.x.H0.mm / 1000), Pw = num(q.Pw);

    writeWallHeader(w, out);
    writeRatioLine(p, w, out);
    out.line(hWall ? "     由于  H / H0 > 2" : "     由于  B / H0 > 2");
    out.line("     故按竖向单向板（挡土墙）计算池壁内力");
    out.line("          1.池外（土、水）压力作用下池壁内力");
    out.line("            Pt0 = Pt1 - Pt2=", q.Pt1, " -", q.Pt2, "=", num(c.Pt0), "(KN/m^2)");
    out.line("              U = Pt2 / Pt1=", q.Pt2, " /", q.Pt1, "=", c.U);
    out.line("              V = (9 * U ^ 2 + 7 * U + 4) / 20) ^ 0.5=(9 * ", c.U, "^ 2 + 7 *", c.U,
             "+ 4) / 20) ^ 0.5=", c.V);
    out.line("             QA = [(11 * Pt2 + 4 * Pt1) * H0] / 40=[11 * ", q.Pt2, " + 4 * ", q.Pt1,
             ") * ", H0, "] / 40=", c.QA);
    out.line("             Y0 = (V - U) * H0 / (1 - U)=(", c.V, "-", c.U, ") * ", p.f.H0, " / (1 -",
             c.U, ")=", c.Y0);
    if (hWall)
        out.line(
            "           最 大 弯 矩Mn1 = QA * Y0 - [Pt2 * (Y0 ^ 2)] / 2 - [(Pt0 * (Y0 ^ 3)] / (6 * H)");
    else
        out.line(
            "           最 大 弯 矩Mn1 = QA * Y0 - [Pt2 * (Y0 ^ 2)] / 2 - [(Pt0 * (Y0 ^ 3)] / (6 * B)");
    out.line("                          = ", c.QA, " * ", c.Y0, " - [", q.Pt2, "* (", c.Y0,
             " ^ 2)] / 2 - [", num(c.Pt0), " * (", c.Y0, " ^ 3)] / (6 *", num(length(p, w) / 1000),
             ")");
    out.line("                          = ", Mn1, "(KN-m)");
    out.line("           底 端 弯 矩Mn2 = -(7 * Pt2 + 8 * Pt1) * H0^2 / 120");
    out.line("                          = -(7 *", q.Pt2, " + 8 * ", q.Pt1, ") * ", H0, "^2 / 120");
    out.line("                          = ", c.Mn2, "(KN-m)");
    out.line("          角隅最大弯矩Mj1 = -0.076 * Pt1 * H0 ^ 2");
    out.line("                          = -0.076 *", q.Pt1, " * ", H0, " ^ 2");
    out.line("                          = ", c.Mj1, "(KN-m)");
    out.line("          2.池内水压力作用下池壁内力");
    out.line("           最 大 弯 矩Mw1 = 0.0298 * Pw * H0 ^ 2");
    out.line("                          = 0.0298 * ", Pw, " * ", H0, " ^ 2");
    out.line("                          = ", c.Mw1, "(KN-m)");
    out.line("           最大弯矩位置，距底端 0.553 * H0 =", num(c.Yw), "(m)");
    out.line("           底 端 弯 矩Mw2 = -(Pw * H0 ^ 2) / 15");
    out.line("                          = -(", Pw, " * ", H0, " ^ 2) / 15");
    out.line("                          = ", c.Mw2, "(KN-m)");
    out.line("          角隅最大弯矩Mj2 = -0.035 * Pw * H0 ^ 2");
    out.line("                          = -0.035 *", Pw, " * ", H0, " ^ 2");
    out.line("                          = ", c.Mj2, "(KN-m)");
    WallSummary shown{WallCase::Cantilever, std::nullopt, false};
    shown.consider("Mn1", Mn1);
    shown.consider("Mn2", c.Mn2);
    shown.consider("Mj1", c.Mj1);
    shown.consider("Mw1", c.Mw1);
    shown.consider("Mw2", c.Mw2);
    shown.consider("Mj2", c.Mj2);
    return shown;
}

OpenCantilever openCantilever(const Pool& p) {
    const double Pt1 = p.q.Pt1.val, Pt2 = p.q.Pt2.val, Pw = p.q.Pw;
    const double H0sq = std::pow(p.x.H0.mm / 1000, 2);
    OpenCantilever c;
    c.Pt0 = Pt1 - Pt2;
    c.Mn2 = store("Mn2", (H0sq * (-(Pt1 + (Pt2 + Pt2)))) / 6, 4);
    c.Mj1 = store("Mj1", H0sq * (Pt1 * -0.426), 4);
    c.Mw2 = store("Mw2", -(Pw * H0sq) / 6, 4);
    c.Mj2 = store("Mj2", (Pw * -0.104) * H0sq, 4);
    return c;
}

} // namespace varkel::walls
