// Batch runs: the books against single runs, summary.csv against the books, bad rows, and the
// same files whatever the number of threads.
#include "cli/batch.h"
#include "cli/csv.h"
#include "cli/options.h"
#include "design/settings.h"
#include "io/encoding.h"
#include "io/project.h"
#include "io/rtf.h"
#include "run/run.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../io/test_files.h"

namespace varkel::cli {
namespace {

using testing_files::put;
using testing_files::readAll;
using Lines = std::vector<std::string>;
using Cells = std::vector<std::string>;
using Texts = std::vector<std::pair<const char*, const char*>>;

constexpr const char* date = "2026-12-21 9:05:07";

struct Pool {
    std::string id;
    Texts texts; // the others at their defaults
};

Fields fieldsOf(const Texts& texts) {
    Fields f;
    for (const auto& [name, text] : texts)
        f.*findField(name)->text = text;
    return f;
}

// Every wall case of both pool kinds, both walls' orders, the ratio bounds, dry ground, no
// columns, a negative column count, and each verdict both ways, ties included.
const std::vector<Pool>& variedPools() {
    static const std::vector<Pool> pools = {
        {"default", {}},
        {"two-way-6000-4000", {{"H", "6000"}, {"B", "4000"}, {"H0", "4000"}}},
        {"two-way-texts-differ", {{"H", "6000"}, {"B", "6000.0"}, {"H0", "4000"}}},
        {"b-shorter-than-h0", {{"H", "3000"}, {"B", "2000"}, {"H0", "3000"}}},
        {"deep-both", {{"H", "1100"}, {"B", "1000"}}},
        {"deep-same-dry", {{"H", "1000"}, {"B", "1000"}, {"Hd", "0"}, {"Kf", ""}}},
        {"deep-ground-water", {{"H", "1000"}, {"B", "800"}, {"H0", "4000"}, {"Hd", "2500"}}},
        {"ratio-half", {{"H", "1200"}, {"B", "1000"}}},
        {"ratio-two", {{"H", "4800"}, {"B", "1199"}}},
        {"b-two-way-h-cantilever", {{"H", "10000"}, {"B", "4000"}, {"H0", "3000"}}},
        {"b-cantilever-h-two-way", {{"H", "4000"}, {"B", "7000"}, {"H0", "3000"}}},
        {"both-cantilevers", {{"H", "10000"}, {"B", "9000"}, {"H0", "4000"}}},
        {"cantilever-dry", {{"H", "12000"}, {"Hd", "0"}, {"Kf", "0"}}},
        {"tall-wide-moments", {{"H", "30000"}, {"B", "27000"}, {"H0", "12000"}}},
        {"no-columns", {{"n1", "0"}}},
        {"no-columns-dry", {{"n1", "0"}, {"a1", "0"}, {"Hd", "0"}}},
        {"no-projection-no-columns", {{"C1", "0"}, {"n1", "0"}, {"R", "46"}, {"D1", "20"}}},
        {"bearing-short", {{"R", "40"}}},
        {"bearing-tie", {{"R", "46"}}},
        {"bearing-just", {{"R", "46.5"}}},
        {"overall-tie", {{"R", "46"}, {"Hd", "3805"}, {"Kf", "1"}}},
        {"overall-short", {{"Hd", "2400"}, {"Kf", "1.15"}, {"ht", "0"}}},
        {"local-short", {{"Hd", "2000"}}},
        {"soft-soil", {{"D1", "20"}, {"ht", "1200"}, {"P1", "3.0"}}},
        {"open", {{"h2", "0"}, {"Hw", "1000"}}},
        {"open-dry", {{"h2", "0"}, {"Hd", "0"}}},
        {"open-columns-ignored", {{"h2", "0.0"}, {"n1", "4"}}},
        {"open-ratio-ends", {{"h2", "0"}, {"H", "9000"}, {"B", "1500"}, {"H0", "3000"}}},
        {"open-x036", {{"h2", "0"}, {"H", "10000"}, {"B", "6000"}, {"H0", "3600"}}},
        {"open-h-cantilever", {{"h2", "0"}, {"H", "12000"}, {"B", "6000"}, {"H0", "3600"}}},
        {"open-b-cantilever", {{"h2", "0"}, {"H", "4000"}, {"B", "12000"}, {"H0", "3600"}}},
        {"open-both-cantilevers", {{"h2", "0"}, {"H", "12000"}, {"B", "11000"}, {"H0", "3000"}}},
        {"open-deep-same", {{"h2", "0"}, {"H", "3000"}, {"B", "3000"}, {"H0", "7000"}}},
        {"open-deep-texts-differ",
         {{"h2", "0"}, {"H", "6000"}, {"B", "6000.0"}, {"H0", "13000"}, {"Hd", "2000"}}},
        {"open-deep-h-two-way-b", {{"h2", "0"}, {"H", "1000"}, {"B", "3000"}}},
        {"blank texts kept", {{"H", " 3000"}, {"Kf", " 1.10 "}}},
    };
    return pools;
}

// Every field has a column, in the table's own order, so that each cell is a text of the row.
const std::vector<std::string_view>& columnOrder() {
    static const std::vector<std::string_view> order = {"Kf", "id", "H",  "B",  "H0", "h4",
                                                        "h1", "h2", "ht", "C1", "P1", "R",
                                                        "D1", "Hw", "n1", "a1", "Hd"};
    return order;
}

std::string tableOf(const std::vector<Pool>& pools) {
    Cells head(columnOrder().begin(), columnOrder().end());
    std::string text = csv::recordText(head);
    for (const Pool& p : pools) {
        const Fields f = fieldsOf(p.texts);
        Cells cells;
        for (const std::string_view name : columnOrder())
            cells.push_back(name == "id" ? p.id : f.*findField(name)->text);
        text += csv::recordText(cells);
    }
    return text;
}

struct Batched {
    BatchOutcome outcome;
    Lines messages;
};

// The table in dir, its books in dir/out, with the settings as adjust leaves them.
Batched runBatchOf(const QString& dir, const std::string& table, unsigned jobs,
                   const std::function<void(BatchSettings&)>& adjust) {
    put(dir + "/table.csv", table);
    const std::string folder = QFile::encodeName(dir).toStdString();
    BatchSettings s;
    s.table = folder + "/table.csv";
    s.outDir = folder + "/out";
    s.jobs = jobs;
    s.date = date;
    adjust(s);
    Batched b;
    const BatchSinks sinks{[&b](const std::string& m) { b.messages.push_back(m); }, {}};
    b.outcome = runBatch(s, sinks);
    return b;
}

Batched runTable(const QString& dir, const std::string& table, unsigned jobs,
                 Fields base = Fields{}, bool ignoreUnknownColumns = false,
                 RunOptions options = {}) {
    return runBatchOf(dir, table, jobs, [&](BatchSettings& s) {
        s.base = base;
        s.ignoreUnknownColumns = ignoreUnknownColumns;
        s.options = options;
    });
}

// summary.csv as records of named cells.
struct Summary {
    std::map<std::string, std::size_t> column;
    std::vector<Cells> rows;

