// The dialogs the windows ask a person to answer, behind one interface so that the widget
// tests can answer them without a person.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace varkel::app {

// What a file dialog offers and where it starts.
struct FileChoice {
    // The file-type list, types parted by ";;" ("" for no list at all).
    QString filter = {};
    // Added to a name chosen without a suffix ("varkel"), before the dialog asks whether to
    // overwrite; "" adds nothing.
    QString defaultSuffix = {};
    // The file the dialog starts at; "" for the one chosen last for the same suffix.
    QString start = {};
};

// The answers to the question whether to save changes before they would be lost.
enum class SaveAnswer { Save, Discard, Cancel };

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // The file-save dialog, asking before an existing file is overwritten: the chosen path, or
    // nothing when cancelled.
    virtual std::optional<QString> saveFileName(QWidget* parent, const FileChoice& choice) = 0;

    // The file-open dialog, for one existing file: its path, or nothing when cancelled.
    virtual std::optional<QString> openFileName(QWidget* parent, const FileChoice& choice) = 0;

    // The printer dialog, starting from printer's settings: all pages or a range of them, and
    // the selection too, chosen, when selectionChosen is set. True when the user accepted;
    // printer then holds the choices (its print range and pages among them).
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer, bool selectionChosen) = 0;

    // A message with a warning icon, and a message with no icon; both with an OK button.
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void message(QWidget* parent, const QString& title, const QString& text) = 0;

    // A question with the buttons 保存, 不保存 and 取消; Esc and closing the box are 取消.
    virtual SaveAnswer askToSave(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The platform's own dialogs and message boxes.
class QtDialogs final : public Dialogs {
  public:
    std::optional<QString> saveFileName(QWidget* parent, const FileChoice& choice) override;
    std::optional<QString> openFileName(QWidget* parent, const FileChoice& choice) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer, bool selectionChosen) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void message(QWidget* parent, const QString& title, const QString& text) override;
    SaveAnswer askToSave(QWidget* parent, const QString& title, const QString& text) override;

  private:
    // The file chosen last in a file dialog, by default suffix: the books and the input files
    // each start from their own.
    QHash<QString, QString> lastPaths_;
};

} // namespace varkel::app
