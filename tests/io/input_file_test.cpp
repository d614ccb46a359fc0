#include "io/input_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "test_files.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace varkel::io {
namespace {

using namespace std::string_literals;
using testing_files::put;
using testing_files::readAll;

std::string path(const QTemporaryDir& dir, const char* name) {
    return QFile::encodeName(dir.filePath(name)).toStdString();
}

Fields withEvery(const std::string& text) {
    Fields f;
    for (const FieldInfo& info : fieldTable())
        f.*info.text = text + std::string(info.name);
    return f;
}

void expectSameTexts(const Fields& got, const Fields& expected, const std::string& what) {
    for (const FieldInfo& info : fieldTable())
        EXPECT_EQ(got.*info.text, expected.*info.text) << what << ", field " << info.name;
}

const char* const defaultFile = R"({
  "format": "varkel-pool",
  "version": 1,
  "fields": {
    "H": "3000",
    "B": "3000",
    "h4": "200",
    "ht": "500",
    "H0": "2400",
    "h1": "200",
    "h2": "100",
    "C1": "200",
    "P1": "1.5",
    "R": "90",
    "D1": "30",
    "Hw": "2400",
    "n1": "1",
    "a1": "300",
    "Hd": "500",
    "Kf": "1.10"
  }
}
)";

TEST(FormatInputSet, WritesTheTextsInTheFieldTablesOrderAndEndsWithANewline) {
    const Result<std::string> bytes = formatInputSet({});
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    EXPECT_EQ(*bytes, defaultFile);
}

TEST(InputFile, GivesBackTheSameSixteenTexts) {
    Fields blanks = withEvery(" ");
    blanks.H = "";
    blanks.B = "  3000  ";
    blanks.Kf = "1. 10";
    Fields odd = withEvery("\t\"\\/\n\r\x01\x7F");
    odd.H0 = std::string("24\0"
                         "00",
                         5);
    struct Case {
        const char* what;
        Fields fields;
    } cases[] = {
        {"defaults", Fields{}},
        {"blanks", blanks},
        {"full-width", withEvery("３０００．５，　池")},
        {"40 digits", withEvery("1234567890123456789012345678901234567890")},
        {"escapes", odd},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const Result<std::string> bytes = formatInputSet({c.fields, {}, {}, {}});
        ASSERT_TRUE(bytes.ok()) << c.what << ": " << bytes.error().message;
        const Result<InputSet> back = parseInputSet(*bytes);
        ASSERT_TRUE(back.ok()) << c.what << ": " << back.error().message;
        expectSameTexts(back->fields, c.fields, c.what);
        EXPECT_TRUE(back->defaulted.empty()) << c.what;
        EXPECT_TRUE(back->otherMembers.empty()) << c.what;

        const std::string file = path(dir, "pool.varkel");
        const Status written = writeInputFile(file, {c.fields, {}, {}, {}});
        ASSERT_TRUE(written.ok()) << c.what << ": " << written.error().message;
        EXPECT_EQ(readAll(dir.filePath("pool.varkel")), *bytes) << c.what;
        const Result<InputSet> read = readInputFile(file);
        ASSERT_TRUE(read.ok()) << c.what << ": " << read.error().message;
        expectSameTexts(read->fields, c.fields, c.what);
    }
}

TEST(ParseInputSet, MissingFieldsTakeTheirDefaultsAndAreListed) {
    const Result<InputSet> some = parseInputSet(
        R"({"format": "varkel-pool", "version": 1, "fields": {"Kf": "1.15", "H": "6000"}})");
    ASSERT_TRUE(some.ok()) << some.error().message;
    Fields expected;
    expected.H = "6000";
    expected.Kf = "1.15";
    expectSameTexts(some->fields, expected, "H and Kf given");
    EXPECT_EQ(some->defaulted, (std::vector<std::string>{"B", "h4", "ht", "H0", "h1", "h2", "C1",
                                                         "P1", "R", "D1", "Hw", "n1", "a1", "Hd"}));

    const Result<InputSet> none = parseInputSet(R"({"version": 1, "format": "varkel-pool"})");
    ASSERT_TRUE(none.ok()) << none.error().message;
    ASSERT_EQ(none->defaulted.size(), 16u);
    EXPECT_EQ(none->defaulted.front(), "H");
    EXPECT_EQ(none->defaulted.back(), "Kf");
    expectSameTexts(none->fields, Fields{}, "no fields");
}

