// Tens of thousands of field sets, typed and picked, through the report file writer: every run
// leaves a whole report or, when it fails, the report it found.
#include "calc/fields.h"
#include "io/encoding.h"
#include "io/reportfile.h"
#include "numbers/quantity.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "test_files.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varkel::io {
namespace {

constexpr std::string_view date = "2026-12-21 9:05:07";
const std::string closingLine =
    "                         【计算结束时间：" + std::string(date) + "】";
const std::string sameLength =
    "     由于B边池壁长度与H边相同,故计算从略，内力计算结果参见H边池壁计算。";
const std::string sameHeight =
    "     由于B边池壁高度与H边相同,故计算从略，内力计算结果参见H边池壁计算。";

// The reason line of every case, for a closed pool and for an open one.
const std::array<std::string, 6> closedReasons = {
    "     由于 H / H0 < 0.5",    "     由于 B / H0 < 0.5", "     由于 0.5≤ H / H0 ≤ 2",
    "     由于 0.5≤ B / H0 ≤ 2", "     由于  H / H0 > 2",  "     由于  B / H0 > 2"};
const std::array<std::string, 6> openReasons = {
    "     由于  H / H0 < 0.5",   "     由于 B / H0 < 0.5", "     由于 0.5≤ H / H0 ≤ 3",
    "     由于 0.5≤ B / H0 ≤ 3", "     由于  H / H0 > 3",  "     由于  B / H0 > 3"};

// What engineers paste into a field.
const std::vector<std::string> oddTexts = {
    "３０００",
    "3,000",
    "3e3",
    "3E+3",
    "3000mm",
    " 3000 ",
    "3000 ",
    "",
    " ",
    "-",
    "+",
    ".",
    "12.",
    ".5",
    "-0",
    "0",
    "1E-5",
    std::string(40, '9'),
    "1" + std::string(39, '0'),
    "0." + std::string(38, '0') + "1",
    "1e308",
    "-1e308",
    "4.9e-324",
    "-4.9e-324",
    "1e-320",
    "-1e-320",
    "1e400",
    "\t3000",
    "3000\r",
    "３.５",
    "３０００．０",
    "　3000",
};

// The shortest text that reads back as x.
std::string textOf(double x) {
    char buf[32];
    return {buf, std::to_chars(buf, buf + sizeof buf, x).ptr};
}

// A fixed-seed stream of field sets: picks from the input window's lists, wall ratios on and
// one step beside every case bound, the couplings that select a branch (equal texts, Hd = 2H,
// H = H0, an open pool) and odd texts, mixed at random.
class FieldSets {
  public:
    Fields next() {
        Fields f;
        for (const auto& info : fieldTable())
            if (chance(3, 4)) f.*info.text = std::string(info.picks[below(info.picks.size())]);
        if (chance(1, 3)) f.h2 = chance(1, 2) ? "0" : "0.0";
        if (chance(1, 2)) onBound(f, f.H);
        if (chance(1, 2)) onBound(f, f.B);
        couple(f);
        if (chance(1, 4)) oddText(f);
        return f;
    }

  private:
    std::mt19937 random_{20261221};

    std::size_t below(std::size_t n) { return random_() % n; }
    bool chance(std::uint32_t n, std::uint32_t of) { return random_() % of < n; }

    // The wall's length at ratio 0.5, 2 or 3 of H0, exactly, 1 mm either side, or one double
    // either side.
    void onBound(Fields& f, std::string& wall) {
        static constexpr double bounds[] = {0.5, 2, 3};
        const double H0 = std::stod(f.H0), exact = bounds[below(3)] * H0;
        const double steps[] = {exact, exact - 1, exact + 1, std::nextafter(exact, 0.0),
                                std::nextafter(exact, 1e9)};
        wall = textOf(steps[below(5)]);
    }

    void couple(Fields& f) {
        switch (below(8)) {
        case 0:
            f.B = f.H;
            break;
        case 1:
            f.B = f.H + ".0";
            break;
        case 2:
            f.H = f.H0;
            break;
        case 3:
            f.Hd = textOf(2 * std::stod(f.H));
            break;
        case 4:
            f.Hd = chance(1, 2) ? "0" : "-1";
            break;
        default:
            break;
        }
    }

