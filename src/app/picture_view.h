// A picture of the program's resources, drawn into an image of the widget's size the first time
// it is shown and painted from that image afterwards: a window shown again after a run or a
// return paints the picture without drawing it again.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace varkel::app {

class PictureView final : public QWidget {
    Q_OBJECT
  public:
    // path: an SVG picture, stretched to the widget as a QSvgWidget would.
    explicit PictureView(const QString& path, QWidget* parent = nullptr);

    // The drawn picture, or a null image before the first paint.
    const QImage& drawn() const { return drawn_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString path_;
    QImage drawn_; // at the screen's pixel ratio; drawn again when the size or the ratio changes
};

} // namespace varkel::app
