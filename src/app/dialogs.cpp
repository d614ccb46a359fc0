#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace varkel::app {
namespace {

// Qt's own dialog speaks the program's language; a desktop's own dialog speaks the system's.
std::optional<QString> chooseFile(QWidget* parent, const FileChoice& choice, bool save,
                                  QString& last) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (save) {
        // It asks before overwriting unless told not to.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.setDefaultSuffix(choice.defaultSuffix);
    const QString start = choice.start.isEmpty() ? last : choice.start;
    if (!start.isEmpty()) dialog.selectFile(start);
    if (choice.filter.isEmpty()) {
        // Qt has no call that leaves the list of types out; these are its widgets' names.
        for (const char* name : {"fileTypeCombo", "fileTypeLabel"})
            if (auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(name)))
                widget->hide();
    } else {
        dialog.setNameFilters(choice.filter.split(u";;"_qs));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    last = dialog.selectedFiles().constFirst();
    return last;
}

} // namespace

std::optional<QString> QtDialogs::saveFileName(QWidget* parent, const FileChoice& choice) {
    return chooseFile(parent, choice, true, lastPaths_[choice.defaultSuffix]);
}

std::optional<QString> QtDialogs::openFileName(QWidget* parent, const FileChoice& choice) {
    return chooseFile(parent, choice, false, lastPaths_[choice.defaultSuffix]);
}

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter& printer, bool selectionChosen) {
    QPrintDialog dialog(&printer, parent);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    // The range is the program's to print, page by page as the book is printed: left to the
    // print system, it would be lost on the way to a file.
    options.setFlag(QAbstractPrintDialog::PrintPageRange, true);
    options.setFlag(QAbstractPrintDialog::PrintSelection, selectionChosen);
    dialog.setOptions(options);
    if (selectionChosen) {
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
    }
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
}

void QtDialogs::message(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

SaveAnswer QtDialogs::askToSave(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // Qt's own Chinese names these buttons otherwise; these are the program's words.
    QPushButton* save = box.addButton(u"保存"_qs, QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(u"不保存"_qs, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(u"取消"_qs, QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveAnswer::Save;
    if (box.clickedButton() == discard) return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

} // namespace varkel::app
