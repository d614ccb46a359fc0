// A wall's length and its ratio to the height, which choose its case, and the lines that open
// every block: the wall's header, its ratio, and for a B wall as long as H the line that sends
// the reader to the H wall.
#include "walls/cases.h"

namespace varkel::walls {

double length(const Pool& p, Wall w) {
    return w == Wall::H ? p.x.H.mm : p.x.B.mm;
}

double ratio(const Pool& p, Wall w) {
    return divideByField(length(p, w), p.x.H0.mm, Field::H0);
}

Field lengthField(Wall w) {
    return w == Wall::H ? Field::H : Field::B;
}

bool sameLengthTexts(const Pool& p) {
    return p.f.H == p.f.B;
}

void writeWallHeader(Wall w, Report& out) {
    out.line(w == Wall::H ? "    (H边)池壁内力计算"_gbk : "    (B边)池壁内力计算"_gbk);
}

// The ratio text is only shown: the case was chosen from the full-precision ratio.
void writeRatioLine(const Pool& p, Wall w, Report& out) {
    if (w == Wall::H)
        out.line("     H / H0 ="_gbk, p.f.H, " /"_gbk, p.f.H0, "="_gbk, p.q.HH0);
    else
        out.line("     B / H0 ="_gbk, p.f.B, " /"_gbk, p.f.H0, "="_gbk, p.q.BH0);
}

// The texts are compared, not the numbers: "6000.0" beside "6000" is written out in full.
bool writtenAsTheHWall(const Pool& p, Wall w, gbk::Text line, Report& out, WallRecord& record) {
    if (w != Wall::B || !sameLengthTexts(p)) return false;
    out.line(line);
    record.refersToH();
    return true;
}

WallRecord::WallRecord(WallCase c) {
    summary.wallCase = c;
    moments.wallCase = c;
    moments.moments.reserve(12); // the most a wall prints: an open pool's two-way wall
}

void WallRecord::result(std::string_view symbol, const Fixed& value) {
    summary.consider(symbol, value);
    moments.moments.push_back({symbol, value});
}

void WallRecord::part(std::string_view symbol, const Fixed& value) {
    summary.consider(symbol, value);
}

void WallRecord::refersToH() {
    summary.refersToH = true;
    moments.refersToH = true;
}

void WallRecord::merge(const WallRecord& later) {
    summary.merge(later.summary);
    if (later.moments.wallCase) moments.wallCase = later.moments.wallCase;
    moments.moments.insert(moments.moments.end(), later.moments.moments.begin(),
                           later.moments.moments.end());
    moments.refersToH = moments.refersToH || later.moments.refersToH;
    moments.noMoments = moments.noMoments || later.moments.noMoments;
}

} // namespace varkel::walls
