#include "io/reporttext.h"

#include "calc/report.h"
#include "io/system_error.h"
#include "numbers/gbk.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace varkel::io {
namespace {

Error failed(std::string message) {
    return Error{std::move(message), {}, {}};
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

Result<std::vector<std::string>> readReportText(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return failed("无法打开计算书文件“" + path + "”：" + systemErrorText(errno));
    std::string bytes;
    char chunk[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, n);
    if (std::ferror(file.get()))
        return failed("无法读取计算书文件“" + path + "”：" + systemErrorText(errno));
    std::string text;
    if (!gbk::appendUtf8(text, bytes))
        return failed("计算书文件“" + path + "”不是 GBK 编码的文本，无法显示");
    return splitLines(text);
}

} // namespace varkel::io
