#include "cli/batch.h"

#include "cli/batch_summary.h"
#include "cli/batch_table.h"
#include "cli/csv.h"
#include "cli/options.h"
#include "cli/output_folder.h"
#include "io/atomicfile.h"
#include "io/posix_calls.h"
#include "io/reportfile.h"
#include "io/system_error.h"
#include "run/run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace varkel::cli {
namespace {

using Clock = std::chrono::steady_clock;
using Staged = OutputFolder::Staged;

// Records done but not yet in summary.csv, per thread: they wait for a slower row before them.
constexpr std::size_t rowsPerThread = 64;
// Rows a thread takes from the table at once, and stores at once when done: the locks are
// taken once for them all.
constexpr std::size_t rowsPerTake = 8;
constexpr auto progressInterval = std::chrono::milliseconds(250);
// Books made durable by one sync: enough that the sync costs little per book, few enough that
// memory stays level and the books reach their names soon.
constexpr std::size_t booksPerGroup = 512;
constexpr std::size_t recordsPerGroup = 4 * booksPerGroup;
// Groups handed to the placing thread and not yet placed; the rows wait beyond that.
constexpr std::size_t groupsWaiting = 2;
// The most books open at once: staged in the window of rows, in the group being gathered, in
// the groups waiting and in the one being placed, and placed but not yet closed (at most the
// groups placed while one is handed over).
std::size_t booksInFlight(unsigned jobs) {
    return std::max(1u, jobs) * rowsPerThread + (2 * groupsWaiting + 2) * booksPerGroup;
}
constexpr std::size_t summaryBufferBytes = 256 * 1024;

enum class Outcome { Book, Refused, WriteFailed };

struct Finished {
    Outcome outcome = Outcome::Book;
    std::string record;           // its line of summary.csv
    std::string message;          // for standard error; empty for a book
    std::optional<Staged> staged; // a book that waits for its group to be durable
    std::size_t row = 0;
    std::string id;
};

// How standard error names a row: its number, and its id when the table gives one.
std::string rowName(std::size_t row, const std::string& id, bool hasIds) {
    std::string name = "第 " + std::to_string(row) + " 行";
    if (hasIds && !id.empty()) name += "（" + id + "）";
    return name;
}

// summary.csv, through a buffer: one write for many records.
class SummaryFile {
  public:
    SummaryFile(io::AtomicFile file, const BatchSinks& sinks)
        : file_(std::move(file)), sinks_(sinks) {}

    void add(const std::string& record) {
        if (failed_) return;
        buffer_ += record;
        if (buffer_.size() >= summaryBufferBytes) flush();
    }
    // True when the whole summary is in place.
    bool finish() {
        flush();
        if (failed_) return false;
        if (Status committed = file_.commit(); !committed) return fail(committed.error());
        return true;
    }

  private:
    void flush() {
        if (failed_ || buffer_.empty()) return;
        if (Status written = file_.write(buffer_); !written) fail(written.error());
        buffer_.clear();
    }
    bool fail(const Error& error) {
        failed_ = true;
        sinks_.message(error.message);
        return false;
    }

    io::AtomicFile file_;
    const BatchSinks& sinks_;
    std::string buffer_;
    bool failed_ = false;
};

// Every thread, the calling one included, takes the table's next row itself, computes it and
// stages its book; whichever thread finishes the row that summary.csv waits for gathers the
// records that are done, in order, into groups. One more thread makes each group's books
// durable with one sync, renames them into place and writes the group's records. No thread
// hands a row to another, so none waits for another to be scheduled, except when a slow row
// holds back a whole window of finished records.
class Batch {
  public:
    Batch(const BatchSettings& settings, const BatchSinks& sinks, bool hasIds,
          const OutputFolder& folder, SummaryFile& summary)
        : settings_(settings), sinks_(sinks), hasIds_(hasIds), folder_(folder), summary_(summary),
          slots_(std::max(1u, settings.jobs) * rowsPerThread) {}
    static_assert(rowsPerTake <= rowsPerThread);

    BatchOutcome run(csv::Reader& reader, const Header& header);

