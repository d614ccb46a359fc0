// A batch is one pipeline of three stages:
//
//   workers (--jobs threads)  →  a bounded reordering ring  →  one placing thread
//
// Workers compute the books and stage their files, in any order; the ring gives their rows
// back in the table's order; the placing thread alone touches the names in the folder and
// summary.csv, so that what the batch leaves does not depend on the number of threads.
#include "cli/batch.h"

#include "cli/batch_summary.h"
#include "cli/batch_table.h"
#include "cli/csv.h"
#include "cli/options.h"
#include "cli/output_folder.h"
#include "cli/run_notes.h"
#include "io/atomicfile.h"
#include "io/encoding.h"
#include "io/posix_calls.h"
#include "io/rtf.h"
#include "io/system_error.h"
#include "run/run.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace varkel::cli {
namespace {

using Clock = std::chrono::steady_clock;
using Staged = OutputFolder::Staged;

// Rows a worker takes from the table at once: the table's lock and the ring's are taken once
// for them all.
constexpr std::size_t rowsPerTake = 8;
// The ring's share of each worker: rows done but waiting for a slower row before them.
constexpr std::size_t rowsPerWorker = 64;
// Files made durable by one sync: enough that the sync costs little per file, few enough that
// the books reach their names soon.
constexpr std::size_t filesPerGroup = 512;
// A group of refused rows, which have no files, is placed too: memory stays level.
constexpr std::size_t rowsPerGroup = 4 * filesPerGroup;
constexpr auto progressInterval = std::chrono::milliseconds(250);
constexpr std::size_t summaryBufferBytes = 256 * 1024;

// Room in the ring for every worker's share and for a whole group more, so that the workers go
// on while the placing thread syncs and names the group before.
std::size_t ringRows(unsigned jobs) {
    return std::max(1u, jobs) * rowsPerWorker + 2 * filesPerGroup;
}

// The most staged files open at once: those of the rows in the ring; those of the rows the
// placing thread has taken from it and not yet placed, up to a ring's worth, with what is left
// of the group they fill (less than a group); and one group placed that a worker is closing.
std::size_t filesInFlight(unsigned jobs, const Formats& formats) {
    const std::size_t perRow = std::size_t(formats.txt) + std::size_t(formats.rtf);
    return 2 * perRow * ringRows(jobs) + 2 * filesPerGroup + perRow;
}

enum class Outcome { Book, Refused, WriteFailed };

// A row of the table once a worker is done with it.
struct Done {
    Outcome outcome = Outcome::Book;
    std::string record;         // its line of summary.csv
    std::string message;        // for standard error; empty for a book
    std::vector<Staged> staged; // its books, waiting for their group to be durable
    std::size_t row = 0;
    std::string id;
    RunChanges changes;
};

bool hasColumn(const Header& header, Field field) {
    return std::find(header.columns.begin(), header.columns.end(), &fieldInfo(field)) !=
           header.columns.end();
}

// How standard error names a row: its number, and its id when the table gives one.
std::string rowName(std::size_t row, const std::string& id, bool hasIds) {
    std::string name = "第 " + std::to_string(row) + " 行";
    if (hasIds && !id.empty()) name += "（" + id + "）";
    return name;
}

// The rows between the workers and the placing thread, by their place in the table. A worker
// takes rows only once the ring has room for them, so it never waits to leave them; the
// placing thread takes them back in the table's order.
class Ring {
  public:
    explicit Ring(std::size_t capacity) : slots_(capacity) {}

