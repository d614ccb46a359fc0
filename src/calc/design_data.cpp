#include "calc/sections.h"

namespace varkel {

// The inputs as they were typed, but the cushion, which no field sets.
void writeDesignData(const Pool& p, Report& out) {
    const Fields& f = p.f;
    out.line(" "_gbk);
    out.line("                                    V a r k e l "_gbk);
    out.line(
        "          ============================================================================"_gbk);
    out.line("     设 计 资 料： "_gbk);
    out.line("     池顶活荷P1="_gbk, f.P1, "(KN/m^2)"_gbk, "   覆土厚度ht="_gbk, f.ht, "(mm)"_gbk,
             "  池内水位Hw="_gbk, f.Hw, "(mm)"_gbk, "  容许承载力R="_gbk, f.R, "(KN/m^2)"_gbk);
    out.line("     水池长度H="_gbk, f.H, "(mm)"_gbk, "       水池宽度B="_gbk, f.B, "(mm)"_gbk,
             "  池壁高度h0="_gbk, f.H0, "(mm)"_gbk, "  底板外伸C1="_gbk, f.C1, "(mm)"_gbk);
    out.line("     底板厚度h1="_gbk, f.h1, "(mm)"_gbk, "       顶板厚度h2="_gbk, f.h2, "(mm)"_gbk,
             "  垫层厚度h3="_gbk, h3, "(mm)"_gbk, "  池壁厚度h4="_gbk, f.h4, "(mm)"_gbk);
    out.line("     地基承载力设计值R="_gbk, f.R, "(KPa)"_gbk);
    if (p.x.n1 > 0)
        out.line("     支 柱 数n1="_gbk, f.n1, "       支柱截面尺寸a1 = "_gbk, f.a1, "(mm)"_gbk);
    if (p.x.Hd.mm > 0)
        out.line("     地下水位高于底板Hd="_gbk, f.Hd, "(mm)"_gbk, "       抗浮安全系数Kf = "_gbk,
                 f.Kf);
    out.line(
        "    ________________________________________________________________________________________ "_gbk);
    out.line(" "_gbk);
}

} // namespace varkel