// A newer program's members survive a save by this one, in their order and with their texts:
// 2.50 stays 2.50, the order of keys inside them too.
TEST(InputFile, KeepsUnknownTopLevelMembersOnSave) {
    const std::string newer =
        "{\"note\": \"池 A\", \"format\": \"varkel-pool\", \"version\": 1,\n"
        " \"fields\": {\"H\": \"4000\"},\n"
        " \"layers\": {\"steel\": \"HRB400\", \"covers\": [25, 2.50, {\"z\": null}, [], {}],"
        " \"a\": true}}\r\n";
    const Result<InputSet> read = parseInputSet(newer);
    ASSERT_TRUE(read.ok()) << read.error().message;
    ASSERT_EQ(read->otherMembers.size(), 2u);
    EXPECT_EQ(read->otherMembers[0], (JsonMember{"note", "\"池 A\""}));
    EXPECT_EQ(read->otherMembers[1].key, "layers");

    InputSet edited = *read;
    edited.fields.B = "5000";
    const Result<std::string> saved = formatInputSet(edited);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    const std::string tail = R"(    "Kf": "1.10"
  },
  "note": "池 A",
  "layers": {
    "steel": "HRB400",
    "covers": [
      25,
      2.50,
      {
        "z": null
      },
      [],
      {}
    ],
    "a": true
  }
}
)";
    ASSERT_GE(saved->size(), tail.size());
    EXPECT_EQ(saved->substr(saved->size() - tail.size()), tail);

    const Result<InputSet> again = parseInputSet(*saved);
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ(again->otherMembers, read->otherMembers);
    EXPECT_EQ(again->fields.B, "5000");
    EXPECT_EQ(formatInputSet(*again).value(), *saved); // a second save changes nothing
}

TEST(ParseInputSet, TakesAByteOrderMarkAndCrLf) {
    const Result<InputSet> r =
        parseInputSet("\xEF\xBB\xBF{\r\n\"format\": \"varkel-pool\",\r\n\"version\": 1,\r\n"
                      "\"fields\": {\"R\": \"120\"}\r\n}\r\n");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->fields.R, "120");
}

struct Refusal {
    const char* what;
    std::string bytes;
    std::vector<std::string> says; // each must be in the message
    std::string field = {};        // the field the error names
};

const std::string head = R"({"format": "varkel-pool", "version": 1, )";

