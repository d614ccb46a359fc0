// Why a system call failed, in the program's own words: the system's texts are English whatever
// the locale, and the messages are Chinese all the way through.
#pragma once

#include <string>

namespace varkel::io {

// The Chinese text of an errno value: its own words for the common ones (a full disk, no
// permission, a missing file, …), "系统错误 N" for the others.
std::string systemErrorText(int error);

} // namespace varkel::io
