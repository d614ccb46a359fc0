// The system calls that write files, with the program's words for what went wrong, and the
// seam through which a test makes any of them fail on any machine. The one atomic writer
// (atomicfile.h) and the batch's output folder are made of these.
#pragma once

#include "numbers/error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace varkel::io {

// The calls that create, fill, sync and name files. The program never changes them; a test
// swaps one for a version that fails (a full disk, an I/O error) or stops the program there.
struct FileCalls {
    int (*open)(int folder, const char* name, int flags, mode_t mode); // as openat
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fdatasync)(int fd);
    int (*fsync)(int fd); // a folder's names
    int (*syncfs)(int fd);
    int (*rename)(int fromFolder, const char* from, int toFolder, const char* to,
                  unsigned flags); // as renameat2
    int (*link)(int fromFolder, const char* from, int toFolder, const char* to,
                int flags);                      // as linkat
    int (*unlink)(int folder, const char* name); // as unlinkat, for files
};
FileCalls& fileCalls();

// A file as the system knows it, whatever path leads there.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

inline FileId fileIdOf(const struct stat& st) {
    return {st.st_dev, st.st_ino};
}

// The file a path leads to, its links followed; nothing when there is none.
std::optional<FileId> fileIdOf(const std::string& path);

// Why a call failed: the Chinese text of the errno value, then the step that failed
// ("磁盘已满（写入）").
std::string because(int error, std::string_view step);

// "无法写入报告文件“PATH”：WHY".
Error writeFailure(std::string_view what, std::string_view path, std::string_view why);

// What stands at a path instead of a regular file: "是文件夹", "是符号链接", ….
const char* kindOf(mode_t mode);

// A character device or a FIFO: written as it is, never replaced.
inline bool writtenDirectly(mode_t mode) {
    return S_ISCHR(mode) || S_ISFIFO(mode);
}

// A name a user can tell for what it is, ".<name>.part-" and six letters or digits, different
// for every call in the process and, through the process id and the clock, from other
// processes. At most 255 bytes, whatever the length of name.
std::string temporaryName(std::string_view name);

// A file of the folder without a name (O_TMPFILE), open for writing; -1 with errno set where
// the file system has no such files.
int createUnnamed(int folder);

// Whether an unnamed file can be given a name through its /proc link, found out without giving
// it one: /proc may be missing where the program runs.
bool linkableUnnamed(int file);

// Gives an unnamed file a name in the folder: through its descriptor where the system allows
// that, else through its /proc link. 0, or -1 with errno set (EEXIST: the name is taken).
int linkUnnamed(int file, int folder, const char* name);

// Every byte through fileCalls().write, short writes and interruptions resumed; 0, or the errno
// of the write that failed.
int writeAll(int fd, std::string_view bytes);

// A folder opened for the *at calls and for syncing its names; -1 with errno set.
int openFolder(const std::string& path);

// A replacement takes the old file's permissions (not its set-id bits, which a new owner must
// not inherit) and, when the program runs as root, its owner and group first, so that the
// file stays its owner's. 0, or -1 with errno set.
int keepOwnerAndMode(int fd, const struct stat& old);
// The same for a file of the folder by its name.
int keepOwnerAndModeAt(int folder, const char* name, const struct stat& old);

// Creates the folder and the folders above it that are missing, with the given mode.
Status makeFolders(const std::string& path, mode_t mode);

} // namespace varkel::io