// Each case is refused, its message holding every part and none of the JSON library's English.
template <std::size_t N> void expectRefused(const Refusal (&cases)[N]) {
    for (const auto& c : cases) {
        const Result<InputSet> r = parseInputSet(c.bytes);
        ASSERT_FALSE(r.ok()) << c.what;
        const std::string& message = r.error().message;
        for (const auto& part : c.says)
            EXPECT_NE(message.find(part), std::string::npos)
                << c.what << ": \"" << part << "\" not in: " << message;
        for (const char* english : {"syntax", "expected", "invalid", "parse", "literal"})
            EXPECT_EQ(message.find(english), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(r.error().field, c.field) << c.what;
    }
}

// The JSON library reads a number as a double or an integer and would write it back its own way;
// an other member's number keeps the text it was written with, as every text in the file does.
TEST(InputFile, KeepsEachNumberOfAnOtherMemberAsWritten) {
    for (const char* number : {"-0", "2.50", "1E5", "-0.0", "1e-7", "0.1000000000000000055511",
                               "99999999999999999999999", "-99999999999999999999999",
                               "18446744073709551615", "-9223372036854775808", "7"}) {
        SCOPED_TRACE(number);
        const std::string text = number;
        const Result<InputSet> read = parseInputSet(head + "\"x\": " + text + ", \"y\": {\"z\": [" +
                                                    text + ", \"" + text + "\", " + text + "]}}");
        ASSERT_TRUE(read.ok()) << read.error().message;
        ASSERT_EQ(read->otherMembers.size(), 2u);
        EXPECT_EQ(read->otherMembers[0].json, text);
        EXPECT_EQ(read->otherMembers[1].json, "{\n  \"z\": [\n    " + text + ",\n    \"" + text +
                                                  "\",\n    " + text + "\n  ]\n}");
        const Result<std::string> saved = formatInputSet(*read);
        ASSERT_TRUE(saved.ok()) << saved.error().message;
        EXPECT_NE(saved->find("\n  \"x\": " + text + ",\n"), std::string::npos) << *saved;
        EXPECT_NE(saved->find("\n      " + text + "\n    ]"), std::string::npos) << *saved;
        const Result<InputSet> again = parseInputSet(*saved);
        ASSERT_TRUE(again.ok()) << again.error().message;
        EXPECT_EQ(again->otherMembers, read->otherMembers);
    }
    // A message shows a number as the file writes it too.
    const Refusal cases[] = {
        {"version", R"({"format": "varkel-pool", "version": 1.50})", {"文件中是 1.50"}},
        {"newer version", R"({"format": "varkel-pool", "version": 20})", {"文件的版本 20 比"}},
        {"field", head + R"("fields": {"H": 3E3}})", {"文件中是 3E3"}, "H"},
        {"setting", head + R"("design": {"gamma": 1.270}})", {"文件中是 1.270"}, "gamma"},
        {"a number after others",
         head + R"("x": [1.0, 2.0], "fields": {"B": "1", "H": -0}})",
         {"文件中是 -0"},
         "H"},
    };
    expectRefused(cases);
}

TEST(ParseInputSet, RefusesWhatIsNoInputSetOfThisProgram) {
    std::string deep = head + "\"layers\": ";
    for (int i = 0; i < 200; ++i)
        deep += "[";
    const std::string goodFile = head + "\"fields\": {}}";
    const Refusal cases[] = {
        {"empty", "", {"第 1 行第 1 个字符：不是合法的 JSON（文件是空的）"}},
        {"blanks and a byte-order mark", "\xEF\xBB\xBF \n", {"（文件是空的）"}},
        // At the comma, not at the bracket after it.
        {"trailing comma",
         "{\"format\": \"varkel-pool\",\n  \"version\": 1,\n  \"fields\": {\"H\": \"3000\",}}",
         {"第 3 行第 25 个字符：不是合法的 JSON（多余的逗号）"}},
        {"trailing comma in an array",
         head + "\"x\": [1, 2 ,\n]}",
         {"第 1 行第 52 个字符", "（多余的逗号）"}},
        // At the start of the token out of place, counting characters.
        {"columns count characters",
         "{\"format\": \"水池\" \"version\": 1}",
         {"第 1 行第 17 个字符：不是合法的 JSON（缺少逗号或“}”）"}},
        {"missing comma in an array", "[1 22]", {"第 1 行第 4 个字符", "（缺少逗号或“]”）"}},
        {"wrong closing bracket", "{\"a\": 1]", {"第 1 行第 8 个字符", "（缺少逗号或“}”）"}},
        {"key without quotes", "{1: 2}", {"第 1 行第 2 个字符", "（对象的键须是带双引号的文本）"}},
        {"no colon", "{\"a\" 1}", {"第 1 行第 6 个字符", "（键之后缺少冒号）"}},
        {"no value", "{\"a\": }", {"第 1 行第 7 个字符", "（此处缺少一个值）"}},
        {"cut short",
         "{\"format\": \"varkel-pool\",\n",
         {"第 2 行第 1 个字符", "（文件在此处意外结束）"}},
        {"no closing quote", "{\"a\": \"abc", {"第 1 行第 11 个字符", "（文本缺少结尾的引号）"}},
        // At the character that cannot stand there.
        {"line break in a string",
         "{\"fields\": {\"H\": \"30\n00\"}}",
         {"第 1 行第 21 个字符", "（文本中不能直接换行，须写作 \\n）"}},
        {"tab in a string", "[\"a\tb\"]", {"第 1 行第 4 个字符", "（文本中不能直接有控制字符"}},
        {"not UTF-8",
         "{\"fields\": {\"H\": \"\xFF\"}}",
         {"第 1 行第 19 个字符：不是 UTF-8 编码的文字：请把文件另存为 UTF-8"}},
        // As the batch's table reader says it: a file saved by a Chinese Windows program.
        {"saved as GBK",
         head + "\"project\": {\"project\": \"\xCB\xAE\xB3\xD8\"}}",
         {"第 1 行第 66 个字符：不是 UTF-8 编码的文字（像是 GBK 编码）：请把文件另存为 UTF-8"}},
        {"half a byte-order mark", "\xEF\xBB{}", {"（字节顺序标记不完整）"}},
        {"comment",
         head + "// H\n\"fields\": {}}",
         {"第 1 行第 41 个字符", "（JSON 中不能有注释）"}},
        {"single quotes", "{\"a\": 'x'}", {"第 1 行第 7 个字符", "（文本须用双引号）"}},
        {"no such literal", "[tru]", {"（此处只能是 true、false、null、数字或带双引号的文本）"}},
        {"bad number", "[1.]", {"第 1 行第 4 个字符", "（数字的写法有误）"}},
        {"number too large", "[0, 1e999]", {"第 1 行第 5 个字符", "（数字超出范围）"}},
        {"bad escape", "[\"\\x\"]", {"（文本中的反斜杠转义无效）"}},
        {"short unicode escape", "[\"\\u12\"]", {"（文本中的反斜杠转义无效）"}},
        {"lone surrogate", "[\"\\ud800\"]", {"（文本中的 \\u 代理对不成对）"}},
        {"two values", goodFile + " {}", {"第 1 行第 55 个字符", "（JSON 值之后还有多余的内容）"}},
        {"text after the value",
         goodFile + "x",
         {"第 1 行第 54 个字符", "（JSON 值之后还有多余的内容）"}},
        // The parser would end the text at a NUL byte and take what stands before it.
        {"NUL after the format",
         R"({"format":"varkel-pool","version":1})"
         "\0"
         R"(,"fields":{"H":"9999"},"keepme":"important"})"s,
         {"第 1 行第 37 个字符：含有空字符"}},
        {"NUL and garbage after a whole file",
         goodFile + "\0garbage"s,
         {"第 1 行第 54 个字符：含有空字符"}},
        {"NUL in a string", head + "\"fields\": {\"H\": \"3\0\"}}"s, {"含有空字符"}},
        {"UTF-16 with a mark",
         "\xFF\xFE{\0}\0"s,
         {"文件的编码是 UTF-16（小端）：请把文件另存为 UTF-8"}},
        {"UTF-16 without a mark", "\0{\0}"s, {"文件的编码是 UTF-16（大端）"}},
        {"UTF-32 with a mark", "\0\0\xFE\xFF\0\0\0{\0\0\0}"s, {"文件的编码是 UTF-32（大端）"}},
        {"UTF-32 without a mark", "{\0\0\0}\0\0\0"s, {"文件的编码是 UTF-32（小端）"}},
        {"too deep", deep, {"嵌套超过 128 层"}},
        {"top is an array", "[{\"format\": \"varkel-pool\"}]", {"顶层不是 JSON 对象"}},
        {"top is a string", "\"varkel-pool\"", {"顶层不是 JSON 对象"}},
        {"no format", R"({"version": 1, "fields": {}})", {"缺少“format”"}},
        {"other format",
         R"({"format": "varkel-beam", "version": 1, "fields": {}})",
         {"“format”是 \"varkel-beam\"", "应为 \"varkel-pool\""}},
        {"format not a string", R"({"format": ["varkel-pool"], "version": 1})", {"“format”是 […]"}},
        {"other format with bad fields",
         R"({"format": "x", "version": 1, "fields": {"Q": 1}})",
         {"“format”是 \"x\""}},
        {"no version", R"({"format": "varkel-pool", "fields": {}})", {"缺少“version”"}},
        {"newer version",
         R"({"format": "varkel-pool", "version": 2, "fields": {"HH": 1}})",
         {"版本 2", "版本 1 新"}},
        {"version as text",
         R"({"format": "varkel-pool", "version": "1"})",
         {"“version”应为正整数，文件中是 \"1\""}},
        {"version 0", R"({"format": "varkel-pool", "version": 0})", {"应为正整数，文件中是 0"}},
        {"version 1.5", R"({"format": "varkel-pool", "version": 1.5})", {"文件中是 1.5"}},
        {"version -1", R"({"format": "varkel-pool", "version": -1})", {"文件中是 -1"}},
        {"fields an array", head + R"("fields": ["3000"]})", {"“fields”应为 JSON 对象"}},
        {"number",
         head + R"("fields": {"B": "3000", "H0": 2400}})",
         {"池壁高度 H0 (mm) 的值应为带引号的文本，文件中是 2400"},
         "H0"},
        {"null",
         head + R"("fields": {"Kf": null}})",
         {"抗浮安全系数 Kf 的值", "文件中是 null"},
         "Kf"},
        {"object",
         head + R"("fields": {"R": {"v": "90"}}})",
         {"地基容许承载力 R (KPa) 的值", "文件中是 {…}"},
         "R"},
        {"unknown key",
         head + R"("fields": {"HO": "2400"}})",
         {"“fields”中的“HO”不是字段名",
          "字段名有：H、B、h4、ht、H0、h1、h2、C1、P1、R、D1、Hw、n1、a1、Hd、Kf"}},
        {"names are case-sensitive", head + R"("fields": {"h0": "2400"}})", {"“h0”不是字段名"}},
        {"key with a blank", head + R"("fields": {"H ": "2400"}})", {"“H ”不是字段名"}},
        {"first fault in the file's order",
         head + R"("fields": {"X": "1", "H": 1}})",
         {"“X”不是字段名"}},
        {"field twice",
         head + R"("fields": {"H": "3000", "H": "4000"}})",
         {"“fields”中的键“H”出现了不止一次"}},
        {"member twice",
         head + R"("fields": {}, "version": 1})",
         {"顶层的键“version”出现了不止一次"}},
        {"key twice in another member",
         head + R"("layers": {"a": {"b": 1, "b": 1}}})",
         {"“layers”中的键“b”出现了不止一次"}},
        {"long key is cut",
         head + "\"fields\": {\"" + std::string(200, 'k') + "\": \"1\"}}",
         {"“" + std::string(40, 'k') + "…”"}},
        {"over 1 MiB",
         head + "\"fields\": {}}" + std::string(inputFileMaxBytes, ' '),
         {"文件大于 1 MiB"}},
    };
    expectRefused(cases);
}

TEST(ParseInputSet, TakesAFileOfExactlyOneMiB) {
    const std::string body = head + "\"fields\": {}}";
    const std::string bytes = body + std::string(inputFileMaxBytes - body.size(), '\n');
    ASSERT_EQ(bytes.size(), inputFileMaxBytes);
    EXPECT_TRUE(parseInputSet(bytes).ok());
}

TEST(FormatInputSet, RefusesWhatItCouldNotReadBack) {
    Fields notUtf8;
    notUtf8.P1 = "1.5\xC3";
    Fields huge;
    huge.ht = std::string(inputFileMaxBytes, '5');
    const struct {
        const char* what;
        InputSet set;
        const char* says;
        std::string field;
    } cases[] = {
        {"text not UTF-8",
         {notUtf8, {}, {}, {}},
         "池顶活荷载 P1 (KN/m2) 的文本不是有效的 UTF-8",
         "P1"},
        {"over 1 MiB", {huge, {}, {}, {}}, "大于 1 MiB", ""},
        {"member named fields", {{}, {}, {{"fields", "{}"}}, {}}, "\"fields\"", ""},
        {"member twice", {{}, {}, {{"layers", "{}"}, {"layers", "1"}}, {}}, "\"layers\"", ""},
        {"member not JSON", {{}, {}, {{"layers", "{"}}, {}}, "不是一个 JSON 值", ""},
        {"member two values", {{}, {}, {{"layers", "1 2"}}, {}}, "不是一个 JSON 值", ""},
        {"member with a key twice",
         {{}, {}, {{"layers", R"({"a":1,"a":2})"}}, {}},
         "“layers”中的键“a”出现了不止一次",
         ""},
        {"member cut at a NUL", {{}, {}, {{"layers", "1\0x"s}}, {}}, "含有空字符", ""},
    };
    for (const auto& c : cases) {
        const Result<std::string> r = formatInputSet(c.set);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().message.find(c.says), std::string::npos)
            << c.what << ": " << r.error().message;
        EXPECT_EQ(r.error().field, c.field) << c.what;
    }
}

