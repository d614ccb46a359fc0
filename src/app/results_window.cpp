#include "app/results_window.h"

#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/printtext.h"
#include "app/twips.h"
#include "io/atomicfile.h"
#include "io/reporttext.h"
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
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace varkel::app {
namespace {

// The save dialog's list from its second showing on: all files, or RTF files.
const QString savedFilter = u"All Files (*.*);;rtf Files(*.rtf)"_qs;

QString title() {
    return QString::fromUtf16(applicationTitle);
}

QPlainTextEdit* makeView(QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(u"RTBox1"_qs);
    view->setGeometry(twipsRect(0, 0, 10335, 7695));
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
    resize(twips(10305), twips(8340));
    view_ = makeView(this);
    save_ = button("Command1", u"保存到文件"_qs, twipsRect(3120, 7800, 1455, 375));
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, &ResultsWindow::save);
    auto* print = button("Command2", u" 文件打印"_qs, twipsRect(4680, 7800, 1455, 375));
    connect(print, &QPushButton::clicked, this, &ResultsWindow::print);
    auto* back = button("Command100", u"返  回"_qs, twipsRect(6240, 7800, 1455, 375));
    connect(back, &QPushButton::clicked, this, &ResultsWindow::giveBack);
}

QPushButton* ResultsWindow::button(const char* name, const QString& text, QRect place) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setFont(face(songFace, 9));
    return b;
}

std::optional<QString> ResultsWindow::loadReport(const QString& path) {
    const Result<std::vector<std::string>> report =
        io::readReportText(QFile::encodeName(path).toStdString());
    if (!report.ok()) return QString::fromStdString(report.error().message);
    QStringList lines;
    for (const std::string& line : *report)
        lines << QString::fromStdString(line);
    view_->setPlainText(lines.join(u'\n'));
    view_->moveCursor(QTextCursor::Start);
    return std::nullopt;
}

void ResultsWindow::save() {
    const std::optional<QString> path = dialogs_.saveFileName(this, {.filter = saveFilter_});
    saveFilter_ = savedFilter;
    if (!path) return;
    const std::string rtf =
        io::rtfDocument(utf8Lines(view_->toPlainText()), {view_->font().pointSizeF()});
    const io::FileTarget target{
        QFile::encodeName(*path).toStdString(), io::Existing::FollowLinks, "报告文件", {}};
    if (const Status written = io::writeFile(target, rtf); !written) {
        dialogs_.warning(this, title(), QString::fromStdString(written.error().message));
        return;
    }
    dialogs_.message(this, title(), u"计算书已经保存到 "_qs + QDir::toNativeSeparators(*path));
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
        dialogs_.warning(this, title(), *error);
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

} // namespace varkel::app
