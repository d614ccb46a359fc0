#include "diagrams/draw.h"

#include "diagrams/canvas.h"
#include "diagrams/captions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace varkel::diagrams {
namespace {

// Grays of the drawing.
constexpr Gray curveInk = black;
constexpr Gray areaInk = 221; // between the axis and the curve
constexpr Gray wallInk = 85;  // the wall's outline and the members that hold it
constexpr Gray axisInk = 119; // the wall's centre line
constexpr Gray textInk = black;

// The layout, in pixels at dotsPerInch.
constexpr int margin = 24;
constexpr int titleBaseline = 38;
constexpr int bodyTop = 60;
constexpr int panelTitleDrop = 26; // the panel's title under the body's top
constexpr int stripsTop = bodyTop + 40;
constexpr int minBodyHeight = 400;
constexpr int rowHeight = 240;  // of each horizontal strip when there are several
constexpr int notePadding = 34; // from the body's foot to the note's baseline
constexpr int bottomPadding = 18;

constexpr int horizontalRight = 700; // the horizontal strips' panel ends here
constexpr int stripLeft = 110, stripRight = 640;
constexpr int verticalLeft = 720;
constexpr int verticalAxis = 960;
constexpr int halfWall = 7;      // the wall's outline about its centre line
constexpr int supportDepth = 14; // the walls beside, the slabs
constexpr int supportReach = 45; // half the length the walls beside are drawn
constexpr int slabReach = 70;
constexpr int cornerReach = 60; // how far a corner moment's spike runs along the wall
constexpr int labelGap = 8;
// A label of the widest moment ("Mx316w=-11.47") fits beside the vertical strip's curve.
constexpr int maxAmplitude = 76;
constexpr int pen = 1;         // the curve's pen: 3 pixels
constexpr int lineHeight = 27; // of a label's second line
constexpr int markRadius = 6;  // the dot on a moment that governs a face

int bodyHeight(const Diagram& d) {
    return std::max(minBodyHeight, rowHeight * int(d.horizontal.size()));
}

// The nearest whole pixel; exact in every build.
int toPixel(double x) {
    return static_cast<int>(std::floor(x + 0.5));
}

std::string_view wallCaption(Wall w) {
    return w == Wall::H ? caption::hWall : caption::bWall;
}

std::string label(const StripMoment& m) {
    return m.symbol + "=" + m.text;
}

// "外侧控制" under a moment that governs a face's bars in section 六.
std::string faceMark(const StripMoment& m) {
    if (!m.governs) return {};
    return std::string(*m.governs == Face::Outside ? caption::outerFace : caption::innerFace) +
           std::string(caption::governs);
}

// Draws bold by inking the text twice, a pixel apart.
void boldText(Canvas& c, int x, int baseline, std::string_view text) {
    c.text(x, baseline, text, textInk);
    c.text(x + 1, baseline, text, textInk);
}

// How many pixels a moment of the picture takes: the largest magnitude of any of its curves
// reaches the amplitude.
class Scale {
  public:
    Scale(const Diagram& d, int amplitude) : amplitude_(amplitude) {
        for (const auto* strips : {&d.horizontal, &d.vertical})
            for (const Strip& s : *strips) {
                const StripCurve curve = StripCurve::of(s);
                for (const auto& m : {s.support, s.span})
                    if (m) largest_ = std::max(largest_, std::fabs(m->value));
                if (!s.span) continue;
                for (int i = 0; i <= 64; ++i)
                    largest_ = std::max(largest_, std::fabs(curve.at(i / 64.0)));
            }
    }
    int pixels(double value) const {
        return largest_ > 0 ? toPixel(value * amplitude_ / largest_) : 0;
    }

