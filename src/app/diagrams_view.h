// The results window's tab 弯矩图: the book's moment diagrams, one under the other, each as wide
// as the view allows up to its own pixels. They are the pictures the saved book holds, decoded
// from the same PNG bytes: the window draws none of its own.
#pragma once

#include <QImage>
#include <QScrollArea>

#include <vector>

namespace varkel::app {

class DiagramsView : public QScrollArea {
    Q_OBJECT
  public:
    explicit DiagramsView(QWidget* parent = nullptr);

    void setPictures(std::vector<QImage> pictures);
    const std::vector<QImage>& pictures() const { return pictures_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    class Sheet;
    void layOut();

    std::vector<QImage> pictures_;
    Sheet* sheet_;
};

} // namespace varkel::app
