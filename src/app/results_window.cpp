#include "app/results_window.h"

#include "app/diagrams_view.h"
#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/print_book.h"
#include "app/twips.h"
#include "io/atomicfile.h"
#include "io/rtf.h"

#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace varkel::app {
namespace {

// The window as first shown, and its tabs and buttons in it: the tabs keep their width beyond
// the window's and their gap to the bottom edge, the buttons their height above it, whatever
// the window's size.
const QSize windowSize(twips(10305), twips(8340));
const QRect tabsPlace = twipsRect(0, 0, 10335, 7695);
constexpr int buttonTop = 7800;

// A moment diagram from the PNG bytes the saved book holds: the tab and the printout draw it as
// the book has it.
QImage decoded(const diagrams::Picture& picture) {
    return QImage::fromData(QByteArray::fromStdString(picture.png), "PNG");
}

QPlainTextEdit* makeView(QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(u"RTBox1"_qs);
    QFont font = face(songFace, 9);
    font.setStyleHint(QFont::TypeWriter); // the report's columns need fixed pitch
    view->setFont(font);
    // The report's lines stay lines: a line wider than the view scrolls instead of wrapping.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    return view;
}

std::vector<std::string> utf8Lines(const QString& text) {
    std::vector<std::string> lines;
    for (const QString& line : text.split(u'\n'))
        lines.push_back(line.toStdString());
    return lines;
}

// The page the saved book is laid out on, so that print and file agree: A4, on its side when
// the widest line needs it.
QPageLayout bookPageLayout(const QString& book, const QFont& font) {
    const io::RtfPage page = io::rtfPage(utf8Lines(book), {font.pointSizeF()});
    const double margin = page.margin / 1440.0 * 25.4;
    return QPageLayout(QPageSize(QPageSize::A4),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

} // namespace

ResultsWindow::ResultsWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs) {
    setObjectName(u"Form2"_qs);
    setWindowTitle(u" 计 算 结 果"_qs);
    setWindowIcon(QIcon(u":/pictures/results-icon.svg"_qs));
    setFont(face(songFace, 10.5));
    move(twips(855), twips(345));
    resize(windowSize);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(u"Tabs"_qs);
    tabs_->setGeometry(tabsPlace);
    tabs_->setFont(face(songFace, 9));
    view_ = makeView(tabs_);
    tabs_->addTab(view_, u"计算书"_qs);
    diagrams_ = new DiagramsView(tabs_);
    tabs_->addTab(diagrams_, u"弯矩图"_qs);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tabs_->widget(tab) == diagrams_) showDiagrams();
    });
    save_ = button("Command1", u"保存到文件"_qs, twipsRect(3120, buttonTop, 1455, 375));
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, &ResultsWindow::save);
    auto* print = button("Command2", u" 文件打印"_qs, twipsRect(4680, buttonTop, 1455, 375));
    connect(print, &QPushButton::clicked, this, &ResultsWindow::print);
    auto* back = button("Command100", u"返  回"_qs, twipsRect(6240, buttonTop, 1455, 375));
    connect(back, &QPushButton::clicked, this, &ResultsWindow::giveBack);
    buttons_ = {save_, print, back};
}

void ResultsWindow::resizeEvent(QResizeEvent* event) {
    const QSize grown = event->size() - windowSize;
    tabs_->setGeometry(QRect(tabsPlace.topLeft(), tabsPlace.size() + grown));
    for (QPushButton* b : buttons_)
        b->move(b->x(), twips(buttonTop) + grown.height());
    QWidget::resizeEvent(event);
}

QPushButton* ResultsWindow::button(const char* name, const QString& text, QRect place) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setFont(face(songFace, 9));
    return b;
}

void ResultsWindow::showBook(std::shared_ptr<const RunOutput> run, const io::ProjectTexts& project,
                             const QString& inputFile) {
    inputFile_ = inputFile;
    run_ = std::move(run);
    project_ = project;
    pictures_.reset();
    QStringList lines;
    if (run_)
        for (const std::string& line : run_->lines())
            lines << QString::fromStdString(line);
    view_->setPlainText(lines.join(u'\n'));
    view_->document()->setModified(false);
    view_->moveCursor(QTextCursor::Start);
    picturesPlace_ = QTextCursor(
        view_->document()->findBlockByNumber(run_ ? int(diagrams::linesBeforePictures(*run_)) : 0));
    diagrams_->setPictures({});
    if (tabs_->currentWidget() == diagrams_) showDiagrams();
}

