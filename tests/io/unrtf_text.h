// What a real RTF reader makes of a document: Debian's unrtf, as plain text.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace varkel::testing_rtf {

inline QString unrtfProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("unrtf"));
}

struct UnrtfText {
    std::optional<QString> text; // the document's text, lines ended by "\n"
    QString error;               // set when text is empty
};

// Standard output, or standard error too when merged (unrtf --version writes there).
inline QString runUnrtf(const QStringList& args, bool* ok, bool merged = false) {
    QProcess p;
    if (merged) p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(unrtfProgram(), args);
    *ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    return *ok ? out : out + QString::fromUtf8(p.readAllStandardError());
}

// unrtf's text output writes each non-ASCII character as "?" unless its configuration names a
// form for it: a copy of its text.conf that writes each UTF-16 unit as "&#N;" keeps them all.
inline bool writeConfig(const QString& dir, QString* error) {
    bool ok = false;
    const QString version = runUnrtf({QStringLiteral("--version")}, &ok, true);
    const auto found = QRegularExpression(QStringLiteral("search path is: *(\\S+)")).match(version);
    QFile stock(QDir(found.captured(1)).filePath(QStringLiteral("text.conf")));
    QFile ours(QDir(dir).filePath(QStringLiteral("text.conf")));
    if (!found.hasMatch() || !stock.open(QIODevice::ReadOnly) || !ours.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("no text.conf of unrtf: ") + version;
        return false;
    }
    ours.write(stock.readAll() + "\nunisymbol_print\n\t&#%;\n");
    return true;
}

inline QString decodeUnits(const QString& text) {
    static const QRegularExpression unit(QStringLiteral("&#(\\d+);"));
    QString out;
    qsizetype from = 0;
    for (auto it = unit.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).sliced(from, m.capturedStart() - from);
        out += QChar(char16_t(m.captured(1).toUInt()));
        from = m.capturedEnd();
    }
    return out + text.sliced(from);
}

// The body of unrtf's text output: what stands after its header's closing rule.
inline UnrtfText unrtfText(const QString& rtfPath) {
    QTemporaryDir config;
    QString error;
    if (!config.isValid() || !writeConfig(config.path(), &error)) return {std::nullopt, error};
    bool ok = false;
    // Pictures are noted in the text, never written out as files.
    const QString out = runUnrtf({"-P", config.path(), "--nopict", "--text", rtfPath}, &ok);
    static const QString rule = QStringLiteral("-----------------\n");
    const qsizetype body = out.indexOf(rule);
    if (!ok || body < 0) return {std::nullopt, QStringLiteral("unrtf failed: ") + out};
    return {decodeUnits(out.sliced(body + rule.size())), {}};
}

} // namespace varkel::testing_rtf
