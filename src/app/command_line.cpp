#include "app/command_line.h"

#include "numbers/utf8.h"

#include <algorithm>
#include <array>

namespace varkel::app {
namespace {

// The options that every Qt program takes (QGuiApplication's, QApplication's and the X11
// platform's), which Qt removes from the arguments it is given: without their dash, those
// followed by a value, those without one and those written NAME=VALUE.
constexpr std::array<std::string_view, 15> qtWithValue{"platform",        "platformpluginpath",
                                                       "platformtheme",   "plugin",
                                                       "qwindowgeometry", "qwindowicon",
                                                       "qwindowtitle",    "session",
                                                       "display",         "geometry",
                                                       "title",           "name",
                                                       "visual",          "style",
                                                       "stylesheet"};
constexpr std::array<std::string_view, 4> qtFlags{"reverse", "widgetcount", "nograb", "dograb"};
constexpr std::array<std::string_view, 3> qtJoined{"style=", "stylesheet=", "qmljsdebugger="};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// An option of Qt's without its dash (Qt takes one dash or two alike), or empty.
std::string_view qtName(std::string_view arg) {
    if (!arg.starts_with('-')) return {};
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    return arg;
}

CommandLine usage(std::string error) {
    CommandLine c;
    c.action = CommandLine::Action::Usage;
    c.error = oneLine("varkel：" + error);
    return c;
}

std::string quoted(std::string_view text) {
    return "“" + echoed(text) + "”";
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string_view>& args) {
    CommandLine c;
    std::vector<std::string_view> files;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!options || arg == "-" || !arg.starts_with('-')) {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options = false;
        } else if (arg == "--help" || arg == "-h") {
            c.action = CommandLine::Action::Help;
            return c;
        } else if (arg == "--version") {
            c.action = CommandLine::Action::Version;
            return c;
        } else if (arg.starts_with("--help=") || arg.starts_with("--version=")) {
            return usage("选项 " + std::string(arg.substr(0, arg.find('='))) + " 不带参数");
        } else if (const std::string_view name = qtName(arg); among(qtWithValue, name)) {
            if (i + 1 == args.size()) return usage("选项 " + echoed(arg) + " 缺少参数");
            c.qt.push_back(i);
            c.qt.push_back(++i);
        } else if (among(qtFlags, name) ||
                   std::any_of(qtJoined.begin(), qtJoined.end(),
                               [&name](std::string_view j) { return name.starts_with(j); })) {
            c.qt.push_back(i);
        } else {
            return usage("不认识的选项" + quoted(arg));
        }
    }
    if (files.size() > 1)
        return usage("只能打开一个输入文件，却给出了 " + std::to_string(files.size()) + " 个：" +
                     quoted(files[0]) + "、" + quoted(files[1]) + (files.size() > 2 ? "……" : ""));
    if (files.size() == 1) {
        if (files[0].empty()) return usage("输入文件的名称是空的");
        c.file = std::string(files[0]);
    }
    return c;
}

std::string_view helpText() {
    return "用法：varkel [文件]\n"
           "打开矩形钢筋混凝土水池的输入窗口，计算并显示计算书；给出一个 .varkel 输入文件时，\n"
           "以它的输入打开。\n"
           "\n"
           "  -h, --help  显示本说明后退出\n"
           "  --version   显示版本后退出\n"
           "  --          其后的参数都是文件名（以“-”开头的文件名用）\n"
           "另外接受 Qt 程序共有的选项（-platform、-style、-session 等）。\n"
           "\n"
           "退出状态：0 正常结束，1 没有图形显示，64 用法错误（不认识的选项，或不止一个文件）。\n"
           "没有图形显示时，计算书可用 varkel-report 在命令行写出（见 varkel-report --help）。\n";
}

} // namespace varkel::app
