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
    // Debian ships no official-script (隶书) face, nor a Wei stele (魏碑) one: its Chinese faces
    // are Song/Ming, Kai, Hei, FangSong and round ones. Kai, the brush script that grew out of the
    // official script, is the closest, and UKai comes with the program's other faces.
    QFont::insertSubstitutions(QString::fromUtf16(liFace), {kai, ming});
}

QFont face(const char16_t* family, qreal points) {
    QFont font(QString::fromUtf16(family));
    font.setPointSizeF(points);
    return font;
}

} // namespace varkel::app
