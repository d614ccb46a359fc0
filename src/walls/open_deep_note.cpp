// The deep wall of an open pool (S / H0 < 0.5): rare enough that the book only names the method
// and prints no moments.
#include "walls/cases.h"

namespace varkel::walls {

// The B wall's note has its own indentation and a closing "。".
WallRecord writeOpenDeepNote(const Pool& p, Wall w, Report& out) {
    WallRecord record(WallCase::Deep);
    writeWallHeader(w, out);
    if (writtenAsTheHWall(p, w, "      同H边,计算从略。"_gbk, out, record)) return record;
    record.moments.noMoments = true;
    if (w == Wall::H) {
        writeRatioLine(p, w, out);
        out.line("     由于  H / H0 < 0.5"_gbk);
        out.line("     底部2H高度内按三边固定顶边自由、以上部分按水平单向板计算"_gbk);
        out.line("     此类情况比较少见，可以参考四边支承的深池，计算从略"_gbk);
        return record;
    }
    out.line("        B / H0 ="_gbk, p.f.B, " /"_gbk, p.f.H0, "="_gbk, p.q.BH0);
    out.line("     由于 B / H0 < 0.5"_gbk);
    out.line("        底部2H高度内按三边固定顶边自由、以上部分按水平单向板计算"_gbk);
    out.line("        此类情况比较少见，可以参考四边支承的深池，计算从略。"_gbk);
    return record;
}

} // namespace varkel::walls
