// Places and sizes of the windows' controls are given in twips (1/1440 inch); at the 96 dots
// per inch the layouts were drawn for, 15 twips make one logical pixel.
#pragma once

#include <QRect>

namespace varkel::app {

constexpr int twips(int t) {
    return t / 15;
}

// A control's place: left, top, width and height in twips.
constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace varkel::app
