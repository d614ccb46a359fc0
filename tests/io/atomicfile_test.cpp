// The one writer: a whole new file or the old one byte for byte, whatever fails and whatever
// stands at the path.
#include "io/atomicfile.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <pthread.h>
#include <regex>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace varkel::io {
namespace {

using testing_files::FailingCalls;
using testing_files::modeOf;
using testing_files::nameOf;
using testing_files::namesIn;
using testing_files::put;
using testing_files::readAll;
using testing_files::Staging;
using testing_files::StagingAs;
using testing_files::TempDir;
using Names = std::set<std::string>;

const std::string oldReport = "old report\r\n";

Status writeUserFile(const std::string& path, std::string_view bytes) {
    return writeFile({path, Existing::FollowLinks, "报告文件", {}}, bytes);
}

Status writeOwnFile(const std::string& path, std::string_view bytes) {
    return writeFile({path, Existing::RegularOnly, "报告文件", {}}, bytes);
}

void expectNames(const Status& s, const std::string& path, const char* reason) {
    ASSERT_FALSE(s.ok()) << path;
    EXPECT_NE(s.error().message.find("“" + path + "”"), std::string::npos) << s.error().message;
    EXPECT_NE(s.error().message.find(reason), std::string::npos) << s.error().message;
}

TEST(WriteFile, ReplacesALongerFileWholeAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("r.tmp");
    put(path, std::string(5000, 'x'));
    ASSERT_TRUE(writeUserFile(path, "new\r\n").ok());
    EXPECT_EQ(readAll(path), "new\r\n");
    EXPECT_EQ(namesIn(dir.path()), Names{"r.tmp"});
}

struct FailureCase {
    const char* what;
    std::function<std::string(const std::string& dir)> target; // sets it up, gives the path
    const char* reason;
    bool needsNonRoot;
};

TEST(WriteFile, FailureNamesThePathAndLeavesTheOldFile) {
    const std::string big(1 << 16, 'y');
    const FailureCase cases[] = {
        {"path is a folder",
         [](const std::string& d) {
             ::mkdir((d + "/r.tmp").c_str(), 0755);
             put(d + "/r.tmp/inside", "old");
             return d + "/r.tmp";
         },
         "是文件夹", false},
        {"folder missing", [](const std::string& d) { return d + "/no/such/r.tmp"; },
         "文件夹不存在", false},
        {"a file where a folder should be",
         [](const std::string& d) {
             put(d + "/f", "old");
             return d + "/f/r.tmp";
         },
         "不是文件夹", false},
        {"no name after the slash", [](const std::string& d) { return d + "/new/"; }, "不是文件名",
         false},
        {"folder read-only",
         [](const std::string& d) {
             put(d + "/r.tmp", "old");
             ::chmod(d.c_str(), 0500);
             return d + "/r.tmp";
         },
         "没有访问权限", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && ::geteuid() == 0) continue; // root writes into read-only folders
        TempDir dir;
        const std::string path = c.target(dir.path());
        const Names before = namesIn(dir.path());
        const Status s = writeUserFile(path, big);
        ::chmod(dir.path().c_str(), 0700);
        expectNames(s, path, c.reason);
        EXPECT_EQ(namesIn(dir.path()), before);
        if (modeOf(path) != 0 && S_ISREG(modeOf(path))) {
            EXPECT_EQ(readAll(path), "old");
        }
    }
}

// Lowers the file size limit so that writing the new report fails part way, as a full disk does.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = saved_;
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*oldHandler_)(int);
};

TEST(WriteFile, WriteCutShortKeepsTheOldReport) {
    TempDir dir;
    const std::string path = dir.file("r.tmp");
    put(path, oldReport);
    Status s;
    {
        FileSizeLimit limit(4096);
        s = writeUserFile(path, std::string(1 << 20, 'z'));
    }
    expectNames(s, path, "写入");
    EXPECT_EQ(readAll(path), oldReport);
    EXPECT_EQ(namesIn(dir.path()), Names{"r.tmp"});
}

