// The command line of varkel-report, parsed into plain data. Kept in a header so that the tests
// can parse without starting the program.
#pragma once

#include "calc/fields.h"
#include "design/settings.h"
#include "io/encoding.h"
#include "io/input_file.h"
#include "numbers/error.h"
#include "run/run.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::cli {

inline constexpr int exitOk = 0;
inline constexpr int exitWriteFailed = 1;
inline constexpr int exitBadInput = 2;
inline constexpr int exitUsage = 64; // EX_USAGE of sysexits.h

// NAME=TEXT of a field or a setting, as given.
struct Assignment {
    std::string name;
    std::string text;
};

struct Options {
    // The defaults, or the texts of --input FILE, with NAME=TEXT on top.
    Fields fields;
    // Section 六 and its settings: --input FILE's design object, then --design and the settings'
    // NAME=TEXT. The run checks the settings whether or not the section is on.
    RunOptions run;
    std::vector<Assignment> assignments; // every NAME=TEXT, in order
    bool design = false;                 // --design: the book includes section 六
    std::optional<std::string>
        inputFile; // --input FILE: the fields and design object to start from
    std::optional<std::string> saveInput; // --save-input FILE: where to write the texts as a file
    bool inputHadDesign = false;          // the input file held a design object
    std::vector<io::JsonMember> inputOtherMembers; // and these members, kept on --save-input
    io::ProjectTexts project;                      // the input file's project texts, kept too
    std::optional<std::string> outFile;            // -o FILE; standard output without it
    std::optional<std::string> date;               // --date TEXT; the local time without it
    std::optional<io::Encoding> encoding;          // --encoding; by destination without it
    std::optional<std::string> batch;              // --batch TABLE: one report per row of TABLE
    std::optional<std::string> outDir;             // --out DIR: where a batch writes its files
    std::optional<unsigned> jobs;                  // --jobs N; the machine's cores without it
    bool ignoreUnknownColumns = false; // --ignore-unknown-columns: a batch table's columns
                                       // that name no field are left unused, not refused
    bool help = false;

    // GBK for report files, UTF-8 for a terminal, unless asked otherwise.
    io::Encoding effectiveEncoding() const {
        return encoding.value_or(outFile || batch ? io::Encoding::Gbk : io::Encoding::Utf8);
    }
};

inline constexpr unsigned maxJobs = 1024;
inline constexpr std::size_t maxDateBytes = 64;

// The options, or what is wrong with the command line, in Chinese.
using ParseResult = Result<Options>;

inline ParseResult usageError(std::string error) {
    return Error{std::move(error), {}, {}};
}

inline std::optional<io::Encoding> encodingNamed(std::string_view name) {
    if (name == "gbk") return io::Encoding::Gbk;
    if (name == "utf-8") return io::Encoding::Utf8;
    return std::nullopt;
}

// A field's or a setting's text; false when no field or setting has the name.
inline bool assign(Fields& fields, design::SettingTexts& settings, const Assignment& a) {
    if (const FieldInfo* field = findField(a.name)) {
        fields.*field->text = a.text;
        return true;
    }
    if (const design::SettingInfo* setting = design::findSetting(a.name)) {
        settings.*setting->text = a.text;
        return true;
    }
    return false;
}

// NAME=TEXT: the text is everything after the first "=", as typed, even when empty.
inline std::string setText(Options& o, std::string_view arg) {
    const auto eq = arg.find('=');
    if (eq == std::string_view::npos) return "参数“" + std::string(arg) + "”不是 NAME=TEXT";
    Assignment a{std::string(arg.substr(0, eq)), std::string(arg.substr(eq + 1))};
    if (!assign(o.fields, o.run.settings, a)) return "没有名为“" + a.name + "”的字段或设置";
    o.assignments.push_back(std::move(a));
    return {};
}

// Puts an input file's texts under the command line's: its fields and design object first,
// then --design and every NAME=TEXT.
inline void useInputSet(Options& o, io::InputSet set) {
    o.fields = std::move(set.fields);
    o.run = io::runOptions(set);
    o.run.sectionSix = o.run.sectionSix || o.design;
    for (const Assignment& a : o.assignments)
        assign(o.fields, o.run.settings, a);
    o.inputHadDesign = set.design.has_value();
    o.inputOtherMembers = std::move(set.otherMembers);
    o.project = std::move(set.project);
}

// What --save-input writes: the fields; the design object when the command line or the input
// file gave section 六 or a setting, so that a file of fields alone stays one; the input file's
// members this program does not know.
inline io::InputSet setToSave(const Options& o) {
    io::InputSet set{o.fields, {}, o.inputOtherMembers, std::nullopt};
    set.project = o.project;
    const bool settingGiven =
        std::any_of(o.assignments.begin(), o.assignments.end(),
                    [](const Assignment& a) { return design::findSetting(a.name) != nullptr; });
    if (o.design || settingGiven || o.inputHadDesign)
        set.design = io::DesignChoice{o.run.sectionSix, o.run.settings, {}};
    return set;
}

// Digits only, 1 to maxJobs.
inline std::optional<unsigned> jobCount(std::string_view text) {
    unsigned n = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, n);
    if (error != std::errc() || at != end || n == 0 || n > maxJobs) return std::nullopt;
    return n;
}

