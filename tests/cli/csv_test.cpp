#include "cli/csv.h"
#include "io/encoding.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace varkel::cli::csv {
namespace {

using Cells = std::vector<std::string>;

// What a reader gives for a text, one entry per record: its cells, or "!row: error".
struct Read {
    std::vector<Cells> cells;
    std::vector<std::string> errors; // "row: error", for the refused records
    std::vector<std::size_t> blankRows;
};

Read readAll(Reader reader) {
    Read r;
    while (const auto record = reader.next()) {
        if (!record->error.empty())
            r.errors.push_back(std::to_string(record->row) + ": " + record->error);
        else
            r.cells.push_back(record->cells);
        if (record->blank) r.blankRows.push_back(record->row);
    }
    return r;
}

// The same text handed over one byte at a time, so that every state meets a buffer's end.
Reader::Source byteByByte(std::string text) {
    return [text, at = std::size_t(0)](char* buffer, std::size_t room) mutable {
        if (at == text.size() || room == 0) return std::ptrdiff_t(0);
        *buffer = text[at++];
        return std::ptrdiff_t(1);
    };
}

struct Case {
    const char* name;
    std::string text;
    std::vector<Cells> cells;
    std::vector<std::string> errors; // each must be the start of the reader's "row: error"
};

const std::string bom = "\xEF\xBB\xBF";

const Case cases[] = {
    {"lf and crlf, last line unended", "H,B\r\n1,2\n3,4", {{"H", "B"}, {"1", "2"}, {"3", "4"}}, {}},
    {"byte-order mark skipped", bom + "H\r\n1\r\n", {{"H"}, {"1"}}, {}},
    {"byte-order mark inside a cell kept", "H\n" + bom + "1\n", {{"H"}, {bom + "1"}}, {}},
    {"blanks kept", " H , 3000 \n", {{" H ", " 3000 "}}, {}},
    {"empty cells", ",,\n\"\",x\n", {{"", "", ""}, {"", "x"}}, {}},
    {"trailing comma at the end", "a,", {{"a", ""}}, {}},
    {"quoted comma, quotes and line ends",
     "\"a,b\",\"say \"\"hi\"\"\",\"1\n2\",\"3\r\n4\"\r\nx\n",
     {{"a,b", "say \"hi\"", "1\n2", "3\r\n4"}, {"x"}},
     {}},
    {"rows counted by record, not by line",
     "\"a\nb\nc\"\nbad\"\nok\n",
     {{"a\nb\nc"}, {"ok"}},
     {"2: 引号只能包住整格"}},
    {"stray quote skips its line",
     "a,b\"c,d\ne,f\n",
     {{"e", "f"}},
     {"1: 引号只能包住整格：第 2 格"}},
    {"text after a closing quote", "\"a\"b,c\nd\n", {{"d"}}, {"1: 第 1 格的闭合引号后还有文字"}},
    {"lone carriage return", "a\rb\nc\n", {{"c"}}, {"1: 回车后没有换行"}},
    {"nul byte", std::string("a\0b\nc\n", 6), {{"c"}}, {"1: 含有空字符"}},
    {"unterminated quote ends the table", "a\n\"b,c\nd,e\n", {{"a"}}, {"2: 引号没有闭合"}},
    {"unterminated doubled quote", "\"a\"\"", {}, {"1: 引号没有闭合"}},
};

TEST(CsvReader, ReadsRecordsStrictlyInAnyChunking) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool oneByte : {false, true}) {
            const Read r = readAll(Reader(oneByte ? byteByByte(c.text) : textSource(c.text)));
            EXPECT_EQ(r.cells, c.cells) << "one byte at a time: " << oneByte;
            ASSERT_EQ(r.errors.size(), c.errors.size()) << oneByte;
            for (std::size_t i = 0; i < r.errors.size(); ++i)
                EXPECT_TRUE(r.errors[i].starts_with(c.errors[i])) << r.errors[i];
        }
    }
}

TEST(CsvReader, BlankLinesAreMarkedAndCounted) {
    const Read r = readAll(Reader(textSource("H\n\n1\r\n\r\n\"\"\n")));
    EXPECT_EQ(r.blankRows, (std::vector<std::size_t>{2, 4})); // a quoted empty cell is not blank
    EXPECT_EQ(r.cells.size(), 5u);
}

TEST(CsvReader, OverlongRecordIsRefusedAndTheNextOneReadWhole) {
    const std::string longCell = "\"" + std::string(100, 'x') + "\n,\"\"" + std::string(50, 'y');
    const Read r = readAll(Reader(textSource("H\n" + longCell + "\",z\nok\n"), 64));
    EXPECT_EQ(r.cells, (std::vector<Cells>{{"H"}, {"ok"}}));
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "2: 这一行超过 64 字节");
}

