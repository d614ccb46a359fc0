#include "cli/csv.h"

#include "io/encoding.h"
#include "io/system_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace varkel::cli::csv {
namespace {

constexpr std::size_t bufferBytes = 64 * 1024;

// The bytes an unquoted cell stops at: its end, a quote, a NUL.
bool stopsUnquoted(char c) {
    return c == ',' || c == '\n' || c == '\r' || c == '"' || c == '\0';
}

} // namespace

Reader::Reader(Source source, std::size_t maxRecordBytes, std::size_t maxCells)
    : source_(std::move(source)), maxRecordBytes_(maxRecordBytes), maxCells_(maxCells),
      buffer_(bufferBytes) {}

// Keeps the bytes not yet taken and reads more after them.
bool Reader::fill() {
    if (atEnd_) return false;
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
    const std::ptrdiff_t n = source_(buffer_.data() + end_, buffer_.size() - end_);
    if (n > 0) {
        end_ += static_cast<std::size_t>(n);
        return true;
    }
    atEnd_ = true;
    readFailed_ = n < 0;
    if (readFailed_) readFailure_ = "读取表格失败：" + io::systemErrorText(errno);
    return false;
}

int Reader::peek() {
    if (at_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(buffer_[at_]);
}

void Reader::advance(std::size_t n) {
    at_ += n;
    consumed_ += n;
    if (consumed_ - recordStart_ > maxRecordBytes_ && !refused())
        refuse("这一行超过 " + std::to_string(maxRecordBytes_) + " 字节");
}

int Reader::get() {
    const int c = peek();
    if (c >= 0) advance(1);
    return c;
}

// Skips a byte-order mark, and ends a table in a wide encoding at once: none of its bytes
// would read as what they are. Returns that encoding, empty for any other table.
std::string Reader::start() {
    while (end_ - at_ < 4 && fill()) {
    }
    const std::string_view first(buffer_.data() + at_, end_ - at_);
    std::string wide = io::wideEncoding(first);
    if (!wide.empty()) {
        atEnd_ = true;
        at_ = end_;
    } else if (first.starts_with("\xEF\xBB\xBF")) {
        at_ += 3;
    }
    return wide;
}

void Reader::refuse(std::string error) {
    if (record_.error.empty()) record_.error = std::move(error);
}

// A record is kept whole up to its limits; past them, or once it is refused for any reason,
// the rest is read, so that the next record starts where it should, but not kept.
void Reader::take(std::string& cell, const char* bytes, std::size_t n) {
    advance(n);
    if (!refused()) cell.append(bytes, n);
}

void Reader::addCell(std::string&& cell) {
    if (record_.cells.size() == maxCells_)
        refuse("这一行超过 " + std::to_string(maxCells_) + " 格");
    if (!refused()) record_.cells.push_back(std::move(cell));
}

// After a fault in the record's form its cells cannot be told apart: reading goes on after
// the line's end.
void Reader::skipLine() {
    for (;;) {
        if (at_ == end_ && !fill()) return;
        const char* from = buffer_.data() + at_;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end_ - at_));
        if (lf) {
            advance(static_cast<std::size_t>(lf - from) + 1);
            return;
        }
        advance(end_ - at_);
    }
}

// The rest of a refused record, from the start of a cell, by the same rules as its cells but
// without them: a line of millions of commas is passed over at the speed of the source.
void Reader::passOver() {
    bool cellStart = true;
    for (;;) {
        if (at_ == end_ && !fill()) return;
        const char* from = buffer_.data() + at_;
        const char* end = buffer_.data() + end_;
        const char* p = from;
        for (; p < end && *p != '"' && *p != '\r' && *p != '\n'; ++p)
            cellStart = *p == ',';
        advance(static_cast<std::size_t>(p - from));
        if (p == end) continue;
        if (get() == '\n') return;
        if (*p == '\r') {
            if (peek() == '\n')
                get();
            else
                skipLine(); // a lone CR breaks the line, as in a kept record
            return;
        }
        if (!cellStart) return skipLine(); // a quote inside a cell
        std::string none;
        quoted(none);
        const int c = peek();
        if (c == ',') {
            get();
            cellStart = true;
        } else if (c < 0 || c == '\n') {
            get();
            return;
        } else if (c != '\r') {
            return skipLine(); // text after the closing quote
        }
    }
}