TEST(ReadInputFile, MessagesNameTheFile) {
    QTemporaryDir dir;
    put(dir.filePath("beam.varkel"), R"({"format": "varkel-beam", "version": 1})");
    put(dir.filePath("big.varkel"), std::string(inputFileMaxBytes + 1, ' '));
    QDir(dir.path()).mkdir("folder.varkel");
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"beam.varkel", "不是 Varkel 水池输入文件"},
        {"big.varkel", "文件大于 1 MiB"},
        {"folder.varkel", "：是文件夹"},
        {"missing.varkel", "：文件或文件夹不存在"},
    };
    for (const auto& c : cases) {
        const Result<InputSet> r = readInputFile(path(dir, c.name));
        ASSERT_FALSE(r.ok()) << c.name;
        const std::string start = "无法打开输入文件“" + path(dir, c.name) + "”：";
        EXPECT_EQ(r.error().message.substr(0, start.size()), start) << r.error().message;
        EXPECT_NE(r.error().message.find(c.says), std::string::npos) << r.error().message;
    }
}

TEST(WriteInputFile, AFailureNamesTheFileAndLeavesTheOldOne) {
    QTemporaryDir dir;
    const QString old = dir.filePath("pool.varkel");
    put(old, defaultFile);
    Fields bad;
    bad.H = "\xFF";
    const Status refused = writeInputFile(path(dir, "pool.varkel"), {bad, {}, {}, {}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message.find("无法保存输入文件“" + path(dir, "pool.varkel") + "”："),
              0u)
        << refused.error().message;
    EXPECT_EQ(refused.error().field, "H");
    EXPECT_EQ(readAll(old), defaultFile);

    QDir(dir.path()).mkdir("pool2.varkel");
    const Status blocked = writeInputFile(path(dir, "pool2.varkel"), {});
    ASSERT_FALSE(blocked.ok());
    EXPECT_NE(blocked.error().message.find("输入文件“" + path(dir, "pool2.varkel") + "”"),
              std::string::npos)
        << blocked.error().message;
    EXPECT_EQ(blocked.error().message.find("报告"), std::string::npos) << blocked.error().message;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pool.varkel"});
}

// The design object: section 六 on or off and its settings as typed, after the fields.
const std::string designTail = R"(    "Kf": "1.10"
  },
  "design": {
    "section": true,
    "concrete": "C25",
    "steel": "HRB400",
    "cover": "35.0",
    "bar": "12",
    "wlim": "0.2",
    "gamma": "1.27",
    "psiq": " 1 ",
    "outer": "竖向",
    "dT": "0"
  }
}
)";

