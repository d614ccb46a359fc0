#include "io/encoding.h"

#include "run/run.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <gtest/gtest.h>

namespace varkel::io {
namespace {

struct BytesCase {
    std::vector<std::string> lines;
    Encoding encoding;
    std::string bytes;
};

// Exact bytes: known GBK codes, CR LF after every line including the last, and no byte-order
// mark in front.
TEST(EncodeReport, GivesExactBytesWithCrLfAfterEveryLine) {
    const BytesCase cases[] = {
        {{"五"}, Encoding::Gbk, "\xCE\xE5\r\n"},
        {{"【：】"}, Encoding::Gbk, "\xA1\xBE\xA3\xBA\xA1\xBF\r\n"},
        {{"计算结束时间"}, Encoding::Gbk, "\xBC\xC6\xCB\xE3\xBD\xE1\xCA\xF8\xCA\xB1\xBC\xE4\r\n"},
        {{" ", "", "Kf = 1.10  "}, Encoding::Gbk, " \r\n\r\nKf = 1.10  \r\n"},
        {{"五"}, Encoding::Utf8, "\xE4\xBA\x94\r\n"},
        {{"a", "", "b "}, Encoding::Utf8, "a\r\n\r\nb \r\n"},
        {{}, Encoding::Gbk, ""},
        {{}, Encoding::Utf8, ""},
    };
    for (const auto& c : cases) {
        const EncodeResult r = encodeReport(c.lines, c.encoding);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(*r.bytes, c.bytes);
    }
}

struct UnencodableCase {
    std::vector<std::string> lines;
    std::string shows; // the line number and the code point the message must name
};

TEST(EncodeReport, RefusesACharacterGbkLacksInsteadOfReplacingIt) {
    const UnencodableCase cases[] = {
        {{"池壁", "x😀y"}, "第 2 行的字符“😀”（U+1F600）"},
        {{"한"}, "第 1 行的字符“한”（U+D55C）"},
        {{"ok", "ok", "\xFF"}, "第 3 行的字符“\xEF\xBF\xBD”（U+FFFD）"}, // not UTF-8 at all
    };
    for (const auto& c : cases) {
        const EncodeResult r = encodeReport(c.lines, Encoding::Gbk);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.shows), std::string::npos) << r.error;
    }
}

// The codes are learnt many characters at a time: each must still get its own code, the
// single-byte ones (€ is 0x80) included.
TEST(EncodeReport, EncodesManyCharactersAtOnceAsIcuDoesOneByOne) {
    QString sample = QStringLiteral("€\uF8F5");
    for (char16_t c = 0xA0; c < 0xFFFF; c += 7)
        if (!QChar::isSurrogate(c)) sample += QChar(c);
    QString encodable;
    std::string expected;
    for (const QChar c : sample) {
        QStringEncoder one("GBK");
        const QByteArray bytes = one.encode(QStringView(&c, 1));
        if (one.hasError()) continue;
        encodable += c;
        expected += bytes.toStdString();
    }
    ASSERT_GT(encodable.size(), 3000);
    const EncodeResult r = encodeReport({encodable.toStdString()}, Encoding::Gbk);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(*r.bytes == expected + "\r\n");
    EXPECT_EQ(expected.substr(0, 2), "\x80\xFF");
}

// Every character the report uses must exist in GBK, so the bytes decode back to the lines.
TEST(EncodeReport, DefaultReportRoundTripsThroughGbk) {
    const RunResult run = runCalculation(Fields{}, "2026-12-21 9:05:07");
    ASSERT_TRUE(run.ok()) << run.error;
    const auto& lines = run.output->lines;
    const EncodeResult gbk = encodeReport(lines, Encoding::Gbk);
    ASSERT_TRUE(gbk.ok()) << gbk.error;

    QStringDecoder decoder("GBK");
    const QString text = decoder.decode(QByteArray::fromStdString(*gbk.bytes));
    ASSERT_FALSE(decoder.hasError());
    const QStringList back = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(back.size(), qsizetype(lines.size() + 1)); // the last CR LF leaves an empty tail
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(back[qsizetype(i)].toStdString(), lines[i]) << "line " << i + 1;
    EXPECT_TRUE(back.back().isEmpty());
}

} // namespace
} // namespace varkel::io