    void oddText(Fields& f) {
        const auto& info = fieldTable()[below(fieldTable().size())];
        f.*info.text = oddTexts[below(oddTexts.size())];
    }
};

// The report file in a fresh cache folder of its own.
using Soak = testing_files::ReportFileInCache;

// The field set, for a failure message: NAME=TEXT as the command line takes it.
std::string described(const Fields& f) {
    std::string s;
    for (const auto& info : fieldTable())
        s.append(" ").append(info.name).append("=\"").append(f.*info.text).append("\"");
    return s;
}

std::string crLfJoined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& line : lines)
        s += line + "\r\n";
    return s;
}

// The file holds exactly this report: it decodes as GBK to the run's lines and ends with the
// closing line and CR LF.
void expectWholeReport(const std::string& bytes, const std::vector<std::string>& lines) {
    const std::string ending = closingLine + "\r\n";
    QStringDecoder gbk("GBK");
    const QString text = gbk.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    ASSERT_FALSE(gbk.hasError());
    const std::string utf8 = text.toStdString();
    ASSERT_GE(utf8.size(), ending.size());
    ASSERT_EQ(utf8.substr(utf8.size() - ending.size()), ending);
    ASSERT_TRUE(utf8 == crLfJoined(lines)) << "the file is not this run's report";
}

// Case reason lines seen, by pool kind (true: open).
using Seen = std::set<std::pair<bool, std::string>>;

void tally(const std::vector<std::string>& lines, bool open, Seen& seen) {
    for (const auto& line : lines)
        if (line.rfind("     由于", 0) == 0) seen.insert({open, line});
}

// A run that the file writer did not take: its report as the writer would encode it.
void expectWholeEncodedReport(const RunResult& run) {
    if (!run.ok()) {
        ASSERT_FALSE(run.error().message.empty());
        return;
    }
    expectWholeReport(encodeReport(*run, Encoding::Gbk), run->lines());
}

// Each set through the file writer: a report, or the file as the run found it.
void expectFileAfter(const RunResult& run, const std::string& before, const std::string& after) {
    if (run.ok()) {
        expectWholeReport(after, run->lines());
    } else {
        ASSERT_FALSE(run.error().message.empty());
        ASSERT_TRUE(after == before)
            << "a failed run changed the report file (" << before.size() << " bytes before, "
            << after.size() << " after): " << run.error().message;
    }
}

TEST_F(Soak, EveryRunLeavesAWholeReportOrTheOneBefore) {
    constexpr int sets = 20000;
    // The file writer syncs every report to disk, which takes longer than the run itself under
    // the sanitizers: one set in four goes through it, the others are checked on their bytes.
    constexpr int throughFileEvery = 4;
    FieldSets stream;
    const std::string path = *reportFilePath();
    std::string before = testing_files::readAll(path);
    int reports = 0;
    Seen seen;
    for (int i = 0; i < sets; ++i) {
        const Fields f = stream.next();
        const bool throughFile = i % throughFileEvery == 0;
        const RunResult run = throughFile ? runToReportFile(f, date) : runCalculation(f, date);
        if (throughFile) {
            const std::string after = testing_files::readAll(path);
            ASSERT_NO_FATAL_FAILURE(expectFileAfter(run, before, after)) << described(f);
            before = after;
        } else {
            ASSERT_NO_FATAL_FAILURE(expectWholeEncodedReport(run)) << described(f);
        }
        if (!run.ok()) continue;
        tally(run->lines(), readNumber(f.h2) == 0.0, seen);
        ++reports;
    }
    // The stream must reach both outcomes and every case of both pool kinds.
    EXPECT_GT(reports, sets / 4);
    EXPECT_LT(reports, sets * 9 / 10);
    Seen expected;
    for (const auto& r : closedReasons)
        expected.insert({false, r});
    for (const auto& r : openReasons)
        expected.insert({true, r});
    for (const bool open : {false, true}) {
        expected.insert({open, sameLength});
        expected.insert({open, sameHeight});
    }
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace varkel::io
