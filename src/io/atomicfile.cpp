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

ssize_t systemWrite(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int systemFdatasync(int fd) {
    return ::fdatasync(fd);
}
int systemSyncfs(int fd) {
    return ::syncfs(fd);
}
int systemRename(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    return ::renameat2(fromFolder, from, toFolder, to, flags);
}

int systemLink(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return ::linkat(fromFolder, from, toFolder, to, flags);
}

// Why a system call failed, in the words of the messages, with the system's own text after it.
std::string because(int error, const char* step) {
    const char* reason = nullptr;
    switch (error) {
    case ENOSPC:
        reason = "磁盘已满";
        break;
    case EDQUOT:
        reason = "超出磁盘配额";
        break;
    case EACCES:
    case EPERM:
        reason = "没有权限";
        break;
    case EROFS:
        reason = "文件系统只读";
        break;
    case ENOENT:
        reason = "文件夹不存在";
        break;
    case ENOTDIR:
        reason = "路径中有一项不是文件夹";
        break;
    case EISDIR:
        reason = "是文件夹";
        break;
    case ENAMETOOLONG:
        reason = "文件名太长";
        break;
    case ELOOP:
        reason = "符号链接太多层";
        break;
    case EIO:
        reason = "读写设备出错";
        break;
    default:
        reason = "系统错误";
        break;
    }
    const char* system = strerrordesc_np(error);
    return std::string(reason) + "（" + step + "：" + (system ? system : "?") + "）";
}

// What stands at a path instead of a regular file.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "是文件夹";
    if (S_ISLNK(mode)) return "是符号链接";
    if (S_ISBLK(mode)) return "是块设备";
    if (S_ISSOCK(mode)) return "是套接字";
    if (S_ISCHR(mode)) return "是字符设备";
    if (S_ISFIFO(mode)) return "是命名管道";
    return "不是普通文件";
}

bool writesDirectly(mode_t mode) {
    return S_ISCHR(mode) || S_ISFIFO(mode);
}

Error failed(std::string_view what, std::string_view path, std::string_view why) {
    return Error{"无法写入" + std::string(what) + "“" + std::string(path) + "”：" +
                     std::string(why),
                 {},
                 {}};
}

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

// A name a user can tell for what it is: ".<name>.part-" and six letters or digits. Different
// for every call in the process and, through the process id and the clock, from other
// processes; a name that is taken all the same is tried again.
std::string temporaryName(std::string_view name) {
    static const std::uint64_t seed = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return (std::uint64_t(getpid()) << 32) ^ std::uint64_t(now.tv_nsec) ^
               (std::uint64_t(now.tv_sec) << 20);
    }();
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t x = seed + counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    static constexpr char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    char suffix[6];
    for (char& c : suffix) {
        c = digits[x % 36];
        x /= 36;
    }
    // A name may take 255 bytes; the target's own may already take all of them.
    constexpr std::size_t room =
        255 - std::string_view(".").size() - std::string_view(".part-").size() - 6;
    std::string t = ".";
    t.append(name.substr(0, room)).append(".part-").append(suffix, sizeof suffix);
    return t;
}

