#include "io/atomicfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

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

// A descriptor's number as a step of a path: decimal digits alone.
std::optional<int> descriptorNumber(std::string_view digits) {
    int fd = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return fd;
}

// The descriptor a plainly spelt path names: /dev/stdin, /dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N, /proc/thread-self/fd/N and /proc/<this process>/fd/N, with
// repeated slashes and "." steps allowed. A trailing slash is allowed too: it is still the
// descriptor, and nothing is replaced through it.
std::optional<int> speltDescriptor(std::string_view path) {
    if (!path.starts_with('/')) return std::nullopt;
    std::string clean;
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view step = path.substr(at, end - at);
        if (!step.empty() && step != ".") clean.append("/").append(step);
        at = end + 1;
    }
    if (clean == "/dev/stdin") return 0;
    if (clean == "/dev/stdout") return 1;
    if (clean == "/dev/stderr") return 2;
    const std::string self = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(self)}) {
        if (!clean.starts_with(folder)) continue;
        return descriptorNumber(std::string_view(clean).substr(folder.size()));
    }
    return std::nullopt;
}

// Whether an open folder is this process's folder of descriptors (/proc/<pid>/fd, or a
// thread's /proc/<pid>/task/<tid>/fd), however the path to it was spelt: the kernel's own
// name for it says.
bool isOwnDescriptorFolder(int folder) {
    char name[256];
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t n = ::readlink(link.c_str(), name, sizeof name);
    if (n <= 0 || static_cast<std::size_t>(n) == sizeof name) return false;
    std::string_view rest(name, static_cast<std::size_t>(n));
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
    if (!rest.starts_with(own)) return false;
    rest.remove_prefix(own.size());
    if (rest == "fd") return true;
    if (!rest.starts_with("task/") || !rest.ends_with("/fd")) return false;
    rest = rest.substr(5, rest.size() - 5 - 3);
    return descriptorNumber(rest).has_value();
}

// The descriptor of this process that a path names, whatever it is open on and however the
// path is spelt: through "..", a thread's folder, a link to one of them, a folder reached
// through a link. Each link of the last step is followed here, since the kernel would follow
// it to the file the descriptor is open on, which must not be replaced.
std::optional<int> namedDescriptor(std::string path) {
    constexpr int maxLinks = 40; // as the kernel follows at most
    for (int link = 0; link <= maxLinks; ++link) {
        if (const std::optional<int> fd = speltDescriptor(path)) return fd;
        const std::optional<Place> place = placeOf(path);
        if (!place) return std::nullopt;
        const int folder = ::open(place->folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return std::nullopt;
        if (isOwnDescriptorFolder(folder)) {
            ::close(folder);
            return descriptorNumber(place->name);
        }
        char target[4096];
        const ssize_t n = ::readlinkat(folder, place->name.c_str(), target, sizeof target);
        ::close(folder);
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof target) return std::nullopt;
        const std::string_view to(target, static_cast<std::size_t>(n));
        path = to.starts_with('/') ? std::string(to) : place->folder + "/" + std::string(to);
    }
    return std::nullopt;
}

// The temporaries of this process that have a name, for a signal handler to remove: slots a
// handler may read at any moment, since it may neither take a lock nor allocate.
struct NamedTemporary {
    std::atomic<int> folder{-1};   // -1: free; -2: being filled
    std::atomic<pid_t> creator{0}; // the thread making the file under the name, while it does
    char name[256] = {};
};

struct TemporaryRoom {
    constexpr TemporaryRoom(NamedTemporary* s, std::size_t n) : count(n), slots(s) {}
    explicit TemporaryRoom(std::size_t n) : TemporaryRoom(new NamedTemporary[n], n) {}
    const std::size_t count;
    NamedTemporary* const slots;
    std::atomic<std::size_t> next{0}; // where the search for a free slot starts
};

// The room of the files written one at a time (AtomicFile), in static storage.
NamedTemporary atomicFileSlots[16];
TemporaryRoom atomicFileRoom(atomicFileSlots, std::size(atomicFileSlots));

// The room for the temporaries of a writer of many files at once, beside that one: made once
// before its threads start and never freed, since a handler may read it at any moment.
constexpr std::size_t mostRoomForTemporaries = 16384;
std::atomic<TemporaryRoom*> temporaryRoom{nullptr};
// Set by the first ending signal: from then on no temporary is made.
std::atomic<bool> endingBySignal{false};

pid_t currentThread() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// The room's slot for a name, or -1 when it is full (the name is then only removed by its
// writer).
int holdTemporaryName(TemporaryRoom& room, int folder, const std::string& name) {
    if (name.size() >= sizeof NamedTemporary::name) return -1;
    const std::size_t start = room.next.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t k = 0; k < room.count; ++k) {
        const std::size_t i = (start + k) % room.count;
        NamedTemporary& t = room.slots[i];
        int free = -1;
        if (!t.folder.compare_exchange_strong(free, -2)) continue;
        std::memcpy(t.name, name.c_str(), name.size() + 1);
        t.creator.store(currentThread());
        t.folder.store(folder);
        return static_cast<int>(i);
    }
    return -1;
}

