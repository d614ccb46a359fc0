// The batch's output folder: many books written at once without a sync of their own, made
// durable together, and only then given their names.
#pragma once

#include "io/atomicfile.h"
#include "io/posix_calls.h"
#include "numbers/error.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace varkel::cli {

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

    // A file that must never be replaced, such as the table being read: a name that holds it
    // is refused.
    void protect(io::ReadFile file);

    // A file written but not placed; dropped, it is removed.
    class Staged {
      public:
        Staged(Staged&& other) noexcept;
        Staged& operator=(Staged&& other) noexcept;
        ~Staged();
        const std::string& temporary() const { return temporary_; } // empty without a name

      private:
        friend class OutputFolder;
        Staged(const State* folder, std::string name);
        void drop();
        const State* folder_;
        std::string name_;
        std::string temporary_;
        int fd_ = -1;
        int held_ = -1; // the slot holding temporary_ for a signal to remove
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
    Result<io::AtomicFile> openFile(std::string_view name, std::string_view what) const;

  private:
    explicit OutputFolder(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

} // namespace varkel::cli
