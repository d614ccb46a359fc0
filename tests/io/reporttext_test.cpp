#include "io/reporttext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace varkel::io {
namespace {

namespace fs = std::filesystem;

class ReadReportText : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("varkel-reporttext-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        ASSERT_TRUE(fs::create_directories(dir));
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path() const { return (dir / "Varkel.tmp").string(); }

    Result<std::vector<std::string>> readBytes(const std::string& bytes) {
        std::ofstream(path(), std::ios::binary | std::ios::trunc) << bytes;
        return readReportText(path());
    }

    fs::path dir;
};

struct LinesCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(ReadReportText, SplitsGbkTextAtCrLf) {
    const LinesCase cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {" a  \r\n", {" a  "}},
        {"a", {"a"}},           // a last line without its end
        {"a\nb\r\n", {"a\nb"}}, // a line feed alone ends no line
        {"\xCE\xE5\xA1\xBE\xA3\xBA\xA1\xBF\r\n", {"五【：】"}},
        {"\x80\r\n", {"€"}}, // GBK's one single-byte addition to ASCII
    };
    for (const auto& c : cases) {
        const auto r = readBytes(c.bytes);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(*r, c.lines) << c.bytes;
    }
}

TEST_F(ReadReportText, RefusesBytesThatAreNotGbkNamingThePath) {
    const std::string cases[] = {"\x81\x7F\r\n", "ok\r\n\x81\x20\r\n", "\xE4\xBA\x94\r\n\xCE",
                                 "\xFF\r\n"};
    for (const auto& bytes : cases) {
        const auto r = readBytes(bytes);
        ASSERT_FALSE(r.ok()) << bytes;
        EXPECT_EQ(r.error().message, "计算书文件“" + path() + "”不是 GBK 编码的文本，无法显示");
    }
}

// The system's reason in the program's own words, never its English text.
TEST_F(ReadReportText, NamesAMissingOrUnreadableFileAndWhy) {
    const std::string missing = (dir / "none" / "Varkel.tmp").string();
    const std::string folder = dir.string();
    const std::pair<std::string, std::string> cases[] = {
        {missing, "无法打开计算书文件“" + missing + "”：文件或文件夹不存在"},
        {folder, "无法读取计算书文件“" + folder + "”：是文件夹"},
    };
    for (const auto& [path, message] : cases) {
        const auto r = readReportText(path);
        ASSERT_FALSE(r.ok()) << path;
        EXPECT_EQ(r.error().message, message);
    }
}

} // namespace
} // namespace varkel::io
