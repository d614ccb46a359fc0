// What a run changes of the texts it is given, said on standard error: the water inside stands
// as high as the wall (Hw is H0), and an open pool (h2 = 0) has no columns (n1 is 0).
#pragma once

#include "calc/fields.h"
#include "run/run.h"

#include <string>
#include <vector>

namespace varkel::cli {

struct RunChanges {
    bool waterLevel = false; // the given Hw is not H0
    bool columns = false;    // an open pool was given columns
};

// Which of the two texts the user gave (NAME=TEXT, an input file, a table's column); a default
// text the run replaces is no news.
struct GivenTexts {
    bool Hw = false;
    bool n1 = false;
};

// Texts that read as the same number ("2400.0" and "2400") are no change.
RunChanges changesOf(const Fields& texts, const GivenTexts& given, const RunOutput& run);

// One line for each change, e.g. "注意：池内水位 Hw 按池深 H0 = 2400 mm 计算（输入为 2000）".
std::vector<std::string> runNotes(const Fields& texts, const GivenTexts& given,
                                  const RunOutput& run);

} // namespace varkel::cli
