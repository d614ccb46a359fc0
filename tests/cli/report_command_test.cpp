// varkel-report as a whole process: exit status, what reaches stdout, stderr and the -o file.
#include "io/encoding.h"
#include "run/run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../io/test_files.h"

namespace varkel {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome runReport(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VARKEL_REPORT_EXE), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

using testing_files::put;
using testing_files::readAll;

// The report the library makes for the defaults, as the command must reproduce it.
std::string expectedReport(io::Encoding encoding) {
    const RunResult run = runCalculation(Fields{}, "D");
    return io::encodeReport(*run, encoding);
}

bool oneLine(const std::string& s) {
    return !s.empty() && s.find('\n') == s.size() - 1;
}

struct DestinationCase {
    QStringList args;
    bool toFile;
    io::Encoding encoding;
};

// UTF-8 to stdout and GBK to a file unless --encoding says otherwise; bytes exactly as the
// library makes them, CR LF untranslated.
TEST(ReportCommand, WritesTheReportInTheEncodingOfItsDestination) {
    const DestinationCase cases[] = {
        {{}, false, io::Encoding::Utf8},
        {{"--encoding", "utf-8"}, false, io::Encoding::Utf8},
        {{"--encoding", "gbk"}, false, io::Encoding::Gbk},
        {{}, true, io::Encoding::Gbk},
        {{"--encoding", "gbk"}, true, io::Encoding::Gbk},
        {{"--encoding", "utf-8"}, true, io::Encoding::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString() + (c.toFile ? " -o" : ""));
        QTemporaryDir dir;
        const QString path = dir.filePath("r.tmp");
        put(path, "old");
        QStringList args = QStringList{"--date", "D"} + c.args;
        if (c.toFile) args << "-o" << path;
        const Outcome r = runReport(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_TRUE((c.toFile ? readAll(path) : r.out) == expectedReport(c.encoding));
        EXPECT_EQ(c.toFile ? r.out : readAll(path), c.toFile ? "" : "old");
    }
    const Outcome dated = runReport({"--date", "2026-12-21 9:05:07"});
    EXPECT_TRUE(dated.out.ends_with("【计算结束时间：2026-12-21 9:05:07】\r\n"));
}

// The golden reports once more, this time through NAME=TEXT arguments and -o.
TEST(ReportCommand, WritesEveryGoldenReportFromItsArguments) {
    const QDir golden(QStringLiteral(VARKEL_GOLDEN_DIR));
    const QStringList cases = golden.entryList({"*.args"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(cases.isEmpty());
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        QStringList args =
            QString::fromStdString(readAll(golden.filePath(name))).split('\n', Qt::SkipEmptyParts);
        QTemporaryDir dir;
        const QString path = dir.filePath("r.tmp");
        args << "-o" << path << "--date"
             << "2026-12-21 9:05:07";
        const Outcome r = runReport(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const QString report = golden.filePath(QFileInfo(name).completeBaseName() + ".tmp");
        EXPECT_TRUE(readAll(path) == readAll(report));
    }
}

struct RefusedCase {
    QStringList args;
    int status;
    const char* err; // a part the stderr text must hold
};

// A refused command writes no report anywhere: stdout stays empty and an old -o file stays.
TEST(ReportCommand, RefusedCommandsWriteNothing) {
    const RefusedCase cases[] = {
        {{"H0=abc"}, 2, "池壁高度(mm)= (H0)"},
        {{"H0=abc"}, 2, "“abc”"},
        {{"H0=24=00"}, 2, "“24=00”"}, // the text after the first "=" arrives whole
        {{"H0="}, 2, "(H0)"},
        {{"H0=24\r\n00"}, 2, "24\\r\\n00"}, // still one line
        {{"Hd=-1"}, 2, "(Hd)"},
        {{"Nope=1"}, 64, "“Nope”"},
        {{"--bogus"}, 64, "“--bogus”"},
        {{"--encoding", "latin1"}, 64, "“latin1”"},
        {{"--date"}, 64, "--date"},
        {{"--date", "2026\r\nFAKE LINE"}, 64, "控制字符"},
        {{"-o", ""}, 64, "-o 的参数不能为空"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("r.tmp");
        put(path, "old");
        const Outcome r = runReport(QStringList{"-o", path} + c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.status == 2) {
            EXPECT_TRUE(oneLine(r.err)) << r.err;
        } else {
            EXPECT_NE(r.err.find("用法"), std::string::npos);
        }
        EXPECT_EQ(readAll(path), "old");
        const Outcome toStdout = runReport(c.args);
        EXPECT_EQ(toStdout.status, c.status);
        EXPECT_TRUE(toStdout.out.empty());
    }
}

TEST(ReportCommand, EmptyTextOfAFieldTheRunDoesNotReadIsAccepted) {
    // Hw is replaced by H0, and Kf is not read without ground water.
    const Outcome r = runReport({"Hw=", "Hd=0", "Kf=", "--date", "D"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("池内水位Hw=2400(mm)"), std::string::npos);
}

TEST(ReportCommand, UnwritableFileIsStatusOneNamingThePath) {
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/folder/r.tmp");
    const Outcome r = runReport({"-o", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(path.toStdString()), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

// A pipe or a device given as -o is written as it is: /dev/stdout reaches the pipe it names.
TEST(ReportCommand, AnOutputFileThatIsAPipeIsWrittenNotReplaced) {
    const Outcome r = runReport({"-o", "/dev/stdout", "--date", "D"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == expectedReport(io::Encoding::Gbk));
}

TEST(ReportCommand, AFullStandardOutputIsStatusOne) {
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"--date", "D"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess p;
        p.setStandardOutputFile("/dev/full");
        p.start(QStringLiteral(VARKEL_REPORT_EXE), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_NE(p.readAllStandardError().toStdString().find("无法写入标准输出"),
                  std::string::npos);
    }
}

TEST(ReportCommand, HelpGoesToStdoutWithStatusZero) {
    const Outcome r = runReport({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("用法"), std::string::npos);
    EXPECT_TRUE(r.err.empty());
}

} // namespace
} // namespace varkel
