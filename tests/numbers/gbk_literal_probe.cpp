// Built on its own by a test: a literal with a character that GBK lacks must stop the build,
// the same literal without it must not.
#include "numbers/gbk.h"

using varkel::operator""_gbk;

#ifdef GBK_PROBE_LACKING
constexpr varkel::gbk::Text probe = "池壁한"_gbk;
#else
constexpr varkel::gbk::Text probe = "池壁"_gbk;
#endif

int gbkLiteralProbe() {
    return static_cast<int>(probe.bytes.size());
}
