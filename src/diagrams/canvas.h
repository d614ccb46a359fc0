// Drawing into an Image with whole pixels only: rectangles, lines of a given width and text in
// the glyphs made when the program is built. No floating point is used here, so that a picture
// has the same pixels on every machine and in every build.
#pragma once

#include "diagrams/image.h"

#include <cstdint>
#include <string_view>

namespace varkel::diagrams {

using Gray = std::uint8_t;

inline constexpr Gray black = 0;
inline constexpr Gray white = 255;

class Canvas {
  public:
    Canvas(int width, int height);

    int width() const { return image_.width; }
    int height() const { return image_.height; }

    // The pixels from (x0, y0) up to but without (x1, y1); what lies outside the canvas is
    // left out, here and below.
    void fill(int x0, int y0, int x1, int y1, Gray ink);
    // A line from end to end with a square pen of 2 * radius + 1 pixels.
    void line(int x0, int y0, int x1, int y1, int radius, Gray ink);
    // A filled disc about (x, y).
    void disc(int x, int y, int radius, Gray ink);
    // The same line in dashes of `on` pixels with gaps of `off`, counted along its longer axis.
    void dashedLine(int x0, int y0, int x1, int y1, int radius, Gray ink, int on, int off);

    // Text is UTF-8; x is where its first glyph's pen starts, baseline its foot.
    void text(int x, int baseline, std::string_view utf8, Gray ink);
    // Its advance in pixels.
    static int textWidth(std::string_view utf8);
    static int ascent();
    static int descent();
    static int em();

    // The picture, each pixel at the nearest of the sixteen grays that a PNG of the diagrams
    // holds.
    Image take();

  private:
    void blend(int x, int y, Gray ink, int coverage);
    void dot(int x, int y, int radius, Gray ink);

    Image image_;
};

} // namespace varkel::diagrams
