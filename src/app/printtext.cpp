#include "app/printtext.h"

#include <QDir>
#include <QFont>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <memory>
#include <vector>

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
    }

    double height() const { return height_; }
    void draw(QPainter& painter, double y) const { layout_.draw(&painter, QPointF(0, y)); }

  private:
    QTextLayout layout_;
    double height_ = 0;
};

} // namespace

std::optional<QString> printPlainText(const QString& text, const QFont& font, QPrinter& printer) {
    if (!printer.isValid()) return u"打印机“"_qs + printer.printerName() + u"”不可用"_qs;
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    // The pages as they are printed: a line that would cross the page's foot goes on the next
    // page, whole.
    std::vector<std::unique_ptr<PrintLine>> lines;
    std::vector<std::size_t> pageStarts{0};
    double y = 0;
    for (const QString& line : text.split(u'\n')) {
        lines.push_back(std::make_unique<PrintLine>(line, font, printer, page.width()));
        if (y > 0 && y + lines.back()->height() > page.height()) {
            pageStarts.push_back(lines.size() - 1);
            y = 0;
        }
        y += lines.back()->height();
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
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (i > 0 && !printer.newPage())
            return u"打印在第 "_qs + QString::number(printed[i]) + u" 页中断"_qs;
        const std::size_t first = pageStarts[std::size_t(printed[i] - 1)];
        const std::size_t end = std::size_t(printed[i]) < pageStarts.size()
                                    ? pageStarts[std::size_t(printed[i])]
                                    : lines.size();
        double top = 0;
        for (std::size_t k = first; k < end; ++k) {
            lines[k]->draw(painter, top);
            top += lines[k]->height();
        }
    }
    if (!painter.end()) return u"打印未能完成"_qs;
    return std::nullopt;
}

} // namespace varkel::app
