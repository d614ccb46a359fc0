// Reading and writing whole files in the tests, temporary folders, and a failure of the writer's
// system calls on demand.
#pragma once

#include "io/atomicfile.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varkel::testing_files {

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string readAll(const QString& path) {
    return readAll(QFile::encodeName(path).toStdString());
}

inline void put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out) << path;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.flush()) << path;
}

inline void put(const QString& path, const std::string& bytes) {
    put(QFile::encodeName(path).toStdString(), bytes);
}

// The names in a folder, dot files included.
inline std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(folder, error))
        names.insert(e.path().filename().string());
    return names;
}

inline mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A fresh folder of its own, removed with all it holds.
class TempDir {
  public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/varkel-test-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        if (path_.empty()) return;
        std::error_code error;
        // A test may have left the folder read-only.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Makes one of the writer's system calls fail with an error number, from the n-th call on
// (counted from 1) or only on it, and puts the real calls back at the end of the scope. The
// counts are atomic, as a batch writes from many threads.
class FailingCalls {
  public:
    enum class Call { Open, Write, Fdatasync, Fsync, Syncfs, Rename, Unlink };

    // chunk: writes take at most that many bytes each, as a short write does (0: all).
    FailingCalls(Call call, int error, int from, bool once = false, std::size_t chunk = 0)
        : saved_(io::fileCalls()) {
        State& s = state();
        s.chunk = chunk;
        s.call = call;
        s.error = error;
        s.from = from;
        s.once = once;
        s.count = 0;
        io::FileCalls& calls = io::fileCalls();
        if (call == Call::Open) calls.open = &open;
        if (call == Call::Write) calls.write = &write;
        if (call == Call::Fdatasync) calls.fdatasync = &fdatasync;
        if (call == Call::Fsync) calls.fsync = &fsync;
        if (call == Call::Syncfs) calls.syncfs = &syncfs;
        if (call == Call::Rename) calls.rename = &rename;
        if (call == Call::Rename) calls.link = &link; // what names a file, either way
        if (call == Call::Unlink) calls.unlink = &unlink;
    }
    ~FailingCalls() { io::fileCalls() = saved_; }
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

    static int calls() { return state().count.load(); }

  private:
    struct State {
        Call call;
        int error;
        int from;
        bool once;
        std::size_t chunk;
        std::atomic<int> count;
    };
    static State& state() {
        static State s{};
        return s;
    }
    static bool fails() {
        State& s = state();
        const int n = ++s.count;
        if (s.from <= 0 || n < s.from || (s.once && n != s.from)) return false;
        errno = s.error;
        return true;
    }
    static int open(int folder, const char* name, int flags, mode_t mode) {
        return fails() ? -1 : ::openat(folder, name, flags, mode);
    }
    static ssize_t write(int fd, const void* data, std::size_t size) {
        if (fails()) return -1;
        const std::size_t chunk = state().chunk;
        return ::write(fd, data, chunk > 0 && chunk < size ? chunk : size);
    }
    static int fdatasync(int fd) { return fails() ? -1 : ::fdatasync(fd); }
    static int fsync(int fd) { return fails() ? -1 : ::fsync(fd); }
    static int syncfs(int fd) { return fails() ? -1 : ::syncfs(fd); }
    static int rename(int a, const char* from, int b, const char* to, unsigned flags) {
        return fails() ? -1 : ::renameat2(a, from, b, to, flags);
    }
    static int link(int a, const char* from, int b, const char* to, int flags) {
        return fails() ? -1 : ::linkat(a, from, b, to, flags);
    }
    static int unlink(int folder, const char* name) {
        return fails() ? -1 : ::unlinkat(folder, name, 0);
    }

    io::FileCalls saved_;
};

// The file systems that have no files without a name (O_TMPFILE): the writers then stage their
// bytes under temporary names, which this puts to the test on any machine.
class NoUnnamedFiles {
  public:
    NoUnnamedFiles() : saved_(io::fileCalls()) { io::fileCalls().open = &open; }
    ~NoUnnamedFiles() { io::fileCalls() = saved_; }
    NoUnnamedFiles(const NoUnnamedFiles&) = delete;
    NoUnnamedFiles& operator=(const NoUnnamedFiles&) = delete;

  private:
    static int open(int folder, const char* name, int flags, mode_t mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return ::openat(folder, name, flags, mode);
    }
    io::FileCalls saved_;
};

// How the writers stage their bytes: both ways are tested wherever the file system allows the
// first.
enum class Staging { Unnamed, Named };

inline const char* nameOf(Staging s) {
    return s == Staging::Unnamed ? "unnamed files" : "named temporaries";
}

// Named temporaries for the scope when asked for them.
class StagingAs {
  public:
    explicit StagingAs(Staging s) {
        if (s == Staging::Named) named_.emplace();
    }

  private:
    std::optional<NoUnnamedFiles> named_;
};

// Raises a signal in place of the n-th call of the writers' file-system calls (counted from 1,
// every kind together), so that a test stops a program at exactly that step on any machine;
// the calls go on as they were set before. The count is atomic, as a batch writes from many
// threads.
class SignalAtCall {
  public:
    SignalAtCall(int signal, int n) : saved_(io::fileCalls()) {
        State& s = state();
        s.before = saved_;
        s.signal = signal;
        s.n = n;
        s.count = 0;
        io::fileCalls() = {&open, &write, &fdatasync, &fsync, &syncfs, &rename, &link, &unlink};
    }
    ~SignalAtCall() { io::fileCalls() = saved_; }
    SignalAtCall(const SignalAtCall&) = delete;
    SignalAtCall& operator=(const SignalAtCall&) = delete;

    static int calls() { return state().count.load(); }

  private:
    struct State {
        io::FileCalls before;
        int signal = 0;
        int n = 0;
        std::atomic<int> count{0};
    };
    static State& state() {
        static State s;
        return s;
    }
    static const io::FileCalls& step() {
        State& s = state();
        if (++s.count == s.n) ::raise(s.signal);
        return s.before;
    }
    static int open(int folder, const char* name, int flags, mode_t mode) {
        return step().open(folder, name, flags, mode);
    }
    static ssize_t write(int fd, const void* data, std::size_t size) {
        return step().write(fd, data, size);
    }
    static int fdatasync(int fd) { return step().fdatasync(fd); }
    static int fsync(int fd) { return step().fsync(fd); }
    static int syncfs(int fd) { return step().syncfs(fd); }
    static int rename(int a, const char* from, int b, const char* to, unsigned flags) {
        return step().rename(a, from, b, to, flags);
    }
    static int link(int a, const char* from, int b, const char* to, int flags) {
        return step().link(a, from, b, to, flags);
    }
    static int unlink(int folder, const char* name) { return step().unlink(folder, name); }

    io::FileCalls saved_;
};

// Runs body in a child process and returns how the child ended, as waitpid tells it. The
// child's standard output and error go to /dev/null, and it ends with _exit(body()), so that
// nothing of the test process runs in it after the body.
inline int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

// Points the user's cache folder, and with it the report file, at a fresh temporary folder for
// one test.
class ReportFileInCache : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(home_.path().empty());
        if (const char* saved = std::getenv("XDG_CACHE_HOME")) saved_ = saved;
        ::setenv("XDG_CACHE_HOME", home_.file("cache").c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            ::setenv("XDG_CACHE_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }

    std::string expectedPath() const { return home_.file("cache/Varkel/Varkel.tmp"); }
    const TempDir& home() const { return home_; }

  private:
    TempDir home_;
    std::optional<std::string> saved_;
};

} // namespace varkel::testing_files