    const std::string& cell(std::size_t row, const std::string& name) const {
        return rows.at(row).at(column.at(name));
    }
};

Summary readSummary(const QString& path) {
    const std::string bytes = readAll(path);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << "a spreadsheet needs the mark for UTF-8";
    csv::Reader reader(csv::textSource(bytes));
    Summary s;
    const auto head = reader.next();
    if (!head) return s;
    for (std::size_t i = 0; i < head->cells.size(); ++i)
        s.column[head->cells[i]] = i;
    while (const auto r = reader.next()) {
        EXPECT_EQ(r->error, "");
        EXPECT_EQ(r->cells.size(), head->cells.size());
        s.rows.push_back(r->cells);
    }
    return s;
}

Lines book(const Pool& p) {
    return runCalculation(fieldsOf(p.texts), date)->lines();
}

std::string gbkBook(const Pool& p) {
    return runCalculation(fieldsOf(p.texts), date)->book;
}

bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines from the first that starts with `first` up to the first after it that starts with
// one of `ends`.
Lines part(const Lines& lines, const std::string& first, const std::vector<std::string>& ends) {
    const auto b = std::find_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.starts_with(first); });
    const auto e = std::find_if(b == lines.end() ? b : b + 1, lines.end(), [&](const auto& l) {
        return std::any_of(ends.begin(), ends.end(), [&](const auto& x) { return l == x; });
    });
    return Lines(b, e);
}

// A figure of the summary as the book prints it: a blank or "-", the digits, a blank.
std::string printed(const std::string& figure) {
    return (figure.starts_with('-') ? figure : " " + figure) + " ";
}

// The figure on the result line two below the formula line that starts with `formula`.
std::string resultBelow(const Lines& lines, const std::string& formula) {
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.starts_with(formula); });
    if (lines.end() - at < 3) return "<missing>";
    const std::regex result("^ += +(\\S+) *\\(KN/m\\^2\\)$");
    std::smatch m;
    return std::regex_match(at[2], m, result) ? m[1].str() : "<no result>";
}

void expectChecksAgree(const Summary& s, std::size_t i, const Lines& b) {
    const auto cell = [&](const char* name) { return s.cell(i, name); };
    const std::string& bearing = cell("一.地基承载力");
    const std::string verdict = "            R0 = " + printed(cell("R0(KN/m^2)"));
    EXPECT_TRUE(has(b, verdict + "(KN/m^2) < R = " + cell("R(KN/m^2)") +
                           "(KN /m^2)   地基承载力满足要求!") == (bearing == "满足"));
    EXPECT_TRUE(has(b, verdict + "(KN/m^2) > R =" + cell("R(KN/m^2)") +
                           "(KN/m^2)  ****地基承载力不足****") == (bearing == "不足"));

    const Lines two = part(b, "    二.", {"    三.水池局部抗浮验算"});
    const std::string overall = "         Fk=" + printed(cell("Fk(KN)")) + "(KN) ";
    const std::string KfFw = " Kf * Fw=" + printed(cell("Kf*Fw(KN)")) + "(KN)";
    EXPECT_EQ(has(two, overall + ">" + KfFw + "   整体抗浮验算满足要求!"),
              cell("二.整体抗浮") == "满足");
    EXPECT_EQ(has(two, overall + "<" + KfFw + "    ****整体抗浮能力不足****"),
              cell("二.整体抗浮") == "不足");
    EXPECT_EQ(has(two, "         地下水位在底板以下,不需验算"), cell("二.整体抗浮") == "不需验算");

    const Lines three = part(b, "    三.", {"    四.荷 载 计 算"});
    const std::string local = "          G1=" + printed(cell("G1(KN/m^2)")) +
                              "(KN/m^2) ? Fw1=" + printed(cell("Fw1(KN/m^2)")) + "(KN/m^2)    ";
    const auto localLine = [&](char sign, const char* end) {
        std::string l = local;
        l[l.find('?')] = sign;
        return has(three, l + end);
    };
    EXPECT_EQ(localLine('>', "水池局部抗浮验算满足要求!"), cell("三.局部抗浮") == "满足");
    EXPECT_EQ(localLine('<', "****局部抗浮能力不足****!"), cell("三.局部抗浮") == "不足");
    EXPECT_EQ(has(three, "         地下水位在底板以下,不需验算"),
              cell("三.局部抗浮") == "不需验算");
    EXPECT_EQ(has(three, "         池内无支柱,不需验算"), cell("三.局部抗浮") == "无支柱");
    EXPECT_EQ(three.size() == 1, cell("三.局部抗浮").empty()); // the heading alone

    EXPECT_EQ(resultBelow(b, "          池壁顶端Pt2"), cell("Pt2(KN/m^2)"));
    EXPECT_EQ(resultBelow(b, "          池壁底端Pt1"), cell("Pt1(KN/m^2)"));
}

