// A batch table's rows as pools: the header's field names, each row's id and field texts.
#pragma once

#include "calc/fields.h"
#include "cli/csv.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace varkel::cli {

inline constexpr std::string_view idColumnName = "id";
inline constexpr std::size_t maxIdBytes = 200;

// What each column of the table holds: a field, or (nullptr) the rows' ids or nothing used.
struct Header {
    std::vector<const FieldInfo*> columns;
    bool hasIds = false;
    std::size_t idColumn = 0;         // when hasIds
    std::vector<std::string> unknown; // why each column left unused is not a field, in order
};

struct HeaderResult {
    std::optional<Header> header;
    std::string error; // set when header is empty: the whole table is refused
};

// Every name must be one of the sixteen fields or "id", each at most once; a name given twice
// refuses the whole table, as either column could be meant. A name that is neither leaves its
// column unused: Header::unknown says so, for the summary and the error stream, and the rows
// are still done.
HeaderResult readHeader(const csv::Record& names);

// Why an id cannot name a book file on every system the program runs on; empty when it can.
// The id is only ever a file name inside the output folder, never a path.
std::string unsafeIdReason(std::string_view id);

// The ids taken so far. Ids that differ only in the case of ASCII letters name the same file
// on Windows and macOS, so they count as one.
class IdRegister {
  public:
    // Empty when the id is new; else why the row is refused.
    std::string claim(std::string_view id, std::size_t row);

  private:
    std::unordered_map<std::string, std::size_t> rows_;
};

// One pool of the table.
struct Row {
    std::size_t row = 0;
    std::string id;    // the book's file name without ".txt"; the row number when no id column
    Fields fields;     // the base texts, with the row's cells in place of them
    std::string error; // set when the row is refused before its run
};

// base gives the texts of the fields the table has no column for. ids is used only when the
// table has an id column.
Row readRow(const Header& header, const csv::Record& record, const Fields& base, IdRegister& ids);

} // namespace varkel::cli
