// Every golden book saved as RTF with its pictures and page texts, opened in a real word
// processor: LibreOffice Writer converts them to PDF and to plain text; the PDF's glyphs show
// whether the columns stand straight and what each page carries, and Poppler's pdfimages where
// the pictures stand.
#include "golden_args.h"
#include "io/rtf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "test_files.h"

namespace varkel::io {
namespace {

constexpr double pointSize = 9;
constexpr double columnWidth = pointSize / 2; // points: half an em, one column of the book

struct Book {
    QString name;
    std::vector<std::string> lines; // UTF-8: the book's, a blank line and the signatures
    ProjectTexts project;
    std::size_t picturesAfter = 0; // lines
    std::vector<diagrams::Picture> pictures;
};

struct Glyph {
    double x = 0;        // where its advance begins, in points from the page's left edge
    double baseline = 0; // the foot of its box
    char32_t c = 0;
};

struct PrintedLine {
    int page = 0;
    std::vector<Glyph> glyphs; // left to right; blanks leave no glyph
};

std::u32string codePoints(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    std::u32string out;
    for (const char32_t c : text.toUcs4())
        out += c;
    return out;
}

// The PDF's glyphs, gathered into lines: page by page, top to bottom, left to right.
std::vector<PrintedLine> printedLines(const QString& pdf) {
    std::vector<PrintedLine> lines;
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_file(QFile::encodeName(pdf).toStdString()));
    if (!doc) return lines;
    for (int p = 0; p < doc->pages(); ++p) {
        std::unique_ptr<poppler::page> page(doc->create_page(p));
        std::vector<Glyph> glyphs;
        for (const poppler::text_box& box : page->text_list()) {
            const poppler::byte_array utf8 = box.text().to_utf8();
            const std::u32string text = codePoints(std::string(utf8.begin(), utf8.end()));
            for (std::size_t i = 0; i < text.size(); ++i) {
                const poppler::rectf r = box.char_bbox(i);
                glyphs.push_back({r.x(), r.y() + r.height(), text[i]});
            }
        }
        const auto sameLine = [](const Glyph& a, const Glyph& b) {
            return std::abs(a.baseline - b.baseline) < 1.5;
        };
        std::sort(glyphs.begin(), glyphs.end(), [&](const Glyph& a, const Glyph& b) {
            return sameLine(a, b) ? a.x < b.x : a.baseline < b.baseline;
        });
        for (const Glyph& g : glyphs) {
            if (lines.empty() || lines.back().page != p || !sameLine(lines.back().glyphs[0], g))
                lines.push_back({p, {}});
            lines.back().glyphs.push_back(g);
        }
    }
    return lines;
}

std::string utf8(const std::u32string& text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

// How far apart the glyphs of one column of the book stand on one page, at the worst.
struct Spread {
    std::map<std::pair<int, std::size_t>, std::pair<double, double>> columns; // min, max x
    void add(int page, std::size_t column, double x) {
        auto [it, inserted] = columns.try_emplace({page, column}, x, x);
        if (!inserted) {
            it->second.first = std::min(it->second.first, x);
            it->second.second = std::max(it->second.second, x);
        }
    }
    double worst() const {
        double w = 0;
        for (const auto& [key, range] : columns)
            w = std::max(w, range.second - range.first);
        return w;
    }
};

struct Layout {
    std::vector<std::string> faults; // lines that wrap or read otherwise, in words
    Spread all;                      // every glyph
    Spread equals;                   // the "=" of the formulas
    Spread units;                    // the "(" that opens each "(KN" unit
};

std::u32string inked(const std::string& utf8) {
    std::u32string out;
    for (const char32_t c : codePoints(utf8))
        if (c != U' ' && c != U'\u3000') out += c;
    return out;
}

std::u32string text(const PrintedLine& line) {
    std::u32string out;
    for (const Glyph& g : line.glyphs)
        out += g.c;
    return out;
}

// The lines of the pages' bodies: each page's header line (when the book has one) and its footer
// line taken off, as what they read.
struct Pages {
    std::vector<PrintedLine> body;
    std::vector<std::u32string> headers, footers; // one of each per page
};

Pages pages(const std::vector<PrintedLine>& printed, bool withHeader) {
    Pages out;
    for (std::size_t i = 0; i < printed.size();) {
        std::size_t end = i;
        while (end < printed.size() && printed[end].page == printed[i].page)
            ++end;
        std::size_t first = i;
        if (withHeader) out.headers.push_back(text(printed[first++]));
        out.footers.push_back(end > first ? text(printed[end - 1]) : U"");
        for (std::size_t k = first; k + 1 < end; ++k)
            out.body.push_back(printed[k]);
        i = end;
    }
    return out;
}

// Each book line that holds anything must be one printed line with the same characters, each
// in its column.
Layout layout(const Book& book, const std::vector<PrintedLine>& printed) {
    Layout out;
    std::size_t next = 0;
    for (std::size_t n = 0; n < book.lines.size(); ++n) {
        std::u32string want;
        std::vector<std::size_t> columns;
        std::size_t column = 0;
        for (const char32_t c : codePoints(book.lines[n])) {
            if (c != U' ' && c != U'\u3000') { // blanks leave no glyph
                want += c;
                columns.push_back(column);
            }
            column += c < 0x80 ? 1 : 2;
        }
        if (want.empty()) continue;
        const std::string where = "line " + std::to_string(n + 1) + ": ";
        if (next == printed.size()) {
            out.faults.push_back(where + "not printed");
            break;
        }
        const PrintedLine& line = printed[next++];
        std::u32string got;
        for (const Glyph& g : line.glyphs)
            got += g.c;
        if (got != want) {
            const bool wraps = want.starts_with(got);
            out.faults.push_back(where + (wraps ? "wraps after [" : "reads [") + utf8(got) +
                                 "], the book has [" + utf8(want) + "]");
            if (wraps) ++next; // the rest of the line, printed below
            continue;
        }
        for (std::size_t i = 0; i < want.size(); ++i) {
            const double x = line.glyphs[i].x;
            out.all.add(line.page, columns[i], x);
            if (want[i] == U'=') out.equals.add(line.page, columns[i], x);
            if (want.compare(i, 3, U"(KN") == 0) out.units.add(line.page, columns[i], x);
        }
    }
    for (; next < printed.size(); ++next)
        out.faults.push_back("a printed line the book does not have");
    return out;
}

// Runs one LibreOffice on the files, in a profile of its own so that parallel runs, and runs
// as root or not, never share one. The result is the error, or nothing.
std::optional<std::string> convert(const QString& program, const QString& profile,
                                   const QString& format, const QString& outDir,
                                   const QStringList& files) {
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(program,
                  QStringList{u"-env:UserInstallation="_qs +
                                  QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
                              u"--headless"_qs, u"--norestore"_qs, u"--convert-to"_qs, format,
                              u"--outdir"_qs, outDir} +
                      files);
    // Its first start sets up the profile, which takes a while on a loaded machine: no limit of
    // our own, the test's timeout catches a hang.
    if (!soffice.waitForFinished(-1))
        return "soffice did not run: " + soffice.readAll().toStdString();
    if (soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0)
        return "soffice failed: " + soffice.readAll().toStdString();
    return std::nullopt;
}

class LibreOfficeReadsTheBooks : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        books_ = new std::vector<Book>;
        dir_ = new QTemporaryDir;
        const QString program = QStandardPaths::findExecutable(u"soffice"_qs);
        if (program.isEmpty()) {
            setUpError_ = "soffice is not in PATH (scripts/install-deps.sh installs it)";
            return;
        }
        const QDir dir(dir_->path());
        QStringList rtfs;
        // Every other book carries the project texts; the others have no header and blank
        // lines to sign on.
        const ProjectTexts named{"某水厂改造工程", "清水池", "张三", "李四", "王五"};
        bool withProject = false;
        for (const auto& args : testing::goldenCases()) {
            const testing::GoldenCase c = testing::goldenCase(args);
            const RunResult r = runCalculation(c.fields, "2026-12-21 9:05:07", c.options);
            if (!r.ok()) {
                setUpError_ = args.string() + ": " + r.error().message;
                return;
            }
            Book book{QString::fromStdString(args.stem().string()), r->lines(),
                      withProject ? named : ProjectTexts{}, diagrams::linesBeforePictures(*r),
                      diagrams::momentPictures(*r)};
            withProject = !withProject;
            rtfs << dir.filePath(book.name + u".rtf"_qs);
            testing_files::put(rtfs.back(), bookRtf(*r, book.project));
            book.lines.push_back("");
            book.lines.push_back(signatureLine(book.project));
            books_->push_back(std::move(book));
        }
        const QString profile = dir.filePath(u"profile"_qs);
        for (const auto& [format, out] : {std::pair{u"pdf"_qs, u"pdf"_qs},
                                          std::pair{u"txt:Text (encoded):UTF8"_qs, u"txt"_qs}}) {
            if (auto error = convert(program, profile, format, dir.filePath(out), rtfs)) {
                setUpError_ = *error;
                return;
            }
        }
    }

