#include "io/encoding.h"

#include "run/run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varkel::io {
namespace {

struct BytesCase {
    std::vector<std::string> lines;
    Encoding encoding;
    std::string bytes;
};

// Exact bytes: known GBK codes, CR LF after every line including the last, and no byte-order
// mark in front.
TEST(EncodeLines, GivesExactBytesWithCrLfAfterEveryLine) {
    const BytesCase cases[] = {
        {{"五"}, Encoding::Gbk, "\xCE\xE5\r\n"},
        {{"【：】"}, Encoding::Gbk, "\xA1\xBE\xA3\xBA\xA1\xBF\r\n"},
        {{"计算结束时间"}, Encoding::Gbk, "\xBC\xC6\xCB\xE3\xBD\xE1\xCA\xF8\xCA\xB1\xBC\xE4\r\n"},
        {{" ", "", "Kf = 1.10  "}, Encoding::Gbk, " \r\n\r\nKf = 1.10  \r\n"},
        {{"€"}, Encoding::Gbk, "\x80\r\n"}, // GBK's one single byte beyond ASCII
        {{"五"}, Encoding::Utf8, "\xE4\xBA\x94\r\n"},
        {{"a", "", "b "}, Encoding::Utf8, "a\r\n\r\nb \r\n"},
        {{}, Encoding::Gbk, ""},
        {{}, Encoding::Utf8, ""},
    };
    for (const auto& c : cases) {
        const Result<std::string> r = encodeLines(c.lines, c.encoding);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(*r, c.bytes);
    }
}

struct UnencodableCase {
    std::vector<std::string> lines;
    std::string shows; // the line number and the code point the message must name
};

TEST(EncodeLines, RefusesACharacterGbkLacksInsteadOfReplacingIt) {
    const UnencodableCase cases[] = {
        {{"池壁", "x😀y"}, "第 2 行的字符“😀”（U+1F600）"},
        {{"한"}, "第 1 行的字符“한”（U+D55C）"},
        {{"ok", "ok", "\xFF"}, "第 3 行的字符“\xEF\xBF\xBD”（U+FFFD）"}, // not UTF-8 at all
        {{"\xEE\x93\x86"}, "第 1 行的字符“\xEE\x93\x86”（U+E4C6）"},     // private use
    };
    for (const auto& c : cases) {
        const Result<std::string> r = encodeLines(c.lines, Encoding::Gbk);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find(c.shows), std::string::npos) << r.error().message;
    }
}

std::string utf8Of(char32_t c) {
    if (c < 0x800) return {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    return {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// Every character in one line gets the code it has alone.
TEST(EncodeLines, EncodesManyCharactersAtOnceAsOneByOne) {
    std::string all, expected;
    for (char32_t c = 0xA0; c < 0xFFFF; c += 7) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const Result<std::string> alone = encodeLines({utf8Of(c)}, Encoding::Gbk);
        if (!alone) continue;
        all += utf8Of(c);
        expected += alone->substr(0, alone->size() - 2);
    }
    ASSERT_GT(expected.size(), 3000u);
    const Result<std::string> r = encodeLines({all}, Encoding::Gbk);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(*r == expected + "\r\n");
}

// The book of a run is its GBK bytes; its lines, decoded, encode back to the same bytes, and
// its UTF-8 form is those lines.
TEST(EncodeReport, GivesTheRunsOwnBytesOrTheirUtf8) {
    const RunResult run = runCalculation(Fields{}, "2026-12-21 9:05:07");
    ASSERT_TRUE(run.ok()) << run.error().message;
    const std::vector<std::string> lines = run->lines();
    ASSERT_GT(lines.size(), 100u);
    EXPECT_TRUE(encodeReport(*run, Encoding::Gbk) == run->book);
    const Result<std::string> gbk = encodeLines(lines, Encoding::Gbk);
    ASSERT_TRUE(gbk.ok()) << gbk.error().message;
    EXPECT_TRUE(*gbk == run->book);
    EXPECT_TRUE(encodeReport(*run, Encoding::Utf8) == *encodeLines(lines, Encoding::Utf8));
}

} // namespace
} // namespace varkel::io
