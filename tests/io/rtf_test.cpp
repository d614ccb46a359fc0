#include "io/rtf.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "test_files.h"
#include "unrtf_text.h"

namespace varkel::io {
namespace {

struct EscapeCase {
    QString text;
    QByteArray rtf;
};

TEST(RtfText, EscapesWhatRtfReservesAndEveryCharacterBeyondAscii) {
    const EscapeCase cases[] = {
        {u"a\\b{c}"_qs, "a\\\\b\\{c\\}"},
        {u"五"_qs, "{\\u20116?}"},              // U+4E94, below 0x8000
        {u"计"_qs, "{\\u-29791?}"},             // U+8BA1: the number is signed 16-bit
        {u"\uFFFF"_qs, "{\\u-1?}"},             // the last unit
        {u"é"_qs, "{\\u233?}"},                 // Latin-1 too: the document stays ASCII
        {u"x😀y"_qs, "x{\\u-10179?\\u-8704?}y"}, // U+1F600 as its surrogate pair
        {u"=14.95(KN/m^2)"_qs, "=14.95(KN/m^2)"},
        {u"荷P1"_qs, "{\\u-31881?}P1"}, // the group ends the escapes' word
        {u"计算书"_qs, "{\\u-29791?\\u31639?\\u20070?}"},
        {u"\t"_qs, "\\tab "},
        {u"\x01"_qs, "\\'01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtfText(c.text), c.rtf) << c.text.toStdString();
}

// The second and later blanks of a run are escaped, so no reader can fold the run; the first
// stays plain, and a line may begin and end with blanks.
TEST(RtfText, KeepsEveryBlankOfARun) {
    const EscapeCase cases[] = {
        {u" "_qs, " "},
        {u"a b"_qs, "a b"},
        {u"a  b"_qs, "a \\'20b"},
        {u"   x   "_qs, " \\'20\\'20x \\'20\\'20"},
        {u"五  五"_qs, "{\\u20116?} \\'20{\\u20116?}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtfText(c.text), c.rtf) << c.text.toStdString();
}

TEST(RtfDocument, HasCodePageFontTableSizeAndOneParagraphPerLine) {
    const RtfFont font{u"宋体"_qs, u"WenQuanYi Zen Hei Mono"_qs, 9};
    EXPECT_EQ(rtfDocument({u"  A"_qs, QString(), u"{b}"_qs}, font),
              "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset134 "
              "\\u23435?\\u20307?{\\*\\falt WenQuanYi Zen Hei Mono};}}\r\n"
              "\\pard\\plain\\f0\\fs18  \\'20A\\par\r\n"
              "\\par\r\n"
              "\\{b\\}\\par\r\n"
              "}\r\n");
}

struct SizeCase {
    double points;
    QByteArray keyword;
};

TEST(RtfDocument, GivesTheSizeInHalfPointsAndNoAlternativeEqualToTheFace) {
    const SizeCase cases[] = {{9, "\\fs18 "}, {10.5, "\\fs21 "}, {12, "\\fs24 "}};
    for (const auto& c : cases) {
        const QByteArray rtf = rtfDocument({u"x"_qs}, {u"SimSun"_qs, u"SimSun"_qs, c.points});
        EXPECT_TRUE(rtf.contains(c.keyword)) << rtf.toStdString();
        EXPECT_FALSE(rtf.contains("\\falt")) << rtf.toStdString();
    }
}

class RtfReader : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing_rtf::unrtfProgram().isEmpty())
            GTEST_SKIP() << "unrtf is not in PATH (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(dir.isValid());
    }

    // What unrtf reads from the document of lines.
    QString readBack(const QStringList& lines) {
        const QString path = dir.filePath(u"book.rtf"_qs);
        testing_files::put(path, rtfDocument(lines, {u"宋体"_qs, {}, 9}).toStdString());
        const testing_rtf::UnrtfText read = testing_rtf::unrtfText(path);
        EXPECT_TRUE(read.text) << read.error.toStdString();
        return read.text.value_or(QString());
    }

    QTemporaryDir dir;
};

// The first line where two texts part, for a readable failure.
std::string firstDifference(const QString& got, const QString& want) {
    const QStringList a = got.split('\n');
    const QStringList b = want.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : u"<none>"_qs;
        const QString y = i < b.size() ? b[i] : u"<none>"_qs;
        if (x != y)
            return "line " + std::to_string(i + 1) + ":\n got  [" + x.toStdString() + "]\n want [" +
                   y.toStdString() + "]";
    }
    return "same";
}

TEST_F(RtfReader, ReadsBackBlanksEscapesAndCharactersBeyondTheBmp) {
    const QStringList lines = {u"   lead and trail   "_qs, u"{\\} a\\b"_qs,          QString(),
                               u"计算书 😀 x  五"_qs,       u"活荷P1=1.5(KN/m^2)"_qs, u"?"_qs};
    const QString want = lines.join('\n') + '\n';
    const QString got = readBack(lines);
    EXPECT_EQ(got, want) << firstDifference(got, want);
}

// Every golden report, as a reader shows it: the same characters, blanks and lines.
TEST_F(RtfReader, ReadsBackEveryGoldenReportExactly) {
    const QDir golden(QStringLiteral(VARKEL_GOLDEN_DIR));
    const QStringList reports = golden.entryList({u"*.tmp"_qs}, QDir::Files);
    ASSERT_FALSE(reports.isEmpty());
    for (const QString& name : reports) {
        QStringDecoder gbk("GBK");
        const QByteArray bytes =
            QByteArray::fromStdString(testing_files::readAll(golden.filePath(name)));
        QString text = gbk.decode(bytes);
        ASSERT_FALSE(gbk.hasError()) << name.toStdString();
        text.replace(u"\r\n"_qs, u"\n"_qs);
        QStringList lines = text.split('\n');
        lines.removeLast(); // after the last line end
        const QString got = readBack(lines);
        EXPECT_EQ(got, text) << name.toStdString() << " " << firstDifference(got, text);
    }
}

} // namespace
} // namespace varkel::io