struct InjectedCase {
    FailingCalls::Call call;
    int error;
    int from;          // the call that fails first
    std::size_t chunk; // bytes per write
    const char* reason;
    const char* namedReason = nullptr; // with named temporaries, when it differs
};

// A full disk or an I/O error at any step, on any machine and both ways of staging: the old
// file stays byte for byte and with its mode, and nothing is left beside it.
TEST(WriteFile, AFailureAtAnyStepKeepsTheOldFile) {
    using Call = FailingCalls::Call;
    const InjectedCase cases[] = {
        {Call::Write, ENOSPC, 1, 0, "磁盘已满"},
        {Call::Write, ENOSPC, 3, 4096, "磁盘已满"}, // after two writes went through
        {Call::Write, EIO, 2, 4096, "读写设备出错"},
        {Call::Write, EDQUOT, 1, 0, "超出磁盘配额"},
        {Call::Fdatasync, EIO, 1, 0, "同步到磁盘"},
        {Call::Fdatasync, ENOSPC, 1, 0, "磁盘已满"},
        // An unnamed file takes a temporary name first, then replaces the old file.
        {Call::Rename, EIO, 1, 0, "命名文件", "替换原文件"},
        {Call::Rename, EIO, 2, 0, "替换原文件"},
    };
    for (const Staging staging : {Staging::Unnamed, Staging::Named}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(staging)) + ": " + strerrordesc_np(c.error) +
                         " from call " + std::to_string(c.from));
            if (staging == Staging::Named && c.call == Call::Rename && c.from > 1) continue;
            TempDir dir;
            const std::string path = dir.file("r.tmp");
            put(path, oldReport);
            ::chmod(path.c_str(), 0640);
            {
                const StagingAs as(staging);
                FailingCalls failing(c.call, c.error, c.from, false, c.chunk);
                expectNames(writeUserFile(path, std::string(20000, 'n')), path,
                            staging == Staging::Named && c.namedReason ? c.namedReason : c.reason);
            }
            EXPECT_EQ(readAll(path), oldReport);
            EXPECT_EQ(modeOf(path) & 0777, 0640u);
            EXPECT_EQ(namesIn(dir.path()), Names{"r.tmp"});
        }
    }
}

TEST(WriteFile, ShortWritesStillWriteEveryByte) {
    TempDir dir;
    const std::string path = dir.file("r.tmp");
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>(i * 7);
    FailingCalls shortWrites(FailingCalls::Call::Write, 0, 0, false, 7);
    ASSERT_TRUE(writeUserFile(path, bytes).ok());
    EXPECT_EQ(readAll(path), bytes);
    EXPECT_GT(FailingCalls::calls(), 700);
}

TEST(WriteFile, KeepsTheModeOfTheFileItReplaces) {
    for (const mode_t mode : {0444, 0400, 0640, 0600, 0755, 0666}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const std::string path = dir.file("r.tmp");
        put(path, oldReport);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(writeUserFile(path, "new").ok());
        EXPECT_EQ(readAll(path), "new");
        EXPECT_EQ(modeOf(path) & 07777, mode);
    }
}

// Until commit() the new bytes are in a file without a name or, where the file system has
// none, in a temporary named for its file; dropped, it goes.
TEST(WriteFile, TheBytesHaveNoNameOrOneThatSaysWhatTheyAreAndGoWhenDropped) {
    for (const Staging staging : {Staging::Unnamed, Staging::Named}) {
        SCOPED_TRACE(nameOf(staging));
        const StagingAs as(staging);
        TempDir dir;
        const std::string path = dir.file("r.tmp");
        put(path, oldReport);
        {
            Result<AtomicFile> file =
                AtomicFile::open({path, Existing::FollowLinks, "报告文件", {}});
            ASSERT_TRUE(file.ok());
            ASSERT_TRUE(file->write("half").ok());
            Names names = namesIn(dir.path());
            ASSERT_EQ(names.erase("r.tmp"), 1u);
            if (staging == Staging::Unnamed) {
                EXPECT_EQ(names, Names{});
            } else {
                ASSERT_EQ(names.size(), 1u);
                EXPECT_TRUE(
                    std::regex_match(*names.begin(), std::regex(R"(\.r\.tmp\.part-[a-z0-9]{6})")))
                    << *names.begin();
            }
            EXPECT_EQ(readAll(path), oldReport);
        }
        EXPECT_EQ(readAll(path), oldReport);
        EXPECT_EQ(namesIn(dir.path()), Names{"r.tmp"});
        // A name of the longest length a folder takes still gets a temporary beside it.
        const std::string longest = dir.file(std::string(255, 'n'));
        ASSERT_TRUE(writeUserFile(longest, "old").ok());
        ASSERT_TRUE(writeUserFile(longest, "new").ok());
        EXPECT_EQ(readAll(longest), "new");
        EXPECT_EQ(namesIn(dir.path()), (Names{"r.tmp", std::string(255, 'n')}));
    }
}

