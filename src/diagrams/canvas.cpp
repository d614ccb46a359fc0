/*
 * Draws rectangles, lines, discs and text into a gray image held row by row, using integers only.
 * Solid shapes all end in fill, which clips them to the picture; glyph pixels go through blend,
 * which does its own bounds check. Drawing happens in place, so later ink covers earlier ink. take
 * comes last: it rounds the grays and moves the image out of the canvas.
 */
#include "diagrams/canvas.h"

#include "diagrams/glyphs.h"
#include "diagrams/png.h"
#include "numbers/utf8.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace varkel::diagrams {
namespace {

// A binary search, so glyphs::all must be sorted by code.
const glyphs::Glyph* findGlyph(char32_t c) {
    const auto* end = std::end(glyphs::all);
    const auto* g = std::lower_bound(std::begin(glyphs::all), end, c,
                                     [](const glyphs::Glyph& a, char32_t b) { return a.code < b; });
    return g != end && g->code == c ? g : nullptr;
}

} // namespace

Canvas::Canvas(int width, int height)
    : image_{width, height, std::vector<Gray>(std::size_t(width) * std::size_t(height), white)} {}

void Canvas::fill(int x0, int y0, int x1, int y1, Gray ink) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width());
    y1 = std::min(y1, height());
    // After clipping, the width can be zero or negative for a rectangle beside the canvas; the
    // count is then held at 0.
    for (int y = y0; y < y1; ++y)
        std::fill_n(image_.pixels.begin() + std::ptrdiff_t(y) * width() + x0, std::max(0, x1 - x0),
                    ink);
}

// Ink laid over the pixel in the share coverage / 255, rounded to the nearest gray.
void Canvas::blend(int x, int y, Gray ink, int coverage) {
    if (x < 0 || y < 0 || x >= width() || y >= height() || coverage <= 0) return;
    Gray& p = image_.pixels[std::size_t(y) * std::size_t(width()) + std::size_t(x)];
    // Adding 127 before dividing rounds to nearest. Black at coverage 128 over white gives (255 *
    // 127 + 127) / 255 = 127; coverage 255 gives the ink itself.
    const int mixed = (p * (255 - coverage) + ink * coverage + 127) / 255;
    p = static_cast<Gray>(mixed);
}

void Canvas::dot(int x, int y, int radius, Gray ink) {
    // The + 1 is there because fill leaves out its far edge: radius 1 inks 3 by 3 pixels.
    fill(x - radius, y - radius, x + radius + 1, y + radius + 1, ink);
}

void Canvas::disc(int x, int y, int radius, Gray ink) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                fill(x + dx, y + dy, x + dx + 1, y + dy + 1, ink);
}

// Bresenham's line: every step moves one pixel along the longer axis.
void Canvas::dashedLine(int x0, int y0, int x1, int y1, int radius, Gray ink, int on, int off) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (int step = 0;; ++step) {
        if (off == 0 || step % (on + off) < on) dot(x0, y0, radius, ink);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the error from before the step, so x and y can move together. From (0, 0)
        // to (3, 1) the pen visits (0, 0), (1, 0), (2, 1), (3, 1).
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Canvas::line(int x0, int y0, int x1, int y1, int radius, Gray ink) {
    dashedLine(x0, y0, x1, y1, radius, ink, 1, 0);
}

void Canvas::text(int x, int baseline, std::string_view utf8, Gray ink) {
    // decodeUtf8 moves i past the character it reads, so the loop has no increment.
    for (std::size_t i = 0; i < utf8.size();) {
        const glyphs::Glyph* g = findGlyph(decodeUtf8(utf8, i));
        // Every text of the diagrams beyond ASCII stands in captions.h, which the glyphs are
        // made from.
        assert(g);
        // With asserts compiled out, a character without a glyph is skipped and takes no room,
        // just as textWidth counts it.
        if (!g) continue;
        const std::uint8_t* row = glyphs::coverage + g->offset;
        for (int gy = 0; gy < g->height; ++gy, row += g->width)
            for (int gx = 0; gx < g->width; ++gx)
                blend(x + g->left + gx, baseline + g->top + gy, ink, row[gx]);
        x += g->advance;
    }
}

Image Canvas::take() {
    for (Gray& p : image_.pixels)
        p = static_cast<Gray>((p + grayStep / 2) / grayStep * grayStep);
    return std::move(image_);
}

int Canvas::textWidth(std::string_view utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();)
        if (const glyphs::Glyph* g = findGlyph(decodeUtf8(utf8, i))) width += g->advance;
    return width;
}

int Canvas::ascent() {
    return glyphs::ascent;
}

int Canvas::descent() {
    return glyphs::descent;
}

int Canvas::em() {
    return glyphs::em;
}

} // namespace varkel::diagrams