void Reader::quoted(std::string& cell) {
    for (;;) {
        if (at_ == end_ && !fill()) {
            refuse("引号没有闭合：从这一格起到表格末尾都在引号内");
            return;
        }
        const char* from = buffer_.data() + at_;
        const std::size_t n = end_ - at_;
        const auto* quote = static_cast<const char*>(std::memchr(from, '"', n));
        const std::size_t run = quote ? static_cast<std::size_t>(quote - from) : n;
        if (!refused() && std::memchr(from, '\0', run)) refuse("含有空字符");
        take(cell, from, run);
        if (!quote) continue;
        advance(1);
        if (peek() != '"') return;
        take(cell, "\"", 1);
    }
}

void Reader::unquoted(std::string& cell) {
    for (;;) {
        if (at_ == end_ && !fill()) return;
        const char* from = buffer_.data() + at_;
        const char* end = buffer_.data() + end_;
        const char* stop = from;
        while (stop < end && !stopsUnquoted(*stop))
            ++stop;
        take(cell, from, static_cast<std::size_t>(stop - from));
        if (stop == end) continue;
        if (*stop == '\0') {
            refuse("含有空字符");
            advance(1);
            continue;
        }
        if (*stop == '"') {
            advance(1);
            refuse("引号只能包住整格：第 " + std::to_string(record_.cells.size() + 1) +
                   " 格中间有引号");
            broken_ = true;
        }
        return;
    }
}

// Takes what follows a cell; true when it ends the record.
bool Reader::endOfCell() {
    const int c = get();
    if (c == ',') return false;
    if (c == '\n' || c < 0) return true;
    if (c == '\r' && peek() == '\n') {
        get();
        return true;
    }
    refuse(c == '\r' ? "回车后没有换行（行尾须为 CR LF 或 LF）"
                     : "第 " + std::to_string(record_.cells.size()) + " 格的闭合引号后还有文字");
    broken_ = true;
    return true;
}

std::optional<Record> Reader::next() {
    if (!started_) {
        started_ = true;
        if (const std::string wide = start(); !wide.empty()) {
            Record r;
            r.row = ++rows_;
            r.error = "表格的编码是 " + wide + "：请把表格另存为 UTF-8";
            return r;
        }
    }
    record_ = Record{};
    recordStart_ = consumed_;
    broken_ = false;
    const int first = peek();
    if (first < 0) {
        if (!readFailed_ || readFailureTold_) return std::nullopt;
        readFailureTold_ = true;
        record_.row = ++rows_;
        refuse(readFailure_);
        return std::move(record_);
    }
    record_.row = ++rows_;
    for (bool last = false; !last;) {
        if (refused()) {
            passOver();
            break;
        }
        std::string cell;
        if (peek() == '"') {
            get();
            quoted(cell);
        } else {
            unquoted(cell);
        }
        addCell(std::move(cell));
        last = broken_ || endOfCell();
    }
    if (broken_) skipLine();
    if (readFailed_) {
        // Whatever else seemed wrong came of the missing bytes.
        record_.error = readFailure_;
        readFailureTold_ = true;
    }
    record_.blank = (first == '\n' || first == '\r') && record_.error.empty();
    return std::move(record_);
}

Reader::Source textSource(std::string_view text) {
    return [text](char* buffer, std::size_t room) mutable {
        const std::size_t n = std::min(room, text.size());
        std::memcpy(buffer, text.data(), n);
        text.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    };
}

std::string recordText(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        const std::string& cell = cells[i];
        if (cell.find_first_of(",\"\r\n") == std::string::npos) {
            out += cell;
            continue;
        }
        out += '"';
        for (const char c : cell) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
    return out;
}

} // namespace varkel::cli::csv