// A real full disk: a small memory file system mounted inside the test's folder.
TEST(WriteFile, AFullDiskKeepsTheOldFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root; the same path is "
                        "covered by the injected failures above";
    TempDir dir;
    const std::string disk = dir.file("disk");
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const std::string path = disk + "/keep.txt";
    put(path, oldReport);
    put(disk + "/fill", std::string(52 * 1024, 'f'));
    const Status s = writeUserFile(path, std::string(32 * 1024, 'n'));
    const Names left = namesIn(disk);
    const std::string kept = readAll(path);
    ::umount(disk.c_str());
    expectNames(s, path, "磁盘已满");
    EXPECT_EQ(kept, oldReport);
    EXPECT_EQ(left, (Names{"fill", "keep.txt"}));
}

// Reads a FIFO to its end on a thread of its own, as a pipe's reader would.
class FifoReader {
  public:
    explicit FifoReader(const std::string& path)
        : thread_([this, path] { bytes_ = readAll(path); }) {}
    std::string bytes() {
        thread_.join();
        return bytes_;
    }

  private:
    std::string bytes_;
    std::thread thread_;
};

TEST(WriteFile, AUserPathToAFifoOrCharacterDeviceIsWrittenNotReplaced) {
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir.file("to-pipe");
    ASSERT_EQ(::symlink("pipe", link.c_str()), 0);
    for (const std::string& path : {fifo, link}) {
        SCOPED_TRACE(path);
        FifoReader reader(fifo);
        ASSERT_TRUE(writeUserFile(path, "through the pipe").ok());
        EXPECT_EQ(reader.bytes(), "through the pipe");
        EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
    }
    EXPECT_EQ(namesIn(dir.path()), (Names{"pipe", "to-pipe"}));
    const Status own = writeOwnFile(fifo, "x");
    expectNames(own, fifo, "是命名管道");
    if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root; the FIFO is checked";
    const std::string null = dir.file("null");
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_TRUE(writeUserFile(null, "gone").ok());
    struct stat st {};
    ASSERT_EQ(::lstat(null.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
    expectNames(writeOwnFile(null, "x"), null, "是字符设备");
}

TEST(WriteFile, AnyOtherKindOfFileIsRefused) {
    TempDir dir;
    const std::string socketPath = dir.file("socket");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    expectNames(writeUserFile(socketPath, "x"), socketPath, "是套接字");
    expectNames(writeOwnFile(socketPath, "x"), socketPath, "是套接字");
    expectNames(writeUserFile(dir.path(), "x"), dir.path(), "是文件夹");
    if (::geteuid() == 0) {
        const std::string block = dir.file("block");
        ASSERT_EQ(::mknod(block.c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
        expectNames(writeUserFile(block, "x"), block, "是块设备");
        EXPECT_TRUE(S_ISBLK(modeOf(block)));
    }
    EXPECT_TRUE(S_ISSOCK(modeOf(socketPath)));
}

struct LinkCase {
    const char* what;
    const char* link;   // the link's text, relative to the folder
    bool userPath;      // FollowLinks, else RegularOnly
    const char* reason; // nullptr when the write goes through
};

// A user's path follows its links to the file they name, which is replaced in its own folder;
// a folder the program owns has its links refused. Neither ever creates a file elsewhere.
TEST(WriteFile, LinksAreFollowedOnlyForAUserPathAndNeverToNothing) {
    const LinkCase cases[] = {
        {"to a file", "real/target.txt", true, nullptr},
        {"to a link to a file", "hop", true, nullptr},
        {"to a file, own folder", "real/target.txt", false, "是符号链接"},
        {"to nothing", "real/missing.txt", true, "不存在"},
        {"to nothing, own folder", "real/missing.txt", false, "是符号链接"},
        {"to a folder", "real", true, "是文件夹"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0755), 0);
        put(dir.file("real/target.txt"), oldReport);
        ::chmod(dir.file("real/target.txt").c_str(), 0604);
        ASSERT_EQ(::symlink("real/target.txt", dir.file("hop").c_str()), 0);
        const std::string link = dir.file("link");
        ASSERT_EQ(::symlink(c.link, link.c_str()), 0);
        const Status s = c.userPath ? writeUserFile(link, "new") : writeOwnFile(link, "new");
        EXPECT_TRUE(S_ISLNK(modeOf(link))) << "the link itself stays";
        EXPECT_EQ(namesIn(dir.file("real")), Names{"target.txt"}) << "nothing else is created";
        EXPECT_EQ(namesIn(dir.path()), (Names{"hop", "link", "real"}));
        if (c.reason) {
            expectNames(s, link, c.reason);
            EXPECT_EQ(readAll(dir.file("real/target.txt")), oldReport);
            continue;
        }
        ASSERT_TRUE(s.ok()) << s.error().message;
        EXPECT_EQ(readAll(dir.file("real/target.txt")), "new");
        EXPECT_EQ(modeOf(dir.file("real/target.txt")) & 0777, 0604u);
    }
}

TEST(WriteFile, AFileThatMustNotBeReplacedIsRefusedUnderAnyName) {
    TempDir dir;
    put(dir.file("table.csv"), "id\n1\n");
    ASSERT_EQ(::link(dir.file("table.csv").c_str(), dir.file("summary.csv").c_str()), 0);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("table.csv").c_str(), &st), 0);
    const Status s = writeFile({dir.file("summary.csv"),
                                Existing::RegularOnly,
                                "汇总表",
                                {{fileIdOf(st), "正在读取的表格"}}},
                               "x");
    expectNames(s, dir.file("summary.csv"), "正在读取的表格");
    EXPECT_EQ(readAll(dir.file("table.csv")), "id\n1\n");
    EXPECT_EQ(namesIn(dir.path()), (Names{"summary.csv", "table.csv"}));
}

// A path that names a descriptor of the process is written through that descriptor as it is:
// at its position, in its append mode, whatever it is open on, and never replaced.
TEST(WriteFile, AnOpenDescriptorNamedByPathIsWrittenAsItStands) {
    TempDir dir;
    const std::string file = dir.file("out.txt");
    put(file, "hello\n");
    const int appending = ::open(file.c_str(), O_WRONLY | O_APPEND);
    const int writing = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(appending, 0);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(::lseek(writing, 2, SEEK_SET), 2);
    const std::string pid = std::to_string(::getpid());
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/fd/" + std::to_string(appending), "hello\nbook\n"},
        {"/proc/self/fd/" + std::to_string(appending), "hello\nbook\nbook\n"},
        {"//dev//./fd/" + std::to_string(appending), "hello\nbook\nbook\nbook\n"},
        {"/proc/" + pid + "/fd/" + std::to_string(writing), "hebook\nook\nbook\nbook\n"},
        {"/proc/thread-self/fd/" + std::to_string(writing), "hebook\nook\nbook\nbook\n"},
    };
    for (const auto& [path, after] : cases) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(
            writeUserFile(path, path.find("thread") == std::string::npos ? "book\n" : "").ok());
        EXPECT_EQ(readAll(file), after);
        EXPECT_EQ(namesIn(dir.path()), Names{"out.txt"});
    }
    EXPECT_NE(::fcntl(appending, F_GETFD), -1) << "the caller's descriptor stays open";
    const int reading = ::open(file.c_str(), O_RDONLY);
    const int closed = ::dup(reading);
    ::close(closed);
    expectNames(writeUserFile("/dev/fd/" + std::to_string(reading), "x"),
                "/dev/fd/" + std::to_string(reading), "只能读");
    expectNames(writeUserFile("/dev/fd/" + std::to_string(closed), "x"),
                "/dev/fd/" + std::to_string(closed), "没有打开");
    for (const int fd : {appending, writing, reading})
        ::close(fd);
    EXPECT_EQ(readAll(file), "hebook\nook\nbook\nbook\n");
}

