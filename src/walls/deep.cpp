#include "walls/cases.h"

#include "tables/coefficients.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace varkel::walls {
namespace {

// Where the two walls' blocks differ in their texts.
struct DeepTexts {
    std::string_view reason;
    std::string_view pressure;      // formula of Py without ground water
    std::string_view pressureWater; // and with it
    std::string_view numbersLead;   // the numbers lines of Py
    std::string_view resultLead;    // the result lines of Py
    std::string_view strip;
    std::string_view span;
    std::string_view support;
    std::string_view supportResult;
    std::string_view plate;
    std::array<std::string_view, 6> moments; // the bottom plate, columns 1 to 6
};

const DeepTexts hTexts{
    "     由于 H / H0 < 0.5",
    "     池壁底端H/2 Py = [Pg + rt * (ht + h2 + H0 - 0.5 * H)] * [Tan(45-φ/2) ^ 2]",
    "     池壁底端H/2 Py = [Pg + rt * (ht + h2 + H0 - 0.5 * H - Hd - 0.5 * H) + rt * (Hd - 0.5 * H)] * [Tan(45-φ/2) ^ 2] + 10 * (Hd - 0.5 * H)",
    "                    = [",
    "                    = ",
    "          1.池壁H0>2H部分按水平单向板计算内力",
    "            ( 1 )跨中弯矩 Ms = Py *(H^2)/ 8 - 1/12 * [Py * (B^2 *(H / B) + H^2) /(H / B + 1)]",
    "            ( 2 )支座弯矩Msz = 1 / 12 * [Py * (B^2 *(H / B) + H^2) /(H / B + 1)]",
    "                             =",
    "          2.池壁H0=2H部分按三边固定、顶（H=2H0处）边自由双向板计算内力",
    {
        "            ( 1 )水平方向支座弯矩 Mx401 = Sx411 * Pt1 * H ^ 2= ",
        "            ( 2 )竖直方向支座弯矩 Mx402 = Sx412 * Pt1 * H ^ 2= ",
        "            ( 3 )水平方向跨中弯矩 Mx403 = Sx413 * Pt1 * H ^ 2= ",
        "            ( 4 )竖直方向跨中弯矩 Mx404 = Sx414 * Pt1 * H ^ 2= ",
        "            ( 5 )自由边支座弯矩   Mx405 = Sx415 * Pt1 * H ^ 2= ",
        "            ( 6 )自由边跨中弯矩   Mx406 = Sx416 * Pt1 * H ^ 2= ",
    },
};

const DeepTexts bTexts{
    "     由于 B / H0 < 0.5",
    "       池壁底端B/2 Py = [Pg + rt * (ht + h2 + H0 - 2 * B)] * [Tan(45-φ/2) ^ 2]",
    "       池壁底端B/2 Py = [Pg + rt * (ht + h2 + H0 - 2 * B - Hd - 2 * B) + rt * (Hd-2 * B)] * [Tan(45-φ/2) ^ 2] + 10 * (Hd-2 * B)",
    "                      = [",
    "                      = ",
    "          1.池壁H0>2B部分按水平单向板计算内力",
    "            ( 1 )跨中弯矩 Ms = Py *(B^2)/ 8 - 1/12 * [Py * (B^2 *(B / B) + B^2) /(B / B + 1)]",
    "            ( 2 )支座弯矩Msz = 1 / 12 * [Py * (B^2 *(B / B) + B^2) /(B / B + 1)]",
    "                             =  ",
    "          2.池壁H0=2B部分按三边固定、顶（B=2H0）边自由双向板计算内力",
    {
        "            ( 1 )水平方向支座弯矩 Mx401 = Sx411 * Pt1 * B ^ 2= ",
        "            ( 2 )竖直方向支座弯矩 Mx402 = Sx412 * Pt1 * B ^ 2= ",
        "            ( 3 )水平方向跨中弯矩 Mx403 = Sx413 * Pt1 * B ^ 2= ",
        "            ( 4 )竖直方向跨中弯矩 Mx404 = Sx414 * Pt1 * B ^ 2= ",
        "            ( 5 )自由边支座弯矩   Mx405 = Sx415 * Pt1 * B ^ 2= ",
        "            ( 6 )自由边跨中弯矩   Mx406 = Sx416 * Pt1 * B ^ 2= ",
    },
};

// The bottom part of the wall is a plate of height 2·S, so its coefficients are those of the
// last distinct row of the free-top table (H0/S = 2), read without interpolation.
constexpr int plateRow = 22;
constexpr std::array<std::string_view, 6> coefficientNames{"Sx411", "Sx412", "Sx413",
                                                           "Sx414", "Sx415", "Sx416"};
constexpr std::array<int, 6> coefficientWidths{5, 5, 6, 6, 6, 5};
constexpr std::array<std::string_view, 6> momentNames{"Mx401", "Mx402", "Mx403",
                                                      "Mx404", "Mx405", "Mx406"};
constexpr std::array<int, 6> momentWidths{4, 4, 4, 4, 5, 5};

Fixed plateCoefficient(int k) {
    const auto c = tables::cell(tables::Table::FreeTopUniform, plateRow, k + 1);
    if (!c)
        stopRun("计算中断：系数表缺少 " + std::string(coefficientNames[k]) + " 的系数", {},
                std::string(coefficientNames[k]));
    return store(coefficientNames[k], *c, coefficientWidths[k]);
}

} // namespace

