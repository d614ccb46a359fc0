#include "walls/cases.h"

#include <string>

namespace varkel::walls {

// A deep wall of an open pool is rare enough that only the method is named. The B wall's note
// has its own indentation and a closing "。".
WallSummary writeOpenDeepNote(const Pool& p, Wall w, Report& out) {
    writeWallHeader(w, out);
    WallSummary shown{WallCase::Deep, std::nullopt, false};
    if (w == Wall::H) {
        writeRatioLine(p, w, out);
        out.line("     由于  H / H0 < 0.5");
        out.line("     底部2H高度内按三边固定顶边自由、以上部分按水平单向板计算");
        out.line("     此类情况比较少见，可以参考四边支承的深池，计算从略");
        return shown;
    }
    if (sameLengthTexts(p)) {
        out.line("      同H边,计算从略。");
        shown.refersToH = true;
        return shown;
    }
    out.line("        B / H0 =", p.f.B, " /", p.f.H0, "=", p.q.BH0);
    out.line("     由于 B / H0 < 0.5");
    out.line("        底部2H高度内按三边固定顶边自由、以上部分按水平单向板计算");
    out.line("        此类情况比较少见，可以参考四边支承的深池，计算从略。");
    return shown;
}

// The moments depend only on the wall height, so both walls print the same values.
WallSummary writeOpenCantilever(const Pool& p, const OpenCantilever& c, Wall w, Report& out) {
    const Quantities& q = p.q;
    const std::string H0 = num(p.x.H0.mm / 1000), Pw = num(q.Pw);
    writeWallHeader(w, out);
    writeRatioLine(p, w, out);
    out.line(w == Wall::H ? "     由于  H / H0 > 3" : "     由于  B / H0 > 3");
    out.line("     故按竖向单向板（挡土墙）计算池壁内力");
    out.line("          1.池外（土、水）压力作用下池壁内力");
    out.line("            Pt0 = Pt1 - Pt2=", q.Pt1, " -", q.Pt2, "=", num(c.Pt0), "(KN/m^2)");
    out.line("           底 端 弯 矩Mn2 = -(Pt1 + 2 * Pt2) * (H0 ^ 2) / 6");
    out.line("                          = -(", q.Pt1, " + 2 * ", q.Pt2, ") * (", H0, " ^ 2) / 6");
    out.line("                          = ", c.Mn2, "(KN-m)");
    out.line("          角隅最大弯矩Mj1 = -0.426 * Pt1 * H0 ^ 2");
    out.line("                          = -0.426 *", q.Pt1, " * ", H0, " ^ 2");
    out.line("                          = ", c.Mj1, "(KN-m)");
    out.line("          2.池内水压力作用下池壁内力");
    out.line("           底 端 弯 矩Mw2 = -(Pw * H0 ^ 2) / 6");
    out.line("                          = -(", Pw, " * ", H0, " ^ 2) / 6");
    out.line("                          = ", c.Mw2, "(KN-m)");
    out.line("          角隅最大弯矩Mj2 = -0.104 * Pw * H0 ^ 2");
    out.line("                          = -0.104 *", Pw, " * ", H0, " ^ 2");
    out.line("                          = ", c.Mj2, "(KN-m)");
    WallSummary shown{WallCase::Cantilever, std::nullopt, false};
    shown.consider("Mn2", c.Mn2);
    shown.consider("Mj1", c.Mj1);
    shown.consider("Mw2", c.Mw2);
    shown.consider("Mj2", c.Mj2);
    return shown;
}

} // namespace varkel::walls
