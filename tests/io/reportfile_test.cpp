// The report file: where it is, what a run leaves in it, and the one path from fields to a book.
#include "io/reportfile.h"

#include "io/encoding.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace varkel::io {
namespace {

using testing_files::readAll;
using testing_files::ReportFileInCache;
using testing_files::TempDir;

TEST_F(ReportFileInCache, RunCreatesTheFolderAndWritesTheGbkReport) {
    ASSERT_EQ(*reportFilePath(), expectedPath());
    const Result<RunOutput> run = runToReportFile(Fields{}, "2026-12-21 9:05:07");
    ASSERT_TRUE(run.ok()) << run.error().message;
    EXPECT_EQ(readAll(expectedPath()), run->book);
    EXPECT_EQ(run->fields.Hw, Fields{}.H0); // the caller gets the fields as the run left them
    struct stat st {};
    ASSERT_EQ(::stat(home().file("cache/Varkel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u); // a cache folder is its user's alone
}

TEST_F(ReportFileInCache, BadInputLeavesThePreviousReport) {
    ASSERT_TRUE(runToReportFile(Fields{}, "first").ok());
    const std::string first = readAll(expectedPath());
    Fields bad;
    bad.H0 = "abc";
    const Result<RunOutput> run = runToReportFile(bad, "second");
    ASSERT_FALSE(run.ok());
    EXPECT_NE(run.error().message.find("池壁高度 H0 (mm)"), std::string::npos)
        << run.error().message;
    EXPECT_EQ(run.error().field, "H0");
    EXPECT_EQ(readAll(expectedPath()), first);
}

TEST_F(ReportFileInCache, UnwritableReportFileIsAnErrorNotACrash) {
    ASSERT_EQ(::mkdir(home().file("cache").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(home().file("cache/Varkel").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(expectedPath().c_str(), 0700), 0); // a folder where the file should be
    const Result<RunOutput> run = runToReportFile(Fields{}, "x");
    ASSERT_FALSE(run.ok());
    EXPECT_NE(run.error().message.find(expectedPath()), std::string::npos) << run.error().message;
}

// The report file is the program's own: a link planted there is refused, not written through.
TEST_F(ReportFileInCache, ALinkInPlaceOfTheReportFileIsNotWrittenThrough) {
    ASSERT_TRUE(runToReportFile(Fields{}, "first").ok());
    testing_files::put(home().file("elsewhere"), "keep");
    ASSERT_EQ(::unlink(expectedPath().c_str()), 0);
    ASSERT_EQ(::symlink(home().file("elsewhere").c_str(), expectedPath().c_str()), 0);
    const Result<RunOutput> run = runToReportFile(Fields{}, "second");
    ASSERT_FALSE(run.ok());
    EXPECT_NE(run.error().message.find("符号链接"), std::string::npos) << run.error().message;
    EXPECT_EQ(readAll(home().file("elsewhere")), "keep");
}

// Sets and clears environment variables for one scope.
class Environment {
  public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct PathCase {
    const char* xdg;
    const char* home;
    const char* path; // nullptr: refused
};

TEST(ReportFilePath, FollowsTheCacheFolderRulesAndRefusesWithoutOne) {
    const PathCase cases[] = {
        {"/x/cache", "/home/u", "/x/cache/Varkel/Varkel.tmp"},
        {"/x/cache/", "/home/u", "/x/cache/Varkel/Varkel.tmp"},
        {nullptr, "/home/u", "/home/u/.cache/Varkel/Varkel.tmp"},
        {"", "/home/u", "/home/u/.cache/Varkel/Varkel.tmp"},
        {"relative/cache", "/home/u", "/home/u/.cache/Varkel/Varkel.tmp"}, // ignored
        {nullptr, "/", "/.cache/Varkel/Varkel.tmp"},
        {nullptr, nullptr, nullptr},
        {nullptr, "", nullptr},
        {"relative", "relative-home", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "<unset>") + " " + (c.home ? c.home : "<unset>"));
        Environment env;
        env.set("XDG_CACHE_HOME", c.xdg);
        env.set("HOME", c.home);
        const Result<std::string> path = reportFilePath();
        if (c.path) {
            ASSERT_TRUE(path.ok()) << path.error().message;
            EXPECT_EQ(*path, c.path);
        } else {
            ASSERT_FALSE(path.ok()) << *path;
            EXPECT_NE(path.error().message.find("HOME"), std::string::npos);
        }
    }
}

TEST(ReportFilePath, WithoutACacheFolderTheRunIsRefusedAndNothingWritten) {
    TempDir dir;
    Environment env;
    env.set("XDG_CACHE_HOME", nullptr);
    env.set("HOME", nullptr);
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const Result<RunOutput> run = runToReportFile(Fields{}, "x");
    std::filesystem::current_path(cwd);
    ASSERT_FALSE(run.ok());
    EXPECT_NE(run.error().message.find("缓存文件夹"), std::string::npos);
    EXPECT_TRUE(testing_files::namesIn(dir.path()).empty());
}

// The one path: nothing reaches the writer unless the run and the encoding succeed, and a
// failure says whether the input or the write was at fault.
TEST(WriteBook, HandsTheEncodedBookToTheWriterOnlyWhenTheRunSucceeds) {
    int calls = 0;
    std::string got;
    const auto keep = [&](std::string_view bytes) {
        ++calls;
        got = bytes;
        return Status{};
    };
    const WrittenBook good = writeBook(Fields{}, "D", Encoding::Utf8, keep);
    ASSERT_TRUE(good.run.ok());
    EXPECT_EQ(got, encodeReport(*good.run, Encoding::Utf8));
    Fields bad;
    bad.H = "x";
    const WrittenBook refused = writeBook(bad, "D", Encoding::Gbk, keep);
    ASSERT_FALSE(refused.run.ok());
    EXPECT_FALSE(refused.writeFailed);
    EXPECT_EQ(refused.run.error().field, "H");
    const WrittenBook unencodable = writeBook(Fields{}, "\xF0\x9F\x98\x80", Encoding::Gbk, keep);
    EXPECT_FALSE(unencodable.run.ok());
    EXPECT_FALSE(unencodable.writeFailed);
    EXPECT_EQ(calls, 1);
    const WrittenBook failed = writeBook(Fields{}, "D", Encoding::Gbk, [](std::string_view) {
        return Status(Error{"disk", {}, {}});
    });
    ASSERT_FALSE(failed.run.ok());
    EXPECT_TRUE(failed.writeFailed);
    EXPECT_EQ(failed.run.error().message, "disk");
}

// Section 六 takes the same path: the book of the run with the section, in the encoding asked
// for, and a bad setting refused before anything is written.
TEST(WriteBook, PassesSectionSixAndItsSettingsToTheRun) {
    RunOptions six{true, {}};
    six.settings.concrete = "C35";
    const RunResult run = runCalculation(Fields{}, "D", six);
    ASSERT_TRUE(run.ok()) << run.error().message;
    std::vector<std::string> got;
    const auto keep = [&](std::string_view bytes) {
        got.emplace_back(bytes);
        return Status{};
    };
    for (const Encoding e : {Encoding::Gbk, Encoding::Utf8}) {
        const WrittenBook book = writeBook(Fields{}, "D", e, keep, six);
        ASSERT_TRUE(book.run.ok()) << book.run.error().message;
        EXPECT_TRUE(book.run->designCells);
        EXPECT_EQ(got.back(), encodeReport(*run, e));
    }
    EXPECT_NE(got.back().find("混凝土强度等级 C35"), std::string::npos);
    RunOptions bad = six;
    bad.settings.bar = "11";
    const WrittenBook refused = writeBook(Fields{}, "D", Encoding::Gbk, keep, bad);
    ASSERT_FALSE(refused.run.ok());
    EXPECT_FALSE(refused.writeFailed);
    EXPECT_EQ(refused.run.error().field, "bar");
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(ReportFileInCache, RunWithSectionSixWritesItsBook) {
    const RunOptions six{true, {}};
    const Result<RunOutput> run = runToReportFile(Fields{}, "x", six);
    ASSERT_TRUE(run.ok()) << run.error().message;
    EXPECT_EQ(readAll(expectedPath()), runCalculation(Fields{}, "x", six)->book);
    EXPECT_NE(run->book, runCalculation(Fields{}, "x")->book);
}

} // namespace
} // namespace varkel::io
