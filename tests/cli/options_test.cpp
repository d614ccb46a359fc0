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
    };
    for (const auto& c : cases) {
        const ParseResult r = parseArguments(c.args);
        EXPECT_FALSE(r.ok()) << c.names;
        EXPECT_NE(r.error().message.find(c.names), std::string::npos) << r.error().message;
    }
}

} // namespace
} // namespace varkel::cli
