// The calculation run: sixteen field texts in, the book or the error that stopped it out.
#pragma once

#include "calc/fields.h"
#include "calc/summary.h"
#include "design/section_six.h"
#include "design/settings.h"
#include "numbers/error.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varkel {

struct RunOutput {
    Fields fields;    // as the run leaves them: Hw = H0's text, n1 "0" when open
    std::string book; // the book as the report file holds it: GBK, CR LF after every line
    std::size_t sectionFiveEnd = 0; // how many of its bytes sections 一 to 五 take
    Summary summary;                // what the book concludes
    // Each wall's moments as section 五 printed them, for the sections after it.
    PrintedMoments moments;
    // Section 六 as the book prints it, and its cells for a summary in the order of
    // design::summaryColumns(); both null when the book does not include the section. Held
    // apart, so that a run without the section moves no more than it always did.
    std::shared_ptr<const design::SectionSix> sectionSix;
    std::shared_ptr<const std::array<design::SummaryCell, design::summaryCellCount>> designCells;

    // The book's lines as UTF-8 text, without their line ends.
    std::vector<std::string> lines() const;
};

using RunResult = Result<RunOutput>;

// What a run writes beyond sections 一 to 五.
struct RunOptions {
    // Section 六, the walls' bars and crack width, after section 五. Off, the book is exactly
    // what it is without the section.
    bool sectionSix = false;
    // Its settings as typed. They are read, and a bad one refuses the run, also when the
    // section is off, so that a setting is checked wherever it is given.
    design::SettingTexts settings;

    friend bool operator==(const RunOptions&, const RunOptions&) = default;
};

// dateText is written into the closing line as it stands; a character GBK lacks refuses it.
// An error names the field at fault ("H0"), the setting ("cover") or the quantity whose
// computation stopped ("AR2"); the fields are checked before the settings.
RunResult runCalculation(const Fields& input, std::string_view dateText,
                         const RunOptions& options = {});

} // namespace varkel
