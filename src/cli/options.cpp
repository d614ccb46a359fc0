/*
 * Parses the argument list in one pass into an Options value, stopping at the first fault, and
 * checks combinations of options only once the whole list is read. Each assignment is both applied
 * and recorded in order, because an input file is merged later: useInputSet overwrites the texts
 * with the file's and then replays the recorded assignments on top. setToSave goes the other way
 * and builds an input set from the merged state, so it has to run after that merge. The usage text
 * is generated partly from the same tables that resolve the names.
 */
#include "cli/options.h"

#include "numbers/utf8.h"

#include <algorithm>
#include <charconv>

namespace varkel::cli {
namespace {

// parseArguments returns this in place of its Options, so a half-filled command line is dropped on
// any fault.
ParseResult usageError(std::string error) {
    return Error{std::move(error), {}, {}};
}

// The match is exact and case-sensitive: "GBK" or "utf8" gives nullopt, which setOption turns into
// an error.
std::optional<io::Encoding> encodingNamed(std::string_view name) {
    if (name == "gbk") return io::Encoding::Gbk;
    if (name == "utf-8") return io::Encoding::Utf8;
    return std::nullopt;
}

// The pair is matched as a whole string, not split at the comma, so "rtf,txt" is refused.
std::optional<Formats> formatsNamed(std::string_view name) {
    if (name == "txt") return Formats{true, false};
    if (name == "rtf") return Formats{false, true};
    if (name == "txt,rtf") return Formats{true, true};
    return std::nullopt;
}

// A field's, a setting's or a project text's text; false when nothing has the name.
bool assign(Options& o, const Assignment& a) {
    // The tables hold pointers to members, so one lookup finds where the text goes. Fields are
    // tried first, then settings, then project texts; a name present in two tables would reach
    // only the earlier one. The text is stored unchecked here.
    if (const FieldInfo* field = findField(a.name)) {
        o.fields.*field->text = a.text;
        return true;
    }
    if (const design::SettingInfo* setting = design::findSetting(a.name)) {
        o.run.settings.*setting->text = a.text;
        return true;
    }
    if (const io::ProjectText* project = io::findProjectText(a.name)) {
        o.project.*project->member = a.text;
        return true;
    }
    return false;
}

// NAME=TEXT: the text is everything after the first "=", as typed, even when empty.
std::string setText(Options& o, std::string_view arg) {
    const auto eq = arg.find('=');
    if (eq == std::string_view::npos) return "参数“" + echoed(arg) + "”不是 NAME=TEXT";
    Assignment a{std::string(arg.substr(0, eq)), std::string(arg.substr(eq + 1))};
    if (!assign(o, a)) return "没有名为“" + echoed(a.name) + "”的字段、设置或工程信息";
    // Only fields are recorded as given; settings and project texts are not. This must stay ahead
    // of the push_back, which moves the name out of a.
    if (findField(a.name)) o.givenFields.insert(a.name);
    o.assignments.push_back(std::move(a));
    return {};
}

// Digits only, 1 to maxJobs.
std::optional<unsigned> jobCount(std::string_view text) {
    unsigned n = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign, and for an unsigned type no minus. "4x"
    // parses 4 but stops before the end, "" fails outright, and a number too large for unsigned
    // reports an error, so each yields nullopt.
    const auto [at, error] = std::from_chars(text.data(), end, n);
    if (error != std::errc() || at != end || n == 0 || n > maxJobs) return std::nullopt;
    return n;
}

// The closing line's date stays one line of the book: no control character (C0, DEL, C1) and no
// line or paragraph separator, and a length that a date could have.
std::string dateProblem(std::string_view date) {
    if (date.size() > maxDateBytes)
        return "--date 的文字超过 " + std::to_string(maxDateBytes) + " 字节";
    for (std::size_t i = 0; i < date.size(); ++i) {
        const auto u = static_cast<unsigned char>(date[i]);
        const auto next = [&](std::size_t k) {
            // Past the end this reads as 0, which matches no continuation byte, so a sequence cut
            // short at the end is never read out of bounds.
            return i + k < date.size() ? static_cast<unsigned char>(date[i + k]) : 0u;
        };
        // These are the UTF-8 forms: C1 controls are C2 80 to C2 9F, for example U+0085 as C2 85,
        // and the separators U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
        const bool c1 = u == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F;
        const bool separator = u == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9);
        if (u < 0x20 || u == 0x7F || c1 || separator) return "--date 的文字不能含有控制字符或换行";
    }
    return {};
}

bool isPath(std::string_view option) {
    return option == "-o" || option == "--batch" || option == "--out" || option == "--input" ||
           option == "--save-input";
}

// The last branch takes any name not matched above as --encoding. An option added to takesValue
// therefore needs its own branch here, or its value would be parsed as an encoding. An empty
// --date passes; empty paths are stopped first, and the other parsers refuse an empty value
// themselves.
std::string setOption(Options& o, std::string_view option, std::string_view value) {
    if (value.empty() && isPath(option)) return "选项 " + std::string(option) + " 的参数不能为空";
    if (option == "-o")
        o.outFile = value;
    else if (option == "--input")
        o.inputFile = value;
    else if (option == "--save-input")
        o.saveInput = value;
    else if (option == "--date") {
        if (std::string problem = dateProblem(value); !problem.empty()) return problem;
        o.date = value;
    } else if (option == "--batch")
        o.batch = value;
    else if (option == "--out")
        o.outDir = value;
    else if (option == "--jobs") {
        if (!(o.jobs = jobCount(value)))
            return "--jobs 须为 1 到 " + std::to_string(maxJobs) + " 的整数，而不是“" +
                   echoed(value) + "”";
    } else if (option == "--format") {
        if (!(o.formats = formatsNamed(value)))
            return "--format 只能是 txt、rtf 或 txt,rtf，而不是“" + echoed(value) + "”";
    } else if (!(o.encoding = encodingNamed(value)))
        return "--encoding 只能是 gbk 或 utf-8，而不是“" + echoed(value) + "”";
    return {};
}

bool takesValue(std::string_view option) {
    for (const std::string_view known : {"-o", "--date", "--encoding", "--batch", "--out", "--jobs",
                                         "--input", "--save-input", "--format"})
        if (option == known) return true;
    return false;
}

// An option and its value; i moves on to the value. An option given twice is refused: the last
// one would win silently, and a script's typo would write where nobody looks or date a book
// other than the user meant.
std::string takeOption(Options& o, const std::vector<std::string_view>& args, std::size_t& i,
                       std::set<std::string>& given) {
    const std::string option(args[i]);
    if (!takesValue(option)) return "不认识的选项“" + echoed(option) + "”";
    // The next argument is the value whatever it looks like: "-o --design" names a file "--design"
    // and does not switch the section on.
    if (++i == args.size()) return "选项 " + option + " 缺少参数";
    if (std::string error = setOption(o, option, args[i]); !error.empty()) return error;
    if (!given.insert(option).second) return "选项 " + option + " 只能给出一次";
    return {};
}

// A batch writes into a folder, never to one file; the folder and the thread count belong to
// it. A single run writes one book: txt or rtf.
std::string conflict(const Options& o) {
    // The order decides which message is shown when several rules are broken. Presence of the
    // optional is what counts, not its value.
    if (o.batch && !o.outDir) return "--batch 需要 --out DIR";
    if (o.batch && o.outFile) return "--batch 与 -o 不能同时使用";
    if (!o.batch && o.outDir) return "--out 只用于 --batch";
    if (!o.batch && o.jobs) return "--jobs 只用于 --batch";
    if (!o.batch && o.ignoreUnknownColumns) return "--ignore-unknown-columns 只用于 --batch";
    if (o.batch && o.saveInput) return "--batch 与 --save-input 不能同时使用";
    const Formats formats = o.effectiveFormats();
    if (!o.batch && formats.txt && formats.rtf)
        return "--format txt,rtf 只用于 --batch：一次计算只写一个文件，请选 txt 或 rtf";
    // With "txt,rtf" in a batch the encoding is accepted, since it still applies to the text
    // books.
    if (o.encoding && !formats.txt) return "--encoding 只用于 txt 格式的计算书（RTF 不分编码）";
    return {};
}

} // namespace