void releaseIn(const TemporaryRoom* room, int& slot) {
    if (room && slot >= 0) room->slots[slot].folder.store(-1);
    slot = -1;
}

// Makes a file under a fresh temporary name through make(name), the name held in the room
// first: a signal that ends the program meanwhile, on this thread or another, waits for make
// to return, then removes the file, and once one has come no file is made. Tried again for a
// name that is taken.
template <class Make>
int makeHeld(TemporaryRoom* room, int folder, std::string_view name, std::string& temporary,
             int& slot, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string t = temporaryName(name);
        slot = room ? holdTemporaryName(*room, folder, t) : -1;
        const int made = endingBySignal.load() ? (errno = EINTR, -1) : make(t.c_str());
        const int e = errno;
        if (slot >= 0) room->slots[slot].creator.store(0);
        if (made >= 0) {
            temporary = std::move(t);
            return made;
        }
        releaseIn(room, slot);
        errno = e;
        if (e != EEXIST) return -1;
    }
    return -1;
}

// A new file of the folder under a name, open for writing.
auto createdIn(int folder) {
    return [folder](const char* name) {
        return fileCalls().open(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                0666);
    };
}

// An unnamed file linked into the folder under a name.
auto linkedIn(int file, int folder) {
    return [file, folder](const char* name) { return linkUnnamed(file, folder, name); };
}

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void removeHeldTemporaries(const TemporaryRoom& room, pid_t self) {
    for (std::size_t i = 0; i < room.count; ++i) {
        const NamedTemporary& t = room.slots[i];
        // Another thread making the file under this name finishes the call first.
        for (pid_t creator = t.creator.load(); creator != 0 && creator != self;
             creator = t.creator.load()) {
        }
        if (const int folder = t.folder.load(); folder >= 0) ::unlinkat(folder, t.name, 0);
    }
}

void removeNamedTemporaries(int signal) {
    const int saved = errno;
    endingBySignal.store(true);
    const pid_t self = currentThread();
    removeHeldTemporaries(atomicFileRoom, self);
    if (const TemporaryRoom* room = temporaryRoom.load()) removeHeldTemporaries(*room, self);
    errno = saved;
    // The handler was reset to the default as it was called: raised again, the signal ends the
    // program as it would have, once this returns.
    ::raise(signal);
}

// Holds the ending signals back on this thread while a name comes into being and is
// recorded, or is given up and forgotten, so that a handler never finds one without the other.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int s : endingSignals)
            sigaddset(&held, s);
        pthread_sigmask(SIG_BLOCK, &held, &saved_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t saved_{};
};

bool isRegular(const std::optional<struct stat>& st) {
    return st && S_ISREG(st->st_mode);
}

} // namespace

std::optional<ReadFile> readFileAt(const std::string& path, std::string what) {
    const std::optional<FileId> id = fileIdOf(path);
    if (!id) return std::nullopt;
    return ReadFile{*id, std::move(what)};
}

std::optional<Landing> landingOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    if (const std::optional<int> fd = namedDescriptor(path)) {
        struct stat st {};
        if (::fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        return Landing{fileIdOf(st), {}, true};
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (writtenDirectly(st.st_mode)) return std::nullopt;
        return Landing{fileIdOf(st), {}};
    }
    struct stat link {};
    if (errno != ENOENT || ::lstat(path.c_str(), &link) == 0) return std::nullopt; // dangling
    const std::optional<Place> place = placeOf(path);
    if (!place) return std::nullopt;
    const std::optional<FileId> folder = fileIdOf(place->folder);
    if (!folder) return std::nullopt;
    return Landing{*folder, place->name};
}

bool overwrites(const Landing& a, const Landing& b) {
    return a == b && !(a.throughDescriptor && b.throughDescriptor);
}

const ReadFile* replacedInput(const std::string& path, const std::vector<ReadFile>& inputs) {
    const std::optional<Landing> landing = landingOf(path);
    if (!landing || !landing->name.empty()) return nullptr;
    for (const ReadFile& input : inputs)
        if (input.id == landing->file) return &input;
    return nullptr;
}

