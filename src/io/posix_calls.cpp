/*
 * Wraps the Linux calls that create, fill, name and own files, and turns their failures into
 * Chinese messages. A writer can take an unnamed file from createUnnamed, fill it with writeAll
 * and name it with linkUnnamed. These three reach the system through the one table in fileCalls,
 * so a swapped entry changes them at once, while the permission, folder and stat helpers call the
 * system directly. Helpers that return -1 leave the reason in errno, to be read before another
 * call overwrites it; writeAll returns it instead.
 */
#include "io/posix_calls.h"

#include "io/system_error.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace varkel::io {
namespace {

int systemOpen(int folder, const char* name, int flags, mode_t mode) {
    return ::openat(folder, name, flags, mode);
}
ssize_t systemWrite(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int systemFdatasync(int fd) {
    return ::fdatasync(fd);
}
int systemFsync(int fd) {
    return ::fsync(fd);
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
int systemUnlink(int folder, const char* name) {
    return ::unlinkat(folder, name, 0);
}

} // namespace

FileCalls& fileCalls() {
    static FileCalls calls{systemOpen,   systemWrite,  systemFdatasync, systemFsync,
                           systemSyncfs, systemRename, systemLink,      systemUnlink};
    return calls;
}

std::optional<FileId> fileIdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return fileIdOf(st);
}

std::string because(int error, std::string_view step) {
    return systemErrorText(error) + "（" + std::string(step) + "）";
}

Error writeFailure(std::string_view what, std::string_view path, std::string_view why) {
    return Error{"无法写入" + std::string(what) + "“" + std::string(path) + "”：" +
                     std::string(why),
                 {},
                 {}};
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "是文件夹";
    // Reached only with a mode from lstat or the like, since stat follows links.
    if (S_ISLNK(mode)) return "是符号链接";
    if (S_ISBLK(mode)) return "是块设备";
    if (S_ISSOCK(mode)) return "是套接字";
    if (S_ISCHR(mode)) return "是字符设备";
    if (S_ISFIFO(mode)) return "是命名管道";
    return "不是普通文件";
}

std::string temporaryName(std::string_view name) {
    static const std::uint64_t seed = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return (std::uint64_t(getpid()) << 32) ^ std::uint64_t(now.tv_nsec) ^
               (std::uint64_t(now.tv_sec) << 20);
    }();
    static std::atomic<std::uint64_t> counter{0};
    // Successive calls step by an odd constant, and the shifts and multiplications below spread
    // that step over the 64 bits, so neighbouring names look unrelated. Unsigned overflow simply
    // wraps.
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
    // room is 255 - 1 - 6 - 6 = 242, so a 250-byte name loses its last 8 bytes and the result is
    // exactly 255 bytes long.
    t.append(name.substr(0, room)).append(".part-").append(suffix, sizeof suffix);
    return t;
}

int createUnnamed(int folder) {
    // O_EXCL must stay out: with O_TMPFILE it would forbid giving the file a name later. The umask
    // narrows 0666.
    return fileCalls().open(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

bool linkableUnnamed(int file) {
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", file);
    struct stat viaProc {
    }, opened{};
    return ::stat(proc, &viaProc) == 0 && ::fstat(file, &opened) == 0 &&
           fileIdOf(viaProc) == fileIdOf(opened);
}

int linkUnnamed(int file, int folder, const char* name) {
    // Linking by descriptor needs a privilege most users lack; whether the process has it does
    // not change while it runs, so the first refusal is remembered.
    static std::atomic<bool> byDescriptor{true};
    if (byDescriptor.load(std::memory_order_relaxed)) {
        if (fileCalls().link(file, "", folder, name, AT_EMPTY_PATH) == 0) return 0;
        // Only these two errors lead to the /proc route. Others, such as EEXIST for a taken name,
        // go to the caller with errno intact.
        if (errno != ENOENT && errno != EPERM) return -1;
        byDescriptor.store(false, std::memory_order_relaxed);
    }
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", file);
    // Without AT_SYMLINK_FOLLOW, linkat would try to link the /proc symbolic link itself, not the
    // file behind it.
    return fileCalls().link(AT_FDCWD, proc, folder, name, AT_SYMLINK_FOLLOW);
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = fileCalls().write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write of 0 bytes sets no errno and makes no progress; without this the loop could spin
        // forever.
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int openFolder(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int keepOwnerAndMode(int fd, const struct stat& old) {
    // Only root normally may give a file away, so other users skip this step. A failed change of
    // owner returns before the mode is touched.
    if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) return -1;
    return ::fchmod(fd, old.st_mode & 0777);
}

int keepOwnerAndModeAt(int folder, const char* name, const struct stat& old) {
    if (::geteuid() == 0 &&
        ::fchownat(folder, name, old.st_uid, old.st_gid, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    return ::fchmodat(folder, name, old.st_mode & 0777, 0);
}

Status makeFolders(const std::string& path, mode_t mode) {
    const auto error = [&path](int e) {
        return Status(Error{"无法创建文件夹“" + path + "”：" + because(e, "创建文件夹"), {}, {}});
    };
    if (path.empty()) return Error{"没有给出文件夹", {}, {}};
    if (::mkdir(path.c_str(), mode) != 0) {
        int e = errno;
        if (e == ENOENT) {
            // Finds the end of the parent, skipping repeated slashes: "a/b//c" gives index 2 and
            // so the parent "a/b". "/x" gives npos and ends the recursion; a bare "x" has no
            // slash, which the rfind test below catches.
            const auto slash = path.find_last_not_of('/', path.rfind('/'));
            if (path.rfind('/') != std::string::npos && slash != std::string::npos) {
                if (Status above = makeFolders(path.substr(0, slash + 1), mode); !above)
                    return above;
                e = ::mkdir(path.c_str(), mode) == 0 ? 0 : errno;
            }
        }
        // EEXIST is no failure yet: the folder may have been there, or another process may have
        // just made it. The stat below decides whether it is a folder.
        if (e != 0 && e != EEXIST) return error(e);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return error(errno);
    if (!S_ISDIR(st.st_mode)) return Error{"无法创建文件夹“" + path + "”：已有同名的文件", {}, {}};
    return {};
}

} // namespace varkel::io
