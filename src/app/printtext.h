// Printing plain text as it stands: its lines as lines, in one font, page after page.
#pragma once

#include <QString>

#include <optional>

class QFont;
class QPrinter;

namespace varkel::app {

// Lines too long for the page are cut at its edge rather than wrapped, so that the columns of
// the report stay as they are. When the printer's print range is a page range, only those
// pages are printed, numbered as the whole text is paginated. The result is the reason when
// printing could not start or was broken off, or no page was in the range, or nothing.
std::optional<QString> printPlainText(const QString& text, const QFont& font, QPrinter& printer);

} // namespace varkel::app