// A descriptor is known by where the path leads, not by how it is spelt: through "..", a
// thread's folder, a link of the user's or a folder reached through a link, it is still
// appended to, and the file it is open on is never replaced.
TEST(WriteFile, ADescriptorIsKnownByWhereThePathLeadsNotByItsSpelling) {
    TempDir dir;
    const std::string file = dir.file("out.txt");
    put(file, "hello\n");
    const int appending = ::open(file.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appending, 0);
    const std::string fd = std::to_string(appending);
    ASSERT_EQ(::symlink(("/dev/fd/" + fd).c_str(), dir.file("to-fd").c_str()), 0);
    ASSERT_EQ(::symlink("to-fd", dir.file("to-to-fd").c_str()), 0);
    ASSERT_EQ(::symlink("/dev", dir.file("dev").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("../to-fd", dir.file("sub/up").c_str()), 0);
    const std::string paths[] = {
        "/proc/self/../self/fd/" + fd,
        "/proc/self/fd/../fd/" + fd,
        "/proc/self/task/../fd/" + fd,
        "/proc/self/task/" + std::to_string(::gettid()) + "/fd/" + fd,
        "/dev/fd/../fd/" + fd,
        dir.file("to-fd"),
        dir.file("to-to-fd"),
        dir.file("sub/up"),
        dir.file("dev/fd/" + fd),
    };
    ino_t inode = 0;
    {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        inode = st.st_ino;
    }
    std::string expected = "hello\n";
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::optional<Landing> landing = landingOf(path);
        ASSERT_TRUE(landing) << "the file it is open on, to compare with other outputs";
        EXPECT_TRUE(landing->throughDescriptor);
        EXPECT_EQ(*landing, *landingOf(file));
        ASSERT_TRUE(writeUserFile(path, "book\n").ok());
        expected += "book\n";
        EXPECT_EQ(readAll(file), expected);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_ino, inode) << "the file was replaced";
    }
    ::close(appending);
}