DesignChoice someChoice() {
    DesignChoice d;
    d.sectionSix = true;
    d.settings.concrete = "C25";
    d.settings.cover = "35.0";
    d.settings.wlim = "0.2";
    d.settings.psiq = " 1 ";
    d.settings.outer = "竖向";
    return d;
}

TEST(InputFile, KeepsTheDesignObjectsSwitchAndSettingTextsAsTyped) {
    QTemporaryDir dir;
    for (const bool on : {true, false}) {
        DesignChoice choice = someChoice();
        choice.sectionSix = on;
        const InputSet set{Fields{}, {}, {}, choice};
        const Result<std::string> bytes = formatInputSet(set);
        ASSERT_TRUE(bytes.ok()) << bytes.error().message;
        std::string tail = designTail;
        if (!on) tail.replace(tail.find("true"), 4, "false");
        ASSERT_GE(bytes->size(), tail.size());
        EXPECT_EQ(bytes->substr(bytes->size() - tail.size()), tail);

        const std::string file = path(dir, "pool.varkel");
        ASSERT_TRUE(writeInputFile(file, set).ok());
        const Result<InputSet> back = readInputFile(file);
        ASSERT_TRUE(back.ok()) << back.error().message;
        ASSERT_TRUE(back->design);
        EXPECT_EQ(*back->design, choice);
        EXPECT_EQ(runOptions(*back), (RunOptions{on, choice.settings}));
    }
    // Without the object the books have no section 六.
    const Result<InputSet> without = parseInputSet(defaultFile);
    ASSERT_TRUE(without.ok());
    EXPECT_FALSE(without->design);
    EXPECT_EQ(runOptions(*without), RunOptions{});
}