// Every moment a block prints, in order: the figure between "=" and "(KN-m)".
std::vector<std::string> moments(const Lines& block) {
    static const std::regex figure("= *(-?[0-9.]+) *\\(KN-m\\)");
    std::vector<std::string> found;
    for (const std::string& line : block)
        for (std::sregex_iterator m(line.begin(), line.end(), figure), end; m != end; ++m)
            found.push_back((*m)[1].str());
    return found;
}

std::string joined(const Lines& lines) {
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    return all;
}

const std::map<std::string, std::string> caseWords = {
    {"深池", "深池"}, {"双向板", "双向板计算池壁内力"}, {"挡土墙", "（挡土墙）"}};

void expectWallAgrees(const Summary& s, std::size_t i, const Lines& block, const char* wall) {
    const std::string w(wall);
    const std::string& wallCase = s.cell(i, w + "边工况");
    const std::string& name = s.cell(i, w + "边弯矩");
    const std::string& figure = s.cell(i, w + "边最大弯矩(KN-m)");
    ASSERT_TRUE(caseWords.count(wallCase)) << w << " wall case “" << wallCase << "”";
    const std::string text = joined(block);
    EXPECT_NE(text.find(caseWords.at(wallCase)), std::string::npos) << w << ": " << wallCase;
    const std::vector<std::string> all = moments(block);
    if (all.empty()) {
        EXPECT_EQ(figure, "") << w;
        EXPECT_EQ(name, "") << w;
        return;
    }
    // The first of the largest magnitude, as printed.
    const auto magnitude = [](const std::string& m) { return std::fabs(std::stod(m)); };
    const auto largest =
        std::max_element(all.begin(), all.end(),
                         [&](const auto& a, const auto& b) { return magnitude(a) < magnitude(b); });
    EXPECT_EQ(figure, *largest) << w;
    EXPECT_NE(text.find(name), std::string::npos) << w << ": " << name;
}

const std::string hHeader = "    (H边)池壁内力计算", bHeader = "    (B边)池壁内力计算";
const std::string closing = "      ";

void expectWallsAgree(const Summary& s, std::size_t i, const Lines& b) {
    expectWallAgrees(s, i, part(b, hHeader, {bHeader, closing}), "H");
    const std::string refers = s.cell(i, "B边参见H边");
    const std::string bText = joined(part(b, bHeader, {hHeader, closing}));
    const bool referenceLine =
        has(b, "     由于B边池壁高度与H边相同,故计算从略，内力计算结果参见H边池壁计算。") ||
        bText.find("参见H边池壁计算") != std::string::npos ||
        bText.find("同H边,计算从略") != std::string::npos;
    EXPECT_EQ(referenceLine, refers == "是");
    if (refers != "是") return expectWallAgrees(s, i, part(b, bHeader, {hHeader, closing}), "B");
    for (const char* c : {"边工况", "边弯矩", "边最大弯矩(KN-m)"})
        EXPECT_EQ(s.cell(i, std::string("B") + c), s.cell(i, std::string("H") + c)) << c;
}

// summary.csv byte for byte as its golden copy in tests/golden/summaries, which
// VARKEL_UPDATE_GOLDEN=1 rewrites instead.
void expectGoldenSummary(const QString& summary, const char* golden) {
    const std::string path = std::string(VARKEL_GOLDEN_DIR) + "/summaries/" + golden;
    const std::string bytes = readAll(summary);
    if (std::getenv("VARKEL_UPDATE_GOLDEN")) {
        put(path, bytes);
        return;
    }
    EXPECT_TRUE(readAll(path) == bytes) << path << " differs from " << summary.toStdString();
}

TEST(Batch, BooksAreTheSingleRunsBytesAndTheSummaryAgreesWithThem) {
    QTemporaryDir dir;
    const auto& pools = variedPools();
    const Batched b = runTable(dir.path(), tableOf(pools), 4);
    EXPECT_EQ(b.outcome.status, exitOk);
    EXPECT_EQ(b.outcome.books, pools.size());
    // Every column is given, Hw and n1 included: what the runs changed of them is counted.
    EXPECT_EQ(b.messages,
              (Lines{"注意：16 行的池内水位 Hw 与池深 H0 不同，按 H0 计算",
                     "注意：11 行为敞口水池（h2 = 0）而给出了支柱，支柱数 n1 按 0 计算"}));
    expectGoldenSummary(dir.filePath("out/summary.csv"), "varied-pools.csv");
    const Summary s = readSummary(dir.filePath("out/summary.csv"));
    ASSERT_EQ(s.rows.size(), pools.size());
    for (std::size_t i = 0; i < pools.size(); ++i) {
        const Pool& p = pools[i];
        SCOPED_TRACE(p.id);
        EXPECT_TRUE(readAll(dir.filePath(QString::fromStdString("out/" + p.id + ".txt"))) ==
                    gbkBook(p));
        EXPECT_EQ(s.cell(i, "id"), p.id);
        EXPECT_EQ(s.cell(i, "行号"), std::to_string(i + 2)); // the header is row 1
        EXPECT_EQ(s.cell(i, "错误"), "");
        const Lines b = book(p);
        expectChecksAgree(s, i, b);
        expectWallsAgree(s, i, b);
    }
    // The table covers what it claims: every verdict word and every case of both walls.
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < s.rows.size(); ++i)
        for (const char* c : {"一.地基承载力", "二.整体抗浮", "三.局部抗浮", "H边工况", "B边工况"})
            ++seen[std::string(c) + "=" + s.cell(i, c)];
    for (const char* v :
         {"一.地基承载力=满足", "一.地基承载力=不足", "二.整体抗浮=满足", "二.整体抗浮=不足",
          "二.整体抗浮=不需验算", "三.局部抗浮=满足", "三.局部抗浮=不足", "三.局部抗浮=不需验算",
          "三.局部抗浮=无支柱", "H边工况=深池", "H边工况=双向板", "H边工况=挡土墙", "B边工况=深池",
          "B边工况=双向板", "B边工况=挡土墙"})
        EXPECT_GT(seen[v], 0) << v;
}

