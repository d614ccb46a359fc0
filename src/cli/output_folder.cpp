#include "cli/output_folder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace varkel::cli {

using io::because;
using io::fileCalls;
using io::kindOf;

namespace {

const io::ReadFile* sameFile(const struct stat& st, const std::vector<io::ReadFile>& inputs) {
    for (const io::ReadFile& input : inputs)
        if (input.id == io::fileIdOf(st)) return &input;
    return nullptr;
}

} // namespace

struct OutputFolder::State {
    std::string path;
    int fd = -1;
    std::vector<io::ReadFile> inputs;
    bool unnamed = false; // staged files are O_TMPFILE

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
        return io::writeFailure("报告文件", pathOf(name), why);
    }

    // An unnamed file can be staged here and then named through its /proc link or its
    // descriptor. The probe gives nothing a name, so that it leaves nothing behind.
    bool takesUnnamedFiles() const {
        const int probe = io::createUnnamed(fd);
        if (probe < 0) return false;
        const bool linkable = io::linkableUnnamed(probe);
        ::close(probe);
        return linkable;
    }
};

OutputFolder::Staged::Staged(const OutputFolder::State* folder, std::string name)
    : folder_(folder), name_(std::move(name)) {}

OutputFolder::Staged::Staged(Staged&& other) noexcept
    : folder_(other.folder_), name_(std::move(other.name_)),
      temporary_(std::exchange(other.temporary_, {})), fd_(std::exchange(other.fd_, -1)),
      held_(std::exchange(other.held_, -1)) {}

OutputFolder::Staged& OutputFolder::Staged::operator=(Staged&& other) noexcept {
    if (this != &other) {
        drop();
        folder_ = other.folder_;
        name_ = std::move(other.name_);
        temporary_ = std::exchange(other.temporary_, {});
        fd_ = std::exchange(other.fd_, -1);
        held_ = std::exchange(other.held_, -1);
    }
    return *this;
}

OutputFolder::Staged::~Staged() {
    drop();
}

void OutputFolder::Staged::drop() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) fileCalls().unlink(folder_->fd, std::exchange(temporary_, {}).c_str());
    io::releaseTemporaryName(held_);
}

OutputFolder::OutputFolder(std::unique_ptr<State> state) : s_(std::move(state)) {}
OutputFolder::OutputFolder(OutputFolder&&) noexcept = default;
OutputFolder& OutputFolder::operator=(OutputFolder&&) noexcept = default;
OutputFolder::~OutputFolder() = default;

Result<OutputFolder> OutputFolder::open(const std::string& path, std::size_t unnamedFiles) {
    if (Status made = io::makeFolders(path, 0777); !made) return made.error();
    auto s = std::make_unique<State>();
    s->path = path;
    s->fd = io::openFolder(path);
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
        // Every staged book under a temporary name, or only those replacing a file, one at a
        // time, can be found by a signal that ends the batch.
        io::holdRoomForTemporaries(s->unnamed ? 64 : unnamedFiles);
        // The table of descriptors takes its full size now: grown later, while other threads
        // share it, each growth waits for all of them to pass a quiescent point (an RCU grace
        // period), milliseconds at a time.
        if (s->unnamed) {
            const int last = ::fcntl(s->fd, F_DUPFD_CLOEXEC, static_cast<int>(need - 1));
            if (last >= 0) ::close(last);
        }
    }
    return OutputFolder(std::move(s));
}

void OutputFolder::protect(io::ReadFile file) {
    s_->inputs.push_back(std::move(file));
}

Result<OutputFolder::Staged> OutputFolder::stage(std::string_view name,
                                                 std::string_view bytes) const {
    Staged staged(s_.get(), std::string(name));
    if (s_->unnamed) {
        staged.fd_ = io::createUnnamed(s_->fd);
        if (staged.fd_ < 0) return s_->error(name, because(errno, "创建临时文件"));
        if (const int e = io::writeAll(staged.fd_, bytes))
            return s_->error(name, because(e, "写入"));
        return staged;
    }
    const int fd = io::createHeldTemporary(s_->fd, name, staged.temporary_, staged.held_);
    if (fd < 0) return s_->error(name, because(errno, "创建临时文件"));
    int e = io::writeAll(fd, bytes);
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
        if (io::linkUnnamed(staged.fd_, fd, to) == 0) return guard.placed = true, Status{};
        if (errno != EEXIST) return s_->error(staged.name_, because(errno, "命名文件"));
    } else {
        if (fileCalls().rename(fd, staged.temporary_.c_str(), fd, to, RENAME_NOREPLACE) == 0) {
            staged.temporary_.clear();
            io::releaseTemporaryName(staged.held_);
            return guard.placed = true, Status{};
        }
        const int e = errno;
        if (e != EEXIST && e != EINVAL && e != ENOSYS)
            return s_->error(staged.name_, because(e, "替换原文件"));
    }
    struct stat st {};
    const bool exists = ::fstatat(fd, to, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(st.st_mode)) return s_->error(staged.name_, kindOf(st.st_mode));
    if (const io::ReadFile* input = exists ? sameFile(st, s_->inputs) : nullptr)
        return s_->error(staged.name_, "是" + input->what + "，不能替换");
    if (staged.fd_ >= 0) {
        if (exists && io::keepOwnerAndMode(staged.fd_, st) != 0)
            return s_->error(staged.name_, because(errno, "设置文件的所有者和权限"));
        if (io::linkHeldTemporary(staged.fd_, fd, staged.name_, staged.temporary_, staged.held_) !=
            0)
            return s_->error(staged.name_, because(errno, "命名文件"));
    } else if (exists && io::keepOwnerAndModeAt(fd, staged.temporary_.c_str(), st) != 0) {
        return s_->error(staged.name_, because(errno, "设置文件的所有者和权限"));
    }
    // Whatever stands there now is replaced itself, a link included, never written through.
    if (fileCalls().rename(fd, staged.temporary_.c_str(), fd, to, 0) != 0)
        return s_->error(staged.name_, because(errno, "替换原文件"));
    staged.temporary_.clear();
    io::releaseTemporaryName(staged.held_);
    guard.placed = true;
    return {};
}

Status OutputFolder::syncNames() const {
    if (fileCalls().fsync(s_->fd) != 0 && errno != EINVAL)
        return Error{"无法写入文件夹“" + s_->path + "”：" + because(errno, "同步文件夹"), {}, {}};
    return {};
}

Result<io::AtomicFile> OutputFolder::openFile(std::string_view name, std::string_view what) const {
    io::FileTarget target{s_->pathOf(name), io::Existing::RegularOnly, what, s_->inputs};
    return io::AtomicFile::open(target);
}

} // namespace varkel::cli