// No output replaces a file being read, whatever path leads to it: the same name, a link to it,
// a second name of the same file.
TEST(WriteFile, AnInputIsNeverReplacedWhateverPathLeadsToIt) {
    TempDir dir;
    const std::string input = dir.file("in.varkel");
    put(input, "{}\n");
    ASSERT_EQ(::symlink("in.varkel", dir.file("link").c_str()), 0);
    ASSERT_EQ(::link(input.c_str(), dir.file("second").c_str()), 0);
    put(dir.file("other"), "other");
    const std::vector<ReadFile> inputs = {*readFileAt(input, "输入文件")};
    for (const std::string name : {"in.varkel", "link", "second", "./in.varkel"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.path() + "/" + name;
        ASSERT_NE(replacedInput(path, inputs), nullptr);
        expectNames(writeFile({path, Existing::FollowLinks, "报告文件", inputs}, "report"), path,
                    "是输入文件，不能替换");
        EXPECT_EQ(readAll(input), "{}\n");
    }
    EXPECT_EQ(replacedInput(dir.file("other"), inputs), nullptr);
    EXPECT_EQ(replacedInput(dir.file("new"), inputs), nullptr);
    ASSERT_TRUE(
        writeFile({dir.file("other"), Existing::FollowLinks, "报告文件", inputs}, "x").ok());
    EXPECT_EQ(namesIn(dir.path()), (Names{"in.varkel", "link", "other", "second"}));
}

// Where two paths would land, so that two outputs that are one file are told apart before
// either is written: the file a path names, else its folder and name.
TEST(WriteFile, TwoPathsLandOnOneFileWhenTheyNameItOrTheSameNewName) {
    TempDir dir;
    put(dir.file("a"), "a");
    ASSERT_EQ(::symlink("a", dir.file("to-a").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("sub", dir.file("to-sub").c_str()), 0);
    const struct {
        std::string one, two;
        bool same;
    } cases[] = {
        {dir.file("a"), dir.file("to-a"), true},
        {dir.file("a"), dir.file("sub/../a"), true},
        {dir.file("sub/new"), dir.file("to-sub/new"), true},
        {dir.file("new"), dir.file("./new"), true},
        {dir.file("new"), dir.file("sub/new"), false},
        {dir.file("a"), dir.file("new"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.one + " " + c.two);
        const auto one = landingOf(c.one), two = landingOf(c.two);
        ASSERT_TRUE(one && two);
        EXPECT_EQ(*one == *two, c.same);
    }
    // A device, a FIFO, or a descriptor open on one, is no file to land on.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    for (const std::string& direct :
         {std::string("/dev/null"), "/dev/fd/" + std::to_string(pipe[1]),
          "/proc/self/fd/" + std::to_string(pipe[1])})
        EXPECT_FALSE(landingOf(direct)) << direct;
    ::close(pipe[0]);
    ::close(pipe[1]);
    // Two outputs through descriptors open on one file are written one after the other; a
    // descriptor and a path that replaces the file it is open on lose one of them.
    const int fd = ::open(dir.file("a").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const std::string viaFd = "/dev/fd/" + std::to_string(fd);
    EXPECT_FALSE(overwrites(*landingOf(viaFd), *landingOf(viaFd)));
    EXPECT_TRUE(overwrites(*landingOf(viaFd), *landingOf(dir.file("a"))));
    EXPECT_TRUE(overwrites(*landingOf(dir.file("a")), *landingOf(dir.file("to-a"))));
    ::close(fd);
    ASSERT_EQ(::symlink("nowhere", dir.file("dangling").c_str()), 0);
    EXPECT_FALSE(landingOf(dir.file("dangling")));
}

// As root, a replaced file stays its owner's: it keeps its owner and group, then its mode.
TEST(WriteFile, AsRootAReplacedFileKeepsItsOwnerAndGroupThenItsMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    for (const Staging staging : {Staging::Unnamed, Staging::Named}) {
        SCOPED_TRACE(nameOf(staging));
        const StagingAs as(staging);
        TempDir dir;
        const std::string path = dir.file("theirs.txt");
        put(path, oldReport);
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        ASSERT_TRUE(writeUserFile(path, "new").ok());
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(readAll(path), "new");
    }
}

// Stopped by a signal at any step of a write, both ways of staging: the target is the old file
// or the new one, whole. SIGINT, SIGTERM and SIGHUP also leave nothing beside it and end the
// program as the signal does. SIGKILL, which nothing can catch, may leave a temporary named as
// such: with unnamed files only between its name and the replacement, so holding the whole new
// file.
TEST(WriteFile, AWriteStoppedByASignalAtAnyStepLeavesTheOldFileOrTheNew) {
    const std::string newReport(20000, 'n');
    for (const Staging staging : {Staging::Unnamed, Staging::Named}) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
            int stopped = 0;
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(nameOf(staging)) + ", " + sigabbrev_np(signal) +
                             " at call " + std::to_string(n));
                ASSERT_LT(n, 100) << "the write never ended";
                TempDir dir;
                const std::string path = dir.file("r.tmp");
                put(path, oldReport);
                const int status = testing_files::inChild([&] {
                    removeTemporariesOnSignals();
                    const StagingAs as(staging);
                    const testing_files::SignalAtCall stop(signal, n);
                    return writeUserFile(path, newReport).ok() ? 0 : 1;
                });
                const std::string now = readAll(path);
                EXPECT_TRUE(now == oldReport || now == newReport) << now.size() << " bytes";
                Names left = namesIn(dir.path());
                left.erase("r.tmp");
                if (WIFEXITED(status)) {
                    EXPECT_EQ(WEXITSTATUS(status), 0);
                    EXPECT_TRUE(now == newReport) << now.size() << " bytes";
                    EXPECT_EQ(left, Names{});
                    break;
                }
                ASSERT_TRUE(WIFSIGNALED(status));
                EXPECT_EQ(WTERMSIG(status), signal);
                ++stopped;
                if (signal != SIGKILL) {
                    EXPECT_EQ(left, Names{});
                    continue;
                }
                for (const std::string& name : left) {
                    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\.r\.tmp\.part-[a-z0-9]{6})")))
                        << name;
                    if (staging == Staging::Unnamed) {
                        EXPECT_TRUE(readAll(dir.file(name)) == newReport) << name;
                    }
                }
            }
            EXPECT_GT(stopped, 2);
        }
    }
}

