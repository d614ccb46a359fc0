// varkel-report as a whole process: exit status, what reaches stdout, stderr and the -o file.
#include "cli/options.h"
#include "design/settings.h"
#include "io/encoding.h"
#include "io/input_file.h"
#include "io/rtf.h"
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
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) return {};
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
    std::string err; // a part the stderr text must hold
};

// A refused command writes no report anywhere: stdout stays empty and an old -o file stays.
TEST(ReportCommand, RefusedCommandsWriteNothing) {
    const RefusedCase cases[] = {
        {{"H0=abc"}, 2, "池壁高度 H0 (mm)"},
        {{"H0=abc"}, 2, "“abc”"},
        {{"H0=24=00"}, 2, "“24=00”"}, // the text after the first "=" arrives whole
        {{"H0="}, 2, "池壁高度 H0 (mm)"},
        {{"H0=24\r\n00"}, 2, "24\\r\\n00"}, // still one line
        {{"Hd=-1"}, 2, "高于底板 Hd (mm) 必须不小于 0，而不是“-1”"},
        // A number that no pool can have.
        {{"h4=-200"}, 2, "输入错误：池壁厚度 h4 (mm) 必须大于 0，而不是“-200”"},
        {{"H=-1000"}, 2, "水池长度 H (mm) 必须大于 0"},
        {{"H=1e308"}, 2, "水池长度 H (mm) 必须不大于 200000"},
        {{"ht=-500"}, 2, "覆土厚度 ht (mm) 必须不小于 0"},
        {{"Kf=0"}, 2, "抗浮安全系数 Kf 必须不小于 1.0，而不是“0”"},
        {{"n1=2.5"}, 2, "支柱数 n1 必须是整数"},
        {{"n1=-1"}, 2, "支柱数 n1 必须不小于 0"},
        {{"D1=90"}, 2, "土壤内摩擦角 D1 (°) 必须小于 90"},
        {{"H=" + QString(100 * 1024, 'x')}, 2, "的内容“" + std::string(80, 'x') + "…”不是数"},
        {{"Nope=1"}, 64, "“Nope”"},
        {{"--bogus"}, 64, "“--bogus”"},
        {{"--encoding", "latin1"}, 64, "“latin1”"},
        {{"--date"}, 64, "--date"},
        {{"--date", "2026\r\nFAKE LINE"}, 64, "控制字符"},
        {{"-o", ""}, 64, "-o 的参数不能为空"},
        {{"cover=5"}, 2, "保护层厚度 c (mm) (cover) 须在 15 到 100 之间，而不是“5”"},
        {{"--design", "bar=11"}, 2, "(bar)"},
        {{"--design", "dT=40"}, 2, "池壁内外温差 ΔT (°C) (dT) 须在 0 到 30 之间，而不是“40”"},
        {{"dT=x"}, 2, "(dT) 的内容“x”不是数"},
        {{"--design", "outer=横向", "H0=abc"}, 2, "池壁高度 H0 (mm)"}, // the fields first
        {{"Cover=35"}, 64, "“Cover”"},
        {{"--input", ""}, 64, "--input 的参数不能为空"},
        {{"--input", "/no/such/pool.varkel"},
         2,
         "无法打开输入文件“/no/such/pool.varkel”：文件或文件夹不存在"},
        {{"--format", "txt,rtf"}, 64, "--format txt,rtf 只用于 --batch"},
        {{"--format", "rtf", "--encoding", "gbk"}, 64, "--encoding 只用于 txt"},
        {{"--format", "pdf"}, 64, "“pdf”"},
        {{"--format", "rtf", "project=" + QString(61, u'池')},
         2,
         "工程名称 (project) 最多 60 个字符"},
        {{"checker=a\tb"}, 2, "校对 (checker) 不能含有控制字符"},
        {{"Project=x"}, 64, "“Project”"},
        {{"X\x1B[2J\nFAKE=1"}, 64, "没有名为“X\\x1B[2J\\nFAKE”"}, // a usage error is one line too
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

// --format rtf writes what the results window saves: io::bookRtf of the run and its project
// texts, for every golden pool, to a file or to standard output.
TEST(ReportCommand, FormatRtfWritesTheBookAsTheWindowSavesIt) {
    const QDir golden(QStringLiteral(VARKEL_GOLDEN_DIR));
    const QStringList cases = golden.entryList({"*.args"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(cases.isEmpty());
    const QStringList project = {"project=某某水厂", "item=清水池", "designer=张三", "checker=李四",
                                 "approver=王五"};
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        // The first case to standard output and without project texts, every case to a file
        // with them: each book's pictures take their time to draw.
        const bool first = name == cases.front();
        QStringList args =
            QString::fromStdString(readAll(golden.filePath(name))).split('\n', Qt::SkipEmptyParts);
        args << "--format"
             << "rtf"
             << "--date"
             << "D";
        if (!first) args += project;
        std::vector<std::string> texts;
        for (const QString& a : args)
            texts.push_back(a.toStdString());
        const cli::ParseResult parsed =
            cli::parseArguments(std::vector<std::string_view>(texts.begin(), texts.end()));
        ASSERT_TRUE(parsed.ok()) << parsed.error().message;
        const RunResult run = runCalculation(parsed->fields, "D", parsed->run);
        ASSERT_TRUE(run.ok());
        const std::string expected = io::bookRtf(*run, parsed->project);
        if (first) {
            const Outcome toStdout = runReport(args);
            EXPECT_EQ(toStdout.status, 0) << toStdout.err;
            EXPECT_TRUE(toStdout.out == expected);
            continue;
        }
        QTemporaryDir dir;
        const Outcome toFile = runReport(args + QStringList{"-o", dir.filePath("b.rtf")});
        EXPECT_EQ(toFile.status, 0) << toFile.err;
        EXPECT_TRUE(readAll(dir.filePath("b.rtf")) == expected);
    }
}

// The project texts go into the input file's project object with --save-input and come back
// from it with --input, NAME=TEXT on top, to reach the RTF book.
TEST(ReportCommand, ProjectTextsTravelThroughTheInputFileToTheRtfBook) {
    QTemporaryDir dir;
    const QString pool = dir.filePath("p.varkel"), book = dir.filePath("b.rtf");
    const Outcome saved =
        runReport({"--save-input", pool, "H=4000", "project=某某水厂", "designer=张三"});
    EXPECT_EQ(saved.status, 0) << saved.err;
    const Result<io::InputSet> read = io::readInputFile(QFile::encodeName(pool).toStdString());
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read->project, (io::ProjectTexts{"某某水厂", "", "张三", "", ""}));
    const Outcome rtf = runReport({"--input", pool, "checker=李四", "designer=", "--format", "rtf",
                                   "-o", book, "--date", "D"});
    EXPECT_EQ(rtf.status, 0) << rtf.err;
    Fields fields;
    fields.H = "4000";
    const RunResult run = runCalculation(fields, "D");
    EXPECT_TRUE(readAll(book) == io::bookRtf(*run, {"某某水厂", "", "", "李四", ""}));
}

TEST(ReportCommand, EmptyTextOfAFieldTheRunDoesNotReadIsAccepted) {
    // Hw is replaced by H0, and Kf is not read without ground water.
    const Outcome r = runReport({"Hw=", "Hd=0", "Kf=", "--date", "D"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("池内水位Hw=2400(mm)"), std::string::npos);
}

// The run takes Hw as H0 and an open pool's n1 as 0: a text given otherwise (not a default) is
// told, one line each, while the book is written as it always was.
TEST(ReportCommand, SaysWhatTheRunChangesOfTheTextsGiven) {
    const std::string hw = "注意：池内水位 Hw 按池深 H0 = ";
    const struct {
        QStringList args;
        std::string err;
    } cases[] = {
        {{}, ""},
        {{"Hw=2000"}, hw + "2400 mm 计算（输入为 2000）\n"},
        {{"Hw=2400.0"}, ""},
        {{"Hw="}, hw + "2400 mm 计算（输入为空）\n"},
        {{"H0=3000", "Hw=3000"}, ""},
        {{"H0=3000"}, ""}, // the default Hw, which nobody gave
        {{"h2=0"}, ""},
        {{"h2=0", "n1=4"}, "注意：敞口水池（h2 = 0）的支柱数 n1 按 0 计算（输入为 4）\n"},
        {{"h2=0", "n1=0"}, ""},
        {{"h2=0.0", "Hw=1000", "n1=2", "-o", "r.tmp"},
         hw +
             "2400 mm 计算（输入为 1000）\n注意：敞口水池（h2 = 0.0）的支柱数 n1 按 0 计算（输入为 2）\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QTemporaryDir dir;
        QStringList args = c.args;
        if (args.contains("-o")) args.last() = dir.filePath("r.tmp");
        const Outcome r = runReport(args + QStringList{"--date", "D"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE((args.contains("-o") ? readAll(dir.filePath("r.tmp")) : r.out).empty());
    }
    const Outcome refused = runReport({"Hw=2000", "H0=abc"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.find("注意"), std::string::npos) << refused.err;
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
        ASSERT_TRUE(p.waitForFinished(-1));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_NE(p.readAllStandardError().toStdString().find("无法写入标准输出"),
                  std::string::npos);
    }
}

TEST(ReportCommand, HelpGoesToStdoutWithStatusZero) {
    const Outcome r = runReport({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("用法"), std::string::npos);
    // Each field with its default and its range.
    EXPECT_NE(r.out.find("\n  h4  池壁厚度(mm)  200  大于 0，不大于 5000 mm\n"), std::string::npos);
    EXPECT_NE(
        r.out.find(
            "\n  Kf  抗浮安全系数  1.10  不小于 1.0，不大于 10（高于底板 Hd 为 0 时不检查）\n"),
        std::string::npos);
    EXPECT_TRUE(r.err.empty());
}

// A .varkel file written here by hand, not by the program's writer: the fields given and, when
// any setting or section 六 is given, a design object.
std::string quotedJson(const std::string& text) {
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

std::string inputFileOf(const QStringList& args, const std::string& fieldText = {}) {
    std::string fields, design;
    for (const QString& arg : args) {
        if (arg == "--design") {
            design += ", \"section\": true";
            continue;
        }
        const std::string a = arg.toStdString();
        const std::string name = a.substr(0, a.find('=')), text = a.substr(a.find('=') + 1);
        const bool setting = design::findSetting(name) != nullptr;
        (setting ? design : fields) += ", " + quotedJson(name) + ": " +
                                       quotedJson(setting || fieldText.empty() ? text : fieldText);
    }
    std::string file = "{\"format\": \"varkel-pool\", \"version\": 1, \"fields\": {" +
                       (fields.empty() ? "" : fields.substr(2)) + "}";
    if (!design.empty()) file += ", \"design\": {" + design.substr(2) + "}";
    return file + "}\n";
}

QStringList goldenArgs(const QDir& golden, const QString& name) {
    return QString::fromStdString(readAll(golden.filePath(name))).split('\n', Qt::SkipEmptyParts);
}

// The golden reports from input files: the file alone, and a file whose every field is wrong
// with the golden's NAME=TEXT on top.
TEST(ReportCommand, WritesEveryGoldenReportFromAnInputFile) {
    const QDir golden(QStringLiteral(VARKEL_GOLDEN_DIR));
    const QStringList cases = golden.entryList({"*.args"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(cases.isEmpty());
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QStringList args = goldenArgs(golden, name);
        const std::string report =
            readAll(golden.filePath(QFileInfo(name).completeBaseName() + ".tmp"));
        QTemporaryDir dir;
        put(dir.filePath("pool.varkel"), inputFileOf(args));
        put(dir.filePath("wrong.varkel"), inputFileOf(args, "9"));
        const QStringList runs[] = {
            {"--input", dir.filePath("pool.varkel")},
            QStringList{"--input", dir.filePath("wrong.varkel")} + args,
        };
        for (const QStringList& run : runs) {
            const QString path = dir.filePath("r.tmp");
            const Outcome r =
                runReport(run + QStringList{"-o", path, "--date", "2026-12-21 9:05:07"});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(readAll(path) == report) << run.join(' ').toStdString();
        }
    }
}

// A file's design object turns section 六 on and sets its settings; --design and NAME=TEXT go
// on top, and "0.2" is the same choice as "0.20".
TEST(ReportCommand, AnInputFilesDesignObjectIsTakenWithTheCommandLineOnTop) {
    QTemporaryDir dir;
    put(dir.filePath("off.varkel"),
        R"({"format": "varkel-pool", "version": 1, "fields": {"H": "6000"},
            "design": {"section": false, "concrete": "C25", "bar": "14"}})");
    put(dir.filePath("on.varkel"),
        R"({"format": "varkel-pool", "version": 1, "design": {"section": true, "wlim": "0.2"}})");
    const struct {
        QStringList args, same;
    } cases[] = {
        {{"--input", dir.filePath("off.varkel")}, {"H=6000"}},
        {{"--input", dir.filePath("off.varkel"), "--design", "bar=16"},
         {"H=6000", "--design", "concrete=C25", "bar=16"}},
        {{"--input", dir.filePath("on.varkel")}, {"--design", "wlim=0.20"}},
        {{"--design", "wlim=0.2"}, {"--design"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome a = runReport(c.args + QStringList{"--date", "D"});
        const Outcome b = runReport(c.same + QStringList{"--date", "D"});
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(b.status, 0) << b.err;
        EXPECT_TRUE(a.out == b.out);
        EXPECT_EQ(a.out.find("六.配 筋 及 裂 缝 验 算") != std::string::npos,
                  c.same.contains("--design"));
    }
    const Outcome design = runReport({"--input", dir.filePath("off.varkel"), "--design"});
    EXPECT_NE(design.out.find("混凝土强度等级 C25"), std::string::npos);
}

TEST(ReportCommand, SaveInputWritesTheTextsGivenAsAFileThatRunsAlike) {
    QTemporaryDir dir;
    const QString pool = dir.filePath("pool.varkel");
    const QStringList given = {"H=5000", "Kf= 1.15 ", "--design", "concrete=C40", "wlim=0.2"};
    const Outcome saved = runReport(QStringList{"--save-input", pool} + given);
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, ""); // no run without -o
    const Result<io::InputSet> read = io::readInputFile(QFile::encodeName(pool).toStdString());
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_TRUE(read->defaulted.empty());
    EXPECT_EQ(read->fields.H, "5000");
    EXPECT_EQ(read->fields.Kf, " 1.15 ");
    EXPECT_EQ(read->fields.B, "3000");
    ASSERT_TRUE(read->design);
    EXPECT_TRUE(read->design->sectionSix);
    EXPECT_EQ(read->design->settings.concrete, "C40");
    EXPECT_EQ(read->design->settings.wlim, "0.2");
    const Outcome fromFile = runReport({"--input", pool, "--date", "D"});
    const Outcome fromArgs = runReport(given + QStringList{"--date", "D"});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_TRUE(fromFile.out == fromArgs.out);

    // With -o, the file is written, then the report; fields alone make a file without design.
    const QString report = dir.filePath("r.tmp"), plain = dir.filePath("plain.varkel");
    const Outcome both = runReport({"--save-input", plain, "-o", report, "B=4000", "--date", "D"});
    EXPECT_EQ(both.status, 0) << both.err;
    Fields b4000;
    b4000.B = "4000";
    EXPECT_TRUE(readAll(report) == runCalculation(b4000, "D")->book);
    EXPECT_EQ(readAll(plain).find("design"), std::string::npos);

    // An input file saved again keeps its texts, with NAME=TEXT on top.
    const QString again = dir.filePath("again.varkel");
    EXPECT_EQ(runReport({"--input", pool, "--save-input", again, "B=4500"}).status, 0);
    const Result<io::InputSet> copy = io::readInputFile(QFile::encodeName(again).toStdString());
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(copy->fields.H, "5000");
    EXPECT_EQ(copy->fields.B, "4500");
    EXPECT_EQ(copy->design, read->design);
}

TEST(ReportCommand, SaveInputRefusesABadSettingAndAPathItCannotWrite) {
    QTemporaryDir dir;
    const QString pool = dir.filePath("pool.varkel"), report = dir.filePath("r.tmp");
    put(report, "old");
    const Outcome bad = runReport({"--save-input", pool, "-o", report, "gamma=3"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(oneLine(bad.err)) << bad.err;
    EXPECT_NE(bad.err.find("(gamma)"), std::string::npos) << bad.err;
    EXPECT_FALSE(QFile::exists(pool));
    const QString nowhere = dir.filePath("no/such/pool.varkel");
    const Outcome unwritable = runReport({"--save-input", nowhere, "-o", report});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find(nowhere.toStdString()), std::string::npos) << unwritable.err;
    EXPECT_EQ(readAll(report), "old"); // no report after a file that was not saved
}

// The batch takes the file's texts for the fields and settings the table has no column for,
// and its section 六.
TEST(ReportCommand, TheBatchTakesAnInputFileAsItsBaseTexts) {
    QTemporaryDir dir;
    const QString pool = dir.filePath("pool.varkel");
    put(pool, R"({"format": "varkel-pool", "version": 1, "fields": {"H": "6000", "B": "1"},
                 "design": {"section": true, "steel": "HRB335"}})");
    put(dir.filePath("t.csv"), "id,B,bar\r\na,4000,16\r\nb,3000,12\r\n");
    const Outcome batch = runReport({"--batch", dir.filePath("t.csv"), "--out", dir.filePath("out"),
                                     "--input", pool, "cover=40", "--date", "D"});
    EXPECT_EQ(batch.status, 0) << batch.err;
    for (const auto& [id, cells] : {std::pair{"a", QStringList{"B=4000", "bar=16"}},
                                    std::pair{"b", QStringList{"B=3000", "bar=12"}}}) {
        const QString single = dir.filePath(QString(id) + ".single");
        const Outcome one = runReport(QStringList{"-o", single, "--date", "D", "H=6000", "--design",
                                                  "steel=HRB335", "cover=40"} +
                                      cells);
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_TRUE(readAll(single) == readAll(dir.filePath("out/") + id + ".txt")) << id;
    }
    EXPECT_NE(readAll(dir.filePath("out/summary.csv")).find("B边竖向内侧验算"), std::string::npos);
}

} // namespace
} // namespace varkel
