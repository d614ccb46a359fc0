// The input file open in the input window or the browser page: what the file holds as saved,
// what the person has typed since, and the file's name. No Qt and no window: both the desktop
// and the page keep one of these and show it.
//
// The window's use, in short:
//   start:     InputDocument doc(storedChoice);          // nothing open, the kept design choice
//   keystroke: doc.setField(Field::H, text);             // title: caption, " - " + doc.name(),
//                                                        //        "*" while doc.isModified()
//   calculate: run doc.runOptions() on doc.fields(), then doc.setFields(run->fields): a run that
//              rewrites Hw or n1 is a change like a typed one
//   打开:      auto opened = InputDocument::openFile(path, doc.design().settings);
//              refused: warn with opened.error().message, keep doc; else ask to save doc's
//              changes (doc.isModified()), then doc = std::move(*opened), show its texts, the
//              pairs (isPairOn) and the notes (openNotes)
//   保存:      doc.path() ? doc.save() : 另存为;  另存为: doc.saveAs(chosen)
//   有/无:     doc.setPairOn(OptionPair::Columns, on), then show n1 and a1 again
// The page's: openBytes(bytes, fileName, …) from a file picker or a drop; bytes() for the
// download, then markSaved(downloadName).
#pragma once

#include "calc/fields.h"
#include "design/settings.h"
#include "io/input_file.h"
#include "io/project.h"
#include "numbers/error.h"
#include "run/run.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::io {

// Everything of a pool's input that a person edits and a file keeps.
struct InputTexts {
    Fields fields;
    // Section 六 on or off and its settings; nothing is listed as defaulted.
    DesignChoice design;
    ProjectTexts project;
};

bool operator==(const InputTexts& a, const InputTexts& b);

// The two pairs of fields that a choice switches on and off together: 支柱 有/无 (n1, a1) and
// 地下水位高于底板 是/否 (Hd, Kf).
enum class OptionPair { Columns, GroundWater };

// The pair's two fields, in the field table's order.
std::array<Field, 2> pairFields(OptionPair pair);

class InputDocument {
  public:
    // Nothing open: the default field texts, the design choice given (the one the user kept),
    // no project texts, both pairs on. Nothing open is never modified.
    explicit InputDocument(DesignChoice design = {});

    // The document a file gives, or the reader's error ("无法打开输入文件“PATH”：…"); the caller's
    // document stays as it was either way. A file without a design object turns section 六 off
    // and keeps settingsWithoutDesign, the settings the user had. Fields and settings the file
    // lacks take their defaults (defaultedFields, defaultedSettings, openNotes).
    static Result<InputDocument> openFile(const std::filesystem::path& path,
                                          const design::SettingTexts& settingsWithoutDesign);
    // The same from a file's bytes, as a browser reads them; name is the file's name, which the
    // messages and name() give. The document has no path: save() refuses, bytes() and
    // markSaved() take its place.
    static Result<InputDocument> openBytes(std::string_view bytes, std::string name,
                                           const design::SettingTexts& settingsWithoutDesign);

    // A file was opened or saved, from a path or from bytes.
    bool isOpen() const { return open_; }
    // The file's path, made absolute when opened; none for bytes or nothing open.
    const std::optional<std::filesystem::path>& path() const { return path_; }
    // The file's name as a title shows it ("池A.varkel"); empty when nothing is open.
    const std::string& name() const { return name_; }

    // The texts differ from those the file holds (typed back to the file's text, they no longer
    // do). Always false while nothing is open: there is nothing to lose.
    bool isModified() const;

    // What the person sees and edits, and what the file holds.
    const InputTexts& texts() const { return texts_; }
    const InputTexts& savedTexts() const { return saved_; }

    const Fields& fields() const { return texts_.fields; }
    const std::string& field(Field f) const;
    void setField(Field f, std::string text);
    // All sixteen at once, e.g. as a run gives them back.
    void setFields(const Fields& fields);

    const DesignChoice& design() const { return texts_.design; }
    void setDesign(const DesignChoice& design);
    // How the books of these texts are run.
    RunOptions runOptions() const { return {texts_.design.sectionSix, texts_.design.settings}; }

    const ProjectTexts& project() const { return texts_.project; }
    // Kept as given; a save refuses a text that checkProjectText refuses.
    void setProject(const ProjectTexts& project);

    // The file's top-level members this version does not know, written again by every save.
    const std::vector<JsonMember>& otherMembers() const { return otherMembers_; }

    // What the file lacked when opened, in the tables' order: field names, and "section" and
    // setting names of its design object.
    const std::vector<std::string>& defaultedFields() const { return defaultedFields_; }
    const std::vector<std::string>& defaultedSettings() const { return defaultedSettings_; }
    // The notes to show after opening, one line each, empty when nothing was lacking:
    // "输入文件“PATH”中没有 B、h4，已取默认值。" and "输入文件“PATH”的 design 中没有 …".
    std::vector<std::string> openNotes() const;

    // A pair is on unless both its fields are "0" when a file is opened, or the person chose
    // off. Off sets both texts to "0", keeping what they were; on again gives them back.
    bool isPairOn(OptionPair pair) const { return pairs_[index(pair)].on; }
    void setPairOn(OptionPair pair, bool on);

    // The bytes a save writes: the texts, the design object (always, so that the choice made
    // in the window is kept), the project object when a text is not empty, the other members.
    // Refused as formatInputSet refuses.
    Result<std::string> bytes() const;
    // Writes the open file in place, atomically; on success the texts are the saved ones. On
    // failure the file and the document stay as they were; without a path nothing is written.
    Status save();
    // The same to another path, which becomes the document's; on failure nothing changes.
    Status saveAs(const std::filesystem::path& path);
    // The page's save: the bytes() were handed to the browser under name.
    void markSaved(std::string name);

  private:
    struct Pair {
        bool on = true;
        std::optional<std::array<std::string, 2>> kept; // the texts before off
    };

    static Result<InputDocument> fromSet(Result<InputSet> set,
                                         const design::SettingTexts& settingsWithoutDesign);
    static std::size_t index(OptionPair pair) { return static_cast<std::size_t>(pair); }
    InputSet set() const;
    // The texts are the file's now.
    void becameSaved();

    bool open_ = false;
    std::optional<std::filesystem::path> path_;
    std::string name_;
    std::string shownPath_; // how the notes name the file
    InputTexts texts_;
    InputTexts saved_;
    std::vector<JsonMember> otherMembers_;
    std::vector<std::string> defaultedFields_;
    std::vector<std::string> defaultedSettings_;
    std::array<Pair, 2> pairs_{};
};

} // namespace varkel::io
