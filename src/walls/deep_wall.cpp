// The deep wall of a covered pool (S / H0 < 0.5): the part above twice the wall's length as a
// horizontal strip, the part below as a plate fixed on three sides, free at its top.
#include "walls/cases.h"

#include "tables/coefficients.h"

#include <array>
#include <cmath>
#include <string>

namespace varkel::walls {
namespace {

// Where the two walls' blocks differ in their texts.
struct DeepTexts {
    gbk::Text reason;
    gbk::Text pressure;      // formula of Py without ground water
    gbk::Text pressureWater; // and with it
    gbk::Text numbersLead;   // the numbers lines of Py
    gbk::Text resultLead;    // the result lines of Py
    gbk::Text strip;
    gbk::Text span;
    gbk::Text support;
    gbk::Text supportResult;
    gbk::Text plate;
    std::array<gbk::Text, 6> moments; // the bottom plate, columns 1 to 6
};

constexpr DeepTexts hTexts{
    .reason = "     由于 H / H0 < 0.5"_gbk,
    .pressure =
        "     池壁底端H/2 Py = [Pg + rt * (ht + h2 + H0 - 0.5 * H)] * [Tan(45-φ/2) ^ 2]"_gbk,
    .pressureWater =
        "     池壁底端H/2 Py = [Pg + rt * (ht + h2 + H0 - 0.5 * H - Hd - 0.5 * H) + rt * (Hd - 0.5 * H)] * [Tan(45-φ/2) ^ 2] + 10 * (Hd - 0.5 * H)"_gbk,
    .numbersLead = "                    = ["_gbk,
    .resultLead = "                    = "_gbk,
    .strip = "          1.池壁H0>2H部分按水平单向板计算内力"_gbk,
    .span =
        "            ( 1 )跨中弯矩 Ms = Py *(H^2)/ 8 - 1/12 * [Py * (B^2 *(H / B) + H^2) /(H / B + 1)]"_gbk,
    .support =
        "            ( 2 )支座弯矩Msz = 1 / 12 * [Py * (B^2 *(H / B) + H^2) /(H / B + 1)]"_gbk,
    .supportResult = "                             ="_gbk,
    .plate = "          2.池壁H0=2H部分按三边固定、顶（H=2H0处）边自由双向板计算内力"_gbk,
    .moments =
        {
            "            ( 1 )水平方向支座弯矩 Mx401 = Sx411 * Pt1 * H ^ 2= "_gbk,
            "            ( 2 )竖直方向支座弯矩 Mx402 = Sx412 * Pt1 * H ^ 2= "_gbk,
            "            ( 3 )水平方向跨中弯矩 Mx403 = Sx413 * Pt1 * H ^ 2= "_gbk,
            "            ( 4 )竖直方向跨中弯矩 Mx404 = Sx414 * Pt1 * H ^ 2= "_gbk,
            "            ( 5 )自由边支座弯矩   Mx405 = Sx415 * Pt1 * H ^ 2= "_gbk,
            "            ( 6 )自由边跨中弯矩   Mx406 = Sx416 * Pt1 * H ^ 2= "_gbk,
        },
};

constexpr DeepTexts bTexts{
    .reason = "     由于 B / H0 < 0.5"_gbk,
    .pressure =
        "       池壁底端B/2 Py = [Pg + rt * (ht + h2 + H0 - 2 * B)] * [Tan(45-φ/2) ^ 2]"_gbk,
    .pressureWater =
        "       池壁底端B/2 Py = [Pg + rt * (ht + h2 + H0 - 2 * B - Hd - 2 * B) + rt * (Hd-2 * B)] * [Tan(45-φ/2) ^ 2] + 10 * (Hd-2 * B)"_gbk,
    .numbersLead = "                      = ["_gbk,
    .resultLead = "                      = "_gbk,
    .strip = "          1.池壁H0>2B部分按水平单向板计算内力"_gbk,
    .span =
        "            ( 1 )跨中弯矩 Ms = Py *(B^2)/ 8 - 1/12 * [Py * (B^2 *(B / B) + B^2) /(B / B + 1)]"_gbk,
    .support =
        "            ( 2 )支座弯矩Msz = 1 / 12 * [Py * (B^2 *(B / B) + B^2) /(B / B + 1)]"_gbk,
    .supportResult = "                             =  "_gbk,
    .plate = "          2.池壁H0=2B部分按三边固定、顶（B=2H0）边自由双向板计算内力"_gbk,
    .moments =
        {
            "            ( 1 )水平方向支座弯矩 Mx401 = Sx411 * Pt1 * B ^ 2= "_gbk,
            "            ( 2 )竖直方向支座弯矩 Mx402 = Sx412 * Pt1 * B ^ 2= "_gbk,
            "            ( 3 )水平方向跨中弯矩 Mx403 = Sx413 * Pt1 * B ^ 2= "_gbk,
            "            ( 4 )竖直方向跨中弯矩 Mx404 = Sx414 * Pt1 * B ^ 2= "_gbk,
            "            ( 5 )自由边支座弯矩   Mx405 = Sx415 * Pt1 * B ^ 2= "_gbk,
            "            ( 6 )自由边跨中弯矩   Mx406 = Sx416 * Pt1 * B ^ 2= "_gbk,
        },
};

// One wall as its items read it, filled in the order of the computation.
struct DeepWall {
    const Pool& p;
    Wall w;
    const DeepTexts& t;
    double S;     // the wall's length (mm)
    double S2;    // (S/1000)²
    Num S2text;   // S2 as the plate's lines print it
    double level; // the strip's height above the bottom (m): 0.5·H for the H wall, 2·B for B
    double top;   // ht + h2 + H0 (m)
    Fixed Py;     // the strip's pressure, with ground water when it reaches 2·S
    double span = 0, share = 0; // Py·S²/8 and the support moment, before they are cut
    Fixed Ms{}, Msz{};

