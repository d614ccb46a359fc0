// A picture of the program's resources, drawn into an image of the widget's size and painted
// from that image: a window shown again after a run or a return paints the picture without
// drawing it again. The first drawing is made on a thread of its own as soon as the view is
// made, while the rest of its window is built.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <future>

namespace varkel::app {

class PictureView final : public QWidget {
    Q_OBJECT
  public:
    // path: an SVG picture, stretched to the widget as a QSvgWidget would. It should hold no
    // text: faces are loaded for each thread, so a text laid out on the drawing's thread would
    // load its face a second time.
    PictureView(const QString& path, const QRect& geometry, QWidget* parent = nullptr);
    ~PictureView() override;

    // The picture as painted last, or a null image before the first paint.
    const QImage& drawn() const { return drawn_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString path_;
    std::future<QImage> ahead_; // the drawing made on its own thread, until the first paint
    QImage drawn_; // at the screen's pixel ratio; drawn again when the size or the ratio changes
};

} // namespace varkel::app
