// The command line of varkel-report, parsed into plain data.
#pragma once

#include "calc/fields.h"
#include "design/settings.h"
#include "io/encoding.h"
#include "io/input_file.h"
#include "io/project.h"
#include "numbers/error.h"
#include "run/run.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::cli {

inline constexpr int exitOk = 0;
inline constexpr int exitWriteFailed = 1;
inline constexpr int exitBadInput = 2;
inline constexpr int exitUsage = 64; // EX_USAGE of sysexits.h

// NAME=TEXT of a field, a setting or a project text, as given.
struct Assignment {
    std::string name;
    std::string text;
};

// Which books a run writes: the text book (GBK or UTF-8, as the report file holds it), the RTF
// document the results window saves, or, in a batch, both.
struct Formats {
    bool txt = true;
    bool rtf = false;
    friend bool operator==(const Formats&, const Formats&) = default;
};

struct Options {
    // The defaults, or the texts of --input FILE, with NAME=TEXT on top.
    Fields fields;
    // Section 六 and its settings: --input FILE's design object, then --design and the settings'
    // NAME=TEXT. The run checks the settings whether or not the section is on.
    RunOptions run;
    // The project texts of the RTF book (project=, item=, designer=, checker=, approver=).
    io::ProjectTexts project;
    std::vector<Assignment> assignments; // every NAME=TEXT, in order
    std::set<std::string> givenFields;   // the fields NAME=TEXT or the input file gave
    bool design = false;                 // --design: the book includes section 六
    std::optional<std::string>
        inputFile; // --input FILE: the fields and design object to start from
    std::optional<std::string> saveInput; // --save-input FILE: where to write the texts as a file
    bool inputHadDesign = false;          // the input file held a design object
    std::vector<io::JsonMember> inputOtherMembers; // and these members, kept on --save-input
    std::optional<std::string> outFile;            // -o FILE; standard output without it
    std::optional<std::string> date;               // --date TEXT; the local time without it
    std::optional<io::Encoding> encoding;          // --encoding; by destination without it
    std::optional<Formats> formats;                // --format; the text book without it
    std::optional<std::string> batch;              // --batch TABLE: one report per row of TABLE
    std::optional<std::string> outDir;             // --out DIR: where a batch writes its files
    std::optional<unsigned> jobs;                  // --jobs N; the machine's cores without it
    bool ignoreUnknownColumns = false; // --ignore-unknown-columns: a batch table's columns
                                       // that name no field are left unused, not refused
    bool help = false;

    // GBK for report files, UTF-8 for a terminal, unless asked otherwise.
    io::Encoding effectiveEncoding() const;
    Formats effectiveFormats() const { return formats.value_or(Formats{}); }
};

inline constexpr unsigned maxJobs = 1024;
inline constexpr std::size_t maxDateBytes = 64;

// The options, or what is wrong with the command line, in Chinese.
using ParseResult = Result<Options>;

// args without the program name. An option given twice is refused, as the one meant cannot be
// told; NAME=TEXT given twice takes the last.
ParseResult parseArguments(const std::vector<std::string_view>& args);

// Puts an input file's texts under the command line's: its fields and design object first,
// then --design and every NAME=TEXT.
void useInputSet(Options& o, io::InputSet set);

// What --save-input writes: the fields; the design object when the command line or the input
// file gave section 六 or a setting, so that a file of fields alone stays one; the input file's
// members this program does not know.
io::InputSet setToSave(const Options& o);

// The usage text, with each field's label and default text, and each setting's choices.
std::string usageText();

} // namespace varkel::cli