WallSummary writeDeepWall(const Pool& p, Wall w, Report& out) {
    const Inputs& x = p.x;
    const Quantities& q = p.q;
    const Fields& f = p.f;
    const bool hWall = w == Wall::H;
    const DeepTexts& t = hWall ? hTexts : bTexts;
    const double S = length(p, w);
    const double S2 = std::pow(S / 1000, 2);

    std::array<Fixed, 6> Sx, Mx;
    for (int k = 0; k < 6; ++k)
        Sx[k] = plateCoefficient(k);
    for (int k = 0; k < 6; ++k)
        Mx[k] = store(momentNames[k], S2 * (Sx[k].val * q.Pt1.val), momentWidths[k]);

    // The strip is taken at 0.5·H above the bottom for the H wall, at 2·B for the B wall.
    const double level = hWall ? x.H.mm * 0.5 / 1000 : (x.B.mm + x.B.mm) / 1000;
    const double top = (x.ht.mm / 1000 + x.h2.mm / 1000) + x.H0.mm / 1000;
    Fixed Py = store("Py", q.Tan2 * (soilWeight * (top - level) + q.Pg.val), 4);

    writeWallHeader(w, out);
    WallSummary shown{WallCase::Deep, std::nullopt, false};
    if (!hWall && sameLengthTexts(p)) {
        out.line(sameLengthLine);
        shown.refersToH = true;
        return shown;
    }
    writeRatioLine(p, w, out);
    out.line(t.reason);
    out.line("     故按深池计算池壁内力");
    // Each number's text once, for both pressure lines.
    const std::string rtText = num(soilWeight), htText = num(x.ht.mm / 1000),
                      h2Text = num(x.h2.mm / 1000), H0Text = num(x.H0.mm / 1000),
                      levelText = num(level);
    out.line(t.pressure);
    out.line(t.numbersLead, q.Pg, "+", rtText, " * (", htText, " +", h2Text, " +", H0Text, "- ",
             levelText, ")] * [Tan(45-", f.D1, "/2) ^ 2]");
    out.line(t.resultLead, Py, "(KN/m^2)");

    // The test is on 2·S for both walls, whatever height the strip is taken at.
    if (S + S <= x.Hd.mm) {
        const double Hd = x.Hd.mm / 1000;
        const double d2 = (top - (hWall ? x.H.mm / 1000 : x.B.mm * 4 / 1000)) - Hd;
        const double head = 10 * (Hd - level);
        Py = store("Py", q.Tan2 * ((soilWeight * d2 + q.Pg.val) + head) + head, 4);
        out.line(t.pressureWater);
        const std::string HdText = num(Hd);
        out.line(t.numbersLead, q.Pg, "+", rtText, "*(", htText, "+", h2Text, "+", H0Text, "-",
                 HdText, ")+10 *(", HdText, "-", levelText, ")] * [Tan(45-", f.D1, "/2)^2] + 10 *(",
                 HdText, " - ", levelText, ")");
        out.line(t.resultLead, Py, "(KN/m^2)");
    }

    // The strip's moments step by step: a simplified formula could change a cut digit.

    const double SB = divideByField(S, x.B.mm, Field::B); // H / B, or B / B
    const double span = (S2 * Py.val) / 8;
    const double strip = (S2 + SB * std::pow(x.B.mm / 1000, 2)) * Py.val;
    const double share = divide(strip, SB + 1, hWall ? "H / B + 1" : "B / B + 1") * (1.0 / 12);
    const Fixed Msz = store("Msz", share, 5);
    const Fixed Ms = store("Ms", span - share, 4);

    const std::string s = num(S / 1000), b = num(x.B.mm / 1000);
    out.line(t.strip);
    out.line(t.span);
    out.line("                             = ", Py, " *(", s, "^2)/ 8 - 1/12 * [", Py, " * (", b,
             "^2 *(", s, " /", b, ") + ", s, "^2) /(", s, " /", b, " + 1)]");
    out.line("                             =", Ms, "(KN-m)");
    out.line(t.support);
    out.line("                             = 1 / 12 * [", Py, " * (", b, "^2 *(", s, " /", b,
             ") + ", s, "^2) /(", s, "/", b, " + 1)]");
    out.line(t.supportResult, Msz, "(KN-m)");
    out.line(t.plate);
    out.line("            根据《矩形板均布荷载作用下静力计算表》采用插值法计算弯矩系数");
    const std::string S2Text = num(S2);
    for (int k = 0; k < 6; ++k)
        out.line(t.moments[k], Sx[k], " *", q.Pt1, " * ", S2Text, "=", Mx[k], "(KN-m)");

    shown.consider("Ms", Ms);
    shown.consider("Msz", Msz);
    for (int k = 0; k < 6; ++k)
        shown.consider(momentNames[k], Mx[k]);
    return shown;
}

} // namespace varkel::walls
