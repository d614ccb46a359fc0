#include "io/atomicfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace varkel::io {
namespace {

struct Place {
    std::string folder, name;
};

// The folder and the name of a path; a path that ends in no name (a slash, "." or "..") has
// none.
std::optional<Place> placeOf(const std::string& path) {
    const auto slash = path.rfind('/');
    Place p;
    p.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    p.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (p.name.empty() || p.name == "." || p.name == "..") return std::nullopt;
    return p;
}

// The mode bits a replacement takes from the file it replaces: the permissions, not the set-id
// bits, which the new owner must not inherit.
mode_t keptMode(const struct stat& old) {
    return old.st_mode & 0777;
}

bool sameFile(const struct stat& st, const std::optional<FileId>& id) {
    return id && st.st_dev == id->device && st.st_ino == id->inode;
}

} // namespace

struct AtomicFile::State {
    FileTarget target;
    int folder = -1; // -1 for a device written directly
    int fd = -1;
    std::string name;      // in the folder
    std::string temporary; // empty for a device
    bool broken = false;   // a write failed: the file can only be dropped
    bool placed = false;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (fd >= 0) ::close(fd);
        if (!placed && !temporary.empty()) fileCalls().unlink(folder, temporary.c_str());
        if (folder >= 0) ::close(folder);
    }

    Error error(std::string_view why) const { return writeFailure(target.what, target.path, why); }
    Error error(int e, const char* step) const { return error(because(e, step)); }
};

AtomicFile::AtomicFile(std::unique_ptr<State> state) : s_(std::move(state)) {}
AtomicFile::AtomicFile(AtomicFile&&) noexcept = default;
AtomicFile& AtomicFile::operator=(AtomicFile&&) noexcept = default;
AtomicFile::~AtomicFile() = default;

Result<AtomicFile> AtomicFile::open(const FileTarget& target) {
    auto s = std::make_unique<State>();
    s->target = target;
    const std::string& path = target.path;
    if (path.empty()) return s->error("没有给出文件名");
    std::string resolved = path;
    std::optional<struct stat> old;
    if (target.existing == Existing::FollowLinks) {
        struct stat st {};
        const bool exists = ::lstat(path.c_str(), &st) == 0;
        if (!exists) {
            if (errno != ENOENT) return s->error(errno, "查看文件");
        } else if (S_ISLNK(st.st_mode)) {
            struct stat to {};
            if (::stat(path.c_str(), &to) != 0)
                return errno == ENOENT ? s->error("是指向不存在的文件的符号链接")
                                       : s->error(errno, "查看符号链接所指的文件");
            if (!writtenDirectly(to.st_mode)) {
                if (!S_ISREG(to.st_mode))
                    return s->error(std::string("符号链接所指的文件") + kindOf(to.st_mode));
                char* real = ::realpath(path.c_str(), nullptr);
                if (!real) return s->error(errno, "查看符号链接所指的文件");
                resolved = real;
                std::free(real);
                struct stat again {};
                if (::lstat(resolved.c_str(), &again) != 0 || !S_ISREG(again.st_mode) ||
                    again.st_dev != to.st_dev || again.st_ino != to.st_ino)
                    return s->error("符号链接所指的文件在查看时变了");
                old = to;
            }
            st = to;
        } else if (S_ISREG(st.st_mode)) {
            old = st;
        }
        if (writtenDirectly(st.st_mode)) {
            // Not replaced: written as it is, as a shell's redirection would.
            s->fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (s->fd < 0) return s->error(errno, "打开设备");
            struct stat opened {};
            if (::fstat(s->fd, &opened) != 0 || !writtenDirectly(opened.st_mode))
                return s->error("在打开时变成了普通文件");
            return AtomicFile(std::move(s));
        }
        if (exists && !old) return s->error(kindOf(st.st_mode));
    }
    const std::optional<Place> place = placeOf(resolved);
    if (!place) return s->error("不是文件名（以“/”、“.”或“..”结尾）");
    s->name = place->name;
    s->folder = openFolder(place->folder);
    if (s->folder < 0) return s->error(errno, "打开文件夹");
    if (target.existing == Existing::RegularOnly) {
        struct stat st {};
        if (::fstatat(s->folder, s->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISREG(st.st_mode)) return s->error(kindOf(st.st_mode));
            old = st;
        } else if (errno != ENOENT) {
            return s->error(errno, "查看文件");
        }
    }
    if (old && sameFile(*old, target.never)) return s->error("是正在读取的表格，不能替换");
    s->fd = createTemporary(s->folder, s->name, s->temporary);
    if (s->fd < 0) {
        const int e = errno;
        s->temporary.clear();
        return s->error(e, "创建临时文件");
    }
    if (old && ::fchmod(s->fd, keptMode(*old)) != 0) return s->error(errno, "设置文件权限");
    return AtomicFile(std::move(s));
}

Status AtomicFile::write(std::string_view bytes) {
    if (s_->broken) return s_->error("之前的写入已失败");
    if (const int e = writeAll(s_->fd, bytes)) {
        s_->broken = true;
        return s_->error(e, "写入");
    }
    return {};
}

Status AtomicFile::commit() {
    State& s = *s_;
    if (s.broken || s.fd < 0) return s.error("之前的写入已失败");
    if (s.temporary.empty()) {
        const int fd = std::exchange(s.fd, -1);
        if (::close(fd) != 0 && errno != EINTR) return s.error(errno, "写入");
        s.placed = true;
        return {};
    }
    if (fileCalls().fdatasync(s.fd) != 0) return s.error(errno, "同步到磁盘");
    if (::close(std::exchange(s.fd, -1)) != 0 && errno != EINTR) return s.error(errno, "写入");
    if (fileCalls().rename(s.folder, s.temporary.c_str(), s.folder, s.name.c_str(), 0) != 0)
        return s.error(errno, "替换原文件");
    s.placed = true;
    // The new name reaches the disk too; the file itself is whole already.
    if (fileCalls().fsync(s.folder) != 0 && errno != EINVAL)
        return s.error(because(errno, "同步文件夹") + "，新文件已替换原文件");
    return {};
}

Status writeFile(const FileTarget& target, std::string_view bytes) {
    Result<AtomicFile> file = AtomicFile::open(target);
    if (!file) return file.error();
    if (Status written = file->write(bytes); !written) return written;
    return file->commit();
}

} // namespace varkel::io
