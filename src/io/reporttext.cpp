#include "io/reporttext.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace varkel::io {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

ReportText failed(QString error) {
    return {std::nullopt, std::move(error)};
}

} // namespace

ReportText readReportText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(u"无法打开计算书文件“"_qs + shown(path) + u"”："_qs + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(u"无法读取计算书文件“"_qs + shown(path) + u"”："_qs + file.errorString());
    QStringDecoder gbk("GBK", QStringConverter::Flag::Stateless);
    if (!gbk.isValid())
        return failed(u"本机的 Qt 不支持 GBK 编码，无法显示计算书文件“"_qs + shown(path) + u"”"_qs);
    QString text = gbk.decode(bytes);
    if (gbk.hasError())
        return failed(u"计算书文件“"_qs + shown(path) + u"”不是 GBK 编码的文本，无法显示"_qs);
    if (text.isEmpty()) return {QStringList(), {}};
    // Every line ends with CR LF, the last one too: nothing follows it.
    if (text.endsWith(u"\r\n")) text.chop(2);
    return {text.split(u"\r\n"_qs), {}};
}

} // namespace varkel::io