    static void TearDownTestSuite() {
        delete books_;
        delete dir_;
    }

    void SetUp() override {
        if (setUpError_.starts_with("soffice is not")) GTEST_SKIP() << setUpError_;
        ASSERT_EQ(setUpError_, "");
        ASSERT_FALSE(books_->empty());
    }

    static QString output(const Book& book, const char* kind) {
        return QDir(dir_->path())
            .filePath(QString::fromLatin1(kind) + u'/' + book.name + u'.' +
                      QString::fromLatin1(kind));
    }

    static std::vector<Book>* books_;
    static QTemporaryDir* dir_;
    static std::string setUpError_;
};

std::vector<Book>* LibreOfficeReadsTheBooks::books_ = nullptr;
QTemporaryDir* LibreOfficeReadsTheBooks::dir_ = nullptr;
std::string LibreOfficeReadsTheBooks::setUpError_;

// The characters that stand in one column of the book (the "=" of the formula lines, the "(KN"
// of the units, and every other one) stand at one x on their page, within a tenth of a column;
// every line is one line, none wraps.
TEST_F(LibreOfficeReadsTheBooks, KeepsEveryColumnStraightAndEveryLineWhole) {
    double worstEquals = 0;
    double worstUnits = 0;
    for (const Book& book : *books_) {
        const std::vector<PrintedLine> printed = printedLines(output(book, "pdf"));
        ASSERT_FALSE(printed.empty()) << book.name.toStdString() << ": no text in its PDF";
        const Layout l = layout(book, pages(printed, !pageHeader(book.project).empty()).body);
        std::ostringstream faults;
        for (const std::string& fault : l.faults)
            faults << "\n  " << fault;
        EXPECT_TRUE(l.faults.empty()) << book.name.toStdString() << faults.str();
        EXPECT_LE(l.all.worst(), columnWidth / 10)
            << book.name.toStdString() << ": columns spread over " << l.all.worst() << " pt";
        EXPECT_GT(l.equals.columns.size(), 10u) << book.name.toStdString();
        worstEquals = std::max(worstEquals, l.equals.worst());
        worstUnits = std::max(worstUnits, l.units.worst());
    }
    RecordProperty("worst_equals_spread_pt", std::to_string(worstEquals));
    RecordProperty("worst_units_spread_pt", std::to_string(worstUnits));
}

