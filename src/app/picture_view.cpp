#include "app/picture_view.h"

#include <QPainter>
#include <QSvgRenderer>

namespace varkel::app {

PictureView::PictureView(const QString& path, QWidget* parent) : QWidget(parent), path_(path) {}

void PictureView::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (drawn_.size() != pixels || drawn_.devicePixelRatio() != ratio) {
        drawn_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::transparent);
        // The renderer and its parsed document are needed only here.
        QSvgRenderer picture(path_);
        QPainter painter(&drawn_);
        picture.render(&painter, QRectF(rect()));
    }
    QPainter(this).drawImage(0, 0, drawn_);
}

} // namespace varkel::app