struct BadRow {
    std::string cells; // the record's text, without its line end
    const char* error; // a part of the summary's error and of the message
};

TEST(Batch, BadRowsAreReportedWithTheirRowNumberAndTheOthersDone) {
    const BadRow rows[] = {
        {"ok-1,3000,500", nullptr},
        {"letter,3000x,500", "水池长度 H (mm) 的内容“3000x”不是数"},
        {"dry-below,3000,-500", "高于底板 Hd (mm) 必须不小于 0，而不是“-500”"},
        {"negative,-3000,500", "水池长度 H (mm) 必须大于 0，而不是“-3000”"},
        {"too-long,1e308,500", "水池长度 H (mm) 必须不大于 200000，而不是“1e308”"},
        {"short,3000", "有 2 格，表头有 3 格"},
        {"../x,3000,500", "编号“../x”不能作文件名"},
        {"OK-1,4000,500", "编号“OK-1”与第 2 行的编号相同"},
        {"no-height,3000,500,", "有 4 格"},
        {"ok-2,6000,0", nullptr},
        {"\"quo\"te,1,2", "闭合引号后还有文字"},
        {"ok-3,3000,0", nullptr},
    };
    std::string table = "id,H,Hd\r\n";
    for (const BadRow& r : rows)
        table += r.cells + "\r\n";
    QTemporaryDir dir;
    const Batched b = runTable(dir.path(), table, 3);
    EXPECT_EQ(b.outcome.status, exitBadInput);
    EXPECT_EQ(b.outcome.books, 3u);
    EXPECT_EQ(b.outcome.refused, 9u);
    ASSERT_EQ(b.messages.size(), 10u);
    EXPECT_EQ(b.messages.back(), "9 行因输入有误未能计算（共 12 行），见 summary.csv");
    const Summary s = readSummary(dir.filePath("out/summary.csv"));
    ASSERT_EQ(s.rows.size(), std::size(rows));
    std::size_t message = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const std::string row = std::to_string(i + 2);
        SCOPED_TRACE(row);
        EXPECT_EQ(s.cell(i, "行号"), row);
        if (!rows[i].error) {
            EXPECT_EQ(s.cell(i, "错误"), "");
            EXPECT_EQ(s.cell(i, "一.地基承载力"), "满足");
            continue;
        }
        EXPECT_NE(s.cell(i, "错误").find(rows[i].error), std::string::npos) << s.cell(i, "错误");
        EXPECT_EQ(s.cell(i, "R0(KN/m^2)"), ""); // the error stands instead of the figures
        const std::string& m = b.messages[message++];
        EXPECT_TRUE(m.starts_with("第 " + row + " 行")) << m;
        EXPECT_NE(m.find(rows[i].error), std::string::npos) << m;
    }
    const QStringList books = QDir(dir.filePath("out")).entryList({"*.txt"}, QDir::Files);
    EXPECT_EQ(books, (QStringList{"ok-1.txt", "ok-2.txt", "ok-3.txt"}));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.txt")));
}

// A mistyped column name would leave every pool at that field's default: the whole table is
// refused, naming the names it knows, unless the column is to be left unused.
TEST(Batch, AHeaderWithAnUnknownNameRefusesTheTableUnlessItIsToBeIgnored) {
    for (const char* head : {"id,H,B0", "id,H,ID", "id,H,h", "id,H, H"}) {
        SCOPED_TRACE(head);
        QTemporaryDir dir;
        const Batched b = runTable(dir.path(), std::string(head) + "\n1,3000,3000\n", 2);
        EXPECT_EQ(b.outcome.status, exitBadInput);
        ASSERT_EQ(b.messages.size(), 1u);
        EXPECT_TRUE(b.messages[0].starts_with("第 1 行：表头第 3 列“")) << b.messages[0];
        EXPECT_NE(b.messages[0].find("id H B h4 ht H0"), std::string::npos) << b.messages[0];
        EXPECT_NE(b.messages[0].find("--ignore-unknown-columns"), std::string::npos);
        EXPECT_NE(b.messages[0].find("表格中的水池都未计算"), std::string::npos);
        const Summary s = readSummary(dir.filePath("out/summary.csv"));
        ASSERT_EQ(s.rows.size(), 1u);
        EXPECT_EQ(s.cell(0, "行号"), "1");
        EXPECT_TRUE(QDir(dir.filePath("out")).entryList({"*.txt"}, QDir::Files).isEmpty());
    }
    QTemporaryDir dir;
    const Batched b =
        runTable(dir.path(), "id,H,B0\n1,3000,3000\n2,4000,3000\n", 2, Fields{}, true);
    EXPECT_EQ(b.outcome.status, exitOk);
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_TRUE(b.messages[0].starts_with("第 1 行：表头第 3 列“B0”不是字段名")) << b.messages[0];
    const Summary s = readSummary(dir.filePath("out/summary.csv"));
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.cell(0, "id"), "1");
    EXPECT_EQ(s.cell(1, "错误"), "");
    EXPECT_TRUE(readAll(dir.filePath("out/2.txt")) == gbkBook({"", {{"H", "4000"}}}));
}