  private:
    int amplitude_;
    double largest_ = 0;
};

// A moment's value, and under it (outward from the axis) the face it governs, if any, with a
// dot on the curve's point.
void drawLabel(Canvas& c, const StripMoment& m, int left, int baseline, int outward, int pointX,
               int pointY) {
    c.text(left, baseline, label(m), textInk);
    const std::string mark = faceMark(m);
    if (mark.empty()) return;
    boldText(c, left, baseline + outward * lineHeight, mark);
    c.disc(pointX, pointY, markRadius, curveInk);
}

// A label beyond the curve's point (x, axis + offset): below it for a value drawn below, above
// it otherwise; centred on x, or beside it.
void horizontalLabel(Canvas& c, const StripMoment& m, int x, int axis, int offset, bool alignLeft,
                     bool alignRight) {
    const int width = std::max(Canvas::textWidth(label(m)), Canvas::textWidth(faceMark(m)) + 1);
    const int reach = std::max(std::abs(offset), halfWall) + labelGap;
    const int baseline =
        offset >= 0 ? axis + reach + Canvas::ascent() : axis - reach - Canvas::descent();
    int left = x - width / 2;
    if (alignLeft) left = x + labelGap;
    if (alignRight) left = x - labelGap - width;
    drawLabel(c, m, std::clamp(left, 4, horizontalRight - 4 - width), baseline,
              offset >= 0 ? 1 : -1, x, axis + offset);
}

// A label beside the curve's point (verticalAxis + offset, y), its second line above it
// (outward -1) or below (1). One too wide for the room beyond the point (a moment of seven
// digits) stands across the wall instead, where the curve does not reach near that point:
// pushed back into the panel it would lie over the curve and hide it.
void verticalLabel(Canvas& c, const StripMoment& m, int y, int offset, int baseline, int outward) {
    const int width = std::max(Canvas::textWidth(label(m)), Canvas::textWidth(faceMark(m)) + 1);
    const int reach = std::max(std::abs(offset), halfWall) + labelGap;
    const int leftmost = verticalLeft + 4, rightmost = c.width() - 4 - width;
    int left = offset >= 0 ? verticalAxis + reach : verticalAxis - reach - width;
    if (left < leftmost || left > rightmost)
        left = offset >= 0 ? verticalAxis - halfWall - labelGap - width
                           : verticalAxis + halfWall + labelGap;
    drawLabel(c, m, std::clamp(left, leftmost, rightmost), baseline, outward, verticalAxis + offset,
              y);
}

// The wall in plan between the walls beside it, which hold the strip at its corners.
void horizontalWall(Canvas& c, int axis) {
    c.dashedLine(stripLeft, axis, stripRight, axis, 0, axisInk, 12, 6);
    c.line(stripLeft, axis - halfWall, stripRight, axis - halfWall, 0, wallInk);
    c.line(stripLeft, axis + halfWall, stripRight, axis + halfWall, 0, wallInk);
    c.fill(stripLeft - supportDepth, axis - supportReach, stripLeft, axis + supportReach + 1,
           wallInk);
    c.fill(stripRight + 1, axis - supportReach, stripRight + 1 + supportDepth,
           axis + supportReach + 1, wallInk);
}

// A filled spike from the corner at x along the wall, for a moment that stands at the corner.
void cornerSpike(Canvas& c, int x, int direction, int axis, int offset) {
    int previous = axis + offset;
    for (int k = 0; k <= cornerReach; ++k) {
        const int y = axis + offset * (cornerReach - k) / cornerReach;
        const int px = x + direction * k;
        c.fill(px, std::min(axis, y), px + 1, std::max(axis, y) + 1, areaInk);
        c.line(px - direction, previous, px, y, pen, curveInk);
        previous = y;
    }
    c.line(x, axis, x, axis + offset, pen, curveInk);
}

void drawHorizontal(Canvas& c, const Strip& s, const Scale& scale, int top, int height) {
    const int axis = top + height / 2 + 8;
    if (!s.label.empty()) c.text(margin, top + Canvas::ascent(), s.label, textInk);
    const StripCurve curve = StripCurve::of(s);
    if (!s.span) {
        horizontalWall(c, axis);
        if (!s.support) return;
        const int offset = scale.pixels(s.support->value);
        cornerSpike(c, stripLeft, 1, axis, offset);
        cornerSpike(c, stripRight, -1, axis, offset);
        horizontalLabel(c, *s.support, stripLeft, axis, offset, true, false);
        horizontalLabel(c, *s.support, stripRight, axis, offset, false, true);
        return;
    }
    const int length = stripRight - stripLeft;
    std::vector<int> ys;
    for (int k = 0; k <= length; ++k)
        ys.push_back(axis + scale.pixels(curve.at(double(k) / length)));
    for (int k = 0; k <= length; ++k)
        c.fill(stripLeft + k, std::min(axis, ys[k]), stripLeft + k + 1, std::max(axis, ys[k]) + 1,
               areaInk);
    horizontalWall(c, axis);
    for (int k = 1; k <= length; ++k)
        c.line(stripLeft + k - 1, ys[k - 1], stripLeft + k, ys[k], pen, curveInk);
    c.line(stripLeft, axis, stripLeft, ys.front(), pen, curveInk);
    c.line(stripRight, axis, stripRight, ys.back(), pen, curveInk);
    if (s.support) {
        horizontalLabel(c, *s.support, stripLeft, axis, ys.front() - axis, true, false);
        horizontalLabel(c, *s.support, stripRight, axis, ys.back() - axis, false, true);
    }
    const int middle = stripLeft + length / 2;
    horizontalLabel(c, *s.span, middle, axis, ys[length / 2] - axis, false, false);
}

// The wall in section on the bottom slab, under the top slab or free at its top.
void verticalWall(Canvas& c, Ends ends, int top, int bottom) {
    c.dashedLine(verticalAxis, top, verticalAxis, bottom, 0, axisInk, 12, 6);
    c.line(verticalAxis - halfWall, top, verticalAxis - halfWall, bottom, 0, wallInk);
    c.line(verticalAxis + halfWall, top, verticalAxis + halfWall, bottom, 0, wallInk);
    c.fill(verticalAxis - slabReach, bottom + 1, verticalAxis + slabReach + 1,
           bottom + 1 + supportDepth, wallInk);
    c.text(verticalAxis + slabReach + labelGap, bottom + supportDepth, caption::bottomSlab,
           textInk);
    if (ends == Ends::FixedBottomHeldTop) {
        c.fill(verticalAxis - slabReach, top - supportDepth, verticalAxis + slabReach + 1, top,
               wallInk);
        c.text(verticalAxis + slabReach + labelGap, top, caption::topSlab, textInk);
    } else {
        c.line(verticalAxis - halfWall, top, verticalAxis + halfWall, top, 0, wallInk);
        c.text(verticalAxis + halfWall + labelGap, top - labelGap, caption::freeTop, textInk);
    }
}

void drawVertical(Canvas& c, const Strip& s, const Scale& scale, int top, int bottom) {
    if (!s.label.empty()) c.text(verticalLeft, top - 24, s.label, textInk);
    const StripCurve curve = StripCurve::of(s);
    const int length = bottom - top;
    std::vector<int> xs; // from the bottom up
    for (int k = 0; k <= length; ++k)
        xs.push_back(verticalAxis + scale.pixels(curve.at(double(k) / length)));
    for (int k = 0; k <= length; ++k)
        c.fill(std::min(verticalAxis, xs[k]), bottom - k, std::max(verticalAxis, xs[k]) + 1,
               bottom - k + 1, areaInk);
    verticalWall(c, s.ends, top, bottom);
    for (int k = 1; k <= length; ++k)
        c.line(xs[k - 1], bottom - k + 1, xs[k], bottom - k, pen, curveInk);
    c.line(verticalAxis, bottom, xs.front(), bottom, pen, curveInk);
    if (s.support)
        verticalLabel(c, *s.support, bottom, xs.front() - verticalAxis, bottom - labelGap, -1);
    if (s.span) {
        const int k = toPixel(curve.spanAt * length);
        verticalLabel(c, *s.span, bottom - k, xs[k] - verticalAxis,
                      bottom - k + Canvas::ascent() / 2, 1);
    }
}

bool hasFaceMarks(const Diagram& d) {
    for (const auto* strips : {&d.horizontal, &d.vertical})
        for (const Strip& s : *strips)
            for (const auto& m : {s.support, s.span})
                if (m && m->governs) return true;
    return false;
}

std::string title(const Diagram& d) {
    std::string t(wallCaption(d.wall));
    t += caption::wallPicture;
    t += d.loadCase == design::LoadCase::External ? caption::external : caption::insideWater;
    t += "  ";
    t += caption::unit;
    return t;
}

Image drawStrips(const Diagram& d) {
    const int body = bodyHeight(d);
    const int noteBaseline = bodyTop + body + notePadding;
    Canvas c(pictureWidth, noteBaseline + bottomPadding);
    boldText(c, margin, titleBaseline, title(d));

    const int rows = std::max<int>(1, int(d.horizontal.size()));
    const int rowSpan = (bodyTop + body - stripsTop) / rows;
    // Beyond the curve on either side of the axis: a value, and the face it governs if any does.
    const int labelLines = hasFaceMarks(d) ? 2 : 1;
    const int amplitude = std::min(maxAmplitude, rowSpan / 2 - labelGap - labelLines * lineHeight);
    const Scale scale(d, amplitude);

    const int panelTitle = bodyTop + panelTitleDrop;
    if (!d.horizontal.empty()) {
        std::string t(caption::horizontalStrip);
        c.text(margin, panelTitle, t + "（" + std::string(caption::positiveBelow) + "）", textInk);
        for (int i = 0; i < int(d.horizontal.size()); ++i)
            drawHorizontal(c, d.horizontal[std::size_t(i)], scale, stripsTop + i * rowSpan,
                           rowSpan);
    }
    if (!d.vertical.empty()) {
        std::string t(caption::verticalStrip);
        c.text(verticalLeft, panelTitle, t + "（" + std::string(caption::positiveRight) + "）",
               textInk);
        drawVertical(c, d.vertical.front(), scale, stripsTop + 40, bodyTop + body - 30);
    }
    c.text(margin, noteBaseline, caption::schematic, textInk);
    return c.take();
}

// One line for a wall that has no moments of its own.
Image drawNote(const Diagram& d) {
    Canvas c(pictureWidth, 64);
    std::string text(wallCaption(d.wall));
    text += d.kind == Diagram::Kind::RefersToH ? caption::refersToH : caption::noMoments;
    boldText(c, margin, 40, text);
    return c.take();
}

} // namespace

