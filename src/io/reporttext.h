// The report file read back for showing: its lines as text.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace varkel::io {

struct ReportText {
    std::optional<QStringList> lines; // without their line ends
    QString error;                    // set when lines is empty: in Chinese, naming the path

    bool ok() const { return lines.has_value(); }
};

// The file at path as GBK text with CR LF after every line. Bytes that are not GBK are an
// error, not replacement marks in the view.
ReportText readReportText(const QString& path);

} // namespace varkel::io
