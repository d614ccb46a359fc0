#include "app/diagrams_view.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace varkel::app {

// The pictures on white paper, with a gap about each.
class DiagramsView::Sheet : public QWidget {
  public:
    explicit Sheet(const DiagramsView& view) : view_(view) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

    static constexpr int gap = 12;

    // Each picture's place at the sheet's width.
    std::vector<QRect> places(int width) const {
        std::vector<QRect> out;
        int y = gap;
        for (const QImage& picture : view_.pictures()) {
            const int w = std::min(picture.width(), std::max(1, width - 2 * gap));
            const int h = picture.width() > 0 ? picture.height() * w / picture.width() : 0;
            out.emplace_back((width - w) / 2, y, w, h);
            y += h + gap;
        }
        return out;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const std::vector<QRect> at = places(width());
        for (std::size_t i = 0; i < at.size(); ++i)
            painter.drawImage(at[i], view_.pictures()[i]);
    }

  private:
    const DiagramsView& view_;
};

DiagramsView::DiagramsView(QWidget* parent) : QScrollArea(parent), sheet_(new Sheet(*this)) {
    setObjectName(u"Diagrams"_qs);
    setWidget(sheet_);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void DiagramsView::setPictures(std::vector<QImage> pictures) {
    pictures_ = std::move(pictures);
    layOut();
    sheet_->update();
}

void DiagramsView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    layOut();
}

// The sheet is as wide as the view and as tall as its pictures at that width.
void DiagramsView::layOut() {
    const int width = viewport()->width();
    const std::vector<QRect> at = sheet_->places(width);
    sheet_->resize(width, at.empty() ? 0 : at.back().bottom() + 1 + Sheet::gap);
}

} // namespace varkel::app