TEST(ParseInputSet, MissingSettingsTakeTheirDefaultsAndAreListed) {
    const Result<InputSet> some =
        parseInputSet(head + R"("design": {"bar": "16", "concrete": "C40"}})");
    ASSERT_TRUE(some.ok()) << some.error().message;
    ASSERT_TRUE(some->design);
    design::SettingTexts expected;
    expected.bar = "16";
    expected.concrete = "C40";
    EXPECT_EQ(some->design->settings, expected);
    EXPECT_FALSE(some->design->sectionSix);
    EXPECT_EQ(
        some->design->defaulted,
        (std::vector<std::string>{"section", "steel", "cover", "wlim", "gamma", "psiq", "outer"}));

    // dT came after the first files: one without it takes 0, no temperature moment, unnoted.
    EXPECT_EQ(some->design->settings.dT, "0");

    const Result<InputSet> empty = parseInputSet(head + R"("design": {"section": false}})");
    ASSERT_TRUE(empty.ok()) << empty.error().message;
    EXPECT_EQ(empty->design->settings, design::SettingTexts{});
    EXPECT_EQ(empty->design->defaulted.size(), 8u);
    EXPECT_EQ(empty->design->defaulted.front(), "concrete");
}

TEST(InputFile, WritesTheDesignObjectBeforeUnknownMembers) {
    const Result<InputSet> read = parseInputSet(
        head + R"("note": "x", "design": {"section": true}, "fields": {"H": "4000"}})");
    ASSERT_TRUE(read.ok()) << read.error().message;
    ASSERT_EQ(read->otherMembers.size(), 1u);
    EXPECT_EQ(read->otherMembers[0].key, "note");
    const Result<std::string> saved = formatInputSet(*read);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    const std::size_t design = saved->find("\n  \"design\": {\n    \"section\": true,\n");
    ASSERT_NE(design, std::string::npos) << *saved;
    EXPECT_LT(saved->find("\n  \"fields\""), design);
    EXPECT_LT(design, saved->find("\n  \"note\": \"x\"\n}\n"));
}