TEST(Batch, AHeaderNamingAFieldTwiceRefusesTheWholeTable) {
    QTemporaryDir dir;
    const Batched b = runTable(dir.path(), "id,H,H\n1,3000,4000\n", 2);
    EXPECT_EQ(b.outcome.status, exitBadInput);
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_NE(b.messages[0].find("第 3 列“H”与第 2 列重复"), std::string::npos) << b.messages[0];
    EXPECT_EQ(readSummary(dir.filePath("out/summary.csv")).rows.size(), 1u);
    EXPECT_TRUE(QDir(dir.filePath("out")).entryList({"*.txt"}, QDir::Files).isEmpty());
}

TEST(Batch, FieldsWithoutAColumnTakeTheBaseTextsAndRowsWithoutIdsTheirNumbers) {
    QTemporaryDir dir;
    const Batched b = runTable(dir.path(), "H0\n2400\n\n3000\n", 2, fieldsOf({{"h2", "0"}}));
    EXPECT_EQ(b.outcome.status, exitOk);
    EXPECT_TRUE(readAll(dir.filePath("out/2.txt")) == gbkBook({"", {{"h2", "0"}}}));
    EXPECT_TRUE(readAll(dir.filePath("out/4.txt")) ==
                gbkBook({"3000", {{"h2", "0"}, {"H0", "3000"}}}));
    EXPECT_EQ(readSummary(dir.filePath("out/summary.csv")).rows.size(), 2u); // the blank line
}

// A pool whose book cannot be written is status 1; the rows after it are still done, so that
// the files do not depend on the number of threads.
TEST(Batch, AFailedWriteIsStatusOneNamingThePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("out/b.txt")));
    const Batched b = runTable(dir.path(), "id\na\nb\nc\n", 2);
    EXPECT_EQ(b.outcome.status, exitWriteFailed);
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_TRUE(b.messages[0].starts_with("第 3 行（b）：无法写入报告文件")) << b.messages[0];
    EXPECT_NE(b.messages[0].find("b.txt"), std::string::npos);
    EXPECT_TRUE(QFile::exists(dir.filePath("out/c.txt")));
    EXPECT_NE(readSummary(dir.filePath("out/summary.csv")).cell(1, "错误").find("b.txt"),
              std::string::npos);
}

std::map<QString, std::string> tree(const QString& folder) {
    std::map<QString, std::string> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        files[name] = readAll(folder + "/" + name);
    return files;
}

TEST(Batch, AnyNumberOfThreadsWritesTheSameFiles) {
    std::vector<Pool> pools;
    for (int copy = 0; copy < 6; ++copy) { // more rows than any window of rows in flight
        for (Pool p : variedPools()) {
            p.id.append("-").append(std::to_string(copy)); // GCC 12 warns falsely on "-" + s
            pools.push_back(std::move(p));
        }
        pools.push_back({"zero-height-" + std::to_string(copy), {{"H0", "0"}}});
    }
    const std::string table = tableOf(pools) + "short,1\r\n";
    std::map<QString, std::string> first;
    for (const unsigned jobs : {1u, 3u, 5u}) {
        SCOPED_TRACE(jobs);
        QTemporaryDir dir;
        const Batched b = runTable(dir.path(), table, jobs);
        EXPECT_EQ(b.outcome.status, exitBadInput);
        const auto files = tree(dir.filePath("out"));
        EXPECT_EQ(files.size(), 6 * variedPools().size() + 1); // and summary.csv
        if (first.empty())
            first = files;
        else
            EXPECT_TRUE(files == first);
    }
}

Cells headOf(const QString& summary) {
    const std::string bytes = readAll(summary);
    csv::Reader reader(csv::textSource(bytes)); // the byte-order mark is the reader's
    const auto head = reader.next();
    return head ? head->cells : Cells{};
}

// What the result line two below the last line holding `item` shows before `unit`: the
// standing bars' figures come last, after those of a smaller diameter that did not pass.
std::string itemResult(const Lines& block, const std::string& item, const std::string& unit) {
    const auto last = std::find_if(block.rbegin(), block.rend(), [&](const std::string& l) {
        return l.find(item) != std::string::npos;
    });
    const auto at = last == block.rend() ? block.end() : std::prev(last.base());
    if (block.end() - at < 3) return "";
    const std::regex result("^ += (\\S+)" + std::regex_replace(unit, std::regex("[()^]"), "\\$&") +
                            "$");
    std::smatch m;
    return std::regex_match(at[2], m, result) ? m[1].str() : "<no result>";
}

std::string firstMatch(const Lines& block, const std::regex& r) {
    std::smatch m;
    for (const std::string& l : block)
        if (std::regex_search(l, m, r)) return m[1].str();
    return "";
}

