/*
 * Keeps two copies of a pool's input, the texts being edited and the texts as last opened or
 * saved, and finds changes by comparing them. Opening from a path or from bytes goes through
 * fromSet, which fills a new document and leaves the caller's alone on failure. Saving gathers the
 * current texts into an InputSet, and becameSaved runs only once the write has succeeded. The
 * on/off state of the field pairs is held beside the texts, since the texts alone cannot tell what
 * to restore.
 */
#include "io/input_document.h"

#include <system_error>
#include <utility>

namespace varkel::io {
namespace {

// A design choice as the document holds it: what it chooses, not what a file lacked.
DesignChoice chosen(const DesignChoice& d) {
    return {d.sectionSix, d.settings, {}};
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += "、";
        out += name;
    }
    return out;
}

// Where the file stays found when the working folder changes; as given when that cannot be
// told.
std::filesystem::path absoluteOr(const std::filesystem::path& path) {
    // The overload with an error code reports failure through it instead of throwing, which lets
    // the path fall back to the one given.
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full;
}

} // namespace

bool operator==(const InputTexts& a, const InputTexts& b) {
    // Texts are compared as typed, not as numbers: "2.5" and "2.50" count as a change. The
    // design's list of defaulted names is left out.
    for (const FieldInfo& f : fieldTable())
        if (a.fields.*f.text != b.fields.*f.text) return false;
    return a.design.sectionSix == b.design.sectionSix && a.design.settings == b.design.settings &&
           a.project == b.project;
}

std::array<Field, 2> pairFields(OptionPair pair) {
    if (pair == OptionPair::Columns) return {Field::n1, Field::a1};
    return {Field::Hd, Field::Kf};
}

InputDocument::InputDocument(DesignChoice design) {
    texts_.design = chosen(design);
    saved_ = texts_;
}

Result<InputDocument> InputDocument::fromSet(Result<InputSet> read,
                                             const design::SettingTexts& settingsWithoutDesign) {
    if (!read) return read.error();
    InputSet& set = *read;
    InputDocument doc;
    doc.open_ = true;
    doc.texts_.fields = std::move(set.fields);
    // chosen copies from the set's design, so its defaulted list is still there to be moved out
    // below.
    doc.texts_.design =
        set.design ? chosen(*set.design) : DesignChoice{false, settingsWithoutDesign, {}};
    doc.texts_.project = std::move(set.project);
    // Taken after defaults and design are filled in, so a freshly opened document is unmodified
    // even when the file lacked some fields.
    doc.saved_ = doc.texts_;
    doc.otherMembers_ = std::move(set.otherMembers);
    doc.defaultedFields_ = std::move(set.defaulted);
    if (set.design) doc.defaultedSettings_ = std::move(set.design->defaulted);
    // As 无 and 否 leave them: both fields "0".
    for (const OptionPair pair : {OptionPair::Columns, OptionPair::GroundWater}) {
        const auto [first, second] = pairFields(pair);
        // The comparison is by text: "0" and "0" switch the pair off, while "0" and "300", or
        // "0.0" and "0", leave it on. A pair that opens off has no kept texts.
        doc.pairs_[index(pair)].on = !(doc.field(first) == "0" && doc.field(second) == "0");
    }
    return doc;
}

Result<InputDocument> InputDocument::openFile(const std::filesystem::path& path,
                                              const design::SettingTexts& settingsWithoutDesign) {
    Result<InputDocument> doc = fromSet(readInputFile(path), settingsWithoutDesign);
    if (!doc) return doc;
    doc->path_ = absoluteOr(path);
    doc->name_ = path.filename().string();
    doc->shownPath_ = path.string();
    return doc;
}

Result<InputDocument> InputDocument::openBytes(std::string_view bytes, std::string name,
                                               const design::SettingTexts& settingsWithoutDesign) {
    Result<InputDocument> doc = fromSet(parseInputFile(bytes, name), settingsWithoutDesign);
    if (!doc) return doc;
    // name is copied here and moved only on the next line; the other order would leave the title
    // without its text.
    doc->name_ = name;
    doc->shownPath_ = std::move(name);
    return doc;
}