TEST(ParseInputSet, RefusesADesignObjectThatIsNotOneOfThisProgram) {
    const Refusal cases[] = {
        {"design an array",
         head + R"("design": ["C30"]})",
         {"“design”应为 JSON 对象，文件中是 […]"}},
        {"design a string",
         head + R"("design": "C30"})",
         {"“design”应为 JSON 对象，文件中是 \"C30\""}},
        {"unknown key",
         head + R"("design": {"Concrete": "C30"}})",
         {"“design”中的“Concrete”不是设置名",
          "设置名有：section、concrete、steel、cover、bar、wlim、gamma、psiq、outer"}},
        {"section as text",
         head + R"("design": {"section": "true"}})",
         {"“section”", "应为 true 或 false，文件中是 \"true\""}},
        {"section as a number", head + R"("design": {"section": 1}})", {"文件中是 1"}},
        {"section null", head + R"("design": {"section": null}})", {"文件中是 null"}},
        {"setting a number",
         head + R"("design": {"cover": 35}})",
         {"“design”中的保护层厚度 c (mm) (cover) 的值应为带引号的文本，文件中是 35"},
         "cover"},
        {"setting an object",
         head + R"("design": {"psiq": {}}})",
         {"(psiq)", "文件中是 {…}"},
         "psiq"},
        {"bad choice",
         head + R"("design": {"concrete": "C50"}})",
         {"“design”中的混凝土强度等级 (concrete) 只能是 C25、C30、C35、C40，而不是“C50”"},
         "concrete"},
        {"out of range",
         head + R"("design": {"gamma": "2.5"}})",
         {"“design”中的荷载分项系数 γ (gamma) 须在 1.0 到 2.0 之间"},
         "gamma"},
        {"a temperature difference beyond its range",
         head + R"("design": {"dT": "35"}})",
         {"“design”中的池壁内外温差 ΔT (°C) (dT) 须在 0 到 30 之间，而不是“35”"},
         "dT"},
        {"a temperature difference as a number",
         head + R"("design": {"dT": 10}})",
         {"(dT) 的值应为带引号的文本，文件中是 10"},
         "dT"},
        {"the first bad setting in the table's order",
         head + R"("design": {"outer": "x", "bar": "7"}})",
         {"(bar)"},
         "bar"},
        {"the first fault in the file's order",
         head + R"("design": {"x": 1, "cover": 1}})",
         {"“x”不是设置名"}},
        {"key twice",
         head + R"("design": {"bar": "12", "bar": "14"}})",
         {"“design”中的键“bar”出现了不止一次"}},
        {"design twice",
         head + R"("design": {}, "design": {}})",
         {"顶层的键“design”出现了不止一次"}},
        {"fields before design",
         head + R"("design": {"cover": 1}, "fields": {"H": 1}})",
         {"水池长度 H (mm) 的值应为带引号的文本"},
         "H"},
    };
    expectRefused(cases);
}

TEST(FormatInputSet, RefusesADesignObjectItCouldNotReadBack) {
    DesignChoice badBar = someChoice();
    badBar.settings.bar = "13";
    DesignChoice notUtf8 = someChoice();
    notUtf8.settings.steel = "HRB\xC3";
    const struct {
        const char* what;
        InputSet set;
        const char* says;
        std::string field;
    } cases[] = {
        {"bad setting", {{}, {}, {}, badBar}, "“design”中的钢筋直径 d (mm) (bar) 只能是", "bar"},
        {"text not UTF-8", {{}, {}, {}, notUtf8}, "(steel) 的文本不是有效的 UTF-8", "steel"},
        {"member named design", {{}, {}, {{"design", "{}"}}, {}}, "\"design\"", ""},
    };
    for (const auto& c : cases) {
        const Result<std::string> r = formatInputSet(c.set);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().message.find(c.says), std::string::npos)
            << c.what << ": " << r.error().message;
        EXPECT_EQ(r.error().field, c.field) << c.what;
    }
}

