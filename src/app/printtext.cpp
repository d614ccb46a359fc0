#include "app/printtext.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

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
    QPainter painter;
    if (!painter.begin(&printer)) return cannotStart(printer);
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    double y = 0;
    int pageNumber = 1;
    for (const QString& line : text.split(u'\n')) {
        const PrintLine print(line, font, printer, page.width());
        // A line that would cross the page's foot goes on the next page, whole.
        if (y > 0 && y + print.height() > page.height()) {
            if (!printer.newPage())
                return u"打印在第 "_qs + QString::number(pageNumber + 1) + u" 页中断"_qs;
            ++pageNumber;
            y = 0;
        }
        print.draw(painter, y);
        y += print.height();
    }
    if (!painter.end()) return u"打印未能完成"_qs;
    return std::nullopt;
}

} // namespace varkel::app
