// The dialogs the windows ask a person to answer, behind one interface so that the widget
// tests can answer them without a person.
#pragma once

#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace varkel::app {

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // The file-save dialog, asking before an existing file is overwritten. filter is the
    // file-type list, types parted by ";;" ("" for no list at all); the result is the chosen
    // path, or nothing when cancelled.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& filter) = 0;

    // The printer dialog, starting from printer's settings: all pages or a range of them, and
    // the selection too, chosen, when selectionChosen is set. True when the user accepted;
    // printer then holds the choices (its print range and pages among them).
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer, bool selectionChosen) = 0;

    // A message with a warning icon, and a message with no icon; both with an OK button.
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void message(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The platform's own dialogs and message boxes.
class QtDialogs final : public Dialogs {
  public:
    std::optional<QString> saveFileName(QWidget* parent, const QString& filter) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer, bool selectionChosen) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void message(QWidget* parent, const QString& title, const QString& text) override;

  private:
    QString lastSavePath_; // the next save dialog starts from the file chosen last
};

// The title of the program's message boxes.
inline constexpr char16_t applicationTitle[] = u"Varkel";

} // namespace varkel::app
