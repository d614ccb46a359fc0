#include "io/rtf.h"

#include "diagrams/pictures.h"
#include "run/run.h"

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

struct PageTextCase {
    const char* name;
    ProjectTexts project;
    std::string header;
    std::string signature;
};

const std::string blankToSign(16, '_');

// The header names the project and the item when given; each signature field is as wide as a
// blank line to sign on, a name in its room or longer.
TEST(PageTexts, NameTheProjectAndLeaveRoomToSign) {
    const PageTextCase cases[] = {
        {"nothing given",
         {},
         "",
         "计算：" + blankToSign + "　校对：" + blankToSign + "　审核：" + blankToSign},
        {"all given",
         {"某水厂改造工程", "清水池", "张三", "李四", "王五"},
         "工程名称：某水厂改造工程　　子项名称：清水池",
         "计算：张三            　校对：李四            　审核：王五"},
        {"the item and one name",
         {"", "清水池", "", "Li Si", ""},
         "子项名称：清水池",
         "计算：" + blankToSign + "　校对：Li Si           　审核：" + blankToSign},
        {"a name wider than the field",
         {"P", "", "ABCDEFGHIJKLMNOPQRST", "", ""},
         "工程名称：P",
         "计算：ABCDEFGHIJKLMNOPQRST　校对：" + blankToSign + "　审核：" + blankToSign},
    };
    for (const PageTextCase& c : cases) {
        EXPECT_EQ(pageHeader(c.project), c.header) << c.name;
        EXPECT_EQ(signatureLine(c.project), c.signature) << c.name;
    }
    EXPECT_EQ(pageFooter(1, 3), "第 1 页 共 3 页");
    EXPECT_EQ(pageFooter(12, 12), "第 12 页 共 12 页");
}

const std::string head = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fprq1"
                         "\\fcharset134 AR PL UMing CN{\\*\\falt \\'cb\\'ce\\'cc\\'e5};}}\r\n"
                         "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134"
                         "\r\n";
const std::string paragraph =
    "\\pard\\plain\\aspalpha0\\aspnum0\\f0\\hich\\af0\\dbch\\af0\\loch\\f0\\fs18 ";

// The document of the lines on the same page, with the header (a rule under it) and the footer
// on every page, the pictures in paragraphs of their own after the lines before them, and the
// signature line after a blank one; the closing line keeps with them.
TEST(HandedInRtf, HoldsTheLinesPicturesHeaderFooterAndSignatures) {
    const ProjectTexts project{"P", "", "张三", "", ""};
    const HandedInBook book{{"  A", "五", "b"},
                            2,
                            {{std::string("\x89PNG", 4), 3, 2}, {std::string("\x01", 1), 20, 10}},
                            project};
    const std::string footer = "{\\footer " + paragraph + "\\qc " + rtfText("第 ") +
                               "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}" + rtfText(" 页 共 ") +
                               "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}" + rtfText(" 页") +
                               "\\par}\r\n";
    EXPECT_EQ(handedInRtf(book, {9}),
              head + "{\\header " + paragraph + "\\brdrb\\brdrs\\brdrw10\\brsp40 " +
                  rtfText("工程名称：P") + "\\par}\r\n" + footer + paragraph +
                  " {\\'20}A\\par\r\n{\\u20116?}\\par\r\n"
                  // 3 x 2 and 20 x 10 pixels at 200 dots per inch, in twips.
                  "\\pard\\plain\\qc{\\pict\\pngblip\\picw3\\pich2\\picwgoal21\\pichgoal14\r\n"
                  "89504e47}\\par\r\n"
                  "\\pard\\plain\\qc{\\pict\\pngblip\\picw20\\pich10\\picwgoal144\\pichgoal72\r\n"
                  "01}\\par\r\n" +
                  paragraph + "\\keepn b\\par\r\n\\par\r\n" + rtfText(signatureLine(project)) +
                  "\\par\r\n}\r\n");
    // Without a project or an item there is no header.
    HandedInBook plain = book;
    plain.project = {};
    EXPECT_EQ(handedInRtf(plain, {9}).find("{\\header"), std::string::npos);
    EXPECT_EQ(handedInRtf(plain, {9}).substr(0, head.size() + footer.size()), head + footer);
}

// A picture's hex holds 64 bytes to a line, so that no reader meets an endless line.
TEST(HandedInRtf, BreaksAPicturesHexEvery64Bytes) {
    const std::string rtf = handedInRtf({{"x"}, 1, {{std::string(130, '\xAB'), 1, 1}}, {}}, {9});
    std::string row;
    for (int k = 0; k < 64; ++k)
        row += "ab";
    EXPECT_NE(rtf.find("\\pichgoal7\r\n" + row + "\r\n" + row + "\r\nabab}\\par"),
              std::string::npos)
        << rtf;
}

// The pictures saved are the run's moment diagrams byte for byte, right after the last line of
// section 五, and the book's lines are all there in their order.
TEST(BookRtf, EmbedsTheRunsDiagramsAfterSectionFive) {
    RunOptions withSix;
    withSix.sectionSix = true;
    for (const RunOptions& options : {RunOptions{}, withSix}) {
        const RunResult run = runCalculation({}, "2026-12-21 9:05:07", options);
        ASSERT_TRUE(run.ok());
        const std::string rtf = bookRtf(*run, {});
        const std::vector<diagrams::Picture> pictures = diagrams::momentPictures(*run);
        ASSERT_FALSE(pictures.empty());
        std::size_t at = 0;
        for (const diagrams::Picture& p : pictures) {
            at = rtf.find("\\pngblip", at);
            ASSERT_NE(at, std::string::npos);
            const std::size_t from = rtf.find("\r\n", at) + 2, to = rtf.find('}', from);
            std::string bytes;
            for (std::size_t i = from; i < to; ++i) {
                if (rtf[i] == '\r' || rtf[i] == '\n') continue;
                bytes += static_cast<char>(std::stoi(rtf.substr(i, 2), nullptr, 16));
                ++i;
            }
            EXPECT_TRUE(bytes == p.png);
            at = to;
        }
        EXPECT_EQ(rtf.find("\\pngblip", at), std::string::npos);
        const std::vector<std::string> lines = run->lines();
        const std::size_t before = diagrams::linesBeforePictures(*run);
        std::size_t pos = 0;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string paragraph = rtfText(lines[n]) + "\\par\r\n";
            const std::size_t found = rtf.find(paragraph, pos);
            ASSERT_NE(found, std::string::npos) << lines[n];
            // Line by line, with the pictures between the last of section 五 and the next.
            EXPECT_EQ(rtf.substr(pos, found - pos).find("\\pict") != std::string::npos, n == before)
                << n;
            pos = found + paragraph.size();
        }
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
