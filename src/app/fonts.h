// The Chinese Windows faces the windows are drawn in, and the free faces that stand in for them.
#pragma once

#include <QFont>

namespace varkel::app {

inline constexpr char16_t songFace[] = u"宋体";
inline constexpr char16_t kaiFace[] = u"楷体_GB2312";
inline constexpr char16_t heiFace[] = u"黑体";
inline constexpr char16_t liFace[] = u"隶书";

// Maps each face above to an installed free face of the same kind. Call once at start, before
// any window is made.
void installFontSubstitutes();

QFont face(const char16_t* family, qreal points);

} // namespace varkel::app
