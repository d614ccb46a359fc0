#include "io/reporttext.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "test_files.h"

namespace varkel::io {
namespace {

class ReadReportText : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    ReportText readBytes(const std::string& bytes) {
        const QString path = dir.filePath(u"Varkel.tmp"_qs);
        testing_files::put(path, bytes);
        return readReportText(path);
    }

    QTemporaryDir dir;
};

struct LinesCase {
    std::string bytes;
    QStringList lines;
};

TEST_F(ReadReportText, SplitsGbkTextAtCrLf) {
    const LinesCase cases[] = {
        {"", {}},
        {"\r\n", {u""_qs}},
        {"a\r\nb\r\n", {u"a"_qs, u"b"_qs}},
        {"a\r\n\r\n", {u"a"_qs, u""_qs}},
        {" a  \r\n", {u" a  "_qs}},
        {"a", {u"a"_qs}}, // a last line without its end
        {"\xCE\xE5\xA1\xBE\xA3\xBA\xA1\xBF\r\n", {u"五【：】"_qs}},
        {"\x80\r\n", {u"€"_qs}}, // GBK's one single-byte addition to ASCII
    };
    for (const auto& c : cases) {
        const ReportText r = readBytes(c.bytes);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(*r.lines, c.lines) << c.bytes;
    }
}

TEST_F(ReadReportText, RefusesBytesThatAreNotGbkNamingThePath) {
    const std::string cases[] = {"\x81\x7F\r\n", "ok\r\n\x81\x20\r\n", "\xE4\xBA\x94\r\n\xCE"};
    for (const auto& bytes : cases) {
        const ReportText r = readBytes(bytes);
        EXPECT_FALSE(r.ok()) << bytes;
        EXPECT_TRUE(r.error.contains(QDir::toNativeSeparators(dir.filePath(u"Varkel.tmp"_qs))))
            << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(u"GBK"_qs)) << r.error.toStdString();
    }
}

TEST_F(ReadReportText, NamesAMissingFile) {
    const QString path = dir.filePath(u"none/Varkel.tmp"_qs);
    const ReportText r = readReportText(path);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.startsWith(u"无法打开计算书文件“"_qs + QDir::toNativeSeparators(path)))
        << r.error.toStdString();
}

} // namespace
} // namespace varkel::io
