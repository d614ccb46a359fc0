#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/results_window.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>
#include <memory>

#include "app/diagrams_view.h"
#include "app/fake_dialogs.h"
#include "app/golden_books.h"
#include "app/window_setup.h"
#include "diagrams/pictures.h"
#include "io/rtf.h"
#include "io/unrtf_text.h"

namespace varkel::app {
namespace {

QString goldenPath(const QString& name) {
    return QDir(QStringLiteral(VARKEL_GOLDEN_DIR)).filePath(name);
}

// A report file's lines, read independently of the window.
QStringList reportLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringDecoder gbk("GBK");
    QString text = gbk.decode(file.readAll());
    text.chop(2); // the last line's CR LF
    return text.split(u"\r\n"_qs);
}

// The text of a PDF as pdftotext lays it out, keeping columns; empty when it cannot be read.
QString pdfText(const QString& path) {
    const QString program = QStandardPaths::findExecutable(u"pdftotext"_qs);
    if (program.isEmpty()) return {};
    QProcess p;
    p.start(program, {u"-layout"_qs, u"-enc"_qs, u"UTF-8"_qs, path, u"-"_qs});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).remove(u'\f');
}

// The pages of a PDF as pdftotext lays them out; empty when it cannot be read.
QStringList pdfPages(const QString& path) {
    const QString program = QStandardPaths::findExecutable(u"pdftotext"_qs);
    if (program.isEmpty()) return {};
    QProcess p;
    p.start(program, {u"-layout"_qs, u"-enc"_qs, u"UTF-8"_qs, path, u"-"_qs});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    pages.removeLast(); // after the last page's form feed
    return pages;
}

// The lines that hold anything, each with its blanks folded: how pdftotext's layout and the
// report can be compared line for line, whatever widths it gives the gaps.
QStringList inkedLines(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        if (!line.simplified().isEmpty()) out << line.simplified();
    return out;
}

// The lines of a printed page that the book holds: its footer "第 n 页 共 m 页" taken off.
QStringList bodyLines(const QStringList& lines) {
    static const QRegularExpression footer(u"^第 \\d+ 页 共 \\d+ 页$"_qs);
    QStringList out;
    for (const QString& line : inkedLines(lines))
        if (!footer.match(line).hasMatch()) out << line;
    return out;
}

// Every printed page's lines, one after the other, without their footers.
QStringList printedBody(const QString& pdf) {
    QStringList out;
    for (const QString& page : pdfPages(pdf))
        out << bodyLines(page.split(u'\n'));
    return out;
}

// The signature line with blank lines to sign on, as pdftotext shows it.
QString blankSignature() {
    return QString::fromStdString(io::signatureLine({})).simplified();
}

// What `pdfimages -list` says of a PDF's pictures: page (from 1), width and height of each.
QList<QList<int>> pdfImages(const QString& path) {
    QProcess p;
    p.start(u"pdfimages"_qs, {u"-list"_qs, path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
    QList<QList<int>> out;
    const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (const QString& row : rows.mid(2)) {
        const QStringList cells = row.simplified().split(u' ');
        if (cells.size() > 4)
            out << QList<int>{cells[0].toInt(), cells[3].toInt(), cells[4].toInt()};
    }
    return out;
}

QStringList toStrings(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines)
        out << QString::fromStdString(line);
    return out;
}

// The run of a golden case, as the input window hands it over.
std::shared_ptr<const RunOutput> goldenBook(const QString& argsName) {
    std::optional<RunOutput> run = testing::goldenRun(argsName);
    return run ? std::make_shared<const RunOutput>(std::move(*run)) : nullptr;
}

} // namespace

class ResultsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        installFontSubstitutes();
        report = reportLines(goldenPath(u"default.tmp"_qs));
        QVERIFY(report.size() > 100);
    }

    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        dialogs = std::make_unique<testing::FakeDialogs>();
        form = std::make_unique<ResultsWindow>(*dialogs);
        view = form->findChild<QPlainTextEdit*>(u"RTBox1"_qs);
        QVERIFY(view);
        const std::shared_ptr<const RunOutput> run = goldenBook(u"default.args"_qs);
        QVERIFY(run);
        form->showBook(run);
    }

    void hasItsCaptionButtonsPlacesAndFonts() {
        QCOMPARE(form->windowTitle(), u" 计 算 结 果"_qs);
        QCOMPARE(form->size(), QSize(687, 556));
        QCOMPARE(form->font().pointSizeF(), 10.5);
        // The book and its moment diagrams are two tabs where the book's view used to stand.
        auto* tabs = form->findChild<QTabWidget*>(u"Tabs"_qs);
        QVERIFY(tabs);
        QCOMPARE(tabs->geometry(), QRect(0, 0, 689, 513));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), u"计算书"_qs);
        QCOMPARE(tabs->tabText(1), u"弯矩图"_qs);
        QCOMPARE(tabs->widget(0), view);
        QCOMPARE(tabs->currentIndex(), 0);
        const struct {
            const char* name;
            QString text;
            QRect place;
        } buttons[] = {
            {"Command1", u"保存到文件"_qs, {208, 520, 97, 25}},
            {"Command2", u" 文件打印"_qs, {312, 520, 97, 25}},
            {"Command100", u"返  回"_qs, {416, 520, 97, 25}},
        };
        for (const auto& b : buttons) {
            auto* button = form->findChild<QPushButton*>(QString::fromLatin1(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(), b.text);
            QCOMPARE(button->geometry(), b.place);
            QCOMPARE(button->font().pointSizeF(), 9.0);
            QCOMPARE(button->isDefault(), b.text == u"保存到文件"_qs);
        }
        QCOMPARE(view->font().pointSizeF(), 9.0);
        QCOMPARE(view->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(!view->isReadOnly());
        // The face the view shows must have Chinese, or the report shows boxes.
        const QString shown = QFontInfo(view->font()).family();
        QVERIFY2(QFontDatabase::writingSystems(shown).contains(QFontDatabase::SimplifiedChinese),
                 qPrintable(shown));
    }

    // The run's lines as the report file holds them, without reading the file.
    void showsTheReportLinesExactly() {
        QCOMPARE(view->toPlainText().split(u'\n'), report);
        QCOMPARE(view->document()->blockCount(), report.size());
        // The next run's book replaces the last one.
        form->showBook(goldenBook(u"open-pool.args"_qs));
        QCOMPARE(view->toPlainText().split(u'\n'), reportLines(goldenPath(u"open-pool.tmp"_qs)));
    }

    // The tabs grow with the window, and the buttons keep their height above its bottom edge;
    // back at its first size, every control is where it was.
    void resizes() {
        form->show();
        testing::waitForExposed(form.get());
        QWidget* tabs = form->findChild<QTabWidget*>(u"Tabs"_qs);
        const QRect viewAt = tabs->geometry();
        QList<QRect> buttonsAt;
        const char* names[] = {"Command1", "Command2", "Command100"};
        for (const char* name : names)
            buttonsAt << form->findChild<QPushButton*>(QString::fromLatin1(name))->geometry();
        const QSize first = form->size();
        form->resize(first + QSize(200, 150));
        QCOMPARE(tabs->geometry(), viewAt.adjusted(0, 0, 200, 150));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(form->findChild<QPushButton*>(QString::fromLatin1(names[i]))->geometry(),
                     buttonsAt[i].translated(0, 150));
        form->resize(first);
        QCOMPARE(tabs->geometry(), viewAt);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(form->findChild<QPushButton*>(QString::fromLatin1(names[i]))->geometry(),
                     buttonsAt[i]);
    }

    // Unedited, the book saved is the one the command line writes for the same run: the run's
    // lines with the project texts, byte for byte.
    void savesTheRunsBookWithItsProject() {
        io::ProjectTexts project;
        project.project = "某水厂";
        project.designer = "张三";
        const std::shared_ptr<const RunOutput> run = goldenBook(u"design-default.args"_qs);
        QVERIFY(run);
        form->showBook(run, project);
        const QString path = dir->filePath(u"book.rtf"_qs);
        dialogs->savePath = path;
        click("Command1");
        QCOMPARE(dialogs->warnings, QStringList());
        QCOMPARE(testing::fileBytes(path), QByteArray::fromStdString(io::bookRtf(*run, project)));
    }

    // The view's own contents as they stand, the user's edits included, whatever the name: the
    // book handed in as the unedited one is, with the same pictures, which stay after the line
    // they followed, the header and the signatures.
    void savesTheViewAsRtfThatAReaderReadsBack() {
        if (testing_rtf::unrtfProgram().isEmpty()) QSKIP("unrtf is not in PATH");
        io::ProjectTexts project;
        project.item = "清水池";
        const std::shared_ptr<const RunOutput> run = goldenBook(u"default.args"_qs);
        form->showBook(run, project);
        const QString path = dir->filePath(u"book.txt"_qs);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file");
        old.close();
        view->moveCursor(QTextCursor::Start);
        QTest::keyClicks(view, u"x  "_qs);
        QTest::keyClick(view, Qt::Key_Return);
        dialogs->savePath = path;
        click("Command1");
        QCOMPARE(dialogs->warnings, QStringList());
        QCOMPARE(dialogs->messages, QStringList{u"已保存|计算书已经保存到 "_qs + path});
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{u"book.txt"_qs});
        QStringList edited = report;
        edited.prepend(u"x  "_qs);
        std::vector<std::string> lines;
        for (const QString& line : edited)
            lines.push_back(line.toStdString());
        QCOMPARE(testing::fileBytes(path), QByteArray::fromStdString(io::handedInRtf(
                                               {lines, diagrams::linesBeforePictures(*run) + 1,
                                                diagrams::momentPictures(*run), project},
                                               {9})));
        const testing_rtf::UnrtfText read = testing_rtf::unrtfText(path);
        QVERIFY2(read.text, qPrintable(read.error));
        // unrtf says where each picture stands, and a blank line after it.
        QStringList text;
        const QStringList readLines = read.text->split(u'\n');
        for (qsizetype i = 0; i < readLines.size(); ++i) {
            if (readLines[i].startsWith(u"### picture data found"_qs)) {
                ++i;
                continue;
            }
            text << readLines[i];
        }
        QCOMPARE(text, edited << QString() << QString::fromStdString(io::signatureLine(project))
                              << QString());
    }

    // Every save offers RTF documents and adds ".rtf" to a name typed without a suffix.
    void offersRtfDocumentsAndTheirSuffix() {
        click("Command1");
        dialogs->savePath = dir->filePath(u"a.rtf"_qs);
        click("Command1");
        QCOMPARE(dialogs->saveFilters, (QStringList{bookFileFilter(), bookFileFilter()}));
        QVERIFY(bookFileFilter().startsWith(u"RTF 文档 (*.rtf)"_qs));
        for (const FileChoice& choice : dialogs->saveChoices)
            QCOMPARE(choice.defaultSuffix, u"rtf"_qs);
    }

    void cancelledSaveWritesAndShowsNothing() {
        click("Command1");
        QCOMPARE(dialogs->saveFilters.size(), 1);
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(dialogs->messages, QStringList());
        QCOMPARE(dialogs->warnings, QStringList());
    }

    void warnsOfASaveThatFails() {
        const QString path = dir->filePath(u"missing/book.rtf"_qs);
        dialogs->savePath = path;
        click("Command1");
        QCOMPARE(dialogs->messages, QStringList());
        QCOMPARE(dialogs->warnings.size(), 1);
        QVERIFY2(dialogs->warnings[0].startsWith(u"无法保存|"_qs),
                 qPrintable(dialogs->warnings[0]));
        QVERIFY2(dialogs->warnings[0].contains(path), qPrintable(dialogs->warnings[0]));
        QVERIFY(!QFile::exists(path));
    }

    // Esc presses the save button wherever the focus is; Enter presses the focused button, and
    // the save button when no button has the focus.
    void keys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("prints");
        QTest::addColumn<int>("returns");
        QTest::newRow("Esc in the view") << u"RTBox1"_qs << int(Qt::Key_Escape) << 1 << 0 << 0;
        QTest::newRow("Esc on print") << u"Command2"_qs << int(Qt::Key_Escape) << 1 << 0 << 0;
        QTest::newRow("Esc on return") << u"Command100"_qs << int(Qt::Key_Escape) << 1 << 0 << 0;
        QTest::newRow("Enter on save") << u"Command1"_qs << int(Qt::Key_Return) << 1 << 0 << 0;
        QTest::newRow("Enter on print") << u"Command2"_qs << int(Qt::Key_Return) << 0 << 1 << 0;
        QTest::newRow("keypad Enter on return")
            << u"Command100"_qs << int(Qt::Key_Enter) << 0 << 0 << 1;
        QTest::newRow("Enter on the window") << u"Form2"_qs << int(Qt::Key_Return) << 1 << 0 << 0;
    }

    void keys() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QSignalSpy returned(form.get(), &ResultsWindow::returned);
        form->show();
        testing::waitForActive(form.get());
        QWidget* target =
            focus == form->objectName() ? form.get() : form->findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QTEST(int(dialogs->saveFilters.size()), "saves");
        QTEST(int(dialogs->printSelectionChosen.size()), "prints");
        QTEST(int(returned.size()), "returns");
    }

    void printsTheWholeReportInItsColumns() {
        dialogs->printPdfPath = dir->filePath(u"book.pdf"_qs);
        click("Command2");
        QCOMPARE(dialogs->warnings, QStringList());
        QCOMPARE(dialogs->printSelectionChosen, QList<bool>{false});
        const QStringList printed = pdfText(*dialogs->printPdfPath).split(u'\n');
        // Every line once, in order, over every page: none lost at a page's foot, none twice;
        // then the signature line.
        QCOMPARE(printedBody(*dialogs->printPdfPath), inkedLines(report) << blankSignature());
        // Items under one another in the report stand under one another on paper.
        const auto column = [&](const QString& item) {
            for (const QString& line : printed)
                if (line.contains(item)) return line.indexOf(item);
            return qsizetype(-1);
        };
        QVERIFY(column(u"水池宽度B="_qs) > 0);
        QCOMPARE(column(u"水池宽度B="_qs), column(u"顶板厚度h2="_qs));
        QCOMPARE(column(u"池壁高度h0="_qs), column(u"垫层厚度h3="_qs));
    }

    void printsOnlyTheSelection() {
        const QTextBlock first = view->document()->findBlockByNumber(12);
        const QTextBlock last = view->document()->findBlockByNumber(15);
        QTextCursor cursor(view->document());
        cursor.setPosition(first.position());
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        dialogs->printPdfPath = dir->filePath(u"part.pdf"_qs);
        click("Command2");
        QCOMPARE(dialogs->warnings, QStringList());
        QCOMPARE(dialogs->printSelectionChosen, QList<bool>{true});
        QCOMPARE(printedBody(*dialogs->printPdfPath), inkedLines(report.mid(12, 4)));
    }

    // Page 2 alone: one page, the second one as the whole book prints it.
    void printsTheChosenPagesOnly() {
        dialogs->printPdfPath = dir->filePath(u"all.pdf"_qs);
        click("Command2");
        const QStringList all = pdfPages(*dialogs->printPdfPath);
        QVERIFY(all.size() > 2);
        dialogs->printPdfPath = dir->filePath(u"second.pdf"_qs);
        dialogs->printPages = {2, 2};
        click("Command2");
        QCOMPARE(dialogs->warnings, QStringList());
        const QStringList second = pdfPages(*dialogs->printPdfPath);
        QCOMPARE(second.size(), 1);
        QCOMPARE(inkedLines(second[0].split(u'\n')), inkedLines(all[1].split(u'\n')));
        QVERIFY(inkedLines(second[0].split(u'\n')).size() > 10);
    }

    // A range of pages is a range of the book's pages, whatever is selected.
    void printsTheChosenPagesOfTheBookWhenTextIsSelected() {
        QTextCursor cursor(view->document());
        cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 3);
        view->setTextCursor(cursor);
        dialogs->printPdfPath = dir->filePath(u"first.pdf"_qs);
        dialogs->printPages = {1, 1};
        click("Command2");
        QCOMPARE(dialogs->printSelectionChosen, QList<bool>{true});
        const QStringList pages = pdfPages(*dialogs->printPdfPath);
        QCOMPARE(pages.size(), 1);
        const QStringList printed = bodyLines(pages[0].split(u'\n'));
        QVERIFY(printed.size() > 10);
        QCOMPARE(printed, inkedLines(report).mid(0, printed.size()));
    }

    void warnsOfPagesTheBookDoesNotHave() {
        dialogs->printPdfPath = dir->filePath(u"all.pdf"_qs);
        click("Command2");
        const qsizetype pages = pdfPages(*dialogs->printPdfPath).size();
        const QString path = dir->filePath(u"none.pdf"_qs);
        dialogs->printPdfPath = path;
        dialogs->printPages = {int(pages) + 1, int(pages) + 2};
        click("Command2");
        QCOMPARE(dialogs->warnings, QStringList{u"无法打印|所选的页不在计算书中：计算书共 "_qs +
                                                QString::number(pages) + u" 页"_qs});
        QVERIFY(!QFile::exists(path));
    }

    // The printer dialog starts from the saved book's page: A4 with margins of 20 mm, turned on
    // its side for a book whose widest line needs it, which then prints whole.
    void printsOnTheBooksPage_data() {
        QTest::addColumn<QString>("book");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("default") << u"default.tmp"_qs << false;
        QTest::newRow("deep walls in ground water") << u"deep-ground-water.tmp"_qs << true;
    }

    void printsOnTheBooksPage() {
        QFETCH(QString, book);
        QFETCH(bool, landscape);
        form->showBook(goldenBook(QString(book).replace(u".tmp"_qs, u".args"_qs)));
        dialogs->printPdfPath = dir->filePath(u"book.pdf"_qs);
        click("Command2");
        QCOMPARE(dialogs->printLayouts.size(), 1);
        const QPageLayout page = dialogs->printLayouts[0];
        QCOMPARE(page.pageSize().id(), QPageSize::A4);
        QCOMPARE(page.orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QMarginsF margins = page.margins(QPageLayout::Millimeter);
        for (const double m : {margins.left(), margins.top(), margins.right(), margins.bottom()})
            QVERIFY2(std::abs(m - 20.0) < 0.01, qPrintable(QString::number(m)));
        QCOMPARE(printedBody(*dialogs->printPdfPath), inkedLines(reportLines(goldenPath(book)))
                                                          << blankSignature());
    }

    void cancelledPrinterDialogPrintsNothing() {
        click("Command2");
        QCOMPARE(dialogs->printSelectionChosen, QList<bool>{false});
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(dialogs->warnings, QStringList());
        QCOMPARE(dialogs->messages, QStringList());
    }

    void warnsOfAPrintThatCannotStart() {
        const QString path = dir->filePath(u"missing/book.pdf"_qs);
        dialogs->printPdfPath = path;
        click("Command2");
        QCOMPARE(dialogs->warnings.size(), 1);
        QVERIFY2(dialogs->warnings[0].contains(path), qPrintable(dialogs->warnings[0]));
        QVERIFY(!QFile::exists(path));
    }

    // The printed book as it is handed in: the header on every page with the project's texts,
    // "第 n 页 共 m 页" at every page's foot, the moment diagrams after section 五 at their size,
    // and the signature line with the names after the closing line, on its page.
    void printsTheBookToHandIn() {
        io::ProjectTexts project{"某水厂改造工程", "清水池", "张三", "", "王五"};
        const std::shared_ptr<const RunOutput> run = goldenBook(u"design-default.args"_qs);
        form->showBook(run, project);
        dialogs->printPdfPath = dir->filePath(u"book.pdf"_qs);
        click("Command2");
        QCOMPARE(dialogs->warnings, QStringList());
        const QStringList pages = pdfPages(*dialogs->printPdfPath);
        QVERIFY(pages.size() > 2);
        const QString header = QString::fromStdString(io::pageHeader(project)).simplified();
        QStringList body;
        for (qsizetype n = 0; n < pages.size(); ++n) {
            const QStringList lines = inkedLines(pages[n].split(u'\n'));
            QVERIFY(lines.size() > 2);
            QCOMPARE(lines.first(), header);
            QCOMPARE(lines.last(),
                     QString::fromStdString(io::pageFooter(int(n) + 1, int(pages.size()))));
            body << lines.mid(1, lines.size() - 2);
        }
        const QString signature = QString::fromStdString(io::signatureLine(project)).simplified();
        QCOMPARE(body, inkedLines(toStrings(run->lines())) << signature);
        // The closing line and the signatures stand on the last page.
        const QStringList last = inkedLines(pages.last().split(u'\n'));
        QCOMPARE(last.mid(last.size() - 3, 2),
                 (QStringList{inkedLines(toStrings(run->lines())).last(), signature}));
        // Each picture at its pixels, on a page from the one of section 五's last line on.
        const std::vector<diagrams::Picture> pictures = diagrams::momentPictures(*run);
        const QList<QList<int>> images = pdfImages(*dialogs->printPdfPath);
        QCOMPARE(images.size(), qsizetype(pictures.size()));
        const QString fiveEnds =
            QString::fromStdString(run->lines()[diagrams::linesBeforePictures(*run) - 1])
                .simplified();
        qsizetype fivePage = 0;
        while (fivePage < pages.size() &&
               !inkedLines(pages[fivePage].split(u'\n')).contains(fiveEnds))
            ++fivePage;
        for (qsizetype i = 0; i < images.size(); ++i) {
            QVERIFY(images[i][0] >= fivePage + 1);
            QCOMPARE(images[i][1], pictures[std::size_t(i)].width);
            QCOMPARE(images[i][2], pictures[std::size_t(i)].height);
        }
    }

    // The tab 弯矩图 shows the pictures the saved book holds, decoded from the same bytes, drawn
    // when first shown; a screenshot of it for two wall cases is kept for a person to look at.
    void showsTheMomentDiagramsInTheirTab_data() {
        QTest::addColumn<QString>("args");
        QTest::newRow("two-way walls") << u"default.args"_qs;
        QTest::newRow("cantilevers with section 六") << u"design-open-too-thin-plain-bars.args"_qs;
    }

    void showsTheMomentDiagramsInTheirTab() {
        QFETCH(QString, args);
        const std::shared_ptr<const RunOutput> run = goldenBook(args);
        form->showBook(run);
        auto* tabs = form->findChild<QTabWidget*>(u"Tabs"_qs);
        auto* diagrams = form->findChild<DiagramsView*>(u"Diagrams"_qs);
        QVERIFY(tabs && diagrams);
        QVERIFY(diagrams->pictures().empty());
        form->show();
        testing::waitForExposed(form.get());
        tabs->setCurrentWidget(diagrams);
        const std::vector<diagrams::Picture> pictures = diagrams::momentPictures(*run);
        QCOMPARE(diagrams->pictures().size(), pictures.size());
        for (std::size_t i = 0; i < pictures.size(); ++i)
            QCOMPARE(diagrams->pictures()[i],
                     QImage::fromData(QByteArray::fromStdString(pictures[i].png), "PNG"));
        const QString shot = QStringLiteral(VARKEL_SCREENSHOT_DIR) + u"/moment-diagrams-"_qs +
                             QString(args).replace(u".args"_qs, u".png"_qs);
        QVERIFY(QDir().mkpath(QStringLiteral(VARKEL_SCREENSHOT_DIR)));
        QVERIFY(form->grab().save(shot));
        // The next run's book empties the tab until it is drawn again.
        form->showBook(goldenBook(u"deep-both.args"_qs));
        QCOMPARE(diagrams->pictures().size(), std::size_t(2));
    }

    // The return button and the window's frame both hide it and give the input window back.
    void returns_data() {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("return button") << false;
        QTest::newRow("frame") << true;
    }

    void returns() {
        QFETCH(bool, byFrame);
        QSignalSpy returned(form.get(), &ResultsWindow::returned);
        form->show();
        testing::waitForExposed(form.get());
        if (byFrame)
            form->close();
        else
            click("Command100");
        QVERIFY(!form->isVisible());
        QCOMPARE(returned.size(), 1);
        // Shown again, it still holds the report.
        form->show();
        QCOMPARE(view->toPlainText().split(u'\n'), report);
    }

    // Closing every window at the program's end finds this one hidden: nothing to return to.
    void closingItHiddenReturnsNothing() {
        QSignalSpy returned(form.get(), &ResultsWindow::returned);
        QVERIFY(form->close());
        QCOMPARE(returned.size(), 0);
    }

  private:
    void click(const char* name) {
        auto* b = form->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY(b);
        b->click();
    }

    QStringList report;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<testing::FakeDialogs> dialogs;
    std::unique_ptr<ResultsWindow> form;
    QPlainTextEdit* view = nullptr;
};

} // namespace varkel::app

QTEST_MAIN(varkel::app::ResultsWindowTest)
#include "results_window_test.moc"
