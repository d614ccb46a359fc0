// The golden books beside the books the windows write: the report file's bytes with the run's
// time put as the golden books have it, and the golden cases' inputs.
#pragma once

#include "app/window_setup.h"
#include "design/settings.h"
#include "io/encoding.h"
#include "io/reportfile.h"
#include "run/run.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace varkel::app::testing {

// The closing line's time in every golden book.
inline constexpr char goldenDate[] = "2026-12-21 9:05:07";

inline QString golden(const QString& name) {
    return QDir(QStringLiteral(VARKEL_GOLDEN_DIR)).filePath(name);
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
    return book.replace(start, end - start, goldenDate);
}

// The golden cases by the names of their .args files ("default.args", …).
inline QStringList goldenCases() {
    return QDir(QStringLiteral(VARKEL_GOLDEN_DIR))
        .entryList({QStringLiteral("*.args")}, QDir::Files);
}

// A golden case's inputs as its .args file gives them (NAME=TEXT lines and "--design");
// nothing when a line is none of these.
struct GoldenCase {
    Fields fields;
    RunOptions options;
};

inline std::optional<GoldenCase> goldenCase(const QString& argsName) {
    GoldenCase c;
    for (const QByteArray& line : fileBytes(golden(argsName)).split('\n')) {
        if (line.isEmpty()) continue;
        if (line == "--design") {
            c.options.sectionSix = true;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0) return std::nullopt;
        const std::string key = line.left(eq).toStdString();
        const std::string text = line.mid(eq + 1).toStdString();
        if (const FieldInfo* info = findField(key)) {
            c.fields.*info->text = text;
        } else if (const design::SettingInfo* s = design::findSetting(key)) {
            c.options.settings.*s->text = text;
        } else {
            return std::nullopt;
        }
    }
    return c;
}

// The golden book of a case, as the run gives it from memory.
inline std::optional<RunOutput> goldenRun(const QString& argsName) {
    const std::optional<GoldenCase> c = goldenCase(argsName);
    if (!c) return std::nullopt;
    RunResult run = runCalculation(c->fields, goldenDate, c->options);
    if (!run) return std::nullopt;
    return std::move(*run);
}

} // namespace varkel::app::testing
