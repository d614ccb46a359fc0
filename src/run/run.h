// The calculation run: sixteen field texts in, the book or the error that stopped it out.
#pragma once

#include "calc/fields.h"
#include "calc/summary.h"
#include "numbers/error.h"

#include <string>
#include <string_view>
#include <vector>

namespace varkel {

struct RunOutput {
    Fields fields;    // as the run leaves them: Hw = H0's text, n1 "0" when open
    std::string book; // the book as the report file holds it: GBK, CR LF after every line
    Summary summary;  // what the book concludes
    // Each wall's moments as section 五 printed them, for the sections after it.
    PrintedMoments moments;

    // The book's lines as UTF-8 text, without their line ends.
    std::vector<std::string> lines() const;
};

using RunResult = Result<RunOutput>;

// dateText is written into the closing line as it stands; a character GBK lacks refuses it.
// An error names the field at fault ("H0") or the quantity whose computation stopped ("AR2").
RunResult runCalculation(const Fields& input, std::string_view dateText);

} // namespace varkel