    // Waits for room for up to n more rows. Called by the one worker that reads the table.
    void waitForRoom(std::size_t n) {
        std::unique_lock lock(mutex_);
        waitingForRoom_ = true;
        room_.wait(lock, [&] { return admitted_ + n - taken_ <= slots_.size(); });
        waitingForRoom_ = false;
    }
    // n rows read after waitForRoom: their first place in the table.
    std::size_t admit(std::size_t n) {
        std::lock_guard lock(mutex_);
        return std::exchange(admitted_, admitted_ + n);
    }
    // Leaves the rows done, from place first on.
    void put(std::size_t first, std::vector<Done>& done) {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < done.size(); ++i)
            slot(first + i) = std::move(done[i]);
        done.clear();
        if (slot(taken_)) ready_.notify_one();
    }
    // Rows placed, whose files a worker closes and whose texts it frees, so that the placing
    // thread, which all the others wait for when there are several, does not. One group at a
    // time: while the last is not closed yet, false, and the caller closes these itself, so
    // that the files open never pass what the folder counted on (filesInFlight).
    bool retire(std::vector<Done>& placed) {
        std::lock_guard lock(mutex_);
        if (!retired_.empty() || closing_) return false;
        retired_.swap(placed);
        return true;
    }
    // The rows retired, for the caller to drop outside the lock and then say closed().
    std::vector<Done> retired() {
        std::lock_guard lock(mutex_);
        closing_ = !retired_.empty();
        return std::exchange(retired_, {});
    }
    void closed() {
        std::lock_guard lock(mutex_);
        closing_ = false;
    }
    // No rows come after those admitted.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        ready_.notify_one();
    }
    // Every row done in order from the next one, once there is one; false when all are taken.
    bool take(std::vector<Done>& out) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return slot(taken_) || (closed_ && taken_ == admitted_); });
        while (slot(taken_)) {
            out.push_back(std::move(*slot(taken_)));
            slot(taken_++).reset();
        }
        if (waitingForRoom_) room_.notify_one();
        return !out.empty();
    }

  private:
    std::optional<Done>& slot(std::size_t place) { return slots_[place % slots_.size()]; }

    std::mutex mutex_;
    std::condition_variable room_, ready_;
    std::vector<std::optional<Done>> slots_;
    std::vector<Done> retired_;
    std::size_t admitted_ = 0, taken_ = 0;
    bool waitingForRoom_ = false, closed_ = false;
    bool closing_ = false; // a worker is closing the rows it took from retired_
};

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

class Batch {
  public:
    Batch(const BatchSettings& settings, const BatchSinks& sinks, const Header& header,
          const OutputFolder& folder, SummaryFile& summary)
        : settings_(settings), sinks_(sinks), header_(header), folder_(folder), summary_(summary),
          ring_(ringRows(settings.jobs)), base_{settings.base, settings.options.settings,
                                                settings.project},
          given_{settings.givenBase.Hw || hasColumn(header, Field::Hw),
                 settings.givenBase.n1 || hasColumn(header, Field::n1)} {}

    BatchOutcome run(csv::Reader& reader);
    // No worker could be started: nothing was computed, and nothing is to be written.
    bool notStarted() const { return workers_ == 0; }

  private:
    // The workers' stage.
    void work(csv::Reader& reader);
    std::optional<std::size_t> take(csv::Reader& reader, std::vector<Row>& rows);
    Done process(const Row& row) const;
    Done failure(Outcome outcome, std::size_t row, const std::string& id,
                 const std::string& error) const;
    // The placing stage.
    void placeAll();
    void gather(Done d);
    void place();
    void record(const Done& d);
    void reportProgress(bool last);

    const BatchSettings& settings_;
    const BatchSinks& sinks_;
    const Header& header_;
    const OutputFolder& folder_;
    SummaryFile& summary_;
    Ring ring_;

    // The workers': the table, its ids and the base texts are read under tableMutex_.
    std::mutex tableMutex_;
    IdRegister ids_;
    const RowBase base_;
    // Hw and n1 given by a column or by the base texts.
    const GivenTexts given_;

    // The placing thread's alone.
    std::vector<Done> group_;
    std::size_t groupFiles_ = 0;
    const Clock::time_point start_ = Clock::now();
    Clock::time_point lastProgress_ = start_;
    BatchOutcome outcome_;
    bool writeFailed_ = false;
    unsigned workers_ = 0; // started
    std::size_t waterLevels_ = 0, openPoolColumns_ = 0;
};