  private:
    void work(csv::Reader& reader, const Header& header, IdRegister& ids);
    std::optional<std::size_t> take(csv::Reader& reader, const Header& header, IdRegister& ids,
                                    std::vector<Row>& rows);
    Finished process(const Row& row) const;
    Finished failure(Outcome outcome, std::size_t row, const std::string& id,
                     const std::string& error) const;
    void store(std::size_t first, std::vector<Finished>& done);
    std::optional<Finished>& slot(std::size_t seq) { return slots_[seq % slots_.size()]; }
    void gather(Finished f);
    void handOver();
    void placeGroups();
    void place(std::vector<Finished>& group);
    void record(const Finished& f);
    void reportProgress(bool last);

    const BatchSettings& settings_;
    const BatchSinks& sinks_;
    const bool hasIds_;
    const OutputFolder& folder_;
    SummaryFile& summary_;

    std::mutex tableMutex_; // the table, its ids and admitted_
    std::size_t admitted_ = 0;

    std::mutex mutex_; // what follows
    std::condition_variable room_;
    std::vector<std::optional<Finished>> slots_; // done, by seq modulo their number
    std::size_t written_ = 0;                    // the first seq whose record is not gathered yet
    bool writing_ = false; // a thread gathers records: the others leave theirs to it
    bool waitingForRoom_ = false;

    // Kept by the thread that gathers records, one at a time.
    std::vector<Finished> group_;
    std::size_t groupBooks_ = 0;

    std::mutex placeMutex_; // what follows
    std::condition_variable placeChanged_;
    std::deque<std::vector<Finished>> waiting_;
    std::vector<Staged> closing_; // placed, still open
    bool lastGroup_ = false;

