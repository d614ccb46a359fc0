#include "app/print_book.h"

#include "io/rtf.h"

#include <QDir>
#include <QFont>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>

namespace varkel::app {
namespace {

QString cannotStart(const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty())
        return u"无法打印到文件“"_qs + QDir::toNativeSeparators(printer.outputFileName()) +
               u"”：无法创建或写入该文件"_qs;
    return u"无法在打印机“"_qs + printer.printerName() + u"”上开始打印"_qs;
}

// One line laid out on the printer, so that the font's points are the printer's points; its
// height takes in the faces that stand in for characters the font lacks.
class PrintLine {
  public:
    PrintLine(const QString& text, const QFont& font, QPrinter& printer, double width)
        : layout_(text, font, &printer) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout_.setTextOption(option);
        layout_.beginLayout();
        QTextLine line = layout_.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        layout_.endLayout();
        height_ = line.height();
        width_ = line.naturalTextWidth();
    }

    double height() const { return height_; }
    double width() const { return width_; }
    void draw(QPainter& painter, double x, double y) const {
        layout_.draw(&painter, QPointF(x, y));
    }

  private:
    QTextLayout layout_;
    double height_ = 0;
    double width_ = 0;
};

// A line or a picture of the book's body, as tall as it prints.
struct Item {
    std::unique_ptr<PrintLine> line;
    const PrintedPicture* picture = nullptr;
    QSizeF size; // of the picture, in the printer's pixels
    double height = 0;
    bool keepWithNext = false;
};

} // namespace

std::optional<QString> printBook(const PrintedBook& book, const QFont& font, QPrinter& printer) {
    if (!printer.isValid()) return u"打印机“"_qs + printer.printerName() + u"”不可用"_qs;
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    const double resolution = printer.resolution();

    // The header and the footer each take their line and half a line more within the page.
    std::unique_ptr<PrintLine> header;
    double top = 0;
    if (!book.header.isEmpty()) {
        header = std::make_unique<PrintLine>(book.header, font, printer, page.width());
        top = header->height() * 1.5;
    }
    const double footerHeight =
        PrintLine(QString::fromStdString(io::pageFooter(1, 1)), font, printer, page.width())
            .height();
    const double bodyHeight = page.height() - top - footerHeight * 1.5;

    std::vector<Item> items;
    const auto addLine = [&](const QString& text, bool keep) {
        auto line = std::make_unique<PrintLine>(text, font, printer, page.width());
        const double height = line->height();
        items.push_back({std::move(line), nullptr, {}, height, keep});
    };
    const auto addPictures = [&] {
        for (const PrintedPicture& p : book.pictures) {
            QSizeF size = p.inches * resolution;
            if (size.width() > page.width()) size *= page.width() / size.width();
            items.push_back({nullptr, &p, size, size.height(), false});
        }
    };
    for (int i = 0; i < book.lines.size(); ++i) {
        if (i == book.picturesAfter) addPictures();
        // The last line (the closing) goes on the signature's page.
        addLine(book.lines[int(i)], !book.signature.isEmpty() && i + 1 == book.lines.size());
    }
    if (book.picturesAfter >= book.lines.size()) addPictures();
    if (!book.signature.isEmpty()) {
        addLine(QString(), true);
        addLine(book.signature, false);
    }

    // The pages as they are printed: an item that would cross the page's foot goes on the next
    // page, whole, and so do items kept with the next one together with it.
    std::vector<std::size_t> pageStarts{0};
    double y = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        double height = items[k].height;
        for (std::size_t next = k; items[next].keepWithNext && next + 1 < items.size();)
            height += items[++next].height;
        if (y > 0 && y + height > bodyHeight) {
            pageStarts.push_back(k);
            y = 0;
        }
        y += items[k].height;
    }
    const int pageCount = int(pageStarts.size());
    const QPageRanges ranges = printer.pageRanges();
    const bool someOnly = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    std::vector<int> printed;
    for (int n = 1; n <= pageCount; ++n)
        if (!someOnly || ranges.contains(n)) printed.push_back(n);
    if (printed.empty())
        return u"所选的页不在计算书中：计算书共 "_qs + QString::number(pageCount) + u" 页"_qs;

    QPainter painter;
    if (!painter.begin(&printer)) return cannotStart(printer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (i > 0 && !printer.newPage())
            return u"打印在第 "_qs + QString::number(printed[i]) + u" 页中断"_qs;
        if (header) {
            header->draw(painter, 0, 0);
            const double rule = header->height() * 1.25;
            painter.setPen(QPen(Qt::black, resolution / 144)); // half a point
            painter.drawLine(QPointF(0, rule), QPointF(page.width(), rule));
        }
        const PrintLine footer(QString::fromStdString(io::pageFooter(printed[i], pageCount)), font,
                               printer, page.width());
        footer.draw(painter, (page.width() - footer.width()) / 2, page.height() - footer.height());
        const std::size_t first = pageStarts[std::size_t(printed[i] - 1)];
        const std::size_t end = std::size_t(printed[i]) < pageStarts.size()
                                    ? pageStarts[std::size_t(printed[i])]
                                    : items.size();
        double at = top;
        for (std::size_t k = first; k < end; ++k) {
            const Item& item = items[k];
            if (item.line) {
                item.line->draw(painter, 0, at);
            } else {
                const double left = (page.width() - item.size.width()) / 2;
                painter.drawImage(QRectF(QPointF(left, at), item.size), item.picture->image);
            }
            at += item.height;
        }
    }
    if (!painter.end()) return u"打印未能完成"_qs;
    return std::nullopt;
}

} // namespace varkel::app