struct AtomicFile::State {
    FileTarget target;
    int folder = -1; // -1 for a device or descriptor written directly
    int fd = -1;
    bool ownsFd = true;    // false for a descriptor the process had open already
    std::string name;      // in the folder
    bool unnamed = false;  // the bytes are in an O_TMPFILE file
    std::string temporary; // its name while it has one; empty for a device
    int held = -1;         // the slot that holds the temporary's name for a signal
    bool replaces = false; // a regular file stands at the name
    bool broken = false;   // a write failed: the file can only be dropped
    bool placed = false;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (fd >= 0 && ownsFd) ::close(fd);
        if (!placed && !temporary.empty()) {
            EndingSignalsHeld heldBack;
            fileCalls().unlink(folder, temporary.c_str());
            releaseIn(&atomicFileRoom, held);
        }
        if (folder >= 0) ::close(folder);
    }

    Error error(std::string_view why) const { return writeFailure(target.what, target.path, why); }
    Error error(int e, const char* step) const { return error(because(e, step)); }

    // The bytes as a file of the folder: without a name where the file system allows it and
    // the file can be named later.
    Status create() {
        fd = createUnnamed(folder);
        if (fd >= 0 && linkableUnnamed(fd)) {
            unnamed = true;
            return {};
        }
        if (fd >= 0) ::close(std::exchange(fd, -1));
        fd = makeHeld(&atomicFileRoom, folder, name, temporary, held, createdIn(folder));
        if (fd < 0) return error(errno, "创建临时文件");
        return {};
    }

    // An unnamed file takes the target's name at once when that is free; else it takes a
    // temporary name first, to be renamed over the file there.
    Status giveName() {
        if (!replaces) {
            if (linkUnnamed(fd, folder, name.c_str()) == 0) return placed = true, Status{};
            if (errno != EEXIST) return error(errno, "命名文件");
        }
        if (makeHeld(&atomicFileRoom, folder, name, temporary, held, linkedIn(fd, folder)) < 0)
            return error(errno, "命名文件");
        return {};
    }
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
        if (const std::optional<int> descriptor = namedDescriptor(path)) {
            // Written as it stands, never reopened: a file the shell opened for appending is
            // appended to, and what was written before the report stays.
            const int flags = ::fcntl(*descriptor, F_GETFL);
            if (flags < 0) return s->error("描述符 " + std::to_string(*descriptor) + " 没有打开");
            if ((flags & O_ACCMODE) == O_RDONLY)
                return s->error("描述符 " + std::to_string(*descriptor) + " 只能读，不能写");
            s->fd = *descriptor;
            s->ownsFd = false;
            return AtomicFile(std::move(s));
        }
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
    s->replaces = isRegular(old);
    if (old)
        for (const ReadFile& input : target.inputs)
            if (input.id == fileIdOf(*old)) return s->error("是" + input.what + "，不能替换");
    if (Status created = s->create(); !created) return created.error();
    if (old && keepOwnerAndMode(s->fd, *old) != 0) return s->error(errno, "设置文件的所有者和权限");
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
    if (s.broken || s.fd < 0 || s.placed) return s.error("之前的写入已失败");
    if (s.folder < 0) {
        const int fd = std::exchange(s.fd, -1);
        s.placed = true;
        if (s.ownsFd && ::close(fd) != 0 && errno != EINTR) return s.error(errno, "写入");
        return {};
    }
    if (fileCalls().fdatasync(s.fd) != 0) return s.error(errno, "同步到磁盘");
    if (s.unnamed)
        if (Status named = s.giveName(); !named) return named;
    if (!s.placed) {
        EndingSignalsHeld heldBack;
        if (fileCalls().rename(s.folder, s.temporary.c_str(), s.folder, s.name.c_str(), 0) != 0)
            return s.error(errno, "替换原文件");
        s.placed = true;
        s.temporary.clear();
        releaseIn(&atomicFileRoom, s.held);
    }
    if (::close(std::exchange(s.fd, -1)) != 0 && errno != EINTR)
        return s.error(because(errno, "写入") + "，新文件已替换原文件");
    // The new name reaches the disk too; the file itself is whole already.
    if (fileCalls().fsync(s.folder) != 0 && errno != EINVAL)
        return s.error(because(errno, "同步文件夹") + "，新文件已替换原文件");
    return {};
}

void holdRoomForTemporaries(std::size_t count) {
    count = std::min(count, mostRoomForTemporaries);
    const TemporaryRoom* room = temporaryRoom.load();
    if (count == 0 || (room && room->count >= count)) return;
    // A smaller room made before stays, unused from now on: a handler may be reading it.
    temporaryRoom.store(new TemporaryRoom(count));
}

int createHeldTemporary(int folder, std::string_view name, std::string& temporary, int& slot) {
    return makeHeld(temporaryRoom.load(), folder, name, temporary, slot, createdIn(folder));
}

int linkHeldTemporary(int file, int folder, std::string_view name, std::string& temporary,
                      int& slot) {
    return makeHeld(temporaryRoom.load(), folder, name, temporary, slot, linkedIn(file, folder));
}

void releaseTemporaryName(int& slot) {
    releaseIn(temporaryRoom.load(), slot);
}

Status writeFile(const FileTarget& target, std::string_view bytes) {
    Result<AtomicFile> file = AtomicFile::open(target);
    if (!file) return file.error();
    if (Status written = file->write(bytes); !written) return written;
    return file->commit();
}

void removeTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeNamedTemporaries;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int s : endingSignals)
        sigaddset(&action.sa_mask, s);
    for (const int s : endingSignals) {
        struct sigaction current {};
        if (::sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
}

} // namespace varkel::io
