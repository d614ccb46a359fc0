#include "app/results_window.h"

#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/printtext.h"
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
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace varkel::app {
namespace {

// The window as first shown, and its view and buttons in it: the view keeps its width beyond
// the window's and its gap to the bottom edge, the buttons their height above it, whatever the
// window's size.
const QSize windowSize(twips(10305), twips(8340));
const QRect viewPlace = twipsRect(0, 0, 10335, 7695);
constexpr int buttonTop = 7800;

QPlainTextEdit* makeView(QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(u"RTBox1"_qs);
    view->setGeometry(viewPlace);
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
    view_ = makeView(this);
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
    view_->setGeometry(QRect(viewPlace.topLeft(), viewPlace.size() + grown));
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

void ResultsWindow::showBook(std::shared_ptr<const RunOutput> run,
                             const io::ProjectTexts& project) {
    run_ = std::move(run);
    project_ = project;
    QStringList lines;
    if (run_)
        for (const std::string& line : run_->lines())
            lines << QString::fromStdString(line);
    view_->setPlainText(lines.join(u'\n'));
    view_->document()->setModified(false);
    view_->moveCursor(QTextCursor::Start);
}

std::string ResultsWindow::savedRtf() const {
    if (run_ && !view_->document()->isModified()) return io::bookRtf(*run_, project_);
    return io::rtfDocument(utf8Lines(view_->toPlainText()), {view_->font().pointSizeF()});
}

void ResultsWindow::save() {
    const std::optional<QString> path =
        dialogs_.saveFileName(this, {.filter = bookFileFilter(), .defaultSuffix = u"rtf"_qs});
    if (!path) return;
    const io::FileTarget target{
        QFile::encodeName(*path).toStdString(), io::Existing::FollowLinks, "计算书", {}};
    if (const Status written = io::writeFile(target, savedRtf()); !written) {
        dialogs_.warning(this, u"无法保存"_qs, QString::fromStdString(written.error().message));
        return;
    }
    dialogs_.message(this, u"已保存"_qs, u"计算书已经保存到 "_qs + QDir::toNativeSeparators(*path));
}

void ResultsWindow::print() {
    const QTextCursor cursor = view_->textCursor();
    const bool selection = cursor.hasSelection();
    const QString book = view_->toPlainText();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(bookPageLayout(book, view_->font()));
    if (!dialogs_.choosePrinter(this, printer, selection)) return;
    // What the dialog's all-or-selection choice says does not matter: a selection is printed
    // whenever there is one. A range of pages is a range of the book's pages.
    const bool pages = printer.printRange() == QPrinter::PageRange;
    const QString text = selection && !pages ? cursor.selection().toPlainText() : book;
    if (auto error = printPlainText(text, view_->font(), printer))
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
