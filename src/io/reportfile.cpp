#include "io/reportfile.h"

#include "io/encoding.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace varkel::io {
namespace {

std::string shown(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

const char* reason(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::OpenError:
        return "无法创建临时文件";
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return "写入失败";
    case QFileDevice::RenameError:
        return "无法替换原文件";
    case QFileDevice::PermissionsError:
        return "没有权限";
    default:
        return "写入失败";
    }
}

std::string failure(const QString& path, const QSaveFile& file) {
    return "无法写入报告文件“" + shown(path) + "”：" + reason(file.error()) + "（" +
           file.errorString().toStdString() + "）";
}

RunResult failed(std::string error) {
    return Error{std::move(error), {}, {}};
}

} // namespace

std::optional<std::string> writeReportFile(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failure(path, file);
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) return failure(path, file);
    if (!file.commit()) return failure(path, file);
    return std::nullopt;
}

QString reportFilePath() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty()) return {};
    return QDir(cache).filePath(QStringLiteral("Varkel.tmp"));
}

RunResult runToReportFile(const Fields& input, std::string_view dateText) {
    RunResult run = runCalculation(input, dateText);
    if (!run.ok()) return run;
    const QString path = reportFilePath();
    if (path.isEmpty()) return failed("找不到用户的缓存文件夹，报告未写入");
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return failed("无法创建缓存文件夹“" + shown(folder) + "”，报告未写入");
    if (auto error = writeReportFile(path, run->book)) return failed(std::move(*error));
    return run;
}

} // namespace varkel::io