// The text LibreOffice reads is the book's, blank for blank: no six-per-em space beside a blank,
// nothing for the empty fields between Asian and Latin letters; a picture's paragraph reads as
// an empty line.
TEST_F(LibreOfficeReadsTheBooks, ReadsEachBookExactly) {
    for (const Book& book : *books_) {
        QFile file(output(book, "txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        std::string got = file.readAll().toStdString();
        if (got.starts_with("\xEF\xBB\xBF")) got.erase(0, 3);
        std::string want;
        for (std::size_t n = 0; n < book.lines.size(); ++n) {
            if (n == book.picturesAfter) want += std::string(book.pictures.size(), '\n');
            want += book.lines[n] + "\n";
        }
        if (got == want) continue;
        std::istringstream a(got), b(want);
        std::string x, y;
        int n = 1;
        while (std::getline(a, x) && std::getline(b, y) && x == y)
            ++n;
        ADD_FAILURE() << book.name.toStdString() << " line " << n << ":\n got  [" << x
                      << "]\n want [" << y << "]";
    }
}

// The page of each book line that holds anything, as the PDF prints it; -1 for the others.
std::vector<int> linePages(const Book& book, const std::vector<PrintedLine>& body) {
    std::vector<int> out(book.lines.size(), -1);
    std::size_t next = 0;
    for (std::size_t n = 0; n < book.lines.size() && next < body.size(); ++n)
        if (!inked(book.lines[n]).empty()) out[n] = body[next++].page;
    return out;
}

struct PdfImage {
    int page = 0; // from 0
    int width = 0, height = 0;
    int ppiX = 0, ppiY = 0;
};

// What `pdfimages -list` says of the PDF's pictures; empty with an error when it cannot run.
std::vector<PdfImage> pdfImages(const QString& pdf, std::string* error) {
    QProcess p;
    p.start(u"pdfimages"_qs, {u"-list"_qs, pdf});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = "pdfimages -list failed: " + p.readAllStandardError().toStdString();
        return {};
    }
    std::vector<PdfImage> out;
    std::istringstream lines(p.readAllStandardOutput().toStdString());
    std::string line;
    std::getline(lines, line); // the heading
    std::getline(lines, line); // its rule
    while (std::getline(lines, line)) {
        std::istringstream cells(line);
        PdfImage image;
        std::string num, type, color, comp, bpc, enc, interp, object, id;
        cells >> image.page >> num >> type >> image.width >> image.height >> color >> comp >> bpc >>
            enc >> interp >> object >> id >> image.ppiX >> image.ppiY;
        if (!cells) continue;
        --image.page;
        out.push_back(image);
    }
    return out;
}

// Each picture is in the PDF at its size and 150 dots per inch or better, in the book's order,
// between the last line of section 五 and the line after the pictures (section 六's heading or
// the closing line).
TEST_F(LibreOfficeReadsTheBooks, ShowsThePicturesAfterSectionFiveAtTheirResolution) {
    for (const Book& book : *books_) {
        const std::string name = book.name.toStdString();
        std::string error;
        const std::vector<PdfImage> images = pdfImages(output(book, "pdf"), &error);
        ASSERT_EQ(error, "") << name;
        ASSERT_EQ(images.size(), book.pictures.size()) << name;
        const std::vector<PrintedLine> printed = printedLines(output(book, "pdf"));
        const std::vector<int> page =
            linePages(book, pages(printed, !pageHeader(book.project).empty()).body);
        int before = -1, after = -1;
        for (std::size_t n = 0; n < book.picturesAfter; ++n)
            if (page[n] >= 0) before = page[n];
        for (std::size_t n = book.picturesAfter; n < page.size() && after < 0; ++n)
            after = page[n];
        ASSERT_GE(before, 0) << name;
        ASSERT_GE(after, before) << name;
        int previous = before;
        for (std::size_t i = 0; i < images.size(); ++i) {
            const PdfImage& image = images[i];
            EXPECT_EQ(image.width, book.pictures[i].width) << name << " picture " << i;
            EXPECT_EQ(image.height, book.pictures[i].height) << name << " picture " << i;
            EXPECT_GE(image.ppiX, 150) << name << " picture " << i;
            EXPECT_GE(image.ppiY, 150) << name << " picture " << i;
            EXPECT_GE(image.page, previous) << name << " picture " << i;
            EXPECT_LE(image.page, after) << name << " picture " << i;
            previous = image.page;
        }
    }
}

// Every page has the footer "第 n 页 共 m 页", and the header when the book names its project;
// the signature line stands on the last page, with the closing line.
TEST_F(LibreOfficeReadsTheBooks, CarriesTheHeaderThePageNumbersAndTheSignatures) {
    for (const Book& book : *books_) {
        const std::string name = book.name.toStdString();
        const std::string header = pageHeader(book.project);
        const Pages p = pages(printedLines(output(book, "pdf")), !header.empty());
        const int count = int(p.footers.size());
        ASSERT_GT(count, 1) << name;
        for (int n = 0; n < count; ++n) {
            EXPECT_EQ(utf8(p.footers[std::size_t(n)]), utf8(inked(pageFooter(n + 1, count))))
                << name << " page " << n + 1;
            if (header.empty()) continue;
            EXPECT_EQ(utf8(p.headers[std::size_t(n)]), utf8(inked(header)))
                << name << " page " << n + 1;
        }
        ASSERT_GE(p.body.size(), 2u) << name;
        EXPECT_EQ(utf8(text(p.body.back())), utf8(inked(book.lines.back()))) << name;
        EXPECT_EQ(p.body.back().page, count - 1) << name;
        EXPECT_EQ(p.body[p.body.size() - 2].page, count - 1) << name << ": the closing line";
    }
}

} // namespace
} // namespace varkel::io