// The closing line's date stays one line of the book: no control character (C0, DEL, C1) and no
// line or paragraph separator, and a length that a date could have.
inline std::string dateProblem(std::string_view date) {
    if (date.size() > maxDateBytes)
        return "--date 的文字超过 " + std::to_string(maxDateBytes) + " 字节";
    for (std::size_t i = 0; i < date.size(); ++i) {
        const auto u = static_cast<unsigned char>(date[i]);
        const auto next = [&](std::size_t k) {
            return i + k < date.size() ? static_cast<unsigned char>(date[i + k]) : 0u;
        };
        const bool c1 = u == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F;
        const bool separator = u == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9);
        if (u < 0x20 || u == 0x7F || c1 || separator) return "--date 的文字不能含有控制字符或换行";
    }
    return {};
}

inline std::string setOption(Options& o, std::string_view option, std::string_view value) {
    if (value.empty() && (option == "-o" || option == "--batch" || option == "--out" ||
                          option == "--input" || option == "--save-input"))
        return "选项 " + std::string(option) + " 的参数不能为空";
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
                   std::string(value) + "”";
    } else if (!(o.encoding = encodingNamed(value)))
        return "--encoding 只能是 gbk 或 utf-8，而不是“" + std::string(value) + "”";
    return {};
}

inline bool takesValue(std::string_view option) {
    for (const std::string_view known :
         {"-o", "--date", "--encoding", "--batch", "--out", "--jobs", "--input", "--save-input"})
        if (option == known) return true;
    return false;
}

// An option and its value; i moves on to the value.
inline std::string takeOption(Options& o, const std::vector<std::string_view>& args,
                              std::size_t& i) {
    const std::string option(args[i]);
    if (!takesValue(option)) return "不认识的选项“" + option + "”";
    if (++i == args.size()) return "选项 " + option + " 缺少参数";
    return setOption(o, option, args[i]);
}

// A batch writes into a folder, never to one file; the folder and the thread count belong to it.
inline std::string batchConflict(const Options& o) {
    if (o.batch && !o.outDir) return "--batch 需要 --out DIR";
    if (o.batch && o.outFile) return "--batch 与 -o 不能同时使用";
    if (!o.batch && o.outDir) return "--out 只用于 --batch";
    if (!o.batch && o.jobs) return "--jobs 只用于 --batch";
    if (!o.batch && o.ignoreUnknownColumns) return "--ignore-unknown-columns 只用于 --batch";
    if (o.batch && o.saveInput) return "--batch 与 --save-input 不能同时使用";
    return {};
}

// args without the program name.
inline ParseResult parseArguments(const std::vector<std::string_view>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string error;
        if (args[i] == "--help")
            o.help = true;
        else if (args[i] == "--ignore-unknown-columns")
            o.ignoreUnknownColumns = true;
        else if (args[i] == "--design")
            o.design = o.run.sectionSix = true;
        else if (args[i].starts_with('-'))
            error = takeOption(o, args, i);
        else
            error = setText(o, args[i]);
        if (!error.empty()) return usageError(std::move(error));
    }
    if (std::string error = batchConflict(o); !error.empty()) return usageError(std::move(error));
    return o;
}

// The usage text, with each field's label and default text.
inline std::string usageText() {
    std::string text =
        "用法：varkel-report [--input FILE] [NAME=TEXT ...] [--design] [-o FILE] [--date TEXT] "
        "[--encoding gbk|utf-8] [--help]\n"
        "      varkel-report [--input FILE] [NAME=TEXT ...] [--design] --save-input FILE "
        "[-o FILE]\n"
        "      varkel-report --batch TABLE.csv --out DIR [--jobs N] "
        "[--ignore-unknown-columns] [--input FILE] [NAME=TEXT ...] [--design] [--date TEXT] "
        "[--encoding gbk|utf-8]\n"
        "  NAME=TEXT          字段或设置 NAME 取文字 TEXT（第一个“=”之后的全部文字）\n"
        "                     批量计算时用于表格中没有的字段和设置\n"
        "  --input FILE       从输入文件 FILE（.varkel）取字段和第六节设置，NAME=TEXT 在其上\n"
        "  --save-input FILE  把字段和设置写入输入文件 FILE；不给出 -o 时不计算\n"
        "  --design           计算书包括第六节 配筋及裂缝验算\n"
        "  -o FILE            报告写入文件 FILE（默认 GBK 编码）\n"
        "                     不给出时报告写到标准输出（默认 UTF-8 编码）\n"
        "  --date TEXT        结束行的时间文字（默认为当前本地时间；至多 64 字节，\n"
        "                     不含控制字符）\n"
        "  --encoding ENC     gbk 或 utf-8\n"
        "  --batch TABLE.csv  表格每行一个水池（首行为字段名或设置名，可有 id 列），\n"
        "                     计算书写入 DIR/<id>.txt，汇总写入 DIR/summary.csv\n"
        "  --out DIR          批量计算的输出文件夹（不存在时创建）\n"
        "  --jobs N           批量计算的线程数（默认为本机核数）\n"
        "  --ignore-unknown-columns\n"
        "                     表头中不是字段名或设置名的列不用（默认拒绝整个表格）\n"
        "  --help             显示本说明\n"
        "字段（名称  标签  默认文字  可取；超出范围的数不予计算）：\n";
    const Fields defaults;
    for (const FieldInfo& f : fieldTable()) {
        const std::string name(f.name);
        std::string label(f.caption);
        if (!f.unit.empty()) label.append("(").append(f.unit).append(")");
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
        if (choices.empty()) choices = std::string(s.range) + " 的数";
        text += "  " + name + std::string(9 - name.size(), ' ') + design::settingCaption(s) + "  " +
                settings.*s.text + "  " + choices + "\n";
    }
    text += "退出状态：0 成功，1 写入失败，2 输入错误，64 用法错误\n";
    return text;
}

} // namespace varkel::cli
