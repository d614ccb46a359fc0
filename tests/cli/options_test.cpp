#include "cli/options.h"

#include <gtest/gtest.h>

namespace varkel::cli {
namespace {

using Args = std::vector<std::string_view>;

TEST(ParseArguments, FieldTextIsEverythingAfterTheFirstEquals) {
    const ParseResult r = parseArguments({"H0=3000", "Kf=1=2", "P1=", "C1= 20 ", "C1=250"});
    ASSERT_TRUE(r.ok()) << r.error().message;
    Fields expected;
    expected.H0 = "3000";
    expected.Kf = "1=2";
    expected.P1 = "";
    expected.C1 = "250"; // the last of two wins
    for (const FieldInfo& f : fieldTable())
        EXPECT_EQ(r->fields.*f.text, expected.*f.text) << f.name;
}

struct EncodingCase {
    Args args;
    io::Encoding expected;
};

TEST(ParseArguments, EncodingFollowsTheDestinationUnlessGiven) {
    const EncodingCase cases[] = {
        {{}, io::Encoding::Utf8},
        {{"-o", "r.tmp"}, io::Encoding::Gbk},
        {{"-o", "r.tmp", "--encoding", "utf-8"}, io::Encoding::Utf8},
        {{"--encoding", "gbk"}, io::Encoding::Gbk},
    };
    for (const auto& c : cases) {
        const ParseResult r = parseArguments(c.args);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->effectiveEncoding(), c.expected) << c.args.size();
    }
}

TEST(ParseArguments, OptionValuesAreTakenVerbatim) {
    const ParseResult r = parseArguments({"-o", "-dash name", "--date", "", "--help"});
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->outFile, "-dash name");
    EXPECT_EQ(r->date, "");
    EXPECT_TRUE(r->help);
    EXPECT_FALSE(parseArguments({})->date.has_value()); // the local time then
}

struct BadCase {
    Args args;
    const char* names; // what the message must point at
};

TEST(ParseArguments, ADateOfAnyPrintableTextUpToItsLimitIsTaken) {
    const std::string longest(maxDateBytes, '9');
    for (const std::string& date : {std::string("2026年12月21日 9:05"), longest, std::string()}) {
        const ParseResult r = parseArguments({"--date", date});
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->date, date);
    }
    const ParseResult batch =
        parseArguments({"--batch", "t.csv", "--out", "d", "--ignore-unknown-columns"});
    ASSERT_TRUE(batch.ok()) << batch.error().message;
    EXPECT_TRUE(batch->ignoreUnknownColumns);
}

TEST(ParseArguments, UsageErrorsSayWhatIsWrong) {
    const std::string tooLong(maxDateBytes + 1, '1');
    const BadCase cases[] = {
        {{"X=1"}, "“X”"},
        {{"h0=2400"}, "“h0”"}, // names are case-sensitive: h0 is not H0
        {{"=5"}, "“”"},
        {{"H0"}, "“H0”"},
        {{"-x"}, "“-x”"},
        {{"--date=1"}, "“--date=1”"},
        {{"H=1", "-o"}, "-o"},
        {{"--date"}, "--date"},
        {{"--encoding"}, "--encoding"},
        {{"--encoding", "GBK"}, "“GBK”"},
        {{"--encoding", "latin1", "-o", "f"}, "“latin1”"},
        {{"-o", ""}, "-o 的参数不能为空"},
        {{"--batch", "", "--out", "d"}, "--batch 的参数不能为空"},
        {{"--batch", "t", "--out", ""}, "--out 的参数不能为空"},
        {{"--date", "2026\r\nFAKE LINE"}, "控制字符"},
        {{"--date", "2026\x1B[2J"}, "控制字符"},
        {{"--date", "2026\t1"}, "控制字符"},
        {{"--date", "2026\x7F"}, "控制字符"},
        {{"--date", "2026\xC2\x85"}, "控制字符"},     // NEL
        {{"--date", "2026\xE2\x80\xA8"}, "控制字符"}, // LINE SEPARATOR
        {{"--date", std::string_view("2026\0x", 6)}, "控制字符"},
        {{"--date", tooLong}, "超过 64 字节"},
        {{"--ignore-unknown-columns"}, "只用于 --batch"},
        // The last would win silently: a book dated or encoded otherwise than the user meant.
        {{"--date", "a", "--date", "b"}, "选项 --date 只能给出一次"},
        {{"--encoding", "gbk", "--encoding", "utf-8"}, "选项 --encoding 只能给出一次"},
        {{"--batch", "t", "--out", "d", "--jobs", "2", "--jobs", "3"}, "选项 --jobs 只能给出一次"},
    };
    for (const auto& c : cases) {
        const ParseResult r = parseArguments(c.args);
        EXPECT_FALSE(r.ok()) << c.names;
        EXPECT_NE(r.error().message.find(c.names), std::string::npos) << r.error().message;
    }
}

