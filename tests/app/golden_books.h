// The golden books beside the books the windows write: the report file's bytes with the run's
// time put as the golden books have it.
#pragma once

#include "io/encoding.h"
#include "io/reportfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace varkel::app::testing {

inline QString golden(const QString& name) {
    return QDir(QStringLiteral(VARKEL_GOLDEN_DIR)).filePath(name);
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline QByteArray gbkBytes(const std::string& text) {
    return QByteArray::fromStdString(*io::encodeLines({text}, io::Encoding::Gbk)).chopped(2);
}

// The report file's bytes, the closing line's time that of the golden books.
inline QByteArray reportWithGoldenDate() {
    QByteArray book = fileBytes(QFile::decodeName(io::reportFilePath()->c_str()));
    const QByteArray mark = gbkBytes("【计算结束时间：");
    const qsizetype from = book.lastIndexOf(mark);
    if (from < 0) return book;
    const qsizetype start = from + mark.size();
    const qsizetype end = book.indexOf(gbkBytes("】"), start);
    if (end < 0) return book;
    return book.replace(start, end - start, "2026-12-21 9:05:07");
}

} // namespace varkel::app::testing
