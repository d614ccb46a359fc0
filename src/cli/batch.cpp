#include "cli/batch.h"

#include "cli/batch_summary.h"
#include "cli/batch_table.h"
#include "cli/csv.h"
#include "cli/options.h"
#include "io/reportfile.h"
#include "run/run.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace varkel::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Records done but not yet in summary.csv, per thread: they wait for a slower row before them.
constexpr std::size_t rowsPerThread = 64;
constexpr auto progressInterval = std::chrono::milliseconds(250);

enum class Outcome { Book, Refused, WriteFailed };

struct Finished {
    Outcome outcome = Outcome::Book;
    std::string record;  // its line of summary.csv
    std::string message; // for standard error; empty for a book
};

struct Taken {
    std::size_t seq = 0; // the row's place among the table's pools
    Row row;
};

std::string shown(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

std::string summaryFailure(const QSaveFile& summary) {
    return "无法写入汇总表“" + shown(summary.fileName()) + "”：" +
           summary.errorString().toStdString();
}

// How standard error names a row: its number, and its id when the table gives one.
std::string rowName(const Row& row, bool hasIds) {
    std::string name = "第 " + std::to_string(row.row) + " 行";
    if (hasIds && !row.id.empty()) name += "（" + row.id + "）";
    return name;
}

// Every thread, the calling one included, takes the table's next row itself, computes it and
// writes its book; whichever thread finishes the row that summary.csv waits for writes the
// records that are done, in order. No thread hands work to another, so none waits for another
// to be scheduled, except when a slow row holds back a whole window of finished records.
class Batch {
  public:
    Batch(const BatchSettings& settings, const BatchSinks& sinks, bool hasIds, QSaveFile& summary)
        : settings_(settings), sinks_(sinks), hasIds_(hasIds), summary_(summary),
          folder_(QDir(settings.outDir).path() + QLatin1Char('/')),
          slots_(std::max(1u, settings.jobs) * rowsPerThread) {}

    BatchOutcome run(csv::Reader& reader, const Header& header);

    // The file of a whole-table failure, or of the head of summary.csv.
    void writeSummary(const std::string& bytes);
    bool summaryFailed() const { return summaryFailed_; }

  private:
    void work(csv::Reader& reader, const Header& header, IdRegister& ids);
    std::optional<Taken> take(csv::Reader& reader, const Header& header, IdRegister& ids);
    Finished process(const Row& row) const;
    Finished refused(const Row& row, const std::string& error) const;
    void store(std::size_t seq, Finished f);
    std::optional<Finished>& slot(std::size_t seq) { return slots_[seq % slots_.size()]; }
    void record(const Finished& f);
    void reportProgress(bool last);

    const BatchSettings& settings_;
    const BatchSinks& sinks_;
    const bool hasIds_;
    QSaveFile& summary_;
    const QString folder_;
    std::atomic<bool> writeFailed_{false};

    std::mutex tableMutex_; // the table, its ids and admitted_
    std::size_t admitted_ = 0;

    std::mutex mutex_; // what follows
    std::condition_variable room_;
    std::vector<std::optional<Finished>> slots_; // done, by seq modulo their number
    std::size_t written_ = 0; // the first seq whose record is not taken for summary.csv yet
    bool writing_ = false;    // a thread writes records: the others leave theirs to it
    bool waitingForRoom_ = false;

    // Kept by the thread that writes records, one at a time.
    const Clock::time_point start_ = Clock::now();
    Clock::time_point lastProgress_ = start_;
    BatchOutcome outcome_;
    bool summaryFailed_ = false;
};

Finished Batch::refused(const Row& row, const std::string& error) const {
    return {Outcome::Refused, failedSummaryRecord(row.id, row.row, error),
            rowName(row, hasIds_) + "：" + error};
}

// On any thread: the core is plain functions over the row's own data; the encoder and the
// report file take a converter and a file of their own per call.
Finished Batch::process(const Row& row) const {
    if (!row.error.empty()) return refused(row, row.error);
    const RunResult run = runCalculation(row.fields, settings_.date);
    if (!run.ok()) return refused(row, run.error().message);
    const std::string bytes = io::encodeReport(*run, settings_.encoding);
    const QString path = folder_ + QString::fromStdString(row.id) + QLatin1String(".txt");
    if (auto error = io::writeReportFile(path, bytes))
        return {Outcome::WriteFailed, failedSummaryRecord(row.id, row.row, *error),
                rowName(row, hasIds_) + "：" + *error};
    return {Outcome::Book, summaryRecord(row.id, row.row, *run), {}};
}

// The next pool of the table, once the window of unwritten records has room for it.
std::optional<Taken> Batch::take(csv::Reader& reader, const Header& header, IdRegister& ids) {
    std::lock_guard table(tableMutex_);
    {
        std::unique_lock lock(mutex_);
        waitingForRoom_ = true;
        room_.wait(lock, [this] { return admitted_ - written_ < slots_.size(); });
        waitingForRoom_ = false;
    }
    while (const std::optional<csv::Record> r = reader.next())
        if (!r->blank) return Taken{admitted_++, readRow(header, *r, settings_.base, ids)};
    return std::nullopt;
}

// Leaves the record in its slot, and writes every record that is done in order unless another
// thread does so already; that thread looks at the slots again before it stops.
void Batch::store(std::size_t seq, Finished f) {
    std::unique_lock lock(mutex_);
    slot(seq) = std::move(f);
    if (writing_) return;
    writing_ = true;
    for (;;) {
        std::vector<Finished> done;
        while (slot(written_)) {
            done.push_back(std::move(*slot(written_)));
            slot(written_++).reset();
        }
        if (done.empty()) break;
        if (waitingForRoom_) room_.notify_one();
        lock.unlock();
        for (const Finished& d : done)
            record(d);
        reportProgress(false);
        lock.lock();
    }
    writing_ = false;
}

void Batch::work(csv::Reader& reader, const Header& header, IdRegister& ids) {
    while (std::optional<Taken> t = take(reader, header, ids)) {
        Finished f = process(t->row);
        if (f.outcome == Outcome::WriteFailed) writeFailed_ = true;
        store(t->seq, std::move(f));
    }
}

void Batch::writeSummary(const std::string& bytes) {
    if (summaryFailed_) return;
    const auto size = static_cast<qint64>(bytes.size());
    if (summary_.write(bytes.data(), size) == size) return;
    summaryFailed_ = true;
    writeFailed_ = true;
    sinks_.message(summaryFailure(summary_));
}

void Batch::record(const Finished& f) {
    writeSummary(f.record);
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

// A failed write does not stop the rows after it: which of them had begun would depend on the
// number of threads, and the files must not.
BatchOutcome Batch::run(csv::Reader& reader, const Header& header) {
    IdRegister ids;
    {
        std::vector<std::jthread> others;
        for (unsigned i = 1; i < std::max(1u, settings_.jobs); ++i)
            others.emplace_back([&] { work(reader, header, ids); });
        work(reader, header, ids);
    }
    reportProgress(true);
    outcome_.status = writeFailed_ ? exitWriteFailed : outcome_.refused > 0 ? exitBadInput : exitOk;
    return outcome_;
}

BatchOutcome failedBatch(const BatchSinks& sinks, int status, const std::string& message) {
    sinks.message(message);
    return {status, 0, 0, 0};
}

// Commits summary.csv unless writing it failed already; the status of a failure, or nothing.
std::optional<int> closeSummary(Batch& batch, QSaveFile& summary, const BatchSinks& sinks) {
    if (batch.summaryFailed()) {
        summary.cancelWriting();
        return exitWriteFailed;
    }
    if (summary.commit()) return std::nullopt;
    sinks.message(summaryFailure(summary));
    return exitWriteFailed;
}

BatchOutcome runRows(const BatchSettings& settings, const BatchSinks& sinks, csv::Reader& reader,
                     const csv::Record& head, QSaveFile& summary) {
    const HeaderResult header = readHeader(head);
    Batch batch(settings, sinks, header.header && header.header->hasIds, summary);
    batch.writeSummary(summaryHead());
    BatchOutcome outcome{exitBadInput, 0, 0, 0};
    if (!header.header) {
        // The whole table is refused, and summary.csv says why.
        batch.writeSummary(failedSummaryRecord({}, 1, header.error));
        sinks.message("第 1 行：" + header.error + "；表格中的水池都未计算");
    } else {
        // Unused columns stand first, as row 1, and make the status that of a bad input.
        for (const std::string& unknown : header.header->unknown) {
            batch.writeSummary(failedSummaryRecord({}, 1, unknown));
            sinks.message("第 1 行：" + unknown + "；该列未用，表格中的水池照常计算");
        }
        outcome = batch.run(reader, *header.header);
        if (!header.header->unknown.empty() && outcome.status == exitOk)
            outcome.status = exitBadInput;
        if (outcome.refused > 0)
            sinks.message(std::to_string(outcome.refused) + " 行因输入有误未能计算（共 " +
                          std::to_string(outcome.rows) + " 行），见 summary.csv");
    }
    if (const auto failed = closeSummary(batch, summary, sinks)) outcome.status = *failed;
    return outcome;
}

} // namespace

BatchOutcome runBatch(const BatchSettings& settings, const BatchSinks& sinks) {
    QFile table(settings.table);
    if (!table.open(QIODevice::ReadOnly))
        return failedBatch(sinks, exitBadInput,
                           "无法读取表格“" + shown(settings.table) + "”：" +
                               table.errorString().toStdString());
    csv::Reader reader([&table](char* buffer, std::size_t room) {
        return static_cast<std::ptrdiff_t>(table.read(buffer, static_cast<qint64>(room)));
    });
    const std::optional<csv::Record> head = reader.next();
    if (!head)
        return failedBatch(sinks, exitBadInput,
                           "表格“" + shown(settings.table) + "”是空的：没有表头");
    if (!QDir().mkpath(settings.outDir))
        return failedBatch(sinks, exitWriteFailed,
                           "无法创建输出文件夹“" + shown(settings.outDir) + "”");
    QSaveFile summary(QDir(settings.outDir).filePath(QStringLiteral("summary.csv")));
    if (!summary.open(QIODevice::WriteOnly))
        return failedBatch(sinks, exitWriteFailed, summaryFailure(summary));
    return runRows(settings, sinks, reader, *head, summary);
}

} // namespace varkel::cli
