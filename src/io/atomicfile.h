// The one way the program writes a file: a reader finds the whole new file or the old one, never
// a cut one, also when the disk fills up, the system stops or the program is killed part way.
//
// The bytes go to a temporary file beside the target (".<name>.part-XXXXXX", so that one left by
// a killed run says what it is), all of them, are synced to the disk, take the mode of the file
// they replace and are renamed over it; the folder is synced last. On any failure the old file
// stays byte for byte, the temporary is removed and the error names the path and the reason.
#pragma once

#include "io/posix_calls.h"
#include "numbers/error.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

} // namespace varkel::io
