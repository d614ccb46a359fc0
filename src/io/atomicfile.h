// The one way the program writes a file: a reader finds the whole new file or the old one, never
// a cut one, also when the disk fills up, the system stops or the program is killed part way.
//
// The bytes go to a temporary file beside the target (".<name>.part-XXXXXX", so that one left by
// a killed run says what it is), all of them, are synced to the disk, take the mode of the file
// they replace and are renamed over it; the folder is synced last. On any failure the old file
// stays byte for byte, the temporary is removed and the error names the path and the reason.
#pragma once

#include "numbers/error.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace varkel::io {

// What may stand at the path already.
enum class Existing {
    // A path the user gave (-o FILE, the save dialog). A symbolic link is followed to the file
    // it names, which is replaced in its own folder; a link to nothing is refused, so that no
    // file is created elsewhere. A character device or a FIFO (/dev/null, /dev/stdout, a pipe)
    // is written directly, never replaced.
    FollowLinks,
    // A file in a folder the program writes into (the batch's books and summary, the report
    // file): only a regular file is replaced. A link, a device, a FIFO or a folder in its place
    // is refused and never written through.
    RegularOnly,
};

// A file as the system knows it, whatever path leads there.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
};

struct FileTarget {
    std::string path;
    Existing existing = Existing::FollowLinks;
    std::string_view what = "文件"; // how a message names it: "报告文件", "汇总表"
    std::optional<FileId> never;    // a file that must not be replaced, such as a table being read
};

// One file being written: the temporary until commit() puts it in place, or the device it
// writes to. Destroyed before commit(), it removes its temporary and leaves the old file.
class AtomicFile {
  public:
    static Result<AtomicFile> open(const FileTarget& target);

    AtomicFile(AtomicFile&&) noexcept;
    AtomicFile& operator=(AtomicFile&&) noexcept;
    ~AtomicFile();

    // Every byte, or the error; after an error the file can only be dropped.
    Status write(std::string_view bytes);
    // Syncs the data, renames it over the target and syncs the folder.
    Status commit();

    struct State;

  private:
    explicit AtomicFile(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

// open, write and commit: the whole file at once.
Status writeFile(const FileTarget& target, std::string_view bytes);

// A folder that receives many files at once, as a batch writes its books: each is written
// without a sync of its own, then all are made durable together, then each takes its name. A
// file under its name is whole whenever the program stops. Only regular files are replaced
// (as Existing::RegularOnly).
//
// Where the folder's file system allows it and the descriptors suffice, a staged file has no
// name at all until it is placed (O_TMPFILE): staging then takes no lock of the folder, so that
// threads staging at once do not wait for each other, and a killed program leaves nothing
// behind. Otherwise it has a temporary name, ".<name>.part-XXXXXX".
class OutputFolder {
  public:
    struct State;

    // Created, with the folders above it, when missing. unnamedFiles: how many staged files may
    // be open at once; 0 names every staged file at once and keeps none open.
    static Result<OutputFolder> open(const std::string& path, std::size_t unnamedFiles = 0);

    OutputFolder(OutputFolder&&) noexcept;
    OutputFolder& operator=(OutputFolder&&) noexcept;
    ~OutputFolder();

    const std::string& path() const;

    // A file that must never be replaced, such as the table being read: a name that holds it
    // is refused.
    void protect(FileId file);

    // A file written but not placed; dropped, it is removed.
    class Staged {
      public:
        Staged(Staged&& other) noexcept;
        Staged& operator=(Staged&& other) noexcept;
        ~Staged();
        const std::string& name() const { return name_; }
        const std::string& temporary() const { return temporary_; } // empty without a name

      private:
        friend class OutputFolder;
        Staged(const State* folder, std::string name);
        void drop();
        const State* folder_;
        std::string name_;
        std::string temporary_;
        int fd_ = -1;
    };

    // The bytes in a file of the folder, not yet synced. Safe to call from many threads.
    Result<Staged> stage(std::string_view name, std::string_view bytes) const;
    // Every file staged so far reaches the disk.
    Status makeDurable() const;
    // Gives a durable staged file its name, replacing a regular file there; on failure it is
    // removed. Once placed, dropping it only closes what it holds open, so that the caller may
    // leave that to another thread. Safe to call from many threads for different names.
    Status place(Staged& staged) const;
    // The names placed so far reach the disk.
    Status syncNames() const;
    // A file of the folder written whole at once through AtomicFile.
    Result<AtomicFile> openFile(std::string_view name, std::string_view what) const;

  private:
    explicit OutputFolder(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

// Creates the folder and the folders above it that are missing, with the given mode.
Status makeFolders(const std::string& path, mode_t mode);

// The system calls that move a file's bytes and names, so that a test can make any of them fail
// (a full disk, an I/O error) on any machine. The program never changes them.
struct FileCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fdatasync)(int fd);
    int (*syncfs)(int fd);
    int (*rename)(int fromFolder, const char* from, int toFolder, const char* to,
                  unsigned flags); // as renameat2
    int (*link)(int fromFolder, const char* from, int toFolder, const char* to,
                int flags); // as linkat
};
FileCalls& fileCalls();

} // namespace varkel::io