// The six cells of one face of a wall direction, read from the book's lines of it.
Cells faceCells(const Lines& block) {
    const std::string& last = block.back();
    std::string verdict = last.ends_with("，满足要求")                                 ? "满足"
                          : last.find("，不满足，需加大") != std::string::npos         ? "不满足"
                          : last.find("壁厚不足，需加大池壁厚度") != std::string::npos ? "壁厚不足"
                                                                                       : "<none>";
    const bool noMoment = block.front().ends_with("该侧无弯矩，按最小配筋");
    return {firstMatch(block, std::regex(R"(弯矩标准值Mk = \|M\w+\| = (\S+)\(KN-m\))")),
            noMoment ? itemResult(block, "最小配筋面积As,min", "(mm^2)")
                     : itemResult(block, "所需钢筋面积As,req", "(mm^2)"),
            firstMatch(block, std::regex("(?:选用|，取)(Φ[0-9]+@[0-9]+)$")),
            itemResult(block, "实配钢筋面积As,prov", "(mm^2)"),
            itemResult(block, "最大裂缝宽度wmax", "(mm)"),
            verdict};
}

// The lines from the first that starts with `lead` up to the next that does, or the end.
std::pair<Lines::const_iterator, Lines::const_iterator>
part(const Lines& lines, const std::string& lead, const std::string& next) {
    const auto from = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.starts_with(lead); });
    const auto to = std::find_if(from == lines.end() ? from : from + 1, lines.end(),
                                 [&](const std::string& l) { return l.starts_with(next); });
    return {from, to};
}

// The 48 cells of section 六, from the book's own lines: each wall, each direction (水平, then
// 竖向, whichever the book writes first), each face.
Cells sectionSixCells(const Lines& b) {
    const auto six = std::find(b.begin(), b.end(), "    六.配 筋 及 裂 缝 验 算");
    const auto starting = [&](const std::string& lead) {
        return std::find_if(six, b.end(),
                            [&](const std::string& l) { return l.starts_with(lead); });
    };
    const auto H = starting("    (H边)池壁"), B = starting("    (B边)池壁");
    EXPECT_TRUE(six < H && H < B && B < b.end() - 3);
    if (!(six < H && H < B && B < b.end() - 3)) return {};
    Cells cells;
    for (const auto& [from, to] : {std::pair{H, B}, std::pair{B, b.end() - 3}}) {
        const Lines wall(from, to);
        if (wall.front().ends_with("结果参见H边。")) {
            const Cells h(cells.begin(), cells.begin() + 24);
            cells.insert(cells.end(), h.begin(), h.end());
            continue;
        }
        if (wall.front().find("未计算内力") != std::string::npos) {
            cells.resize(cells.size() + 24);
            continue;
        }
        const auto second = std::find_if(wall.begin(), wall.end(), [](const std::string& l) {
            return l.starts_with("          2.");
        });
        const Lines first(wall.begin() + 1, second), other(second, wall.end());
        const bool horizontalFirst = first.front().starts_with("          1.水平向钢筋");
        for (const Lines& direction :
             horizontalFirst ? std::vector{first, other} : std::vector{other, first})
            for (const char* face : {"            (1)外侧", "            (2)内侧"}) {
                const auto [at, end] = part(direction, face, "            (");
                for (std::string& c : at == end ? Cells(6, "<none>") : faceCells(Lines(at, end)))
                    cells.push_back(std::move(c));
            }
    }
    return cells;
}

// Pools whose walls reach every verdict and kind of wall of section 六, with settings as columns.
const std::string designTable = "id,H,B,H0,h4,h2,bar,outer\r\n"
                                "default,3000,3000,2400,200,100,12,水平\r\n"
                                "thin-cantilevers,30000,27000,12000,500,100,12,水平\r\n"
                                "too-thin-for-As,30000,27000,12000,150,100,12,水平\r\n"
                                "two-way-both-ways,6000,4000,4000,160,100,12,水平\r\n"
                                "other-bars,6000,4000,4000,250,100,16,竖向\r\n"
                                "open-deep,3000,3000,7000,200,0,12,水平\r\n"
                                "open-b-cantilever,4000,12000,3600,200,0,12,水平\r\n";

