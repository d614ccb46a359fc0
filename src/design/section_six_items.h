// Every quantity section 六 prints with its formula, in the book's order: the words and symbol
// before its "=", the formula (which also makes its numbers line and its result), precision
// and unit. The design computes them and the book writes them from these declarations alone.
#pragma once

#include "design/formula.h"
#include "numbers/gbk.h"

namespace varkel::design::items {

using formula::lit;
using formula::max;
using formula::par;
using formula::pi;
using formula::root;
using formula::sq;
using formula::V;

// The figures, under the symbols the formulas give them.
inline constexpr auto gamma = V(Q::gamma, "γ"_gbk);
inline constexpr auto psiq = V(Q::psiq, "ψq"_gbk);
inline constexpr auto h = V(Q::h, "h"_gbk);
inline constexpr auto b = V(Q::b, "b"_gbk);
inline constexpr auto alpha1 = V(Q::alpha1, "α1"_gbk);
inline constexpr auto fc = V(Q::fc, "fc"_gbk);
inline constexpr auto ft = V(Q::ft, "ft"_gbk);
inline constexpr auto ftk = V(Q::ftk, "ftk"_gbk);
inline constexpr auto fy = V(Q::fy, "fy"_gbk);
inline constexpr auto Es = V(Q::Es, "Es"_gbk);
inline constexpr auto nu = V(Q::nu, "ν"_gbk);
inline constexpr auto xib = V(Q::xib, "ξb"_gbk);
inline constexpr auto cover = V(Q::cover, "保护层厚度"_gbk);
inline constexpr auto eta = V(Q::eta, "η"_gbk);
inline constexpr auto Ec = V(Q::Ec, "Ec"_gbk);
inline constexpr auto alphaC = V(Q::alphaC, "αc"_gbk);
inline constexpr auto dT = V(Q::dT, "ΔT"_gbk);
inline constexpr auto Mt = V(Q::Mt, "Mt"_gbk);
inline constexpr auto Mk = V(Q::Mk, "Mk"_gbk);
inline constexpr auto Md = V(Q::Md, "Md"_gbk);
inline constexpr auto Mq = V(Q::Mq, "Mq"_gbk);
inline constexpr auto dOuter = V(Q::dOuter, "外层钢筋直径"_gbk);
inline constexpr auto c = V(Q::c, "c"_gbk);
inline constexpr auto d = V(Q::d, "d"_gbk);
inline constexpr auto h0 = V(Q::h0, "h0"_gbk);
inline constexpr auto alphaS = V(Q::alphaS, "αs"_gbk);
inline constexpr auto xi = V(Q::xi, "ξ"_gbk);
inline constexpr auto As = V(Q::As, "As"_gbk);
inline constexpr auto AsMin = V(Q::AsMin, "As,min"_gbk);
inline constexpr auto s = V(Q::s, "s"_gbk);
inline constexpr auto AsProv = V(Q::AsProv, "As,prov"_gbk);
inline constexpr auto sigma = V(Q::sigma, "σsq"_gbk);
inline constexpr auto rhoTe = V(Q::rhoTe, "ρte"_gbk);
inline constexpr auto psi = V(Q::psi, "ψ"_gbk);

// The head: the temperature moment, the same on every face, and the least area of any face.
// Mt in N·mm over 10^6: kN·m.
inline constexpr Item temperatureMoment{
    "Mt", "温差弯矩Mt"_gbk,
    eta* Ec* alphaC* dT* b* sq(h) / lit("12"_gbk, 12) / lit("10^6"_gbk, 1000000), 2, "(KN-m)"_gbk};

// A face's steps. The inner layer's bars lie inside the outer bars of the same face.
inline constexpr Item innerCover{"c", "内层钢筋保护层厚度c"_gbk, cover + dOuter, significantDigits,
                                 "(mm)"_gbk};

inline constexpr Item designMoment{"Md", "弯矩设计值Md"_gbk, gamma* Mk, 2, "(KN-m)"_gbk};
// Either face may be the colder one over a year: Mt adds to both.
inline constexpr Item designMomentWithTemperature{
    "Md", "弯矩设计值Md"_gbk, gamma* Mk + lit("1.4"_gbk, 14, 10) * Mt, 2, "(KN-m)"_gbk};

inline constexpr Item effectiveDepth{"h0", "截面有效高度h0"_gbk, h - c - d / lit("2"_gbk, 2),
                                     significantDigits, "(mm)"_gbk};

inline constexpr Item momentFactor{"αs", "截面抵抗矩系数αs"_gbk,
                                   Md* lit("10^6"_gbk, 1000000) / par(alpha1* fc* b* sq(h0)), 4,
                                   ""_gbk};

// Written on one line, after αs.
inline constexpr Item momentFactorLimit{
    "αs,max", "αs,max"_gbk, xib* par(lit("1"_gbk, 1) - lit("0.5"_gbk, 5, 10) * xib), 4, ""_gbk};

inline constexpr Item compressionDepth{
    "ξ", "相对受压区高度ξ"_gbk, lit("1"_gbk, 1) - root(lit("1"_gbk, 1) - lit("2"_gbk, 2) * alphaS),
    4, ""_gbk};

inline constexpr Item tensionArea{"As", "受拉钢筋面积As"_gbk, alpha1* fc* b* xi* h0 / fy, 0,
                                  "(mm^2)"_gbk};

inline constexpr Item minimumArea{
    "As,min", "最小配筋面积As,min"_gbk,
    max(lit("0.20%"_gbk, 2, 1000), lit("0.45"_gbk, 45, 100) * ft / fy) * b* h, 0, "(mm^2)"_gbk};

inline constexpr Item requiredArea{"As,req", "所需钢筋面积As,req"_gbk, max(As, AsMin), 0,
                                   "(mm^2)"_gbk};

// π·d²/4 with π itself, not a rounded value: printed whole, and the lines after it use that
// whole number.
inline constexpr Item providedArea{
    "As,prov", "实配钢筋面积As,prov"_gbk,
    pi("π"_gbk) * sq(d) / lit("4"_gbk, 4) * lit("1000"_gbk, 1000) / s, 0, "(mm^2)"_gbk};

inline constexpr Item quasiPermanentMoment{"Mq", "准永久组合弯矩Mq"_gbk, psiq* Mk, 2, "(KN-m)"_gbk};
inline constexpr Item quasiPermanentMomentWithTemperature{
    "Mq", "准永久组合弯矩Mq"_gbk, psiq* Mk + lit("1.0"_gbk, 1) * Mt, 2, "(KN-m)"_gbk};

inline constexpr Item steelStress{
    "σsq", "钢筋应力σsq"_gbk,
    Mq* lit("10^6"_gbk, 1000000) / par(lit("0.87"_gbk, 87, 100) * AsProv * h0), 1, "(N/mm^2)"_gbk};

// No lower bound on ρte: the water-structure rule has none.
inline constexpr Item effectiveRatio{"ρte", "有效配筋率ρte"_gbk,
                                     AsProv / par(lit("0.5"_gbk, 5, 10) * b * h), 5, ""_gbk};

// Taken within 0.4 to 1.0 where it is used.
inline constexpr Item strainFactor{
    "ψ", "应变不均匀系数ψ"_gbk,
    lit("1.1"_gbk, 11, 10) - lit("0.65"_gbk, 65, 100) * ftk / par(rhoTe* sigma), 4, ""_gbk};

inline constexpr Item crackWidth{
    "wmax", "最大裂缝宽度wmax"_gbk,
    lit("1.8"_gbk, 18, 10) * psi* sigma /
        Es* par(lit("1.5"_gbk, 15, 10) * c + lit("0.11"_gbk, 11, 100) * d / rhoTe) * nu,
    3, "(mm)"_gbk};

} // namespace varkel::design::items