const std::vector<diagrams::Picture>& ResultsWindow::pictures() {
    if (!pictures_)
        pictures_ = run_ ? diagrams::momentPictures(*run_) : std::vector<diagrams::Picture>{};
    return *pictures_;
}

void ResultsWindow::showDiagrams() {
    if (!diagrams_->pictures().empty() || !run_) return;
    std::vector<QImage> images;
    for (const diagrams::Picture& p : pictures())
        images.push_back(decoded(p));
    diagrams_->setPictures(std::move(images));
}

int ResultsWindow::picturesAfter() const {
    return picturesPlace_.isNull() ? 0 : picturesPlace_.block().blockNumber();
}

std::string ResultsWindow::savedRtf() {
    if (run_ && !view_->document()->isModified()) return io::bookRtf(*run_, project_);
    return io::handedInRtf(
        {utf8Lines(view_->toPlainText()), std::size_t(picturesAfter()), pictures(), project_},
        {view_->font().pointSizeF()});
}

void ResultsWindow::save() {
    const std::optional<QString> path =
        dialogs_.saveFileName(this, {.filter = bookFileFilter(), .defaultSuffix = u"rtf"_qs});
    if (!path) return;
    // The input file, whatever path leads to it, is no place for the book.
    std::vector<io::ReadFile> inputs;
    if (!inputFile_.isEmpty())
        if (auto input = io::readFileAt(QFile::encodeName(inputFile_).toStdString(), "输入文件"))
            inputs.push_back(std::move(*input));
    const io::FileTarget target{QFile::encodeName(*path).toStdString(), io::Existing::FollowLinks,
                                "计算书", std::move(inputs)};
    if (const Status written = io::writeFile(target, savedRtf()); !written) {
        dialogs_.warning(this, u"无法保存"_qs, QString::fromStdString(written.error().message));
        return;
    }
    dialogs_.message(this, u"已保存"_qs, u"计算书已经保存到 "_qs + QDir::toNativeSeparators(*path));
}

void ResultsWindow::print() {
    const QTextCursor cursor = view_->textCursor();
    const bool selection = cursor.hasSelection();
    const QString text = view_->toPlainText();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(bookPageLayout(text, view_->font()));
    if (!dialogs_.choosePrinter(this, printer, selection)) return;
    // What the dialog's all-or-selection choice says does not matter: a selection is printed
    // whenever there is one, its lines alone under the header. A range of pages is a range of
    // the whole book's pages.
    PrintedBook book;
    book.header = QString::fromStdString(io::pageHeader(project_));
    if (selection && printer.printRange() != QPrinter::PageRange) {
        book.lines = cursor.selection().toPlainText().split(u'\n');
    } else {
        book.lines = text.split(u'\n');
        book.picturesAfter = picturesAfter();
        for (const diagrams::Picture& p : pictures())
            book.pictures.push_back(
                {decoded(p), QSizeF(p.width, p.height) / diagrams::dotsPerInch});
        book.signature = QString::fromStdString(io::signatureLine(project_));
    }
    if (auto error = printBook(book, view_->font(), printer))
        dialogs_.warning(this, u"无法打印"_qs, *error);
}

void ResultsWindow::giveBack() {
    hide();
    emit returned();
}

void ResultsWindow::keyPressEvent(QKeyEvent* event) {
    // As in a dialog: Esc presses the cancel button, which here is the save button; Enter the
    // button that has the focus, else the default button, the save button again.
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        save_->click();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused && focused->isEnabled() ? focused : save_)->click();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ResultsWindow::closeEvent(QCloseEvent* event) {
    // Closed by its frame, the window returns to the input window rather than leave the
    // program with no window shown. A hidden window being closed (the program ending) has
    // nothing to return to.
    if (!isVisible()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    giveBack();
}

QString bookFileFilter() {
    return u"RTF 文档 (*.rtf);;所有文件 (*)"_qs;
}

} // namespace varkel::app
