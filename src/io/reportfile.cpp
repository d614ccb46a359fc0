#include "io/reportfile.h"

#include "io/atomicfile.h"

#include <cstdlib>
#include <utility>

namespace varkel::io {
namespace {

// An environment variable that names an absolute path, without the slashes it ends with.
std::optional<std::string> absoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/') return std::nullopt;
    std::string folder(value);
    while (folder.size() > 1 && folder.ends_with('/'))
        folder.pop_back();
    return folder;
}

} // namespace

Result<std::string> reportFilePath() {
    std::optional<std::string> cache = absoluteFolder("XDG_CACHE_HOME");
    if (!cache) {
        const std::optional<std::string> home = absoluteFolder("HOME");
        if (!home)
            return Error{"找不到用户的缓存文件夹（HOME 与 XDG_CACHE_HOME 都未设为绝对路径），"
                         "报告未写入",
                         {},
                         {}};
        cache = *home + (home->ends_with('/') ? "" : "/") + ".cache";
    }
    return *cache + (cache->ends_with('/') ? "" : "/") + "Varkel/Varkel.tmp";
}

WrittenBook writeBook(const Fields& input, std::string_view dateText, Encoding encoding,
                      const BookWriter& write, const RunOptions& options) {
    RunResult run = runCalculation(input, dateText, options);
    if (!run.ok()) return {run.error()};
    std::string copy;
    if (Status written = write(bookBytes(*run, encoding, copy)); !written)
        return {written.error(), true};
    return {std::move(*run)};
}

Result<RunOutput> runToReportFile(const Fields& input, std::string_view dateText,
                                  const RunOptions& options) {
    const Result<std::string> path = reportFilePath();
    if (!path) return path.error();
    WrittenBook book = writeBook(
        input, dateText, Encoding::Gbk,
        [&](std::string_view bytes) {
            // Private to its user, as a cache folder is to be.
            if (Status made = makeFolders(path->substr(0, path->rfind('/')), 0700); !made)
                return Status(Error{made.error().message + "，报告未写入", {}, {}});
            return writeFile({*path, Existing::RegularOnly, "报告文件", {}}, bytes);
        },
        options);
    return std::move(book.run);
}

} // namespace varkel::io
