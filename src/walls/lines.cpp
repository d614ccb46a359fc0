#include "walls/cases.h"

namespace varkel::walls {

double length(const Pool& p, Wall w) {
    return w == Wall::H ? p.x.H.mm : p.x.B.mm;
}

double ratio(const Pool& p, Wall w) {
    return divideByField(length(p, w), p.x.H0.mm, Field::H0);
}

bool sameLengthTexts(const Pool& p) {
    return p.f.H == p.f.B;
}

void writeWallHeader(Wall w, Report& out) {
    if (w == Wall::H)
        out.line("    (H边)池壁内力计算");
    else
        out.line("    (B边)池壁内力计算");
}

// The ratio text is only shown: the case was chosen from the full-precision ratio.
void writeRatioLine(const Pool& p, Wall w, Report& out) {
    if (w == Wall::H)
        out.line("     H / H0 =", p.f.H, " /", p.f.H0, "=", p.q.HH0);
    else
        out.line("     B / H0 =", p.f.B, " /", p.f.H0, "=", p.q.BH0);
}

} // namespace varkel::walls