TEST(Batch, SectionSixAddsItsColumnsAndTheirCellsAgreeWithTheBooks) {
    QTemporaryDir dir;
    RunOptions options{true, {}};
    options.settings.concrete = "C35"; // no column: every row's
    options.settings.wlim = "0.25";
    const Batched b = runTable(dir.path(), designTable, 3, Fields{}, false, options);
    EXPECT_EQ(b.outcome.status, exitOk);
    EXPECT_TRUE(b.messages.empty()) << b.messages.front();
    expectGoldenSummary(dir.filePath("out/summary.csv"), "design-table-section-six.csv");
    // Section 六's columns come after those of the summary without it.
    const Cells head = headOf(dir.filePath("out/summary.csv"));
    ASSERT_EQ(head.size(), 69u);
    const Cells columns(head.begin() + 21, head.end());

    const Summary s = readSummary(dir.filePath("out/summary.csv"));
    csv::Reader table(csv::textSource(designTable));
    const Cells names = table.next()->cells;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const Cells row = table.next()->cells;
        SCOPED_TRACE(row[0]);
        Fields f;
        RunOptions expected = options;
        for (std::size_t c = 1; c < names.size(); ++c)
            if (const FieldInfo* field = findField(names[c]))
                f.*field->text = row[c];
            else
                expected.settings.*design::findSetting(names[c])->text = row[c];
        const RunResult single = runCalculation(f, date, expected);
        ASSERT_TRUE(single.ok()) << single.error().message;
        EXPECT_TRUE(readAll(dir.filePath(QString::fromStdString("out/" + row[0] + ".txt"))) ==
                    single->book);
        const Lines lines = single->lines();
        EXPECT_TRUE(has(lines, "     混凝土强度等级 C35：fc = 16.7(N/mm^2)  ft = 1.57(N/mm^2)  "
                               "ftk = 2.2(N/mm^2)  α1 = 1.0"));
        const Cells cells = sectionSixCells(lines);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            EXPECT_EQ(s.cell(i, columns[c]), cells[c]) << columns[c];
            if (c % 6 == 5) seen.insert(columns[c].substr(0, 16) + cells[c]);
        }
    }
    // A B wall referred to the H wall repeats its cells, a face too thin has no bars, and one
    // too thin to compute its area has no area either.
    for (const char* c :
         {"B边竖向内侧Mk(KN-m)", "B边竖向内侧As(mm^2)", "B边竖向内侧配筋", "B边竖向内侧验算"})
        EXPECT_EQ(s.cell(1, c), s.cell(1, std::string("H") + (c + 1))) << c;
    EXPECT_EQ(s.cell(1, "H边竖向内侧验算"), "壁厚不足");
    EXPECT_NE(s.cell(1, "H边竖向内侧As(mm^2)"), "");
    for (const char* c : {"H边竖向内侧配筋", "H边竖向内侧实配As(mm^2)", "H边竖向内侧wmax(mm)"})
        EXPECT_EQ(s.cell(1, c), "") << c;
    EXPECT_EQ(s.cell(2, "H边竖向内侧As(mm^2)"), "");
    EXPECT_EQ(s.cell(5, "H边水平外侧验算"), ""); // an open pool's deep wall is not computed
    EXPECT_EQ(s.cell(5, "B边竖向内侧Mk(KN-m)"), "");
    for (const char* v : {"H边水平外侧满足", "H边竖向外侧满足", "H边竖向外侧不满足",
                          "H边竖向内侧壁厚不足", "B边水平外侧满足", "B边竖向外侧满足"})
        EXPECT_TRUE(seen.count(v)) << v;
}

TEST(Batch, WithoutSectionSixTheSummaryHasItsColumnsOfAlways) {
    QTemporaryDir dir;
    const Batched b = runTable(dir.path(), designTable, 2);
    EXPECT_EQ(b.outcome.status, exitOk);
    expectGoldenSummary(dir.filePath("out/summary.csv"), "design-table.csv");
    EXPECT_EQ(headOf(dir.filePath("out/summary.csv")).size(), 21u);
    // The setting columns are read and change no book.
    EXPECT_TRUE(readAll(dir.filePath("out/other-bars.txt")) ==
                gbkBook({"", {{"H", "6000"}, {"B", "4000"}, {"H0", "4000"}, {"h4", "250"}}}));
}

TEST(Batch, ABadSettingRefusesItsRowNamingTheSettingWithOrWithoutSectionSix) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "with section 六" : "without");
        QTemporaryDir dir;
        const Batched b =
            runTable(dir.path(),
                     "id,cover,wlim,dT\r\nok,35,0.2,10\r\nthin,5,0.20,0\r\nlimit,35,0.3,0\r\n"
                     "cold,35,0.2,-5\r\n",
                     2, Fields{}, false, {on, {}});
        EXPECT_EQ(b.outcome.status, exitBadInput);
        EXPECT_EQ(b.outcome.books, 1u);
        const Summary s = readSummary(dir.filePath("out/summary.csv"));
        ASSERT_EQ(s.rows.size(), 4u);
        EXPECT_NE(s.cell(3, "错误").find("池壁内外温差 ΔT (°C) (dT) 须在 0 到 30 之间，而不是“-5”"),
                  std::string::npos)
            << s.cell(3, "错误");
        EXPECT_EQ(s.cell(0, "错误"), "");
        EXPECT_NE(s.cell(1, "错误").find("保护层厚度 c (mm) (cover) 须在 15 到 100 之间"),
                  std::string::npos)
            << s.cell(1, "错误");
        EXPECT_NE(s.cell(2, "错误").find("(wlim)"), std::string::npos) << s.cell(2, "错误");
        EXPECT_EQ(s.rows[1].size(), on ? 69u : 21u);
        ASSERT_GE(b.messages.size(), 2u);
        EXPECT_TRUE(b.messages[0].starts_with("第 3 行（thin）：")) << b.messages[0];
    }
    // A bad base text refuses every row, as a bad base field does.
    QTemporaryDir dir;
    RunOptions base{true, {}};
    base.settings.steel = "HRB500";
    const Batched b =
        runTable(dir.path(), "id,H\r\na,3000\r\nb,4000\r\n", 2, Fields{}, false, base);
    EXPECT_EQ(b.outcome.refused, 2u);
    EXPECT_NE(b.messages[0].find("(steel)"), std::string::npos) << b.messages[0];
}

