#include "calc/sections.h"

namespace varkel {

void writeDesignData(const Pool& p, Report& out) {
    const Fields& f = p.f;
    out.line(" ");
    out.line("                                    V a r k e l ");
    out.line(
        "          ============================================================================");
    out.line("     设 计 资 料： ");
    out.line("     池顶活荷P1=", f.P1, "(KN/m^2)", "   覆土厚度ht=", f.ht, "(mm)",
             "  池内水位Hw=", f.Hw, "(mm)", "  容许承载力R=", f.R, "(KN/m^2)");
    out.line("     水池长度H=", f.H, "(mm)", "       水池宽度B=", f.B, "(mm)",
             "  池壁高度h0=", f.H0, "(mm)", "  底板外伸C1=", f.C1, "(mm)");
    out.line("     底板厚度h1=", f.h1, "(mm)", "       顶板厚度h2=", f.h2, "(mm)",
             "  垫层厚度h3=", num(h3), "(mm)", "  池壁厚度h4=", f.h4, "(mm)");
    out.line("     地基承载力设计值R=", f.R, "(KPa)");
    if (p.x.n1 > 0) out.line("     支 柱 数n1=", f.n1, "       支柱截面尺寸a1 = ", f.a1, "(mm)");
    if (p.x.Hd > 0)
        out.line("     地下水位高于底板Hd=", f.Hd, "(mm)", "       抗浮安全系数Kf = ", f.Kf);
    out.line(
        "    ________________________________________________________________________________________ ");
    out.line(" ");
}

namespace {

// The lengths (m) that several items of the section show, each converted once.
struct Lengths {
    std::string H, B, h4, H0;

    explicit Lengths(const Inputs& x)
        : H(num(x.H / 1000)), B(num(x.B / 1000)), h4(num(x.h4 / 1000)), H0(num(x.H0 / 1000)) {}
};

void writeAreas(const Pool& p, const Lengths& l, Report& out) {
    const std::string &H = l.H, &B = l.B, &h4 = l.h4;
    const std::string C1 = num(p.x.C1 / 1000);
    out.line("    ( 1 )底板面积AR1 = (H + 2 * h4 + 2 * C1) * (B + 2 * h4 + 2 * C1) ");
    out.line("                     = (", H, " + 2 * ", h4, " + 2 * ", C1, ") * ( ", B, " + 2 * ",
             h4, " + 2 * ", C1, ")");
    out.line("                     =", p.q.AR1, "(m^2)");
    out.line("    ( 2 )顶板面积AR2 = (H + 2 * h4) * (B + 2 * h4) ");
    out.line("                     = (", H, " + 2 * ", h4, ") * ( ", B, " + 2 * ", h4, ")");
    out.line("                     =", p.q.AR2, "(m^2)");
}

void writeColumns(const Pool& p, const Lengths& l, Report& out) {
    const std::string a1 = num(p.x.a1 / 1000);
    out.line("    ( 3 )支柱重量Fk1 = 25 * a1 * a1 * H0 * n1");
    out.line("                     = 25 * ", a1, " * ", a1, " * ", l.H0, " * ", p.f.n1);
    out.line("                     =", p.q.Fk1, "(KN)");
}

// Items 4 to 11; c shifts their numbers when the pool has no columns.
void writeWeights(const Pool& p, const Lengths& l, int c, Report& out) {
    const Inputs& x = p.x;
    const Quantities& q = p.q;
    const std::string &H = l.H, &B = l.B, &h4 = l.h4;
    out.line("    (", num(4 - c), ")池顶荷载Pg = P1 + ht * 18 ");
    out.line("                    = ", p.f.P1, " +  ", num(x.ht / 1000), " * 18");
    out.line("                    =", q.Pg, "(KN/m^2)");
    out.line("    (", num(5 - c), ")池壁重量CB = 25 * (H + 2 * h4 + B) * 2 * H0 * h4");
    out.line("                    = 25 * (", H, " + 2 * ", h4, " + ", B, ")* 2 * ", l.H0, " * ",
             h4);
    out.line("                    =", q.CB, "(KN)");
    out.line("    (", num(6 - c), ")底板重量DB1 = 25 * AR1 * h1 ");
    out.line("                     = 25 * ", q.AR1, " * ", num(x.h1 / 1000));
    out.line("                     =", q.DB1, "(KN)");
    out.line("    (", num(7 - c), ")顶板重量DB2 = 25 * AR2 * h2");
    out.line("                     = 25 *", q.AR2, " * ", num(x.h2 / 1000));
    out.line("                     =", q.DB2, "(KN)");
    out.line("    (", num(8 - c), ")水池全重G = CB + DB1 + DB2 + Fk1");
    out.line("                   =", q.CB, "+", q.DB1, "+", q.DB2, " +", q.Fk1);
    out.line("                   =", q.G, "(KN)");
}

void writeBasePressure(const Pool& p, const Lengths& l, int c, Report& out) {
    const Inputs& x = p.x;
    const Quantities& q = p.q;
    out.line("    (", num(9 - c), ")单位面积水重Pwg = (H * B * Hw * 10) / AR1 ");
    out.line("                         = (", l.H, " * ", l.B, " * ", num(x.Hw / 1000), " * 10) / ",
             q.AR1);
    out.line("                         =", q.Pwg, "(KN/m^2)");
    out.line("    (", num(10 - c), ")单位面积垫层重Pd = 23 * h3  ");
    out.line("                           = 23 * ", num(h3 / 1000.0));
    out.line("                           =", q.Pd, "(KN/m^2)");
    out.line("    (", num(11 - c), ")地基反力R0 = Pg + G / AR1 + Pwg + Pd");
    out.line("                     =", q.Pg, " + ", q.G, " / ", q.AR1, " + ", q.Pwg, " + ", q.Pd);
    out.line("                     =", num(q.R0), "(KN/m^2)");
}

} // namespace

Verdict writeBearing(const Pool& p, Report& out) {
    const int c = p.x.n1 == 0 ? 1 : 0;
    out.line("     一.地基承载力验算");
    const Lengths l(p.x);
    writeAreas(p, l, out);
    if (p.x.n1 > 0) writeColumns(p, l, out);
    writeWeights(p, l, c, out);
    writeBasePressure(p, l, c, out);
    if (p.x.R > p.q.R0) {
        out.line("            R0 = ", num(p.q.R0), "(KN/m^2) < R = ", p.f.R, "(KN /m^2) ",
                 "  地基承载力满足要求!");
        return Verdict::Sufficient;
    }
    out.line("            R0 = ", num(p.q.R0), "(KN/m^2) > R =", p.f.R, "(KN/m^2)",
             "  ****地基承载力不足****");
    return Verdict::Insufficient;
}

} // namespace varkel
