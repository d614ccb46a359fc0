#include "cli/csv.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace varkel::cli::csv {
namespace {

constexpr std::size_t bufferBytes = 64 * 1024;

bool endsCell(int c) {
    return c == ',' || c == '\n' || c == '\r' || c < 0;
}

} // namespace

Reader::Reader(Source source, std::size_t maxRecordBytes)
    : source_(std::move(source)), maxRecordBytes_(maxRecordBytes), buffer_(bufferBytes) {}

// Keeps the bytes not yet taken and reads more after them.
bool Reader::fill() {
    if (atEnd_) return false;
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
    const std::ptrdiff_t n = source_(buffer_.data() + end_, buffer_.size() - end_);
    if (n <= 0) {
        atEnd_ = true;
        readFailed_ = n < 0;
        return false;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
}

int Reader::peek() {
    if (at_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(buffer_[at_]);
}

int Reader::get() {
    const int c = peek();
    if (c >= 0) ++at_;
    return c;
}

void Reader::skipByteOrderMark() {
    while (end_ - at_ < 3 && fill()) {
    }
    if (end_ - at_ >= 3 && std::memcmp(buffer_.data() + at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
}

void Reader::refuse(std::string error) {
    if (record_.error.empty()) record_.error = std::move(error);
}

// A record is kept whole up to its limit; past it the rest is read, so that the next record
// starts where it should, but not kept.
void Reader::append(std::string& cell, char c) {
    if (c == '\0') refuse("含有空字符");
    if (++recordBytes_ > maxRecordBytes_) {
        refuse("这一行超过 " + std::to_string(maxRecordBytes_) + " 字节");
        return;
    }
    cell += c;
}

// After a fault in the record's form its cells cannot be told apart: reading goes on after
// the line's end.
void Reader::skipLine() {
    for (int c = get(); c >= 0 && c != '\n'; c = get()) {
    }
}

void Reader::quoted(std::string& cell) {
    for (;;) {
        const int c = get();
        if (c < 0) {
            refuse("引号没有闭合：从这一格起到表格末尾都在引号内");
            return;
        }
        if (c == '"') {
            if (peek() != '"') return;
            get();
        }
        append(cell, static_cast<char>(c));
    }
}

void Reader::unquoted(std::string& cell) {
    while (!endsCell(peek())) {
        const int c = get();
        if (c == '"') {
            refuse("引号只能包住整格：第 " + std::to_string(record_.cells.size() + 1) +
                   " 格中间有引号");
            broken_ = true;
            return;
        }
        append(cell, static_cast<char>(c));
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
        skipByteOrderMark();
    }
    record_ = Record{};
    recordBytes_ = 0;
    broken_ = false;
    const int first = peek();
    if (first < 0) {
        if (!readFailed_ || readFailureTold_) return std::nullopt;
        readFailureTold_ = true;
        record_.row = ++rows_;
        refuse("读取表格失败");
        return std::move(record_);
    }
    record_.row = ++rows_;
    for (bool last = false; !last;) {
        std::string cell;
        if (peek() == '"') {
            get();
            quoted(cell);
        } else {
            unquoted(cell);
        }
        record_.cells.push_back(std::move(cell));
        last = broken_ || endOfCell();
    }
    if (broken_) skipLine();
    if (readFailed_) {
        // Whatever else seemed wrong came of the missing bytes.
        record_.error = "读取表格失败";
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
