#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace varkel::app {

std::optional<QString> QtDialogs::saveFileName(QWidget* parent, const QString& filter) {
    QFileDialog dialog(parent);
    // Qt's own dialog speaks the program's language; a desktop's own dialog speaks the system's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // It asks before overwriting unless told not to, and adds no extension.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!lastSavePath_.isEmpty()) dialog.selectFile(lastSavePath_);
    if (filter.isEmpty()) {
        // Qt has no call that leaves the list of types out; these are its widgets' names.
        for (const char* name : {"fileTypeCombo", "fileTypeLabel"})
            if (auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(name)))
                widget->hide();
    } else {
        dialog.setNameFilters(filter.split(u";;"_qs));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    lastSavePath_ = dialog.selectedFiles().constFirst();
    return lastSavePath_;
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

} // namespace varkel::app
