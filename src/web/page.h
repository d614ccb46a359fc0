// What the browser page asks of the core, and the core's answers: JSON texts in, JSON texts or
// file bytes out, so that the page's script needs no copy of a table, a rule or a file format.
// Plain C++: built into the page with emscripten, and natively for its tests.
#pragma once

#include "io/input_document.h"
#include "numbers/error.h"
#include "run/run.h"

#include <optional>
#include <string>
#include <string_view>

namespace varkel::web {

// One page's state between its requests: the document of the texts it shows (the .varkel file
// opened or saved last, if any) and the run of those texts.
class Page {
  public:
    // The sixteen fields (name, label, title, range, default, picks), the settings of section
    // 六 (name, caption, default, choices or range) and the project texts (name, label), in
    // the tables' order.
    static std::string tables();

    // {"fields": {NAME: TEXT, ...}, "section": bool, "settings": {NAME: TEXT, ...},
    //  "project": {NAME: TEXT, ...}, "time": [year, month, day, hour, minute, second]}: the
    // texts the page shows now (a name missing keeps its text), and a run of them, with the
    // closing line's date from the page's clock. Answers {"ok": true, "lines": [...],
    // "verdicts": [...], "notes": [...], "landscape": bool, "file": {...}} or {"ok": false,
    // "error": {"message", "field", "quantity"}, "file": {...}}. The book's downloads that
    // follow are this run's, and are refused after a refused run.
    std::string run(std::string_view request);

    // 有/无 or 是/否 chosen: {"pair": "columns" or "groundWater", "on": bool, and the texts the
    // page shows, as run takes them}. Off puts "0" in both fields of the pair, keeping the texts
    // they had; on gives them back, as the input window does. Answers {"ok": true, "fields":
    // {NAME: TEXT, ...}, "pairs": {"columns": on, "groundWater": on}, "file": {...}} or {"ok":
    // false, "error": {...}}; the run that shows the new texts is the page's next.
    std::string choosePair(std::string_view request);

    // {"name": the file's name or "", "modified": bool}.
    std::string file() const;

    // The book as the report file holds it (GBK, CR LF), or the error that the last run gave.
    Result<std::string> bookText() const;

    // The book as the results window saves it: the moment diagrams and the project texts,
    // checked as the window checks them.
    Result<std::string> bookRtf() const;

    // The moment diagrams of the last run, as the RTF holds them: for each, its PNG's size in
    // bytes, width and height (three 32-bit little-endian numbers), then the PNG.
    Result<std::string> pictures() const;

    // A .varkel file's bytes and name, from a picker or a drop. Answers {"ok": true, "fields",
    // "section", "settings", "project", "pairs": {"columns": on, "groundWater": on}, "notes":
    // [...], "file": {...}} or {"ok": false, "error": {...}}; refused, the page's texts stay.
    std::string open(std::string_view bytes, std::string name);

    // The .varkel bytes the desktop writes for the texts of the last run: the file's name stays
    // (Varkel.varkel when none is open) and the texts are now the saved ones.
    Result<std::string> save();

  private:
    io::InputDocument doc_;
    std::optional<Result<RunOutput>> run_;
};

// An error as the page takes it: {"message", "field", "quantity"}.
std::string errorJson(const Error& e);

} // namespace varkel::web