// A new temporary in the folder, open for writing; the result is its descriptor, or -1 with
// errno set.
int createTemporary(int folder, std::string_view name, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(name);
        const int fd = ::openat(folder, temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// 0, or the errno of the write that failed.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = fileCalls().write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int openFolder(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

FileCalls& fileCalls() {
    static FileCalls calls{systemWrite, systemFdatasync, systemSyncfs, systemRename, systemLink};
    return calls;
}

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
        if (!placed && !temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
        if (folder >= 0) ::close(folder);
    }

    Error error(std::string_view why) const { return failed(target.what, target.path, why); }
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
            if (!writesDirectly(to.st_mode)) {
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
        if (writesDirectly(st.st_mode)) {
            // Not replaced: written as it is, as a shell's redirection would.
            s->fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (s->fd < 0) return s->error(errno, "打开设备");
            struct stat opened {};
            if (::fstat(s->fd, &opened) != 0 || !writesDirectly(opened.st_mode))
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
    if (::fsync(s.folder) != 0 && errno != EINVAL)
        return s.error(because(errno, "同步文件夹") + "，新文件已替换原文件");
    return {};
}

Status writeFile(const FileTarget& target, std::string_view bytes) {
    Result<AtomicFile> file = AtomicFile::open(target);
    if (!file) return file.error();
    if (Status written = file->write(bytes); !written) return written;
    return file->commit();
}

Status makeFolders(const std::string& path, mode_t mode) {
    const auto error = [&path](int e) {
        return Status(Error{"无法创建文件夹“" + path + "”：" + because(e, "创建文件夹"), {}, {}});
    };
    if (path.empty()) return Error{"没有给出文件夹", {}, {}};
    if (::mkdir(path.c_str(), mode) != 0) {
        int e = errno;
        if (e == ENOENT) {
            const auto slash = path.find_last_not_of('/', path.rfind('/'));
            if (path.rfind('/') != std::string::npos && slash != std::string::npos) {
                if (Status above = makeFolders(path.substr(0, slash + 1), mode); !above)
                    return above;
                e = ::mkdir(path.c_str(), mode) == 0 ? 0 : errno;
            }
        }
        if (e != 0 && e != EEXIST) return error(e);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return error(errno);
    if (!S_ISDIR(st.st_mode)) return Error{"无法创建文件夹“" + path + "”：已有同名的文件", {}, {}};
    return {};
}

struct OutputFolder::State {
    std::string path;
    int fd = -1;
    std::optional<FileId> never;
    bool unnamed = false;                          // staged files are O_TMPFILE
    mutable std::atomic<bool> emptyPathLink{true}; // linkat(AT_EMPTY_PATH) is allowed

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (fd >= 0) ::close(fd);
    }

    std::string pathOf(std::string_view name) const {
        return path + (path.ends_with('/') ? "" : "/") + std::string(name);
    }
    Error error(std::string_view name, std::string_view why) const {
        return failed("报告文件", pathOf(name), why);
    }

    // Gives an unnamed file a name in the folder: through its descriptor where the system
    // allows that, else through its /proc link. -1 with errno set on failure.
    int link(int file, const char* name) const {
        if (emptyPathLink) {
            if (fileCalls().link(file, "", fd, name, AT_EMPTY_PATH) == 0) return 0;
            if (errno != ENOENT && errno != EPERM) return -1;
            emptyPathLink = false;
        }
        char proc[32];
        std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", file);
        return fileCalls().link(AT_FDCWD, proc, fd, name, AT_SYMLINK_FOLLOW);
    }

    // An unnamed file can be staged and then named here.
    bool takesUnnamedFiles() const {
        const int probe = ::openat(fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (probe < 0) return false;
        const std::string name = temporaryName("probe");
        const bool linked = link(probe, name.c_str()) == 0;
        if (linked) ::unlinkat(fd, name.c_str(), 0);
        ::close(probe);
        return linked;
    }
};

OutputFolder::Staged::Staged(const OutputFolder::State* folder, std::string name)
    : folder_(folder), name_(std::move(name)) {}

OutputFolder::Staged::Staged(Staged&& other) noexcept
    : folder_(other.folder_), name_(std::move(other.name_)),
      temporary_(std::exchange(other.temporary_, {})), fd_(std::exchange(other.fd_, -1)) {}

OutputFolder::Staged& OutputFolder::Staged::operator=(Staged&& other) noexcept {
    if (this != &other) {
        drop();
        folder_ = other.folder_;
        name_ = std::move(other.name_);
        temporary_ = std::exchange(other.temporary_, {});
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OutputFolder::Staged::~Staged() {
    drop();
}

void OutputFolder::Staged::drop() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) ::unlinkat(folder_->fd, std::exchange(temporary_, {}).c_str(), 0);
}

OutputFolder::OutputFolder(std::unique_ptr<State> state) : s_(std::move(state)) {}
OutputFolder::OutputFolder(OutputFolder&&) noexcept = default;
OutputFolder& OutputFolder::operator=(OutputFolder&&) noexcept = default;
OutputFolder::~OutputFolder() = default;

Result<OutputFolder> OutputFolder::open(const std::string& path, std::size_t unnamedFiles) {
    if (Status made = makeFolders(path, 0777); !made) return made.error();
    auto s = std::make_unique<State>();
    s->path = path;
    s->fd = openFolder(path);
    if (s->fd < 0)
        return Error{"无法打开文件夹“" + path + "”：" + because(errno, "打开文件夹"), {}, {}};
    if (unnamedFiles > 0) {
        // Room for the open files, and for those the program has open besides.
        const rlim_t need = unnamedFiles + 256;
        rlimit files{};
        if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < need &&
            files.rlim_cur < files.rlim_max) {
            files.rlim_cur = std::min(files.rlim_max, need);
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
        s->unnamed = files.rlim_cur >= need && s->takesUnnamedFiles();
    }
    return OutputFolder(std::move(s));
}

const std::string& OutputFolder::path() const {
    return s_->path;
}

void OutputFolder::protect(FileId file) {
    s_->never = file;
}

Result<OutputFolder::Staged> OutputFolder::stage(std::string_view name,
                                                 std::string_view bytes) const {
    Staged staged(s_.get(), std::string(name));
    if (s_->unnamed) {
        staged.fd_ = ::openat(s_->fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (staged.fd_ < 0) return s_->error(name, because(errno, "创建临时文件"));
        if (const int e = writeAll(staged.fd_, bytes)) return s_->error(name, because(e, "写入"));
        return staged;
    }
    std::string temporary;
    const int fd = createTemporary(s_->fd, name, temporary);
    if (fd < 0) return s_->error(name, because(errno, "创建临时文件"));
    staged.temporary_ = std::move(temporary);
    int e = writeAll(fd, bytes);
    if (::close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
    if (e != 0) return s_->error(name, because(e, "写入"));
    return staged;
}

Status OutputFolder::makeDurable() const {
    if (fileCalls().syncfs(s_->fd) != 0)
        return Error{"无法写入文件夹“" + s_->path + "”：" + because(errno, "同步到磁盘"), {}, {}};
    return {};
}

Status OutputFolder::place(Staged& staged) const {
    // A file that does not take its name goes.
    struct DropUnlessPlaced {
        Staged& staged;
        bool placed = false;
        ~DropUnlessPlaced() {
            if (!placed) staged.drop();
        }
    } guard{staged};
    const int fd = s_->fd;
    const char* to = staged.name_.c_str();
    // A name that is free takes the file at once, without a look at what stands there.
    if (staged.fd_ >= 0) {
        if (s_->link(staged.fd_, to) == 0) return guard.placed = true, Status{};
        if (errno != EEXIST) return s_->error(staged.name_, because(errno, "命名文件"));
    } else {
        if (fileCalls().rename(fd, staged.temporary_.c_str(), fd, to, RENAME_NOREPLACE) == 0) {
            staged.temporary_.clear();
            return guard.placed = true, Status{};
        }
        const int e = errno;
        if (e != EEXIST && e != EINVAL && e != ENOSYS)
            return s_->error(staged.name_, because(e, "替换原文件"));
    }
    struct stat st {};
    const bool exists = ::fstatat(fd, to, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(st.st_mode)) return s_->error(staged.name_, kindOf(st.st_mode));
    if (exists && sameFile(st, s_->never))
        return s_->error(staged.name_, "是正在读取的表格，不能替换");
    if (staged.fd_ >= 0) {
        if (exists && ::fchmod(staged.fd_, keptMode(st)) != 0)
            return s_->error(staged.name_, because(errno, "设置文件权限"));
        for (int attempt = 0; staged.temporary_.empty(); ++attempt) {
            const std::string temporary = temporaryName(staged.name_);
            if (s_->link(staged.fd_, temporary.c_str()) == 0)
                staged.temporary_ = temporary;
            else if (errno != EEXIST || attempt == 100)
                return s_->error(staged.name_, because(errno, "命名文件"));
        }
    } else if (exists && ::fchmodat(fd, staged.temporary_.c_str(), keptMode(st), 0) != 0) {
        return s_->error(staged.name_, because(errno, "设置文件权限"));
    }
    // Whatever stands there now is replaced itself, a link included, never written through.
    if (fileCalls().rename(fd, staged.temporary_.c_str(), fd, to, 0) != 0)
        return s_->error(staged.name_, because(errno, "替换原文件"));
    staged.temporary_.clear();
    guard.placed = true;
    return {};
}

Status OutputFolder::syncNames() const {
    if (::fsync(s_->fd) != 0 && errno != EINVAL)
        return Error{"无法写入文件夹“" + s_->path + "”：" + because(errno, "同步文件夹"), {}, {}};
    return {};
}

Result<AtomicFile> OutputFolder::openFile(std::string_view name, std::string_view what) const {
    FileTarget target{s_->pathOf(name), Existing::RegularOnly, what, s_->never};
    return AtomicFile::open(target);
}

} // namespace varkel::io
