// Comma-separated tables: a strict reader that takes one record at a time, so that a table of
// any length is read in bounded memory, and the writing of one record.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::cli::csv {

struct Record {
    std::vector<std::string> cells; // exactly as written, quotes undone; unreliable with an error
    std::size_t row = 0;            // 1 for the table's first record, as a spreadsheet counts
    bool blank = false;             // a line with nothing on it at all
    std::string error;              // set when the record is refused: what is wrong, in Chinese
};

class Reader {
  public:
    // Puts up to `room` bytes at `buffer`; returns how many, 0 at the end, less than 0 with errno
    // set when the table cannot be read.
    using Source = std::function<std::ptrdiff_t(char* buffer, std::size_t room)>;

    // Every byte of a record counts, its commas, quotes and line end included.
    static constexpr std::size_t defaultMaxRecordBytes = 64 * 1024;
    static constexpr std::size_t defaultMaxCells = 256;

    explicit Reader(Source source, std::size_t maxRecordBytes = defaultMaxRecordBytes,
                    std::size_t maxCells = defaultMaxCells);

    // The next record, nothing after the last one. Lines end in CR LF or LF; a byte-order mark
    // at the start is skipped. A refused record is returned with its error and reading goes on
    // at the next line, except after a quote that is never closed or a read error: those end
    // the table. A table in UTF-16 or UTF-32 is one refused record that names the encoding.
    // Once a record is refused its cells are no longer kept, and the rest of it is passed over
    // at the speed of the source.
    std::optional<Record> next();

  private:
    int get();  // the next byte (0..255), or -1 at the end
    int peek(); // the same byte without taking it
    bool fill();
    std::string start();
    void take(std::string& cell, const char* bytes, std::size_t n);
    void advance(std::size_t n);
    bool refused() const { return !record_.error.empty(); }
    void refuse(std::string error);
    void skipLine();
    void passOver();
    void quoted(std::string& cell);
    void unquoted(std::string& cell);
    bool endOfCell();
    void addCell(std::string&& cell);

    Source source_;
    std::size_t maxRecordBytes_, maxCells_;
    std::vector<char> buffer_;
    std::size_t at_ = 0, end_ = 0;
    bool atEnd_ = false, readFailed_ = false, readFailureTold_ = false;
    std::string readFailure_; // what a failed read says, with the system's reason
    bool started_ = false;
    bool broken_ = false; // the record's form is at fault: its line is skipped
    std::size_t rows_ = 0;
    Record record_;
    std::size_t consumed_ = 0;    // bytes taken from the source
    std::size_t recordStart_ = 0; // consumed_ where the record began
};

// A reader over text held in memory.
Reader::Source textSource(std::string_view text);

// One record: cells joined by commas, a cell quoted when it holds a comma, a quote, CR or LF,
// then CR LF.
std::string recordText(const std::vector<std::string>& cells);

} // namespace varkel::cli::csv
