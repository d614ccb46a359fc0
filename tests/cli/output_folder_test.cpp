// The batch's output folder: staged books take their names only once placed, a name that
// holds anything but a regular file is refused, and a failure names the place.
#include "cli/output_folder.h"

#include <gtest/gtest.h>

#include "../io/test_files.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace varkel::cli {
namespace {

using testing_files::FailingCalls;
using testing_files::modeOf;
using testing_files::namesIn;
using testing_files::put;
using testing_files::readAll;
using testing_files::TempDir;
using Names = std::set<std::string>;

// Stands for what was there before, so that an overwritten file shows in its contents.
const std::string oldReport = "old report\r\n";

// The path must appear in the message in Chinese quotation marks. A status that is ok ends this
// helper but not the calling test, which goes on to its next check.
void expectNames(const Status& s, const std::string& path, const char* reason) {
    ASSERT_FALSE(s.ok()) << path;
    EXPECT_NE(s.error().message.find("“" + path + "”"), std::string::npos) << s.error().message;
    EXPECT_NE(s.error().message.find(reason), std::string::npos) << s.error().message;
}

// Both ways of staging: unnamed files, and temporaries with a name.
TEST(OutputFolder, StagedFilesTakeTheirNamesOnlyWhenPlaced) {
    // The second argument of open decides the way of staging: with 0 the books wait under
    // temporary names, with 16 the three staged here have no name at all.
    for (const std::size_t unnamed : {std::size_t(0), std::size_t(16)}) {
        SCOPED_TRACE(unnamed);
        TempDir dir;
        Result<OutputFolder> folder = OutputFolder::open(dir.file("a/b"), unnamed);
        ASSERT_TRUE(folder.ok()) << folder.error().message;
        // An earlier book under a name that will be placed, with mode 0600: its contents must last
        // until then and its mode beyond.
        put(dir.file("a/b/2.txt"), oldReport);
        ::chmod(dir.file("a/b/2.txt").c_str(), 0600);
        Result<OutputFolder::Staged> one = folder->stage("1.txt", "one");
        Result<OutputFolder::Staged> two = folder->stage("2.txt", "two");
        Result<OutputFolder::Staged> dropped = folder->stage("3.txt", "three");
        ASSERT_TRUE(one.ok() && two.ok() && dropped.ok());
        // The folder may show the old book and the temporaries, but not 1.txt or 3.txt. A staged
        // file without a name reports an empty temporary() and adds nothing.
        Names staging = {"2.txt"};
        for (const auto* s : {&*one, &*two, &*dropped})
            if (!s->temporary().empty()) staging.insert(s->temporary());
        EXPECT_EQ(namesIn(dir.file("a/b")), staging);
        // One name when unnamed files are used, four (the old book and three temporaries) when
        // not. It also proves that 16 really led to unnamed files and did not fall back.
        EXPECT_EQ(staging.size(), unnamed > 0 ? 1u : 4u);
        EXPECT_EQ(readAll(dir.file("a/b/2.txt")), oldReport);
        // The order matters: contents are synced before a name points at them, and syncNames comes
        // after the last change of names.
        ASSERT_TRUE(folder->makeDurable().ok());
        ASSERT_TRUE(folder->place(*one).ok());
        ASSERT_TRUE(folder->place(*two).ok());
        { const OutputFolder::Staged gone = std::move(*dropped); }
        ASSERT_TRUE(folder->syncNames().ok());
        // The third book was destroyed without being placed, so neither its name nor its temporary
        // is left.
        EXPECT_EQ(namesIn(dir.file("a/b")), (Names{"1.txt", "2.txt"}));
        EXPECT_EQ(readAll(dir.file("a/b/1.txt")), "one");
        EXPECT_EQ(readAll(dir.file("a/b/2.txt")), "two");
        // The new book takes over the mode of the file it replaces.
        EXPECT_EQ(modeOf(dir.file("a/b/2.txt")) & 0777, 0600u);
    }
}

TEST(OutputFolder, ANameHoldingALinkAnotherKindOrTheProtectedFileIsRefused) {
    for (const std::size_t unnamed : {std::size_t(0), std::size_t(16)}) {
        SCOPED_TRACE(unnamed);
        TempDir dir;
        put(dir.file("outside.txt"), oldReport);
        put(dir.file("table.csv"), "H\n1\n");
        Result<OutputFolder> folder = OutputFolder::open(dir.file("out"), unnamed);
        ASSERT_TRUE(folder.ok());
        struct stat table {};
        ASSERT_EQ(::stat(dir.file("table.csv").c_str(), &table), 0);
        // The protected file is known by its identity and not by its path; the text beside it is
        // the reason the refusal must give.
        folder->protect({io::fileIdOf(table), "正在读取的表格"});
        ASSERT_EQ(::symlink("../outside.txt", dir.file("out/link.txt").c_str()), 0);
        // The target does not exist. Writing through the link would create it, which the check on
        // none.txt below would show.
        ASSERT_EQ(::symlink("../none.txt", dir.file("out/dangling.txt").c_str()), 0);
        ASSERT_EQ(::mkdir(dir.file("out/folder.txt").c_str(), 0755), 0);
        // A hard link is a regular file with another path, so comparing paths would miss it; its
        // identity is that of table.csv.
        ASSERT_EQ(::link(dir.file("table.csv").c_str(), dir.file("out/3.txt").c_str()), 0);
        const std::pair<const char*, const char*> cases[] = {{"link.txt", "是符号链接"},
                                                             {"dangling.txt", "是符号链接"},
                                                             {"folder.txt", "是文件夹"},
                                                             {"3.txt", "正在读取的表格"}};
        for (const auto& [name, reason] : cases) {
            SCOPED_TRACE(name);
            // Staging succeeds even for these names, since the refusal comes from place, so a
            // caller has to check both results.
            Result<OutputFolder::Staged> staged = folder->stage(name, "new");
            ASSERT_TRUE(staged.ok());
            ASSERT_TRUE(folder->makeDurable().ok());
            expectNames(folder->place(*staged), dir.file("out/") + name, reason);
        }
        // A refusal must also leave the targets alone: neither the file behind the link nor the
        // table behind the hard link has changed.
        EXPECT_EQ(readAll(dir.file("outside.txt")), oldReport);
        EXPECT_EQ(readAll(dir.file("table.csv")), "H\n1\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("none.txt")));
        EXPECT_EQ(namesIn(dir.file("out")),
                  (Names{"3.txt", "dangling.txt", "folder.txt", "link.txt"})); // no temporaries
    }
}

TEST(OutputFolder, AFailedSyncOrWriteIsAnErrorNamingThePlace) {
    TempDir dir;
    Result<OutputFolder> folder = OutputFolder::open(dir.path());
    ASSERT_TRUE(folder.ok());
    {
        // The failure is confined to its block, so the parts after it run with working calls.
        FailingCalls failing(FailingCalls::Call::Syncfs, EIO, 1);
        const Status s = folder->makeDurable();
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().message.find(dir.path()), std::string::npos);
    }
    {
        // The contents are written while staging, so a full disk shows here and not at place. The
        // message names the book's own name, 1.txt.
        FailingCalls failing(FailingCalls::Call::Write, ENOSPC, 1);
        Result<OutputFolder::Staged> staged = folder->stage("1.txt", "one");
        ASSERT_FALSE(staged.ok());
        EXPECT_NE(staged.error().message.find(dir.file("1.txt")), std::string::npos);
        EXPECT_NE(staged.error().message.find("磁盘已满"), std::string::npos);
    }
    // The failed stage has left no temporary behind.
    EXPECT_TRUE(namesIn(dir.path()).empty());
    put(dir.file("file"), "x");
    // A regular file can be neither the output folder itself nor a folder above it.
    EXPECT_FALSE(OutputFolder::open(dir.file("file")).ok());
    EXPECT_FALSE(OutputFolder::open(dir.file("file/below")).ok());
}

// Whether a folder takes unnamed files is found out without giving any file a name there, so
// that a removal that fails leaves nothing behind.
TEST(OutputFolder, TheProbeForUnnamedFilesLeavesNothingWhenRemovalsFail) {
    TempDir dir;
    {
        // With removals failing, a probe that made a named file could not clear it away, and the
        // listing below would show it.
        FailingCalls failing(FailingCalls::Call::Unlink, EIO, 1);
        Result<OutputFolder> folder = OutputFolder::open(dir.file("out"), 16);
        ASSERT_TRUE(folder.ok()) << folder.error().message;
        EXPECT_EQ(namesIn(dir.file("out")), Names{});
        Result<OutputFolder::Staged> staged = folder->stage("1.txt", "one");
        ASSERT_TRUE(staged.ok());
        EXPECT_EQ(staged->temporary(), "") << "the folder takes unnamed files";
        ASSERT_TRUE(folder->makeDurable().ok());
        // Placing an unnamed file under a free name works while removals still fail.
        ASSERT_TRUE(folder->place(*staged).ok());
    }
    EXPECT_EQ(namesIn(dir.file("out")), Names{"1.txt"});
    EXPECT_EQ(readAll(dir.file("out/1.txt")), "one");
}

} // namespace
} // namespace varkel::cli
