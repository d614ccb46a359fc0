// libFuzzer target: arbitrary bytes as a batch table, through the CSV reader, the header and row
// rules, the id rules and the summary's id cell.
//
// Properties, beyond not crashing:
// - the records are the same whatever the chunks the bytes arrive in;
// - a reader with small limits ends every record where a reader with the usual ones does, and
//   the records it keeps are the same;
// - a kept record stays within its limits;
// - every row that is not refused has one cell per column, each setting's cell its text, and a
//   safe id not seen before (ASCII letters folded);
// - a summary record reads back as its cells, as many as the head's with or without section 六,
//   with an id cell a spreadsheet would not run.

#include "cli/batch_summary.h"
#include "cli/batch_table.h"
#include "cli/csv.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace varkel::cli;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "property failed: %s\n", what.c_str());
    std::abort();
}

void require(bool holds, const std::string& what) {
    if (!holds) fail(what);
}

std::vector<csv::Record> readAll(csv::Reader reader, std::size_t most = 10000) {
    std::vector<csv::Record> records;
    while (records.size() < most) {
        std::optional<csv::Record> r = reader.next();
        if (!r) break;
        records.push_back(std::move(*r));
    }
    return records;
}

csv::Reader::Source inPieces(std::string_view text, std::size_t piece) {
    return [text, piece](char* buffer, std::size_t room) mutable {
        const std::size_t n = std::min({room, piece, text.size()});
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
        text.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    };
}

bool same(const csv::Record& a, const csv::Record& b) {
    return a.row == b.row && a.blank == b.blank && a.error == b.error &&
           (!a.error.empty() || a.cells == b.cells);
}

std::string folded(std::string_view id) {
    std::string out(id);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void checkReader(std::string_view text) {
    const std::vector<csv::Record> whole = readAll(csv::Reader(csv::textSource(text)));
    const std::vector<csv::Record> pieces = readAll(csv::Reader(inPieces(text, 3)));
    require(whole.size() == pieces.size(), "the chunks change the number of records");
    for (std::size_t i = 0; i < whole.size(); ++i)
        require(same(whole[i], pieces[i]), "the chunks change record " + std::to_string(i + 1));

    constexpr std::size_t smallBytes = 24, smallCells = 4;
    const std::vector<csv::Record> small =
        readAll(csv::Reader(csv::textSource(text), smallBytes, smallCells));
    require(small.size() == whole.size(), "small limits change where records end");
    for (std::size_t i = 0; i < small.size(); ++i) {
        const csv::Record& r = small[i];
        require(r.row == whole[i].row, "small limits change the row numbers");
        if (!r.error.empty()) continue;
        require(r.cells == whole[i].cells, "small limits change a kept record");
        require(r.cells.size() <= smallCells, "a kept record has more cells than allowed");
        std::size_t bytes = 0;
        for (const std::string& c : r.cells)
            bytes += c.size();
        require(bytes <= smallBytes, "a kept record has more bytes than allowed");
    }
}

void checkRows(std::string_view text) {
    csv::Reader reader(csv::textSource(text));
    const std::optional<csv::Record> head = reader.next();
    if (!head) return;
    const HeaderResult strict = readHeader(*head);
    const HeaderResult loose = readHeader(*head, true);
    require(!strict || loose, "ignoring unknown columns refuses a header");
    require(!strict || strict->unknown.empty(), "a strict header with unknowns");
    if (!loose) return;
    const Header& header = *loose;
    require(header.settings.size() == header.columns.size() &&
                header.projects.size() == header.columns.size(),
            "settings, projects and columns differ in size");
    for (std::size_t i = 0; i < header.columns.size(); ++i)
        require(int(header.columns[i] != nullptr) + int(header.settings[i] != nullptr) +
                        int(header.projects[i] != nullptr) <=
                    1,
                "a column is two things");
    IdRegister ids;
    std::set<std::string> seen;
    for (int n = 0; n < 2000; ++n) {
        const std::optional<csv::Record> r = reader.next();
        if (!r) break;
        if (r->blank) continue;
        const Row row = readRow(header, *r, {}, ids);
        // After the head, as in summary.csv: a byte-order mark in an id is no mark there.
        const bool sectionSix = n % 2 == 1;
        const std::string summary =
            summaryHead(sectionSix) + failedSummaryRecord(row.id, row.row, row.error, sectionSix);
        const std::vector<csv::Record> back = readAll(csv::Reader(csv::textSource(summary)));
        require(back.size() == 2 && back[1].error.empty(), "a summary record does not read back");
        require(back[0].cells.size() == back[1].cells.size(), "a summary record of another size");
        const std::string& idCell = back[1].cells.at(0);
        require(idCell.empty() ||
                    std::string_view("=+-@\t\r").find(idCell[0]) == std::string_view::npos,
                "a summary id cell a spreadsheet would run: " + idCell);
        if (!row.error.empty()) continue;
        require(r->cells.size() == header.columns.size(), "a row of the wrong size is taken");
        for (std::size_t i = 0; i < header.settings.size(); ++i)
            if (header.settings[i])
                require(row.settings.*header.settings[i]->text == r->cells[i],
                        "a setting's cell is not its text");
        if (!header.hasIds) continue;
        require(unsafeIdReason(row.id).empty(), "an unsafe id is taken: " + row.id);
        require(seen.insert(folded(row.id)).second, "an id is taken twice: " + row.id);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkReader(text);
    checkRows(text);
    return 0;
}
