#include "io/input_document.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace varkel::io {
namespace {

using testing_files::put;
using testing_files::readAll;
using testing_files::TempDir;

const std::string poolFile = R"({
  "format": "varkel-pool",
  "version": 1,
  "fields": {"H": "4500", "n1": "0", "a1": "0", "Kf": "1.15"},
  "design": {"section": true, "concrete": "C35"},
  "project": {"project": "某水厂", "designer": "张三"},
  "layers": [2.50, -0]
}
)";

design::SettingTexts someSettings() {
    design::SettingTexts s;
    s.bar = "16";
    s.outer = "竖向";
    return s;
}

TEST(InputDocument, NothingOpenIsNeverModifiedAndRunsTheChoiceGiven) {
    DesignChoice kept{true, someSettings(), {"section"}};
    InputDocument doc(kept);
    EXPECT_FALSE(doc.isOpen());
    EXPECT_FALSE(doc.path());
    EXPECT_EQ(doc.name(), "");
    doc.setField(Field::H, "5000");
    doc.setProject({"工程", "", "", "", ""});
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.runOptions(), (RunOptions{true, someSettings()}));
    EXPECT_TRUE(doc.design().defaulted.empty());
    EXPECT_TRUE(doc.openNotes().empty());
    EXPECT_TRUE(doc.isPairOn(OptionPair::Columns) && doc.isPairOn(OptionPair::GroundWater));
}

TEST(InputDocument, OpensAFileWithItsTextsDesignProjectAndOtherMembers) {
    TempDir dir;
    put(dir.file("池A.varkel"), poolFile);
    const Result<InputDocument> doc =
        InputDocument::openFile(dir.file("池A.varkel"), someSettings());
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    EXPECT_TRUE(doc->isOpen());
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(doc->name(), "池A.varkel");
    ASSERT_TRUE(doc->path());
    EXPECT_EQ(*doc->path(), std::filesystem::path(dir.file("池A.varkel")));
    EXPECT_EQ(doc->field(Field::H), "4500");
    EXPECT_EQ(doc->field(Field::B), "3000");
    EXPECT_EQ(doc->fields().Kf, "1.15");
    design::SettingTexts settings;
    settings.concrete = "C35";
    EXPECT_EQ(doc->runOptions(), (RunOptions{true, settings}));
    EXPECT_EQ(doc->project(), (ProjectTexts{"某水厂", "", "张三", "", ""}));
    EXPECT_EQ(doc->otherMembers(), (std::vector<JsonMember>{{"layers", "[\n  2.50,\n  -0\n]"}}));
    EXPECT_EQ(doc->texts(), doc->savedTexts());
    // The option pairs as the texts say: both "0" is 无.
    EXPECT_FALSE(doc->isPairOn(OptionPair::Columns));
    EXPECT_TRUE(doc->isPairOn(OptionPair::GroundWater));
}

// Modified means: the texts differ from the file's. Each edit marks it, and typing back the
// file's text clears the mark again.
TEST(InputDocument, IsModifiedWhileATextDiffersFromTheFiles) {
    TempDir dir;
    put(dir.file("pool.varkel"), poolFile);
    const Result<InputDocument> opened = InputDocument::openFile(dir.file("pool.varkel"), {});
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    Fields afterRun = opened->fields();
    afterRun.Hw = afterRun.H0; // a run puts H0 in Hw
    afterRun.Hw += "0";
    const struct {
        const char* what;
        std::function<void(InputDocument&)> edit;
        std::function<void(InputDocument&)> back;
    } cases[] = {
        {"a field", [](InputDocument& d) { d.setField(Field::H, "4600"); },
         [](InputDocument& d) { d.setField(Field::H, "4500"); }},
        {"blanks count", [](InputDocument& d) { d.setField(Field::Kf, "1.15 "); },
         [](InputDocument& d) { d.setField(Field::Kf, "1.15"); }},
        {"a run's texts", [&afterRun](InputDocument& d) { d.setFields(afterRun); },
         [&opened](InputDocument& d) { d.setFields(opened->fields()); }},
        {"section off",
         [](InputDocument& d) {
             DesignChoice c = d.design();
             c.sectionSix = false;
             d.setDesign(c);
         },
         [](InputDocument& d) {
             DesignChoice c = d.design();
             c.sectionSix = true;
             d.setDesign(c);
         }},
        {"a setting",
         [](InputDocument& d) {
             DesignChoice c = d.design();
             c.settings.cover = "40";
             d.setDesign(c);
         },
         [](InputDocument& d) {
             DesignChoice c = d.design();
             c.settings.cover = "35";
             d.setDesign(c);
         }},
        {"a project text",
         [](InputDocument& d) {
             ProjectTexts p = d.project();
             p.checker = "李四";
             d.setProject(p);
         },
         [](InputDocument& d) {
             ProjectTexts p = d.project();
             p.checker = "";
             d.setProject(p);
         }},
        {"a pair off", [](InputDocument& d) { d.setPairOn(OptionPair::GroundWater, false); },
         [](InputDocument& d) { d.setPairOn(OptionPair::GroundWater, true); }},
    };
    for (const auto& c : cases) {
        InputDocument doc = *opened;
        c.edit(doc);
        EXPECT_TRUE(doc.isModified()) << c.what;
        EXPECT_EQ(doc.savedTexts(), opened->savedTexts()) << c.what;
        c.back(doc);
        EXPECT_FALSE(doc.isModified()) << c.what;
    }
}