// Whether a thread of this process holds a signal back, as it does while it runs the handler.
bool holdsBack(pid_t thread, int signal) {
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigBlk:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Right after the writer has made its temporary, under a name or by linking its unnamed file
// to one, sends SIGTERM to another thread and lets the call return only once that thread runs
// the handler: a name that the handler does not know by then would be left behind.
class SignalElsewhereOnceMade {
  public:
    SignalElsewhereOnceMade(pthread_t thread, pid_t id) : saved_(io::fileCalls()) {
        State& s = state();
        s.before = saved_;
        s.thread = thread;
        s.id = id;
        io::fileCalls().open = &open;
        io::fileCalls().link = &link;
    }
    ~SignalElsewhereOnceMade() { io::fileCalls() = saved_; }
    SignalElsewhereOnceMade(const SignalElsewhereOnceMade&) = delete;
    SignalElsewhereOnceMade& operator=(const SignalElsewhereOnceMade&) = delete;

  private:
    struct State {
        io::FileCalls before;
        pthread_t thread;
        pid_t id = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
    static int made(int result, const char* name) {
        if (result >= 0 && std::string_view(name).find(".part-") != std::string_view::npos) {
            ::pthread_kill(state().thread, SIGTERM);
            while (!holdsBack(state().id, SIGTERM)) {
            }
        }
        return result;
    }
    static int open(int folder, const char* name, int flags, mode_t mode) {
        return made(state().before.open(folder, name, flags, mode), name);
    }
    static int link(int a, const char* from, int b, const char* to, int flags) {
        return made(state().before.link(a, from, b, to, flags), to);
    }
    io::FileCalls saved_;
};

// The signal that ends the program may come to any of its threads, the one writing a file at
// that moment or another (a batch's, a window's): either way the temporary goes.
TEST(WriteFile, ASignalTakenByAnotherThreadAsTheTemporaryIsMadeStillRemovesIt) {
    if (::access("/proc/self/task", R_OK) != 0)
        GTEST_SKIP() << "needs /proc to see another thread's signal mask";
    for (const Staging staging : {Staging::Unnamed, Staging::Named}) {
        SCOPED_TRACE(nameOf(staging));
        TempDir dir;
        const std::string path = dir.file("r.tmp");
        put(path, oldReport);
        const int status = testing_files::inChild([&] {
            removeTemporariesOnSignals();
            std::atomic<pid_t> id{0};
            std::thread other([&id] {
                id = ::gettid();
                for (;;)
                    ::pause();
            });
            const pthread_t handle = other.native_handle();
            other.detach();
            while (id.load() == 0) {
            }
            const StagingAs as(staging);
            const SignalElsewhereOnceMade stop(handle, id.load());
            return writeUserFile(path, "new").ok() ? 0 : 1;
        });
        const std::string now = readAll(path);
        EXPECT_TRUE(now == oldReport || now == "new") << now;
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << status;
        Names left = namesIn(dir.path());
        left.erase("r.tmp");
        EXPECT_EQ(left, Names{});
    }
}

} // namespace
} // namespace varkel::io
