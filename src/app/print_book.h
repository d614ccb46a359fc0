// Printing the calculation book as it is handed in: its lines as lines in one font, its
// pictures where they stand, the project's header and the page's number on every page, and
// the signature line after the last line.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QFont;
class QPrinter;

namespace varkel::app {

struct PrintedPicture {
    QImage image;
    QSizeF inches; // its size on paper
};

struct PrintedBook {
    QString header; // at the top of every page, with a rule under it; none when empty
    QStringList lines;
    int picturesAfter = 0; // lines printed before the pictures
    std::vector<PrintedPicture> pictures;
    QString signature; // after the last line and a blank one; none when empty
};

// Lines too long for the page are cut at its edge rather than wrapped, so that the columns of
// the book stay as they are; a picture wider than the page is shrunk to its width. Every page
// ends with "第 n 页 共 m 页", m being the pages of the whole book; the last line goes on the
// signature's page. When the printer's print range is a page range, only those pages are
// printed, numbered as the whole book is paginated. The result is the reason when printing
// could not start or was broken off, or no page was in the range, or nothing.
std::optional<QString> printBook(const PrintedBook& book, const QFont& font, QPrinter& printer);

} // namespace varkel::app