io::Encoding Options::effectiveEncoding() const {
    // Any -o counts as a file here, even a device path, so its default is GBK.
    return encoding.value_or(outFile || batch ? io::Encoding::Gbk : io::Encoding::Utf8);
}

ParseResult parseArguments(const std::vector<std::string_view>& args) {
    Options o;
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string error;
        // Flags bypass the duplicate check and may be repeated. --help does not end the parsing,
        // so a later fault still produces a usage error.
        if (args[i] == "--help")
            o.help = true;
        else if (args[i] == "--ignore-unknown-columns")
            o.ignoreUnknownColumns = true;
        else if (args[i] == "--design")
            o.design = o.run.sectionSix = true;
        else if (args[i].starts_with('-'))
            error = takeOption(o, args, i, given);
        else
            error = setText(o, args[i]);
        if (!error.empty()) return usageError(std::move(error));
    }
    if (std::string error = conflict(o); !error.empty()) return usageError(std::move(error));
    return o;
}

void useInputSet(Options& o, io::InputSet set) {
    // A field the file left to its default is not counted as given, though one named on the
    // command line stays in the set.
    for (const FieldInfo& f : fieldTable())
        if (std::find(set.defaulted.begin(), set.defaulted.end(), f.name) == set.defaulted.end())
            o.givenFields.insert(std::string(f.name));
    o.fields = std::move(set.fields);
    // This replaces the whole of o.run, including what --design and the settings had put there.
    // The two steps below restore them, so they must come after it.
    o.run = io::runOptions(set);
    o.project = std::move(set.project);
    o.run.sectionSix = o.run.sectionSix || o.design;
    // The result is ignored because setText recorded only names that assign had accepted.
    for (const Assignment& a : o.assignments)
        assign(o, a);
    o.inputHadDesign = set.design.has_value();
    o.inputOtherMembers = std::move(set.otherMembers);
}

