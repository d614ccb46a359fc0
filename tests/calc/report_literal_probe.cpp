// Built on its own by a test: a literal written into the book without "_gbk" must stop the
// build, as its UTF-8 bytes would corrupt the GBK book; the same literal with it must not.
#include "calc/report.h"

void reportLiteralProbe(varkel::Report& out) {
    using varkel::operator""_gbk;
#ifdef REPORT_PROBE_PLAIN
    out.line("池壁");
#else
    out.line("池壁"_gbk);
#endif
}
