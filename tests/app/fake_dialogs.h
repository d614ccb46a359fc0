// Dialogs answered by the test instead of a person: each call is recorded, and the answers are
// set beforehand.
#pragma once

#include "app/dialogs.h"

#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace varkel::app::testing {

struct FakeDialogs final : Dialogs {
    // The save dialog's answer: a path, or nothing for a cancel.
    std::optional<QString> savePath;
    QStringList saveFilters;       // the filter of every save dialog shown, in order
    QList<FileChoice> saveChoices; // all that every save dialog was given, in order

    // The open dialog's answer, and what every open dialog was given.
    std::optional<QString> openPath;
    QList<FileChoice> openChoices;

    // The answer to every question whether to save, and "title|text" of each question asked.
    SaveAnswer saveAnswer = SaveAnswer::Cancel;
    QStringList questions;

    // The printer dialog's answer: a PDF file to print to, or nothing for a cancel; and the
    // pages from and to, or nothing for all.
    std::optional<QString> printPdfPath;
    std::optional<std::pair<int, int>> printPages;
    QList<bool> printSelectionChosen; // the selection option of every printer dialog shown
    QList<QPageLayout> printLayouts;  // the page every printer dialog started from

    QStringList warnings; // "title|text" of every warning shown
    QStringList messages; // "title|text" of every message shown

    std::optional<QString> saveFileName(QWidget*, const FileChoice& choice) override {
        saveFilters << choice.filter;
        saveChoices << choice;
        return savePath;
    }

    std::optional<QString> openFileName(QWidget*, const FileChoice& choice) override {
        openChoices << choice;
        return openPath;
    }

    bool choosePrinter(QWidget*, QPrinter& printer, bool selectionChosen) override {
        printSelectionChosen << selectionChosen;
        printLayouts << printer.pageLayout();
        if (!printPdfPath) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*printPdfPath);
        if (printPages) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(printPages->first, printPages->second);
        }
        return true;
    }

    void warning(QWidget*, const QString& title, const QString& text) override {
        warnings << title + "|" + text;
    }

    void message(QWidget*, const QString& title, const QString& text) override {
        messages << title + "|" + text;
    }

    SaveAnswer askToSave(QWidget*, const QString& title, const QString& text) override {
        questions << title + "|" + text;
        return saveAnswer;
    }
};

} // namespace varkel::app::testing