io::InputSet setToSave(const Options& o) {
    io::InputSet set{o.fields, {}, o.inputOtherMembers, std::nullopt};
    set.project = o.project;
    const bool settingGiven =
        std::any_of(o.assignments.begin(), o.assignments.end(),
                    [](const Assignment& a) { return design::findSetting(a.name) != nullptr; });
    // The section switch is saved as it stands: a setting given alone causes a design object to be
    // written but does not turn the section on.
    if (o.design || settingGiven || o.inputHadDesign)
        set.design = io::DesignChoice{o.run.sectionSix, o.run.settings, {}};
    return set;
}

std::string usageText() {
    // The 64-byte date limit is written out by hand in this text, so a change to maxDateBytes has
    // to be repeated here.
    std::string text =
        "用法：varkel-report [--input FILE] [NAME=TEXT ...] [--design] [-o FILE] [--date TEXT] "
        "[--encoding gbk|utf-8] [--format txt|rtf] [--help]\n"
        "      varkel-report [--input FILE] [NAME=TEXT ...] [--design] --save-input FILE "
        "[-o FILE]\n"
        "      varkel-report --batch TABLE.csv --out DIR [--jobs N] "
        "[--ignore-unknown-columns] [--input FILE] [NAME=TEXT ...] [--design] [--date TEXT] "
        "[--encoding gbk|utf-8] [--format txt|rtf|txt,rtf]\n"
        "  NAME=TEXT          字段、设置或工程信息 NAME 取文字 TEXT（第一个“=”之后的全部文字）\n"
        "                     批量计算时用于表格中没有的列\n"
        "  --input FILE       从输入文件 FILE（.varkel）取字段、第六节设置和工程信息，NAME=TEXT 在其上\n"
        "  --save-input FILE  把字段、设置和工程信息写入输入文件 FILE；不给出 -o 时不计算\n"
        "  --design           计算书包括第六节 配筋及裂缝验算\n"
        "  -o FILE            报告写入文件 FILE（默认 GBK 编码）\n"
        "                     不给出时报告写到标准输出（默认 UTF-8 编码）；/dev/stdout 等\n"
        "                     已打开的描述符照原样写入，不替换；不能是输入文件\n"
        "  --date TEXT        结束行的时间文字（默认为当前本地时间；至多 64 字节，\n"
        "                     不含控制字符）\n"
        "  --encoding ENC     gbk 或 utf-8（只用于 txt 格式）\n"
        "  --format FMT       txt：文本计算书（默认）；rtf：与结果窗口保存的相同的 RTF 文档，\n"
        "                     带工程信息；txt,rtf 只用于批量计算，每行写出两种文件\n"
        "  --batch TABLE.csv  表格每行一个水池（首行为字段名、设置名或工程信息名，可有 id 列），\n"
        "                     计算书写入 DIR/<id>.txt（或 .rtf），汇总写入 DIR/summary.csv\n"
        "  --out DIR          批量计算的输出文件夹（不存在时创建）\n"
        "  --jobs N           批量计算的线程数（默认为本机核数）\n"
        "  --ignore-unknown-columns\n"
        "                     表头中不是字段名、设置名或工程信息名的列不用（默认拒绝整个表格）\n"
        "  --help             显示本说明\n"
        "  每个带参数的选项只能给出一次\n"
        "字段（名称  标签  默认文字  可取；超出范围的数不予计算）：\n";
    const Fields defaults;
    for (const FieldInfo& f : fieldTable()) {
        const std::string name(f.name);
        std::string label(f.caption);
        if (!f.unit.empty()) label.append("(").append(f.unit).append(")");
        // Names are padded to four columns. The subtraction is unsigned, so a field name longer
        // than four bytes would wrap round and make the string constructor throw; the settings and
        // project texts below have the same limit at nine.
        text += "  " + name + std::string(4 - name.size(), ' ') + label + "  " + defaults.*f.text +
                "  " + fieldRangeText(f) + "\n";
    }
    text += "第六节的设置（名称  标签  默认文字  可取）：\n";
    const design::SettingTexts settings;
    for (const design::SettingInfo& s : design::settingTable()) {
        const std::string name(s.name);
        std::string choices;
        for (const std::string_view c : s.choices)
            choices.append(choices.empty() ? "" : "、").append(c);
        // A setting without listed choices is numeric, and its range is shown instead.
        if (choices.empty()) choices = std::string(s.range) + " 的数";
        text += "  " + name + std::string(9 - name.size(), ' ') + design::settingCaption(s) + "  " +
                settings.*s.text + "  " + choices + "\n";
    }
    text += "工程信息（名称  标签；默认为空，只写入 RTF 计算书，至多 " +
            std::to_string(io::projectTextMaxChars) + " 个字）：\n";
    for (const io::ProjectText& t : io::projectTexts()) {
        const std::string name(t.name);
        text += "  " + name + std::string(9 - name.size(), ' ') + std::string(t.label) + "\n";
    }
    // These numbers repeat the exit constants of options.h and must be changed together with them.
    text += "退出状态：0 成功，1 写入失败，2 输入错误，64 用法错误\n";
    return text;
}

} // namespace varkel::cli