// A row without a book: its record and its message say why.
Done Batch::failure(Outcome outcome, std::size_t row, const std::string& id,
                    const std::string& error) const {
    Done d;
    d.outcome = outcome;
    d.record = failedSummaryRecord(id, row, error, settings_.options.sectionSix);
    d.message = rowName(row, id, header_.hasIds) + "：" + error;
    d.row = row;
    d.id = id;
    return d;
}

// On any worker: the core is plain functions over the row's own data, and staging a file
// touches nothing shared but the folder.
Done Batch::process(const Row& row) const {
    if (!row.error.empty()) return failure(Outcome::Refused, row.row, row.id, row.error);
    const RunResult run =
        runCalculation(row.fields, settings_.date, {settings_.options.sectionSix, row.settings});
    if (!run) return failure(Outcome::Refused, row.row, row.id, run.error().message);
    Done d;
    // Nothing when the file is staged, else why not.
    const auto stage = [&](const std::string& name,
                           std::string_view bytes) -> std::optional<Error> {
        Result<Staged> s = folder_.stage(name, bytes);
        if (!s) return s.error();
        d.staged.push_back(std::move(*s));
        return std::nullopt;
    };
    std::optional<Error> failed;
    if (settings_.formats.txt) {
        const bool gbk = settings_.encoding == io::Encoding::Gbk;
        // The book is GBK already: only another encoding makes a copy.
        const std::string other = gbk ? std::string() : io::encodeReport(*run, settings_.encoding);
        failed = stage(row.id + ".txt", gbk ? std::string_view(run->book) : other);
    }
    if (!failed && settings_.formats.rtf)
        failed = stage(row.id + ".rtf", io::bookRtf(*run, row.project));
    if (failed) return failure(Outcome::WriteFailed, row.row, row.id, failed->message);
    d.record = summaryRecord(row.id, row.row, *run);
    d.row = row.row;
    d.id = row.id;
    d.changes = changesOf(row.fields, given_, *run);
    return d;
}

// The next few pools of the table, in order, once the ring has room for them; returns the
// first one's place among the table's pools, nothing at the table's end.
std::optional<std::size_t> Batch::take(csv::Reader& reader, std::vector<Row>& rows) {
    rows.clear();
    std::lock_guard table(tableMutex_);
    ring_.waitForRoom(rowsPerTake);
    while (rows.size() < rowsPerTake) {
        const std::optional<csv::Record> r = reader.next();
        if (!r) break;
        if (!r->blank) rows.push_back(readRow(header_, *r, base_, ids_));
    }
    if (rows.empty()) return std::nullopt;
    return ring_.admit(rows.size());
}

void Batch::work(csv::Reader& reader) {
    std::vector<Row> rows;
    std::vector<Done> done;
    while (const std::optional<std::size_t> first = take(reader, rows)) {
        for (const Row& row : rows)
            done.push_back(process(row));
        ring_.put(*first, done);
        if (std::vector<Done> placed = ring_.retired(); !placed.empty()) {
            placed.clear(); // closed and freed here
            ring_.closed();
        }
    }
}

// The placing thread: the rows in the table's order, a group at a time.
void Batch::placeAll() {
    std::vector<Done> ready;
    while (ring_.take(ready)) {
        for (Done& d : ready)
            gather(std::move(d));
        ready.clear();
    }
    place();
}

void Batch::gather(Done d) {
    groupFiles_ += d.staged.size();
    group_.push_back(std::move(d));
    if (groupFiles_ >= filesPerGroup || group_.size() >= rowsPerGroup) place();
}