// The project object: the texts of a book handed in, after the design object and before the
// members this program does not know; a file without any keeps its old bytes.
TEST(InputFile, KeepsTheProjectTextsInAnObjectOfTheirOwn) {
    InputSet set{Fields{}, {}, {{"note", "\"x\""}}, someChoice()};
    set.project = {"某水厂扩建工程", "1# 清水池", "张三", "", "王五"};
    const Result<std::string> bytes = formatInputSet(set);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    const std::string tail = R"(    "outer": "竖向",
    "dT": "0"
  },
  "project": {
    "project": "某水厂扩建工程",
    "item": "1# 清水池",
    "designer": "张三",
    "checker": "",
    "approver": "王五"
  },
  "note": "x"
}
)";
    ASSERT_GE(bytes->size(), tail.size());
    EXPECT_EQ(bytes->substr(bytes->size() - tail.size()), tail);
    const Result<InputSet> back = parseInputSet(*bytes);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back->project, set.project);
    EXPECT_EQ(back->otherMembers, set.otherMembers);

    // Without texts there is no object, and an object without some takes them empty, silently.
    EXPECT_EQ(formatInputSet({}).value(), defaultFile);
    const Result<InputSet> some = parseInputSet(head + R"("project": {"item": "池"}})");
    ASSERT_TRUE(some.ok()) << some.error().message;
    EXPECT_EQ(some->project, (ProjectTexts{"", "池", "", "", ""}));
    EXPECT_EQ(some->defaulted.size(), fieldCount);
    EXPECT_FALSE(some->design);
    EXPECT_TRUE(some->otherMembers.empty());
}

TEST(ParseInputSet, RefusesAProjectObjectThatIsNotOneOfThisProgram) {
    const Refusal cases[] = {
        {"not an object",
         head + R"("project": "某水厂"})",
         {"“project”应为 JSON 对象，文件中是 \"某水厂\""}},
        {"unknown key",
         head + R"("project": {"name": "某水厂"}})",
         {"“project”中的“name”不是工程信息的名称；名称有：project、item、designer、checker、approver"}},
        {"not a string",
         head + R"("project": {"project": 12}})",
         {"“project”中的工程名称 (project) 的值应为带引号的文本，文件中是 12"},
         "project"},
        {"line break",
         head + R"("project": {"designer": "张\n三"}})",
         {"“project”中的计算 (designer) 不能含有控制字符或换行"},
         "designer"},
        {"too long",
         head + "\"project\": {\"checker\": \"" + std::string(61, 'a') + "\"}}",
         {"“project”中的校对 (checker) 最多 60 个字符"},
         "checker"},
        {"not in GBK",
         head + R"("project": {"approver": "李😀"}})",
         {"“project”中的审核 (approver) ", "无法用 GBK 编码"},
         "approver"},
        {"the first fault in the file's order",
         head + R"("project": {"item": 1, "x": ""}})",
         {"子项名称 (item) 的值应为带引号的文本"},
         "item"},
        {"key twice",
         head + R"("project": {"item": "a", "item": "b"}})",
         {"“project”中的键“item”出现了不止一次"}},
    };
    expectRefused(cases);

    InputSet bad;
    bad.project.item = "池\t1";
    const Result<std::string> refused = formatInputSet(bad);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("“project”中的子项名称 (item) 不能含有控制字符"),
              std::string::npos)
        << refused.error().message;
    EXPECT_EQ(refused.error().field, "item");
    const Result<std::string> member = formatInputSet({{}, {}, {{"project", "{}"}}, {}});
    ASSERT_FALSE(member.ok());
    EXPECT_NE(member.error().message.find("\"project\""), std::string::npos);
}

// A design object as files held it before a setting was added: the reader takes the new
// setting's default and says nothing, since no such file could hold it.
TEST(ParseInputSet, ADesignObjectOfAnEarlierFileMissesNothing) {
    const Result<InputSet> read =
        parseInputSet(head + R"("design": {"section": true, "concrete": "C30", "steel": "HRB400",
                  "cover": "35", "bar": "12", "wlim": "0.20", "gamma": "1.27", "psiq": "1.0",
                  "outer": "水平"}})");
    ASSERT_TRUE(read.ok()) << read.error().message;
    ASSERT_TRUE(read->design);
    EXPECT_TRUE(read->design->defaulted.empty());
    EXPECT_EQ(read->design->settings, design::SettingTexts{});
}

} // namespace
} // namespace varkel::io
