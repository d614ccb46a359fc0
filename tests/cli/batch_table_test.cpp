#include "cli/batch_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varkel::cli {
namespace {

csv::Record record(std::vector<std::string> cells, std::size_t row = 1) {
    csv::Record r;
    r.cells = std::move(cells);
    r.row = row;
    return r;
}

struct HeaderCase {
    std::vector<std::string> names;
    const char* refused; // a part of the message refusing the table; nullptr when accepted
    const char* unused;  // a column that names no field: it refuses the table, or with
                         // --ignore-unknown-columns is left unused; nullptr when none
};

TEST(BatchHeader, AcceptsAnySubsetOfFieldsAndOneIdEachOnce) {
    const HeaderCase cases[] = {
        {{"Kf", "H", "id", "h2"}, nullptr, nullptr},
        {{"id"}, nullptr, nullptr},
        {{"H0"}, nullptr, nullptr},
        {{"H", "h0"}, nullptr, "第 2 列“h0”不是字段名"}, // the book's label, not the field's name
        {{"H", ""}, nullptr, "第 2 列“”"},
        {{"H ", "B"}, nullptr, "第 1 列“H ”"},
        {{"ID"}, nullptr, "“ID”"},
        {{"H", "B", "H"}, "第 3 列“H”与第 1 列重复", nullptr},
        {{"id", "H", "id"}, "第 3 列“id”与第 1 列重复", nullptr},
    };
    for (const auto& c : cases) {
        if (c.unused) {
            const HeaderResult strict = readHeader(record(c.names));
            EXPECT_FALSE(strict.ok()) << c.unused;
            EXPECT_NE(strict.error().message.find(c.unused), std::string::npos)
                << strict.error().message;
            EXPECT_NE(
                strict.error().message.find("id H B h4 ht H0 h1 h2 C1 P1 R D1 Hw n1 a1 Hd Kf"),
                std::string::npos)
                << strict.error().message;
        }
        const HeaderResult h = readHeader(record(c.names), true);
        if (c.refused) {
            EXPECT_FALSE(h.ok()) << c.refused;
            EXPECT_NE(h.error().message.find(c.refused), std::string::npos) << h.error().message;
            continue;
        }
        ASSERT_TRUE(h.ok()) << h.error().message;
        if (!c.unused) {
            EXPECT_TRUE(h->unknown.empty()) << h->unknown.front();
            continue;
        }
        ASSERT_EQ(h->unknown.size(), 1u) << c.unused;
        EXPECT_NE(h->unknown[0].find(c.unused), std::string::npos) << h->unknown[0];
    }
    const HeaderResult h = readHeader(record({"Kf", "id", "H"}));
    ASSERT_TRUE(h.ok());
    EXPECT_TRUE(h->hasIds);
    EXPECT_EQ(h->columns,
              (std::vector<const FieldInfo*>{findField("Kf"), nullptr, findField("H")}));
}

// An unused column before the id column is neither a field nor the id.
TEST(BatchHeader, UnusedColumnsAreSkippedInTheRows) {
    const Header h = *readHeader(record({"B0", "id", "H"}), true);
    IdRegister ids;
    const Row r = readRow(h, record({"9000", "p1", "4000"}, 2), {}, ids);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.id, "p1");
    EXPECT_EQ(r.fields.H, "4000");
    EXPECT_EQ(r.fields.B, Fields{}.B);
}

TEST(BatchIds, OnlyPlainFileNamesAreAccepted) {
    for (const std::string id : {"1", "池-A_3", "a.b", " lead", "x..y", "con1", "comX"})
        EXPECT_EQ(unsafeIdReason(id), "") << id;
    const std::string tooLong(maxIdBytes + 1, 'a');
    const std::pair<std::string, const char*> refused[] = {
        {"", "为空"},
        {".", "“.”"},
        {"..", "“..”"},
        {"../x", "路径分隔符“/”"},
        {"a\\b", "路径分隔符“\\”"},
        {"C:x", "“:”"},
        {"a*b", "“*”"},
        {std::string("a\0b", 3), "控制字符"},
        {"a\nb", "控制字符"},
        {"x.", "结尾"},
        {"x ", "结尾"},
        {"CON", "设备名"},
        {"nul.txt", "设备名"},
        {"Lpt9", "设备名"},
        {tooLong, "字节"},
    };
    for (const auto& [id, reason] : refused)
        EXPECT_NE(unsafeIdReason(id).find(reason), std::string::npos) << id;
    EXPECT_EQ(unsafeIdReason(std::string(maxIdBytes, 'a')), "");
}