TEST(InputDocument, AFileWithoutADesignObjectTurnsTheSectionOffAndKeepsTheSettingsGiven) {
    const Result<InputDocument> doc = InputDocument::openBytes(
        R"({"format": "varkel-pool", "version": 1, "fields": {}})", "a.varkel", someSettings());
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    EXPECT_EQ(doc->runOptions(), (RunOptions{false, someSettings()}));
    EXPECT_FALSE(doc->isModified());
    // A save keeps the window's choice as the file's design object.
    const Result<std::string> bytes = doc->bytes();
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    EXPECT_NE(bytes->find("\"section\": false,"), std::string::npos) << *bytes;
    EXPECT_NE(bytes->find("\"bar\": \"16\","), std::string::npos) << *bytes;
}

TEST(InputDocument, OpenNotesNameWhatTheFileLacked) {
    const std::string some = R"({"format": "varkel-pool", "version": 1,
        "fields": {"H": "1", "B": "1", "h4": "1", "ht": "1", "H0": "1", "h1": "1", "h2": "1",
                   "C1": "1", "P1": "1", "R": "1", "D1": "1", "Hw": "1", "n1": "1", "a1": "1"},
        "design": {"section": true, "concrete": "C30", "steel": "HRB400", "cover": "35",
                   "bar": "12", "wlim": "0.20", "gamma": "1.27"}})";
    const Result<InputDocument> doc = InputDocument::openBytes(some, "池.varkel", {});
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    EXPECT_EQ(doc->defaultedFields(), (std::vector<std::string>{"Hd", "Kf"}));
    EXPECT_EQ(doc->defaultedSettings(), (std::vector<std::string>{"psiq", "outer"}));
    EXPECT_EQ(doc->openNotes(),
              (std::vector<std::string>{
                  "输入文件“池.varkel”中没有 Hd、Kf，已取默认值。",
                  "输入文件“池.varkel”的 design 中没有 psiq、outer，已取默认值。"}));
}

TEST(InputDocument, ARefusedFileGivesTheReadersMessageNamingIt) {
    TempDir dir;
    const Result<InputDocument> missing = InputDocument::openFile(dir.file("missing.varkel"), {});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message,
              "无法打开输入文件“" + dir.file("missing.varkel") + "”：文件或文件夹不存在");
    const Result<InputDocument> field = InputDocument::openBytes(
        R"({"format": "varkel-pool", "version": 1, "fields": {"R": 90}})", "池.varkel", {});
    ASSERT_FALSE(field.ok());
    EXPECT_EQ(field.error().message.find("无法打开输入文件“池.varkel”："), 0u)
        << field.error().message;
    EXPECT_EQ(field.error().field, "R");
}

TEST(InputDocument, SaveWritesTheTextsAndKeepsWhatTheFileAdded) {
    TempDir dir;
    const std::string file = dir.file("pool.varkel");
    put(file, poolFile);
    Result<InputDocument> doc = InputDocument::openFile(file, {});
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    doc->setField(Field::B, "5000");
    const Result<std::string> bytes = doc->bytes();
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    const Status saved = doc->save();
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(readAll(file), *bytes);
    EXPECT_NE(bytes->find("\"layers\": [\n    2.50,\n    -0\n  ]"), std::string::npos) << *bytes;

    const Result<InputDocument> again = InputDocument::openFile(file, {});
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ(again->texts(), doc->texts());
    EXPECT_EQ(again->otherMembers(), doc->otherMembers());
    EXPECT_TRUE(again->openNotes().empty()); // a saved file lacks nothing
}

