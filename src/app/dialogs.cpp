#include "app/dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace varkel::app {
namespace {

// The file list's size, type and date columns in the program's language. Qt's file model writes
// sizes and dates in the system's locale ("12 bytes", "31 Dec 2026"), and a folder's type through
// a context that Debian's Chinese catalogue of Qt 6 lacks ("Folder"); the rest it translates.
class ChineseFileColumns final : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo file = files->fileInfo(mapToSource(index));
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        switch (index.column()) {
        case 1: // the size; a folder has none
            return file.isDir() ? QString() : chinese.formattedDataSize(file.size());
        case 2: // a file's type Qt takes from the MIME database's own Chinese
            return file.isDir() ? u"文件夹"_qs : QIdentityProxyModel::data(index, role);
        default:
            return chinese.toString(file.lastModified(), QLocale::ShortFormat);
        }
    }
};

// Qt's own dialog speaks the program's language; a desktop's own dialog speaks the system's.
std::optional<QString> chooseFile(QWidget* parent, const FileChoice& choice, bool save,
                                  QString& last) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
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
