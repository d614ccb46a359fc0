#include "app/fonts.h"

#include <QString>
#include <QStringList>

namespace varkel::app {

void installFontSubstitutes() {
    const QString ming = QStringLiteral("AR PL UMing CN");
    const QString kai = QStringLiteral("AR PL UKai CN");
    const QString hei = QStringLiteral("WenQuanYi Zen Hei");
    QFont::insertSubstitutions(QString::fromUtf16(songFace), {ming, hei});
    QFont::insertSubstitutions(QString::fromUtf16(kaiFace), {kai, ming});
    QFont::insertSubstitutions(QString::fromUtf16(heiFace), {hei, ming});
    // No free official-script face comes with the system; the brush strokes of Kai are closest.
    QFont::insertSubstitutions(QString::fromUtf16(liFace), {kai, ming});
}

QFont face(const char16_t* family, qreal points) {
    QFont font(QString::fromUtf16(family));
    font.setPointSizeF(points);
    return font;
}

} // namespace varkel::app
