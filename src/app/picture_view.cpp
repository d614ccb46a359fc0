#include "app/picture_view.h"

#include <QPainter>
#include <QSvgRenderer>

#include <system_error>

namespace varkel::app {
namespace {

QImage draw(const QString& path, QSize size, qreal ratio) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // The renderer and its parsed document are needed only here.
    QSvgRenderer picture(path);
    QPainter painter(&image);
    picture.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace

PictureView::PictureView(const QString& path, const QRect& geometry, QWidget* parent)
    : QWidget(parent), path_(path) {
    setGeometry(geometry);
    try {
        ahead_ = std::async(std::launch::async, draw, path_, size(), devicePixelRatioF());
    } catch (const std::system_error&) {
        // No thread to be had: the first paint draws the picture itself.
    }
}

PictureView::~PictureView() = default; // waits for a drawing still under way

void PictureView::paintEvent(QPaintEvent*) {
    if (ahead_.valid()) drawn_ = ahead_.get();
    const qreal ratio = devicePixelRatioF();
    if (drawn_.size() != (QSizeF(size()) * ratio).toSize() || drawn_.devicePixelRatio() != ratio)
        drawn_ = draw(path_, size(), ratio);
    QPainter(this).drawImage(0, 0, drawn_);
}

} // namespace varkel::app