    // The items keep their values in the wall itself.
    using Values = DeepWall;
    DeepWall& values() { return *this; }
    const DeepWall& values() const { return *this; }
};

// The earth pressure on the strip.
constexpr LinesItem<DeepWall> Py{
    .symbol = "Py",
    .slot = &DeepWall::Py,
    .width = 4,
    .lines =
        [](Report& out, const DeepWall& d, const Fixed& Py) {
            const Inputs& x = d.p.x;
            out.line(d.t.pressure);
            out.line(d.t.numbersLead, d.p.q.Pg, "+"_gbk, soilWeight, " * ("_gbk, x.ht.text,
                     " +"_gbk, x.h2.text, " +"_gbk, x.H0.text, "- "_gbk, d.level,
                     ")] * [Tan(45-"_gbk, d.p.f.D1, "/2) ^ 2]"_gbk);
            out.line(d.t.resultLead, Py, "(KN/m^2)"_gbk);
        },
    .value =
        [](const DeepWall& d) {
            return d.p.q.Tan2 * (soilWeight * (d.top - d.level) + d.p.q.Pg.val);
        },
};

// The same with ground water at 2·S or above. The numbers line shows ht + h2 + H0 - Hd in the
// soil's term; the computation takes the formula's ht + h2 + H0 - H - Hd for the H wall and
// ht + h2 + H0 - 4·B - Hd for the B wall, as the program always has.
constexpr LinesItem<DeepWall> PyWater{
    .symbol = "Py",
    .slot = &DeepWall::Py,
    .width = 4,
    .lines =
        [](Report& out, const DeepWall& d, const Fixed& Py) {
            const Inputs& x = d.p.x;
            const Num level(d.level);
            out.line(d.t.pressureWater);
            out.line(d.t.numbersLead, d.p.q.Pg, "+"_gbk, soilWeight, "*("_gbk, x.ht.text, "+"_gbk,
                     x.h2.text, "+"_gbk, x.H0.text, "-"_gbk, x.Hd.text, ")+10 *("_gbk, x.Hd.text,
                     "-"_gbk, level, ")] * [Tan(45-"_gbk, d.p.f.D1, "/2)^2] + 10 *("_gbk, x.Hd.text,
                     " - "_gbk, level, ")"_gbk);
            out.line(d.t.resultLead, Py, "(KN/m^2)"_gbk);
        },
    .value =
        [](const DeepWall& d) {
            const Inputs& x = d.p.x;
            const double depth = d.w == Wall::H ? x.H.m : x.B.mm * 4 / 1000;
            const double d2 = (d.top - depth) - x.Hd.m;
            const double head = waterWeight * (x.Hd.m - d.level);
            return d.p.q.Tan2 * ((soilWeight * d2 + d.p.q.Pg.val) + head) + head;
        },
};

// S and B as the strip's lines print them.
struct StripTexts {
    Num s, b;
    explicit StripTexts(const DeepWall& d) : s(d.S / 1000), b(d.p.x.B.m) {}
};

// The strip's moments step by step, the support moment first: a simplified formula could
// change a cut digit.
constexpr LinesItem<DeepWall> Ms{
    .symbol = "Ms",
    .slot = &DeepWall::Ms,
    .width = 4,
    .lines =
        [](Report& out, const DeepWall& d, const Fixed& Ms) {
            const StripTexts t(d);
            out.line(d.t.span);
            out.line("                             = "_gbk, d.Py, " *("_gbk, t.s,
                     "^2)/ 8 - 1/12 * ["_gbk, d.Py, " * ("_gbk, t.b, "^2 *("_gbk, t.s, " /"_gbk,
                     t.b, ") + "_gbk, t.s, "^2) /("_gbk, t.s, " /"_gbk, t.b, " + 1)]"_gbk);
            out.line("                             ="_gbk, Ms, "(KN-m)"_gbk);
        },
    .value = [](const DeepWall& d) { return d.span - d.share; },
};

constexpr LinesItem<DeepWall> Msz{
    .symbol = "Msz",
    .slot = &DeepWall::Msz,
    .width = 5,
    .lines =
        [](Report& out, const DeepWall& d, const Fixed& Msz) {
            const StripTexts t(d);
            out.line(d.t.support);
            out.line("                             = 1 / 12 * ["_gbk, d.Py, " * ("_gbk, t.b,
                     "^2 *("_gbk, t.s, " /"_gbk, t.b, ") + "_gbk, t.s, "^2) /("_gbk, t.s, "/"_gbk,
                     t.b, " + 1)]"_gbk);
            out.line(d.t.supportResult, Msz, "(KN-m)"_gbk);
        },
    .value = [](const DeepWall& d) { return d.share; },
};

// 1/12 · Py · (S² + (S/B)·B²) / (S/B + 1), which both strip moments take.
double supportShare(const DeepWall& d) {
    const Inputs& x = d.p.x;
    const double SB = divideByField(d.S, x.B.mm, Field::B); // H / B, or B / B
    const double strip = (d.S2 + SB * std::pow(x.B.m, 2)) * d.Py.val;
    return divide(strip, SB + 1, d.w == Wall::H ? "H / B + 1" : "B / B + 1") * (1.0 / 12);
}

// The bottom part of the wall is a plate of height 2·S, so its coefficients are those of the
// last distinct row of the free-top table (H0/S = 2), read without interpolation, and its
// moments are Sx41k · Pt1 · S².
constexpr int plateRow = 22;

// Column k (1..6) of the bottom plate: its coefficient and its moment.
struct PlateValues {
    Fixed Sx, Mx;
};

struct PlateColumn {
    const DeepWall& d;
    int k;
    PlateValues& v;