TEST(InputDocument, AFailedSaveLeavesTheDocumentAndTheFile) {
    TempDir dir;
    const std::string file = dir.file("pool.varkel");
    put(file, poolFile);
    Result<InputDocument> doc = InputDocument::openFile(file, {});
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    doc->setField(Field::H, "7000");
    const InputDocument before = *doc;

    const Status elsewhere = doc->saveAs(dir.file("no such folder/pool.varkel"));
    ASSERT_FALSE(elsewhere.ok());
    EXPECT_NE(elsewhere.error().message.find("no such folder/pool.varkel"), std::string::npos)
        << elsewhere.error().message;
    EXPECT_EQ(doc->path(), before.path());
    EXPECT_EQ(doc->name(), "pool.varkel");
    EXPECT_TRUE(doc->isModified());

    ProjectTexts bad;
    bad.item = "池\n1";
    doc->setProject(bad);
    const Status refused = doc->save();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().field, "item");
    EXPECT_EQ(readAll(file), poolFile);
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->savedTexts(), before.savedTexts());
}

TEST(InputDocument, SaveAsMakesThePathTheDocuments) {
    TempDir dir;
    InputDocument doc;
    doc.setField(Field::H0, "2600");
    const std::string file = dir.file("new.varkel");
    const Status saved = doc.saveAs(file);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_TRUE(doc.isOpen());
    EXPECT_EQ(doc.name(), "new.varkel");
    EXPECT_EQ(doc.path(), std::filesystem::path(file));
    EXPECT_FALSE(doc.isModified());
    doc.setField(Field::H0, "2700");
    EXPECT_TRUE(doc.isModified());
    ASSERT_TRUE(doc.save().ok());
    EXPECT_EQ(readAll(file), doc.bytes().value());
}

// The browser page reads a picked file's bytes and saves by handing the bytes to a download.
TEST(InputDocument, ThePageOpensBytesAndSavesThemByDownload) {
    Result<InputDocument> doc = InputDocument::openBytes(poolFile, "池A.varkel", {});
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    EXPECT_EQ(doc->name(), "池A.varkel");
    EXPECT_FALSE(doc->path());
    const Status save = doc->save();
    ASSERT_FALSE(save.ok()); // no path to write: the page downloads instead
    doc->setField(Field::R, "120");
    ASSERT_TRUE(doc->isModified());
    const Result<std::string> bytes = doc->bytes();
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    doc->markSaved("池B.varkel");
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(doc->name(), "池B.varkel");

    // The downloaded bytes open as the same document, as the desktop's saved file would.
    const Result<InputDocument> back = InputDocument::openBytes(*bytes, "池B.varkel", {});
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back->texts(), doc->texts());
    EXPECT_EQ(back->bytes().value(), *bytes);
}

TEST(InputDocument, APairOffHoldsZerosAndOnAgainGivesTheTextsBack) {
    Result<InputDocument> doc = InputDocument::openBytes(poolFile, "p.varkel", {});
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    EXPECT_EQ(pairFields(OptionPair::Columns), (std::array<Field, 2>{Field::n1, Field::a1}));
    EXPECT_EQ(pairFields(OptionPair::GroundWater), (std::array<Field, 2>{Field::Hd, Field::Kf}));

    doc->setField(Field::Hd, "800");
    doc->setPairOn(OptionPair::GroundWater, false);
    EXPECT_FALSE(doc->isPairOn(OptionPair::GroundWater));
    EXPECT_EQ(doc->field(Field::Hd), "0");
    EXPECT_EQ(doc->field(Field::Kf), "0");
    doc->setPairOn(OptionPair::GroundWater, false); // already off: what it kept stays
    doc->setPairOn(OptionPair::GroundWater, true);
    EXPECT_EQ(doc->field(Field::Hd), "800");
    EXPECT_EQ(doc->field(Field::Kf), "1.15");

    // Opened off, the pair has no texts of its own to give back.
    doc->setPairOn(OptionPair::Columns, true);
    EXPECT_TRUE(doc->isPairOn(OptionPair::Columns));
    EXPECT_EQ(doc->field(Field::n1), "0");
    EXPECT_EQ(doc->field(Field::a1), "0");
}

} // namespace
} // namespace varkel::io