    // Kept by the placing thread.
    const Clock::time_point start_ = Clock::now();
    Clock::time_point lastProgress_ = start_;
    BatchOutcome outcome_;
    bool writeFailed_ = false;
};

// A row without a book: its record and its message say why.
Finished Batch::failure(Outcome outcome, std::size_t row, const std::string& id,
                        const std::string& error) const {
    return {outcome,
            failedSummaryRecord(id, row, error, settings_.options.sectionSix),
            rowName(row, id, hasIds_) + "：" + error,
            std::nullopt,
            row,
            id};
}

// On any thread: the core is plain functions over the row's own data, and staging a book
// touches nothing shared but the folder.
Finished Batch::process(const Row& row) const {
    if (!row.error.empty()) return failure(Outcome::Refused, row.row, row.id, row.error);
    std::optional<Staged> staged;
    io::WrittenBook book = io::writeBook(row.fields, settings_.date, settings_.encoding,
                                         [&](std::string_view bytes) -> Status {
                                             Result<Staged> s =
                                                 folder_.stage(row.id + ".txt", bytes);
                                             if (!s) return s.error();
                                             staged = std::move(*s);
                                             return {};
                                         },
                                         {settings_.options.sectionSix, row.settings});
    if (!book.run)
        return failure(book.writeFailed ? Outcome::WriteFailed : Outcome::Refused, row.row, row.id,
                       book.run.error().message);
    return {
        Outcome::Book, summaryRecord(row.id, row.row, *book.run), {}, std::move(staged), row.row,
        row.id};
}

// The next few pools of the table, in order, once the window of unwritten records has room
// for them; returns the first one's place among the table's pools, nothing at the table's end.
std::optional<std::size_t> Batch::take(csv::Reader& reader, const Header& header, IdRegister& ids,
                                       std::vector<Row>& rows) {
    rows.clear();
    std::lock_guard table(tableMutex_);
    {
        std::unique_lock lock(mutex_);
        waitingForRoom_ = true;
        room_.wait(lock, [this] { return admitted_ - written_ + rowsPerTake <= slots_.size(); });
        waitingForRoom_ = false;
    }
    const std::size_t first = admitted_;
    while (rows.size() < rowsPerTake) {
        const std::optional<csv::Record> r = reader.next();
        if (!r) break;
        if (!r->blank)
            rows.push_back(readRow(header, *r, settings_.base, ids, settings_.options.settings));
    }
    if (rows.empty()) return std::nullopt;
    admitted_ += rows.size();
    return first;
}

// Leaves the records, of the rows from seq first on, in their slots, and gathers every record
// that is done in order unless another thread does so already; that thread looks at the slots
// again before it stops.
void Batch::store(std::size_t first, std::vector<Finished>& done) {
    std::unique_lock lock(mutex_);
    for (std::size_t i = 0; i < done.size(); ++i)
        slot(first + i) = std::move(done[i]);
    done.clear();
    if (writing_) return;
    writing_ = true;
    for (;;) {
        std::vector<Finished> inOrder;
        while (slot(written_)) {
            inOrder.push_back(std::move(*slot(written_)));
            slot(written_++).reset();
        }
        if (inOrder.empty()) break;
        if (waitingForRoom_) room_.notify_one();
        lock.unlock();
        for (Finished& f : inOrder)
            gather(std::move(f));
        lock.lock();
    }
    writing_ = false;
}

void Batch::gather(Finished f) {
    if (f.staged) ++groupBooks_;
    group_.push_back(std::move(f));
    // A group of refused rows, with no book, is handed over too: memory stays level.
    if (groupBooks_ >= booksPerGroup || group_.size() >= recordsPerGroup) handOver();
}

// The group gathered so far to the placing thread, once fewer than groupsWaiting wait there.
void Batch::handOver() {
    if (group_.empty()) return;
    std::vector<Staged> placed;
    std::unique_lock lock(placeMutex_);
    placeChanged_.wait(lock, [this] { return waiting_.size() < groupsWaiting; });
    waiting_.push_back(std::move(group_));
    group_.clear();
    groupBooks_ = 0;
    placed.swap(closing_);
    placeChanged_.notify_all();
    lock.unlock();
}

void Batch::placeGroups() {
    for (;;) {
        std::vector<Finished> group;
        {
            std::unique_lock lock(placeMutex_);
            placeChanged_.wait(lock, [this] { return !waiting_.empty() || lastGroup_; });
            if (waiting_.empty()) return;
            group = std::move(waiting_.front());
            waiting_.pop_front();
            placeChanged_.notify_all();
        }
        place(group);
    }
}

// A book is renamed into place only once its bytes are on the disk: a book under its name is
// whole whenever the batch stops. A failed placing does not stop the rows after it: which of
// them had begun would depend on the number of threads, and the files must not.
void Batch::place(std::vector<Finished>& group) {
    const bool books = std::any_of(group.begin(), group.end(),
                                   [](const Finished& f) { return f.staged.has_value(); });
    const Status durable = books ? folder_.makeDurable() : Status{};
    for (Finished& f : group) {
        if (f.staged) {
            // A book that fails here is dropped, its staged file with it.
            if (!durable)
                f = failure(Outcome::WriteFailed, f.row, f.id, durable.error().message);
            else if (Status placed = folder_.place(*f.staged); !placed)
                f = failure(Outcome::WriteFailed, f.row, f.id, placed.error().message);
        }
        if (f.outcome == Outcome::WriteFailed) writeFailed_ = true;
        record(f);
    }
    reportProgress(false);
    // The books placed are closed by a thread that gathers records: this one is the thread the
    // others wait for.
    std::vector<Staged> placed;
    for (Finished& f : group)
        if (f.staged) placed.push_back(std::move(*f.staged));
    std::lock_guard lock(placeMutex_);
    std::move(placed.begin(), placed.end(), std::back_inserter(closing_));
}

void Batch::work(csv::Reader& reader, const Header& header, IdRegister& ids) {
    std::vector<Row> rows;
    std::vector<Finished> done;
    while (const std::optional<std::size_t> first = take(reader, header, ids, rows)) {
        for (const Row& row : rows)
            done.push_back(process(row));
        store(*first, done);
    }
}

void Batch::record(const Finished& f) {
    summary_.add(f.record);
    if (!f.message.empty()) sinks_.message(f.message);
    ++outcome_.rows;
    if (f.outcome == Outcome::Book) ++outcome_.books;
    if (f.outcome == Outcome::Refused) ++outcome_.refused;
}

void Batch::reportProgress(bool last) {
    if (!sinks_.progress) return;
    const Clock::time_point now = Clock::now();
    if (!last && now - lastProgress_ < progressInterval) return;
    lastProgress_ = now;
    const std::chrono::duration<double> elapsed = now - start_;
    sinks_.progress({outcome_.books, outcome_.rows - outcome_.books, elapsed.count()});
}

BatchOutcome Batch::run(csv::Reader& reader, const Header& header) {
    IdRegister ids;
    std::jthread placer([this] { placeGroups(); });
    {
        std::vector<std::jthread> others;
        for (unsigned i = 1; i < std::max(1u, settings_.jobs); ++i)
            others.emplace_back([&] { work(reader, header, ids); });
        work(reader, header, ids);
    }
    handOver();
    {
        std::lock_guard lock(placeMutex_);
        lastGroup_ = true;
        placeChanged_.notify_all();
    }
    placer.join();
    reportProgress(true);
    outcome_.status = writeFailed_ ? exitWriteFailed : outcome_.refused > 0 ? exitBadInput : exitOk;
    return outcome_;
}

BatchOutcome failedBatch(const BatchSinks& sinks, int status, const std::string& message) {
    sinks.message(message);
    return {status, 0, 0, 0};
}

BatchOutcome runRows(const BatchSettings& settings, const BatchSinks& sinks, csv::Reader& reader,
                     const csv::Record& head, const OutputFolder& folder, SummaryFile& summary) {
    const HeaderResult header = readHeader(head, settings.ignoreUnknownColumns);
    const bool sectionSix = settings.options.sectionSix;
    summary.add(summaryHead(sectionSix));
    BatchOutcome outcome{exitBadInput, 0, 0, 0};
    if (!header) {
        // The whole table is refused, and summary.csv says why.
        summary.add(failedSummaryRecord({}, 1, header.error().message, sectionSix));
        sinks.message("第 1 行：" + header.error().message + "；表格中的水池都未计算");
    } else {
        for (const std::string& unknown : header->unknown)
            sinks.message("第 1 行：" + unknown + "；按 --ignore-unknown-columns 不用该列");
        Batch batch(settings, sinks, header->hasIds, folder, summary);
        outcome = batch.run(reader, *header);
        if (outcome.refused > 0)
            sinks.message(std::to_string(outcome.refused) + " 行因输入有误未能计算（共 " +
                          std::to_string(outcome.rows) + " 行），见 summary.csv");
    }
    // The books' names reach the disk before the summary that lists them.
    if (Status synced = folder.syncNames(); !synced) {
        sinks.message(synced.error().message);
        outcome.status = exitWriteFailed;
    }
    if (!summary.finish()) outcome.status = exitWriteFailed;
    return outcome;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

} // namespace

BatchOutcome runBatch(const BatchSettings& settings, const BatchSinks& sinks) {
    const Descriptor table(::open(settings.table.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat tableFile {};
    const auto unreadable = [&](const std::string& why) {
        return failedBatch(sinks, exitBadInput, "无法读取表格“" + settings.table + "”：" + why);
    };
    if (table.get() < 0 || ::fstat(table.get(), &tableFile) != 0)
        return unreadable(io::systemErrorText(errno));
    // A folder reads as nothing: said at once, before the output folder is touched.
    if (S_ISDIR(tableFile.st_mode)) return unreadable(io::kindOf(tableFile.st_mode));
    csv::Reader reader([fd = table.get()](char* buffer, std::size_t room) {
        for (;;) {
            const ssize_t n = ::read(fd, buffer, room);
            if (n >= 0 || errno != EINTR) return static_cast<std::ptrdiff_t>(n);
        }
    });
    const std::optional<csv::Record> head = reader.next();
    if (!head)
        return failedBatch(sinks, exitBadInput, "表格“" + settings.table + "”是空的：没有表头");
    Result<OutputFolder> folder = OutputFolder::open(settings.outDir, booksInFlight(settings.jobs));
    if (!folder) return failedBatch(sinks, exitWriteFailed, folder.error().message);
    // Compared as files, not as paths: no output may replace the table, whatever its name.
    folder->protect({io::fileIdOf(tableFile), "正在读取的表格"});
    for (const io::ReadFile& input : settings.inputs)
        folder->protect(input);
    Result<io::AtomicFile> summaryFile = folder->openFile("summary.csv", "汇总表");
    if (!summaryFile) return failedBatch(sinks, exitWriteFailed, summaryFile.error().message);
    SummaryFile summary(std::move(*summaryFile), sinks);
    return runRows(settings, sinks, reader, *head, *folder, summary);
}

} // namespace varkel::cli
