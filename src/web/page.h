// What the browser page asks of the core, and the core's answers: JSON texts in, JSON texts or
// file bytes out, so that the page's script needs no copy of a table, a rule or a file format.
// Plain C++: built into the page with emscripten, and natively for its tests.
#pragma once

#include "io/input_file.h"
#include "numbers/error.h"
#include "run/run.h"

#include <optional>
#include <string>
#include <string_view>

namespace varkel::web {

// One page's state between its requests: the run of the texts it shows, and the input file it
// opened last, whose members this version does not know are saved again.
class Page {
  public:
    // The sixteen fields (name, label, default, picks), the settings of section 六 (name,
    // caption, default, choices or range) and the project texts (name, label), in the tables'
    // order.
    static std::string tables();

    // {"fields": {NAME: TEXT, ...}, "section": bool, "settings": {NAME: TEXT, ...},
    //  "time": [year, month, day, hour, minute, second]}: a run of those texts, a missing one
    // taking its default, with the closing line's date from the page's clock.
    // Answers {"ok": true, "lines": [...], "verdicts": [...], "landscape": bool} or
    // {"ok": false, "error": {"message", "field", "quantity"}}. The book downloads that follow
    // are this run's, and are refused after a refused run.
    std::string run(std::string_view request);

    // The book as the report file holds it (GBK, CR LF), or the error that the last run gave.
    Result<std::string> bookText() const;

    // The book as the results window saves it, with the project texts of the request
    // ({"project": {NAME: TEXT, ...}}, checked as the window checks them).
    Result<std::string> bookRtf(std::string_view projectRequest) const;

    // The bytes of a .varkel file. Answers {"ok": true, "fields": {...}, "section": bool,
    // "settings": {...}, "defaulted": [...], "designDefaulted": [...]} or {"ok": false,
    // "error": {...}}; the fields of a file without a design object come with "section": false
    // and no settings, which stay the page's.
    std::string open(std::string_view fileBytes);

    // {"fields": {...}, "section": bool, "settings": {...}}: the bytes of the .varkel file the
    // desktop writes for them, with the members of the file opened last that this version does
    // not know.
    Result<std::string> save(std::string_view request) const;

  private:
    std::optional<Result<RunOutput>> run_;
    std::vector<io::JsonMember> otherMembers_;
};

// An error as the page takes it: {"message", "field", "quantity"}.
std::string errorJson(const Error& e);

} // namespace varkel::web