TEST(BatchRows, CellsReplaceTheBaseTextsExactlyAndTheRowNumberNamesThePool) {
    const Header h = *readHeader(record({"H0", "Hd"}));
    RowBase base;
    base.fields.H = "6000";
    IdRegister ids;
    const Row r = readRow(h, record({" 3000", ""}, 7), base, ids);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.id, "7");
    EXPECT_EQ(r.fields.H0, " 3000");
    EXPECT_EQ(r.fields.Hd, "");
    EXPECT_EQ(r.fields.H, "6000");
    EXPECT_EQ(r.fields.B, Fields{}.B);
}

struct RowCase {
    std::vector<std::string> cells;
    const char* error; // a part of it; "" for a good row
    const char* id;
};

// The rows follow each other through one register, as in a table.
TEST(BatchRows, RefusesMisshapenRowsUnsafeIdsAndRepeatedIds) {
    const Header h = *readHeader(record({"id", "H"}));
    const RowCase rows[] = {
        {{"a", "3000"}, "", "a"},
        {{"b"}, "有 1 格，表头有 2 格", "b"},
        {{"c", "1", "2"}, "有 3 格，表头有 2 格", "c"},
        {{"../x", "3000"}, "编号“../x”不能作文件名：含有路径分隔符", "../x"},
        {{"A", "3000"}, "与第 2 行的编号相同", "A"},
        {{"b", "3000"}, "", "b"}, // the short row took no id
        {{"\xFF", "3000"}, "第 1 格不是 UTF-8", ""},
        {{"d", "30\xC0\x80"}, "第 2 格不是 UTF-8", "d"}, // an overlong form of NUL
        {{"\xEF\xBF\xBD", "3000"}, "", "\xEF\xBF\xBD"},  // a real U+FFFD is UTF-8
        {{"", "3000"}, "为空", ""},
    };
    IdRegister ids;
    std::size_t row = 2;
    for (const RowCase& c : rows) {
        SCOPED_TRACE(row);
        const Row r = readRow(h, record(c.cells, row++), {}, ids);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.error.empty(), std::string(c.error).empty()) << r.error;
        EXPECT_EQ(r.id, c.id);
    }
}

// A project column's cell stands in the book's header or signature lines, so it is checked as
// the command line checks project=TEXT; a bad base text refuses every row.
TEST(BatchRows, ProjectColumnsGiveTheRowsProjectTextsAndABadOneRefusesItsRow) {
    const Header h = *readHeader(record({"id", "designer", "project"}));
    EXPECT_EQ(h.projects,
              (std::vector<const io::ProjectText*>{nullptr, io::findProjectText("designer"),
                                                   io::findProjectText("project")}));
    RowBase base;
    base.project.checker = "李四";
    IdRegister ids;
    const Row good = readRow(h, record({"a", "张三", "某某水厂"}, 2), base, ids);
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.project, (io::ProjectTexts{"某某水厂", "", "张三", "李四", ""}));
    const Row bad = readRow(h, record({"b", "张\t三", ""}, 3), base, ids);
    EXPECT_NE(bad.error.find("计算 (designer) 不能含有控制字符"), std::string::npos) << bad.error;
    base.project.approver = std::string(61, 'x');
    const Row badBase = readRow(h, record({"c", "", ""}, 4), base, ids);
    EXPECT_NE(badBase.error.find("审核 (approver)"), std::string::npos) << badBase.error;
    EXPECT_FALSE(readHeader(record({"item", "H", "item"})).ok());
}

} // namespace
} // namespace varkel::cli
