// Messages on standard error: one line each, whatever the texts they quote hold (oneLine, in
// numbers/utf8.h, which the window program's command line shares).
#pragma once

#include "numbers/utf8.h"
