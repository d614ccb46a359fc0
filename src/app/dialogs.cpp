#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace varkel::app {

std::optional<QString> QtDialogs::saveFileName(QWidget* parent, const QString& filter) {
    // The dialog asks before overwriting unless told not to.
    const QString path = QFileDialog::getSaveFileName(parent, QString(), lastSavePath_, filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    lastSavePath_ = path;
    return path;
}

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter& printer, bool selectionChosen) {
    QPrintDialog dialog(&printer, parent);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options.setFlag(QAbstractPrintDialog::PrintPageRange, false);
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
