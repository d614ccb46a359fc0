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
    std::string text;
    std::string rtf;
};

void expectEscapes(const std::vector<EscapeCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(rtfText(c.text), c.rtf) << c.text;
}

const std::string spacingBreak = "{\\field{\\*\\fldinst  }{\\fldrslt }}";

TEST(RtfText, EscapesWhatRtfReservesAndEveryCharacterBeyondAscii) {
    expectEscapes({
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"五", "{\\u20116?}"},              // U+4E94, below 0x8000
        {"计", "{\\u-29791?}"},             // U+8BA1: the number is signed 16-bit
        {"\uFFFF", "{\\u-1?}"},             // the last unit
        {"é", "{\\u233?}"},                 // Latin-1 too: the document stays ASCII
        {"x😀y", "x{\\u-10179?\\u-8704?}y"}, // U+1F600 as its surrogate pair
        {"=14.95(KN/m^2)", "=14.95(KN/m^2)"},
        {"计算书", "{\\u-29791?\\u31639?\\u20070?}"},
        {"\t", "\\tab "},
        {"\x01", "\\'01"},
    });
}

// Bytes that are not UTF-8 stand as U+FFFD each, and the text after them is kept.
TEST(RtfText, WritesEachByteThatIsNotUtf8AsAReplacementCharacter) {
    expectEscapes({
        {"a\xFF"
         "b",
         "a{\\u-3?}b"},
        {"\xE8\xAE", "{\\u-3?\\u-3?}"},           // a cut sequence
        {"\xC0\xAF", "{\\u-3?\\u-3?}"},           // an overlong "/"
        {"\xED\xA0\x80", "{\\u-3?\\u-3?\\u-3?}"}, // a surrogate
    });
}

// The second and later blanks of a run are escaped, each in a group of its own, so that no
// reader folds the run or takes two of its blanks together; the first stays plain, and a line may
// begin and end with blanks.
TEST(RtfText, KeepsEveryBlankOfARun) {
    expectEscapes({
        {" ", " "},
        {"a b", "a b"},
        {"a  b", "a {\\'20}b"},
        {"   x   ", " {\\'20}{\\'20}x {\\'20}{\\'20}"},
        {"五  五", "{\\u20116?} {\\'20}{\\u20116?}"},
    });
}

// An empty field stands wherever an Asian letter meets a Latin or Greek letter or digit, and
// nowhere else: not next to a blank or a punctuation mark.
TEST(RtfText, SetsAnEmptyFieldBetweenAsianAndOtherLetters) {
    expectEscapes({
        {"荷P1", "{\\u-31881?}" + spacingBreak + "P1"},
        {"h1底", "h1" + spacingBreak + "{\\u24213?}"},
        {"荷φ", "{\\u-31881?}" + spacingBreak + "{\\u966?}"},
        {"池壁Pt2压", "{\\u27744?\\u22721?}" + spacingBreak + "Pt2" + spacingBreak + "{\\u21387?}"},
        {"荷 P", "{\\u-31881?} P"},
        {"荷(KN", "{\\u-31881?}(KN"},
        {"（1）", "{\\u-248?}1{\\u-247?}"},
        {"R=90", "R=90"},
    });
}

struct ColumnCase {
    std::string line;
    std::size_t columns;
};

TEST(LineColumns, CountsTwoForEachCharacterBeyondAsciiAndNoTrailingBlanks) {
    const ColumnCase cases[] = {
        {"", 0},  {"   ", 0},   {"  x  ", 3}, {"池顶活荷P1=1.5", 14},
        {"φ", 2}, {"（1）", 5}, {"a\xFF", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineColumns(c.line), c.columns) << c.line;
}

TEST(RtfDocument, HasCodePageFontTablePageSizeAndOneParagraphPerLine) {
    EXPECT_EQ(
        rtfDocument({"  A", "", "{b}"}, {9}),
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset134 "
        "AR PL UMing CN{\\*\\falt \\'cb\\'ce\\'cc\\'e5};}}\r\n"
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\r\n"
        "\\pard\\plain\\aspalpha0\\aspnum0\\f0\\hich\\af0\\dbch\\af0\\loch\\f0\\fs18  {\\'20}A"
        "\\par\r\n"
        "\\par\r\n"
        "\\{b\\}\\par\r\n"
        "}\r\n");
}

struct SizeCase {
    double points;
    std::string keyword;
};

TEST(RtfDocument, GivesTheSizeInHalfPoints) {
    const SizeCase cases[] = {{9, "\\fs18 "}, {10.5, "\\fs21 "}, {12, "\\fs24 "}};
    for (const auto& c : cases) {
        const std::string rtf = rtfDocument({"x"}, {c.points});
        EXPECT_NE(rtf.find(c.keyword), std::string::npos) << rtf;
    }
}

struct PageCase {
    std::size_t columns; // of the widest line, in ASCII characters
    double points;
    bool landscape;
};

// Upright A4 holds 9638 twips between its margins: 106 columns and one to spare at 9 points,
// 79 at 12 points. A wider line turns the page on its side.
TEST(RtfPage, TurnsA4OnItsSideOnlyWhenTheWidestLineNeedsIt) {
    const PageCase cases[] = {
        {0, 9, false},  {106, 9, false}, {107, 9, true},
        {138, 9, true}, {79, 12, false}, {80, 12, true},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = {"x", std::string(c.columns, '=') + "    ", "y"};
        const RtfPage page = rtfPage(lines, {c.points});
        EXPECT_EQ(page.landscape, c.landscape) << c.columns << " at " << c.points;
        EXPECT_EQ(page.width, c.landscape ? 16838 : 11906);
        EXPECT_EQ(page.height, c.landscape ? 11906 : 16838);
        EXPECT_EQ(page.margin, 1134);
        const std::string rtf = rtfDocument(lines, {c.points});
        EXPECT_EQ(rtf.find("\\landscape") != std::string::npos, c.landscape);
        EXPECT_NE(rtf.find("\\paperw" + std::to_string(page.width) + "\\paperh" +
                           std::to_string(page.height)),
                  std::string::npos);
    }
    // A Chinese character is two columns wide: 53 of them and a letter fill 107.
    std::string chinese;
    for (int i = 0; i < 53; ++i)
        chinese += "池";
    EXPECT_FALSE(rtfPage({chinese}, {9}).landscape);
    EXPECT_TRUE(rtfPage({chinese + "x"}, {9}).landscape);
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
        std::vector<std::string> utf8;
        for (const QString& line : lines)
            utf8.push_back(line.toStdString());
        testing_files::put(path, rtfDocument(utf8, {9}));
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