TEST(Batch, AHeaderNamingASettingTwiceOrMistypedRefusesTheWholeTable) {
    const struct {
        const char* head;
        const char* says;
    } cases[] = {
        {"id,bar,H,bar", "第 4 列“bar”与第 2 列重复"},
        {"id,Bar,H,bar", "第 2 列“Bar”不是字段名、设置名或工程信息名"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const Batched b = runTable(dir.path(), std::string(c.head) + "\r\n1,12,3000,14\r\n", 2);
        EXPECT_EQ(b.outcome.status, exitBadInput);
        ASSERT_EQ(b.messages.size(), 1u);
        EXPECT_NE(b.messages[0].find(c.says), std::string::npos) << b.messages[0];
    }
    QTemporaryDir dir;
    const Batched b = runTable(dir.path(), "id,Bar\r\n1,12\r\n", 2);
    EXPECT_NE(b.messages.at(0).find("列名只能是 id H B h4 ht H0 h1 h2 C1 P1 R D1 Hw n1 a1 Hd Kf "
                                    "concrete steel cover bar wlim gamma psiq outer dT"),
              std::string::npos)
        << b.messages[0];
}

// --format rtf writes each row's RTF book, io::bookRtf of its run and its project texts (the
// row's columns over the base texts); txt,rtf writes both; the summary is the same whatever the
// books' formats.
TEST(Batch, WritesTheBooksInEachFormatAskedWithTheRowsProjectTexts) {
    const std::string table = "id,H,project,designer\r\n"
                              "a,3000,某某水厂,张三\r\n"
                              "b,4000,,\r\n"
                              "c,5000,,\"李\t四\"\r\n";
    io::ProjectTexts base;
    base.project = "基本工程";
    base.checker = "王五";
    const Formats formats[] = {{true, false}, {false, true}, {true, true}};
    std::string summary;
    for (const Formats& f : formats) {
        SCOPED_TRACE(std::string(f.txt ? "txt" : "") + (f.rtf ? " rtf" : ""));
        QTemporaryDir dir;
        const Batched b = runBatchOf(dir.path(), table, 2, [&](BatchSettings& s) {
            s.formats = f;
            s.project = base;
        });
        EXPECT_EQ(b.outcome.status, exitBadInput);
        ASSERT_EQ(b.messages.size(), 2u);
        EXPECT_NE(b.messages[0].find("第 4 行（c）：输入错误：计算 (designer) 不能含有控制字符"),
                  std::string::npos)
            << b.messages[0];
        QStringList expected = {"summary.csv"};
        for (const auto& [id, H, project, designer] :
             {std::tuple{"a", "3000", "某某水厂", "张三"}, std::tuple{"b", "4000", "", ""}}) {
            Fields fields;
            fields.H = H;
            const RunResult run = runCalculation(fields, date);
            io::ProjectTexts texts = base;
            texts.project = project;
            texts.designer = designer;
            const QString stem = dir.filePath("out/") + id;
            if (f.txt) expected << QString(id) + ".txt";
            if (f.rtf) expected << QString(id) + ".rtf";
            EXPECT_EQ(QFile::exists(stem + ".txt"), f.txt);
            if (f.txt) {
                EXPECT_TRUE(readAll(stem + ".txt") == run->book) << id;
            }
            if (f.rtf) {
                EXPECT_TRUE(readAll(stem + ".rtf") == io::bookRtf(*run, texts)) << id;
            }
        }
        expected.sort();
        EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files, QDir::Name), expected);
        const std::string now = readAll(dir.filePath("out/summary.csv"));
        if (summary.empty()) summary = now;
        EXPECT_TRUE(now == summary);
    }
}

struct Process {
    int status = -1;
    std::string out, err;
};

Process varkelReport(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VARKEL_REPORT_EXE), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

TEST(BatchCommand, WritesWhatSingleCommandsWrite) {
    QTemporaryDir dir;
    put(dir.filePath("t.csv"), "\xEF\xBB\xBFid,H,Hd\r\nwide,12000,0\r\nopen,3000,500\r\n");
    const Process batch = varkelReport(
        {"--batch", dir.filePath("t.csv"), "--out", dir.filePath("out"), "--date", date, "h2=0"});
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(batch.err, ""); // no progress line when standard error is no terminal
    EXPECT_EQ(batch.out, "");
    const std::pair<const char*, QStringList> singles[] = {{"wide", {"H=12000", "Hd=0"}},
                                                           {"open", {"H=3000", "Hd=500"}}};
    for (const auto& [id, fields] : singles) {
        const QString single = dir.filePath(QString(id) + ".single");
        const Process one =
            varkelReport(QStringList{"-o", single, "--date", date, "h2=0"} + fields);
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_TRUE(readAll(single) == readAll(dir.filePath("out/") + id + ".txt")) << id;
    }
    const Process refused = varkelReport(
        {"--batch", dir.filePath("t.csv"), "--out", dir.filePath("out"), "H0=abc", "--jobs", "1"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("2 行因输入有误未能计算"), std::string::npos) << refused.err;
}

struct OptionCase {
    std::vector<std::string_view> args;
    const char* error; // a part of it; nullptr when the line is good
};

TEST(BatchCommand, OptionsBelongTogether) {
    const OptionCase cases[] = {
        {{"--batch", "t.csv", "--out", "d", "--jobs", "3"}, nullptr},
        {{"--batch", "t.csv"}, "--batch 需要 --out DIR"},
        {{"--batch", "t.csv", "--out", "d", "-o", "f"}, "-o"},
        {{"--out", "d"}, "--out 只用于 --batch"},
        {{"--jobs", "2"}, "--jobs 只用于 --batch"},
        {{"--batch", "t", "--out", "d", "--jobs", "0"}, "“0”"},
        {{"--batch", "t", "--out", "d", "--jobs", "2x"}, "“2x”"},
        {{"--batch", "t", "--out", "d", "--jobs", "-1"}, "“-1”"},
        {{"--batch", "t", "--out", "d", "--jobs", "1025"}, "“1025”"},
        {{"--batch"}, "--batch 缺少参数"},
    };
    for (const auto& c : cases) {
        const ParseResult r = parseArguments(c.args);
        if (!c.error) {
            ASSERT_TRUE(r.ok()) << r.error().message;
            EXPECT_EQ(r->jobs, 3u);
            EXPECT_EQ(r->effectiveEncoding(), io::Encoding::Gbk);
            continue;
        }
        EXPECT_FALSE(r.ok()) << c.error;
        EXPECT_NE(r.error().message.find(c.error), std::string::npos) << r.error().message;
    }
}

} // namespace
} // namespace varkel::cli