bool InputDocument::isModified() const {
    // Texts edited before anything is open do differ from saved_, so open_ has to be tested as
    // well.
    return open_ && !(texts_ == saved_);
}

const std::string& InputDocument::field(Field f) const {
    return texts_.fields.*fieldInfo(f).text;
}

// The pair state is not touched: typing "0" into both fields of a pair leaves it on.
void InputDocument::setField(Field f, std::string text) {
    texts_.fields.*fieldInfo(f).text = std::move(text);
}

void InputDocument::setFields(const Fields& fields) {
    texts_.fields = fields;
}

void InputDocument::setDesign(const DesignChoice& design) {
    texts_.design = chosen(design);
}

void InputDocument::setProject(const ProjectTexts& project) {
    texts_.project = project;
}

std::vector<std::string> InputDocument::openNotes() const {
    std::vector<std::string> notes;
    if (!defaultedFields_.empty())
        notes.push_back("输入文件“" + shownPath_ + "”中没有 " + joined(defaultedFields_) +
                        "，已取默认值。");
    if (!defaultedSettings_.empty())
        notes.push_back("输入文件“" + shownPath_ + "”的 design 中没有 " +
                        joined(defaultedSettings_) + "，已取默认值。");
    return notes;
}

void InputDocument::setPairOn(OptionPair pair, bool on) {
    Pair& p = pairs_[index(pair)];
    // Without this return, a second off would store "0" and "0" over the kept texts and lose what
    // the person had typed.
    if (p.on == on) return;
    p.on = on;
    const auto [first, second] = pairFields(pair);
    std::string& a = texts_.fields.*fieldInfo(first).text;
    std::string& b = texts_.fields.*fieldInfo(second).text;
    if (!on) {
        // Copied before both are overwritten. With n1 "4" and a1 "300", off keeps those two and
        // shows "0" and "0"; on brings back "4" and "300", replacing anything typed in between.
        p.kept = std::array<std::string, 2>{a, b};
        a = b = "0";
    } else if (p.kept) {
        a = std::move((*p.kept)[0]);
        b = std::move((*p.kept)[1]);
        // Dropped once given back, so the next off keeps the texts of that moment. When nothing
        // was kept, as after opening a file with the pair off, both fields stay "0".
        p.kept.reset();
    }
}

InputSet InputDocument::set() const {
    // The design is passed every time, even if the opened file had none, and the other members go
    // along so that a save does not drop them.
    InputSet s{texts_.fields, {}, otherMembers_, texts_.design};
    s.project = texts_.project;
    return s;
}

Result<std::string> InputDocument::bytes() const {
    return formatInputSet(set());
}

void InputDocument::becameSaved() {
    saved_ = texts_;
    // The saved file lacks nothing.
    defaultedFields_.clear();
    // With both lists empty, openNotes returns nothing after a save. The pairs and their kept
    // texts are left as they are.
    defaultedSettings_.clear();
}

Status InputDocument::save() {
    if (!path_) return Error{"输入文件还没有保存的位置，请用另存为", {}, {}};
    // A failed write returns before becameSaved, so unsaved changes still show as modified.
    if (Status written = writeInputFile(*path_, set()); !written) return written;
    becameSaved();
    return {};
}

Status InputDocument::saveAs(const std::filesystem::path& path) {
    // The write comes before any member changes, so a failure leaves the document tied to its
    // former path and name.
    if (Status written = writeInputFile(path, set()); !written) return written;
    open_ = true;
    path_ = absoluteOr(path);
    name_ = path.filename().string();
    shownPath_ = path.string();
    becameSaved();
    return {};
}

void InputDocument::markSaved(std::string name) {
    open_ = true;
    // A path from an earlier open or saveAs no longer applies; without it, save() refuses rather
    // than writing to that file.
    path_.reset();
    name_ = name;
    shownPath_ = std::move(name);
    becameSaved();
}

} // namespace varkel::io
