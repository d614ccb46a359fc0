// A batch table's rows as pools: the header's field names, each row's id and field texts.
#pragma once

#include "calc/fields.h"
#include "cli/csv.h"
#include "design/settings.h"
#include "io/project.h"
#include "numbers/error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::cli {

inline constexpr std::string_view idColumnName = "id";
inline constexpr std::size_t maxIdBytes = 200;

// What each column of the table holds: a field, a setting of section 六, a project text, or
// (nullptr in all three) the rows' ids or nothing used.
struct Header {
    std::vector<const FieldInfo*> columns;
    std::vector<const design::SettingInfo*> settings; // as many as columns
    std::vector<const io::ProjectText*> projects;     // as many as columns
    bool hasIds = false;
    std::size_t idColumn = 0;         // when hasIds
    std::vector<std::string> unknown; // columns left unused (--ignore-unknown-columns), in order
};

// The header, or why the whole table is refused.
using HeaderResult = Result<Header>;

// Every name must be one of the sixteen fields, one of the eight settings, one of the five
// project texts or "id", each at most once; a name given twice refuses the whole table, as either
// column could be meant. Any other name ("ID", " H") refuses the whole table too, naming the names
// it knows, since every pool would silently take the default of the field meant; with ignoreUnknown
// such a column is left unused instead, and Header::unknown says which.
HeaderResult readHeader(const csv::Record& names, bool ignoreUnknown = false);

// Why an id cannot name a book file on every system the program runs on; empty when it can.
// The id is only ever a file name inside the output folder, never a path.
std::string unsafeIdReason(std::string_view id);

// The ids taken so far. Ids that differ only in the case of ASCII letters name the same file
// on Windows and macOS, so they count as one. A table of millions of rows keeps each id once,
// packed with its row number, and a slot of eight bytes that holds a part of its hash: the
// texts are compared only where the hashes agree.
class IdRegister {
  public:
    IdRegister();
    ~IdRegister();
    IdRegister(const IdRegister&) = delete;
    IdRegister& operator=(const IdRegister&) = delete;

    // Empty when the id is new; else why the row is refused.
    std::string claim(std::string_view id, std::size_t row);

    // The bytes held, for the tests of its size.
    std::size_t bytes() const;

  private:
    struct Entry {
        std::size_t row;
        std::string_view id; // folded
    };
    Entry entry(std::uint64_t at) const;
    std::uint64_t store(std::string_view folded, std::size_t row);
    void grow();

    static constexpr std::size_t chunkBytes = 1 << 20;
    std::vector<std::unique_ptr<char[]>> chunks_; // the entries, back to back
    std::size_t used_ = chunkBytes;               // bytes used in the last chunk
    std::vector<std::uint64_t> slots_;            // (place + 1) << 16 | tag; 0 when free
    std::size_t count_ = 0;
};

// One pool of the table.
struct Row {
    std::size_t row = 0;
    std::string id; // the book's file name without ".txt"; the row number when no id column
    Fields fields;  // the base texts, with the row's cells in place of them
    design::SettingTexts settings; // the same for the settings
    io::ProjectTexts project;      // and for the project texts
    std::string error;             // set when the row is refused before its run
};

// The texts of the fields, settings and project texts the table has no column for.
struct RowBase {
    Fields fields;
    design::SettingTexts settings;
    io::ProjectTexts project;
};

// ids is used only when the table has an id column. A project text that cannot stand in a book
// (io::checkProjectText) refuses the row, naming it; the fields and the settings are the run's
// to check.
Row readRow(const Header& header, const csv::Record& record, const RowBase& base, IdRegister& ids);

} // namespace varkel::cli
