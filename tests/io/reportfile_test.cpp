#include "io/reportfile.h"

#include "io/encoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "test_files.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace varkel::io {
namespace {

using testing_files::put;
using testing_files::readAll;

TEST(WriteReportFile, ReplacesALongerFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.tmp");
    put(path, std::string(5000, 'x'));
    EXPECT_EQ(writeReportFile(path, "new\r\n"), std::nullopt);
    EXPECT_EQ(readAll(path), "new\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"r.tmp"}); // no temp left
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

struct FailureCase {
    const char* what;
    std::function<QString(const QString& dir)> target; // sets the failure up, gives the path
    bool needsNonRoot;
};

TEST(WriteReportFile, FailureNamesThePathAndLeavesTheOldFile) {
    const std::string big(1 << 16, 'y');
    const FailureCase cases[] = {
        {"path is a folder",
         [](const QString& d) {
             QDir(d).mkdir("r.tmp");
             put(d + "/r.tmp/inside", "old");
             return d + "/r.tmp";
         },
         false},
        {"folder missing", [](const QString& d) { return d + "/no/such/r.tmp"; }, false},
        {"folder read-only",
         [](const QString& d) {
             put(d + "/r.tmp", "old");
             QFile::setPermissions(d, QFile::ReadOwner | QFile::ExeOwner);
             return d + "/r.tmp";
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && geteuid() == 0) continue; // root writes into read-only folders
        QTemporaryDir dir;
        const QString path = c.target(dir.path());
        const auto before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const auto error = writeReportFile(path, big);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(path.toStdString()), std::string::npos) << *error;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (QFileInfo(path).isFile()) {
            EXPECT_EQ(readAll(path), "old");
        }
    }
}

TEST(WriteReportFile, WriteCutShortKeepsTheOldReport) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.tmp");
    put(path, "old report\r\n");
    std::optional<std::string> error;
    {
        FileSizeLimit limit(4096);
        error = writeReportFile(path, std::string(1 << 20, 'z'));
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(readAll(path), "old report\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"r.tmp"});
}

using testing_files::ReportFileInCache;

TEST_F(ReportFileInCache, RunCreatesTheFolderAndWritesTheGbkReport) {
    ASSERT_EQ(reportFilePath(), expectedPath());
    const RunResult run = runToReportFile(Fields{}, "2026-12-21 9:05:07");
    ASSERT_TRUE(run.ok()) << run.error().message;
    EXPECT_EQ(readAll(expectedPath()), run->book);
    EXPECT_EQ(run->fields.Hw, Fields{}.H0); // the caller gets the fields as the run left them
}

TEST_F(ReportFileInCache, BadInputLeavesThePreviousReport) {
    ASSERT_TRUE(runToReportFile(Fields{}, "first").ok());
    const std::string first = readAll(expectedPath());
    Fields bad;
    bad.H0 = "abc";
    const RunResult run = runToReportFile(bad, "second");
    EXPECT_FALSE(run.ok());
    EXPECT_NE(run.error().message.find("(H0)"), std::string::npos) << run.error().message;
    EXPECT_EQ(readAll(expectedPath()), first);
}

TEST_F(ReportFileInCache, UnwritableReportFileIsAnErrorNotACrash) {
    ASSERT_TRUE(QDir().mkpath(expectedPath())); // a folder where the file should be
    const RunResult run = runToReportFile(Fields{}, "x");
    EXPECT_FALSE(run.ok());
    EXPECT_NE(run.error().message.find(expectedPath().toStdString()), std::string::npos)
        << run.error().message;
}

} // namespace
} // namespace varkel::io