// A book takes its name only once its bytes are on the disk: a book under its name is whole
// whenever the batch stops. A failed placing does not stop the rows after it: which of them
// had begun would depend on the number of threads, and the files must not.
void Batch::place() {
    const Status durable = groupFiles_ > 0 ? folder_.makeDurable() : Status{};
    for (Done& d : group_) {
        Status placed = d.staged.empty() ? Status{} : durable;
        for (auto staged = d.staged.begin(); placed && staged != d.staged.end(); ++staged)
            placed = folder_.place(*staged);
        // A book that fails here is dropped, its staged files with it.
        if (!placed) d = failure(Outcome::WriteFailed, d.row, d.id, placed.error().message);
        if (d.outcome == Outcome::WriteFailed) writeFailed_ = true;
        record(d);
    }
    // With one worker the placing thread has time to spare, with more it is the one the
    // others wait for.
    if (workers_ <= 1 || !ring_.retire(group_))
        group_.clear(); // closes what the placed books held open
    groupFiles_ = 0;
    reportProgress(false);
}

void Batch::record(const Done& d) {
    summary_.add(d.record);
    if (!d.message.empty()) sinks_.message(d.message);
    ++outcome_.rows;
    if (d.outcome == Outcome::Book) ++outcome_.books;
    if (d.outcome == Outcome::Refused) ++outcome_.refused;
    waterLevels_ += d.changes.waterLevel;
    openPoolColumns_ += d.changes.columns;
}

void Batch::reportProgress(bool last) {
    if (!sinks_.progress) return;
    const Clock::time_point now = Clock::now();
    if (!last && now - lastProgress_ < progressInterval) return;
    lastProgress_ = now;
    const std::chrono::duration<double> elapsed = now - start_;
    sinks_.progress({outcome_.books, outcome_.rows - outcome_.books, elapsed.count()});
}

BatchOutcome Batch::run(csv::Reader& reader) {
    {
        const unsigned asked = std::max(1u, settings_.jobs);
        std::vector<std::jthread> workers;
        workers.reserve(asked);
        std::atomic<unsigned> working = asked;
        try {
            while (workers.size() < asked)
                workers.emplace_back([&] {
                    work(reader);
                    if (--working == 0) ring_.close();
                });
        } catch (const std::system_error& e) {
            // The system gives fewer threads than asked for (a limit on the user's processes).
            // The files do not depend on their number, so the batch goes on with those it has;
            // the last of them closes the ring, or this does when they are all done already.
            const unsigned missing = asked - static_cast<unsigned>(workers.size());
            if (working.fetch_sub(missing) == missing) ring_.close();
            const std::string why = io::systemErrorText(e.code().value());
            if (workers.empty()) {
                sinks_.message("无法开始批量计算：不能创建线程（" + why + "）");
                outcome_.status = exitWriteFailed;
                return outcome_;
            }
            sinks_.message("注意：--jobs " + std::to_string(asked) + " 只能创建 " +
                           std::to_string(workers.size()) + " 个线程（" + why + "），按 " +
                           std::to_string(workers.size()) + " 个线程计算");
        }
        workers_ = static_cast<unsigned>(workers.size());
        placeAll();
    }
    reportProgress(true);
    // What the runs changed of the texts given, counted: a line per row would bury the rest.
    if (waterLevels_ > 0)
        sinks_.message("注意：" + std::to_string(waterLevels_) +
                       " 行的池内水位 Hw 与池深 H0 不同，按 H0 计算");
    if (openPoolColumns_ > 0)
        sinks_.message("注意：" + std::to_string(openPoolColumns_) +
                       " 行为敞口水池（h2 = 0）而给出了支柱，支柱数 n1 按 0 计算");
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
        Batch batch(settings, sinks, *header, folder, summary);
        outcome = batch.run(reader);
        // The summary is dropped unwritten, and the folder is left as it was.
        if (batch.notStarted()) return outcome;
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
    Result<OutputFolder> folder =
        OutputFolder::open(settings.outDir, filesInFlight(settings.jobs, settings.formats));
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