StripCurve StripCurve::of(const Strip& s) {
    StripCurve c;
    c.ends = s.ends;
    if (s.support) c.support = s.support->value;
    if (s.span) {
        c.span = s.span->value;
        c.hasSpan = true;
    }
    if (c.hasSpan && s.ends != Ends::BothFixed) {
        // A parabola with its vertex at the span moment meets the support moment at the bottom
        // and nothing at the top when the span moment lies beyond both; its vertex then stands
        // where the two arms' heights, as squares, part the strip.
        const double rise = c.span - c.support;
        if ((rise > 0 && c.span > 0) || (rise < 0 && c.span < 0)) {
            const double a = std::sqrt(std::fabs(rise));
            const double b = std::sqrt(std::fabs(c.span));
            c.spanAt = a / (a + b);
            c.vertex = true;
        }
    }
    return c;
}

double StripCurve::at(double t) const {
    const double S = support, P = span;
    if (ends == Ends::BothFixed) return hasSpan ? S + (P - S) * 4 * t * (1 - t) : S;
    // Nothing at the top, held or free.
    if (!hasSpan) return S * (1 - t) * (1 - t);
    if (vertex) {
        const double u = (t - spanAt) / spanAt;
        return P + (S - P) * u * u;
    }
    // Through the three values at the bottom, halfway and the top.
    return 2 * S * (t - 0.5) * (t - 1) - 4 * P * t * (t - 1);
}

Image drawDiagram(const Diagram& d) {
    return d.kind == Diagram::Kind::Strips ? drawStrips(d) : drawNote(d);
}

} // namespace varkel::diagrams
