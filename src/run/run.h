// The calculation run: sixteen field texts in, the report lines or an error out.
#pragma once

#include "calc/fields.h"
#include "calc/summary.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel {

struct RunOutput {
    Fields fields;                  // as the run leaves them: Hw = H0's text, n1 "0" when open
    std::vector<std::string> lines; // the report, UTF-8, without line ends
    Summary summary;                // what the report concludes
};

struct RunResult {
    std::optional<RunOutput> output;
    std::string error; // set when output is empty: names the field or quantity, in Chinese
    std::string field; // the input field at fault ("H0"), empty for a computed quantity

    bool ok() const { return output.has_value(); }
};

// dateText is written into the closing line as it stands.
RunResult runCalculation(const Fields& input, std::string_view dateText);

} // namespace varkel
