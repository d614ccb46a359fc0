#include "walls/section_five.h"

namespace varkel::walls {

void writeSectionFive(const Pool&, Report&) {}

} // namespace varkel::walls
