// The one way the program replaces a file: a reader finds the whole new file or the old one,
// never a cut one, also when the disk fills up, the system stops or the program is killed part
// way.
//
// The bytes go to a file of the target's folder that has no name (O_TMPFILE) where the file
// system allows that, else to a temporary beside the target (".<name>.part-XXXXXX", so that
// one left behind says what it is). All of them are synced to the disk, the file takes the old
// file's owner (when the program runs as root) and mode, and only then a name: the target's at
// once when it is free, else a temporary renamed over the target. The folder is synced last.
// On any failure the old file stays byte for byte, the temporary is removed and the error
// names the path and the reason. On SIGINT, SIGTERM or SIGHUP a named temporary is removed
// before the program ends (removeTemporariesOnSignals).
#pragma once

#include "io/posix_calls.h"
#include "numbers/error.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::io {

// What may stand at the path already.
enum class Existing {
    // A path the user gave (-o FILE, the save dialogs). A symbolic link is followed to the file
    // it names, which is replaced in its own folder; a link to nothing is refused, so that no
    // file is created elsewhere. A character device or a FIFO (/dev/null, a pipe) is written
    // directly, never replaced, and so is an open descriptor of the process named by path
    // (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, a link to one of them, however the
    // path reaches it): at its position and in its append mode, whatever it is open on, as a
    // shell's redirection writes it.
    FollowLinks,
    // A file in a folder the program writes into (the batch's books and summary, the report
    // file): only a regular file is replaced. A link, a device, a FIFO or a folder in its place
    // is refused and never written through.
    RegularOnly,
};

// A file being read, which no output may replace, whatever path leads to it.
struct ReadFile {
    FileId id;
    std::string what; // how a refusal names it: "正在读取的表格", "输入文件"
};

// The file a path names now (its links followed) as a ReadFile; nothing when there is none.
std::optional<ReadFile> readFileAt(const std::string& path, std::string what);

struct FileTarget {
    std::string path;
    Existing existing = Existing::FollowLinks;
    std::string_view what = "文件"; // how a message names it: "报告文件", "汇总表"
    std::vector<ReadFile> inputs;   // files that must not be replaced, such as the table read
};

// Where a target's bytes would land, for telling before anything is written whether two
// outputs, or an output and an input, are one file: the file a path names now, else the
// folder and name a new file takes, or the regular file a descriptor named by the path is open
// on (written through it, never replaced). Nothing for a device or a FIFO, or a path that
// cannot be written at all, whose error open() gives.
struct Landing {
    FileId file;      // the file there, or the folder when there is none
    std::string name; // empty when a file is there
    bool throughDescriptor = false;
    // One file, however it is reached.
    friend bool operator==(const Landing& a, const Landing& b) {
        return a.file == b.file && a.name == b.name;
    }
};

// Whether writing both loses one: one file, and not both written through descriptors, one
// after the other (--save-input /dev/stdout -o /dev/stdout > f keeps both).
bool overwrites(const Landing& a, const Landing& b);
std::optional<Landing> landingOf(const std::string& path);

// The input among inputs that writing path would replace, or write into through a descriptor
// open on it; nothing when it touches none.
const ReadFile* replacedInput(const std::string& path, const std::vector<ReadFile>& inputs);

// One file being written: its bytes in a file without a name or under a temporary name until
// commit() puts it in place, or the device or descriptor it writes to. Destroyed before
// commit(), it removes what it wrote and leaves the old file.
class AtomicFile {
  public:
    static Result<AtomicFile> open(const FileTarget& target);

    AtomicFile(AtomicFile&&) noexcept;
    AtomicFile& operator=(AtomicFile&&) noexcept;
    ~AtomicFile();

    // Every byte, or the error; after an error the file can only be dropped.
    Status write(std::string_view bytes);
    // Syncs the data, gives it the target's name and syncs the folder.
    Status commit();

    struct State;

  private:
    explicit AtomicFile(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

// open, write and commit: the whole file at once.
Status writeFile(const FileTarget& target, std::string_view bytes);

// For a writer of many files at once, from many threads, under temporary names (the batch's
// books where the file system has no unnamed files): room for that many more names that the
// ending signals remove (at most 16,384; made once, before the writer's threads start, and kept
// for the process). A file is made under a fresh temporaryName(name) held there first, so that
// a signal at any moment finds every temporary there is, also one being made on another
// thread: created open for writing (its descriptor), or an unnamed file linked there (0); -1
// with errno set. slot receives the name's place, -1 when the room is full (the name is then
// only removed by its writer), to give up once the file has its own name or is gone.
void holdRoomForTemporaries(std::size_t count);
int createHeldTemporary(int folder, std::string_view name, std::string& temporary, int& slot);
int linkHeldTemporary(int file, int folder, std::string_view name, std::string& temporary,
                      int& slot);
void releaseTemporaryName(int& slot);

// From now on SIGINT, SIGTERM and SIGHUP remove the named temporaries of the files being
// written, then end the program as the signal would (status 130, 143 or 129 in a shell). A
// signal the program was started with ignored stays ignored. For a program's main().
void removeTemporariesOnSignals();

} // namespace varkel::io