// What a usage error echoes of a word the user gave is cut at 80 characters, as a field's
// text is: a name or a value of a megabyte still gives a line one can read.
TEST(ParseArguments, AUsageErrorEchoesAtMostEightyCharactersOfAWord) {
    const std::string word(100000, 'x'), cut = std::string(80, 'x') + "…";
    const std::string name = word + "=1", option = "--" + word, longJobs(100000, '9');
    const std::pair<Args, std::string> cases[] = {
        {{name}, "没有名为“" + cut + "”的字段"},
        {{word}, "参数“" + cut + "”不是 NAME=TEXT"},
        {{option}, "不认识的选项“--" + std::string(78, 'x') + "…”"},
        {{"--encoding", word}, "而不是“" + cut + "”"},
        {{"--format", word}, "而不是“" + cut + "”"},
        {{"--batch", "t", "--out", "d", "--jobs", longJobs},
         "而不是“" + std::string(80, '9') + "…”"},
    };
    for (const auto& [args, message] : cases) {
        const ParseResult r = parseArguments(args);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find(message), std::string::npos) << r.error().message.size();
        EXPECT_LT(r.error().message.size(), 400u);
    }
}

TEST(ParseArguments, SettingsAndDesignGoToTheRunsOptions) {
    const ParseResult r = parseArguments({"concrete=C25", "H=4000", "--design", "wlim=0.2"});
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->design);
    EXPECT_TRUE(r->run.sectionSix);
    design::SettingTexts expected;
    expected.concrete = "C25";
    expected.wlim = "0.2";
    EXPECT_EQ(r->run.settings, expected);
    EXPECT_EQ(r->fields.H, "4000");
    ASSERT_EQ(r->assignments.size(), 3u);
    EXPECT_EQ(r->assignments[1].name, "H");
    // Without --design the settings are kept for the run to check, the section stays off.
    const ParseResult off = parseArguments({"cover=5"});
    ASSERT_TRUE(off.ok()) << off.error().message;
    EXPECT_FALSE(off->run.sectionSix);
    EXPECT_EQ(off->run.settings.cover, "5");
}

TEST(ParseArguments, InputFileOptionsTakeAPathAndNotTheBatch) {
    const ParseResult r = parseArguments({"--input", "a.varkel", "--save-input", "b.varkel"});
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->inputFile, "a.varkel");
    EXPECT_EQ(r->saveInput, "b.varkel");
    const BadCase cases[] = {
        {{"--input", ""}, "--input 的参数不能为空"},
        {{"--save-input", ""}, "--save-input 的参数不能为空"},
        {{"--input"}, "--input 缺少参数"},
        {{"--batch", "t", "--out", "d", "--save-input", "s"}, "--save-input"},
        {{"Concrete=C30"}, "没有名为“Concrete”的字段、设置或工程信息"},
    };
    for (const auto& c : cases) {
        const ParseResult bad = parseArguments(c.args);
        ASSERT_FALSE(bad.ok()) << c.names;
        EXPECT_NE(bad.error().message.find(c.names), std::string::npos) << bad.error().message;
    }
}

// The input file's texts lie under the command line's, wherever --input stands.
TEST(UseInputSet, NameTextAndDesignGoOnTopOfTheFile) {
    io::InputSet file;
    file.fields.H = "6000";
    file.fields.B = "5000";
    file.design = io::DesignChoice{false, {}, {}};
    file.design->settings.concrete = "C25";
    file.design->settings.bar = "14";
    file.otherMembers = {{"note", "\"x\""}};
    file.project.item = "1# 清水池";
    ParseResult r = parseArguments({"B=4000", "bar=16", "--design", "--input", "f.varkel"});
    ASSERT_TRUE(r.ok()) << r.error().message;
    useInputSet(*r, file);
    EXPECT_EQ(r->fields.H, "6000");
    EXPECT_EQ(r->fields.B, "4000");
    EXPECT_TRUE(r->run.sectionSix);
    EXPECT_EQ(r->run.settings.concrete, "C25");
    EXPECT_EQ(r->run.settings.bar, "16");
    const io::InputSet saved = setToSave(*r);
    EXPECT_EQ(saved.fields.B, "4000");
    ASSERT_TRUE(saved.design);
    EXPECT_TRUE(saved.design->sectionSix);
    EXPECT_EQ(saved.design->settings, r->run.settings);
    EXPECT_EQ(saved.otherMembers, file.otherMembers);
    EXPECT_EQ(saved.project, file.project);

    // A file's section 六 stays on without --design.
    file.design->sectionSix = true;
    ParseResult plain = parseArguments({"--input", "f.varkel"});
    useInputSet(*plain, file);
    EXPECT_TRUE(plain->run.sectionSix);
}

TEST(SetToSave, WritesADesignObjectOnlyWhenOneWasGiven) {
    const struct {
        Args args;
        bool design;
    } cases[] = {
        {{"H=4000"}, false},
        {{"--design"}, true},
        {{"psiq=0.9"}, true},
    };
    for (const auto& c : cases) {
        const ParseResult r = parseArguments(c.args);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(setToSave(*r).design.has_value(), c.design) << c.args.front();
    }
    ParseResult fromFile = parseArguments({});
    useInputSet(*fromFile, io::InputSet{{}, {}, {}, io::DesignChoice{}});
    EXPECT_TRUE(setToSave(*fromFile).design);
}

} // namespace
} // namespace varkel::cli