// Commas and quotes count towards a record's bytes, and its cells are bounded: a line of commas
// alone takes no more memory than its limit allows.
TEST(CsvReader, SeparatorsCountAndCellsAreBounded) {
    const Read commas = readAll(Reader(textSource("H\n" + std::string(100, ',') + "\nok\n"), 64));
    EXPECT_EQ(commas.cells, (std::vector<Cells>{{"H"}, {"ok"}}));
    EXPECT_EQ(commas.errors, (std::vector<std::string>{"2: 这一行超过 64 字节"}));
    const Read quotes =
        readAll(Reader(textSource("\"\"\"\"" + std::string(70, '"') + "\nok\n"), 64));
    EXPECT_EQ(quotes.errors.size(), 1u);
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "1,";
    const Read cells = readAll(Reader(textSource(many + "1\nok\n"), 1 << 20, 256));
    EXPECT_EQ(cells.cells, (std::vector<Cells>{{"ok"}}));
    EXPECT_EQ(cells.errors, (std::vector<std::string>{"1: 这一行超过 256 格"}));
}

// A refused record keeps nothing more once it is refused, and the reader goes on after it: a
// line of millions of commas or bytes without a line end holds no more cells than allowed.
TEST(CsvReader, ARefusedRecordIsPassedOverWithoutKeepingIt) {
    for (const char fill : {',', 'x', '"'}) {
        SCOPED_TRACE(fill);
        std::string text = "H\n" + std::string(2 << 20, fill) + "\nok\n";
        if (fill == '"') text = "H\n\"" + std::string(2 << 20, 'q') + "\"\nok\n";
        Reader reader(textSource(text));
        reader.next();
        const auto refused = reader.next();
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->error.starts_with("这一行超过 ")) << refused->error;
        std::size_t kept = 0;
        for (const auto& c : refused->cells)
            kept += c.size() + sizeof c;
        EXPECT_LE(kept, 70000u);
        const auto next = reader.next();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->cells, Cells{"ok"});
    }
}

TEST(CsvReader, ATableInAWideEncodingIsOneRefusedRecordNamingIt) {
    const std::pair<std::string, const char*> cases[] = {
        {"\xFF\xFEH\0", "UTF-16（小端）"},
        {"\xFE\xFF\0H", "UTF-16（大端）"},
        {std::string("H\0,\0", 4), "UTF-16（小端）"},
        {std::string("\0H\0,", 4), "UTF-16（大端）"},
        {std::string("\xFF\xFE\0\0H\0\0\0", 8), "UTF-32（小端）"},
        {std::string("\0\0\xFE\xFF\0\0\0H", 8), "UTF-32（大端）"},
        {std::string("H\0\0\0", 4), "UTF-32（小端）"},
        {std::string("\0\0\0H", 4), "UTF-32（大端）"},
    };
    for (const auto& [bytes, name] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(io::wideEncoding(bytes), name);
        const Read r = readAll(Reader(textSource(bytes + std::string("\n\0\n\0", 4))));
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0], std::string("1: 表格的编码是 ") + name + "：请把表格另存为 UTF-8");
        EXPECT_TRUE(r.cells.empty());
    }
    for (const std::string utf8 : {"H,B\n", "\xEF\xBB\xBFH\n", "池,H\n", "H", ""})
        EXPECT_EQ(io::wideEncoding(utf8), "") << utf8;
}

TEST(CsvReader, ReadFailureIsARefusedRecordThatEndsTheTable) {
    int calls = 0;
    Reader reader([&calls](char* buffer, std::size_t) -> std::ptrdiff_t {
        if (calls++ > 0) {
            errno = EIO;
            return -1;
        }
        std::memcpy(buffer, "H\n1,", 4);
        return 4;
    });
    const Read r = readAll(std::move(reader));
    EXPECT_EQ(r.cells, (std::vector<Cells>{{"H"}}));
    EXPECT_EQ(r.errors, (std::vector<std::string>{"2: 读取表格失败：读写设备出错"}));
}

TEST(CsvRecordText, QuotesOnlyWhatNeedsItAndReadsBack) {
    const Cells cells = {"plain", "", " blank ", "a,b", "say \"hi\"", "1\n2", "3\r4", "池"};
    const std::string text = recordText(cells);
    EXPECT_EQ(text, "plain,, blank ,\"a,b\",\"say \"\"hi\"\"\",\"1\n2\",\"3\r4\",池\r\n");
    const Read r = readAll(Reader(textSource(text)));
    EXPECT_EQ(r.cells, (std::vector<Cells>{cells}));
}

} // namespace
} // namespace varkel::cli::csv