    using Values = PlateValues;
    PlateValues& values() const { return v; }
};

double plateCoefficient(const PlateColumn& in);
double plateMoment(const PlateColumn& in) {
    return in.d.S2 * (in.v.Sx.val * in.d.p.q.Pt1.val);
}

void plateMomentLine(Report& out, const PlateColumn& in, const Fixed& Mx) {
    const DeepWall& d = in.d;
    out.line(d.t.moments[static_cast<std::size_t>(in.k - 1)], in.v.Sx, " *"_gbk, d.p.q.Pt1,
             " * "_gbk, d.S2text, "="_gbk, Mx, "(KN-m)"_gbk);
}

struct PlateMoment {
    ValueItem<PlateColumn> Sx;
    LinesItem<PlateColumn> Mx;
};

constexpr PlateMoment plateMoment(std::string_view coefficient, int coefficientWidth,
                                  std::string_view moment, int momentWidth) {
    return {{coefficient, &PlateValues::Sx, coefficientWidth, plateCoefficient},
            {moment, &PlateValues::Mx, momentWidth, plateMomentLine, plateMoment}};
}

constexpr std::array<PlateMoment, 6> plateMoments{{
    plateMoment("Sx411", 5, "Mx401", 4),
    plateMoment("Sx412", 5, "Mx402", 4),
    plateMoment("Sx413", 6, "Mx403", 4),
    plateMoment("Sx414", 6, "Mx404", 4),
    plateMoment("Sx415", 6, "Mx405", 5),
    plateMoment("Sx416", 5, "Mx406", 5),
}};

double plateCoefficient(const PlateColumn& in) {
    const auto c = tables::cell(tables::Table::FreeTopUniform, plateRow, in.k);
    if (!c) {
        const std::string_view symbol = plateMoments[static_cast<std::size_t>(in.k - 1)].Sx.symbol;
        stopRun("计算中断：系数表缺少 " + std::string(symbol) + " 的系数", {}, std::string(symbol));
    }
    return *c;
}

} // namespace

WallRecord writeDeepWall(const Pool& p, Wall w, Report& out) {
    const Inputs& x = p.x;
    const bool hWall = w == Wall::H;
    const double S = length(p, w);
    DeepWall d{.p = p,
               .w = w,
               .t = hWall ? hTexts : bTexts,
               .S = S,
               .S2 = std::pow(S / 1000, 2),
               .S2text = {},
               .level = hWall ? x.H.mm * 0.5 / 1000 : (x.B.mm + x.B.mm) / 1000,
               .top = (x.ht.m + x.h2.m) + x.H0.m,
               .Py = {}};

    std::array<PlateValues, 6> plate;
    const auto column = [&](std::size_t k) {
        return PlateColumn{d, static_cast<int>(k) + 1, plate[k]};
    };
    for (std::size_t k = 0; k < plate.size(); ++k) {
        PlateColumn in = column(k);
        compute(plateMoments[k].Sx, in);
    }
    for (std::size_t k = 0; k < plate.size(); ++k) {
        PlateColumn in = column(k);
        compute(plateMoments[k].Mx, in);
    }
    compute(Py, d);

    WallRecord record(WallCase::Deep);
    writeWallHeader(w, out);
    if (writtenAsTheHWall(p, w, sameLengthLine, out, record)) return record;
    writeRatioLine(p, w, out);
    out.line(d.t.reason);
    out.line("     故按深池计算池壁内力"_gbk);
    write(out, Py, d);
    // The test is on 2·S for both walls, whatever height the strip is taken at.
    if (S + S <= x.Hd.mm) {
        compute(PyWater, d);
        write(out, PyWater, d);
    }

    d.span = (d.S2 * d.Py.val) / 8;
    d.share = supportShare(d);
    compute(Msz, d);
    compute(Ms, d);
    out.line(d.t.strip);
    write(out, Ms, d);
    record.result(Ms.symbol, d.Ms);
    write(out, Msz, d);
    record.result(Msz.symbol, d.Msz);

    out.line(d.t.plate);
    d.S2text = Num(d.S2);
    out.line("            根据《矩形板均布荷载作用下静力计算表》采用插值法计算弯矩系数"_gbk);
    for (std::size_t k = 0; k < plate.size(); ++k)
        writeMoment(out, record, Shown::Result, plateMoments[k].Mx, column(k));
    return record;
}

} // namespace varkel::walls
