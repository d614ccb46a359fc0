// The calculation book as a rich-text (RTF) document, for readers that do not take plain GBK
// text: every reader shows the same lines, blanks and columns as the results view.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace varkel::io {

struct RtfFont {
    QString family;      // the face the text is shown in, as the view names it
    QString alternative; // the face a reader without family should take instead; may be empty
    double pointSize = 9;
};

// One paragraph per line, in one font, every blank kept. The document itself is ASCII: each
// character beyond it is a Unicode escape (UTF-16 units, so a character beyond U+FFFF takes
// two) with "?" for readers that know none.
QByteArray rtfDocument(const QStringList& lines, const RtfFont& font);

// Text as RTF body text: the escapes of rtfDocument, without paragraph marks.
QByteArray rtfText(QStringView text);

} // namespace varkel::io
