#include "design/settings.h"

#include "numbers/quantity.h"

#include <optional>

namespace varkel::design {
namespace {

constexpr std::array<std::string_view, 4> concreteNames{"C25", "C30", "C35", "C40"};
constexpr std::array<std::string_view, 3> steelNames{"HPB300", "HRB335", "HRB400"};
constexpr std::array<std::string_view, 2> directionNames{"水平", "竖向"};
constexpr std::array<int, 9> bars{8, 10, 12, 14, 16, 18, 20, 22, 25};
constexpr std::array<double, 2> crackLimits{0.20, 0.25};

const SettingInfo& setting(std::string_view name) {
    return *findSetting(name);
}

Error settingError(const SettingInfo& s, const std::string& what) {
    return {"输入错误：" + settingTitle(s) + what, std::string(s.name), {}};
}

Error notAChoice(const SettingInfo& s, const std::string& text) {
    std::string list;
    for (const std::string_view c : s.choices)
        list += (list.empty() ? "" : "、") + std::string(c);
    return settingError(s, " 只能是 " + list + "，而不是“" + text + "”");
}

// The index of the choice the text names, exactly but for blanks at both ends.
template <std::size_t N>
Result<std::size_t> choice(const SettingInfo& s, const std::string& text,
                           const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (withoutBlanks(text) == names[i]) return i;
    return notAChoice(s, text);
}

// The index of the choice whose number the text reads as.
template <class T, std::size_t N>
Result<std::size_t> numberChoice(const SettingInfo& s, const std::string& text,
                                 const std::array<T, N>& values) {
    if (const auto v = readNumber(text))
        for (std::size_t i = 0; i < N; ++i)
            if (*v == values[i]) return i;
    return notAChoice(s, text);
}

Result<double> number(const SettingInfo& s, const std::string& text) {
    if (const auto v = readNumber(text)) return *v;
    if (withoutBlanks(text).empty()) return settingError(s, " 为空，需要填入一个数");
    return settingError(s, " 的内容“" + text + "”不是数");
}

// A number from low to high, both included.
Result<double> numberIn(const SettingInfo& s, const std::string& text, double low, double high) {
    const Result<double> v = number(s, text);
    if (!v) return v;
    if (*v < low || *v > high)
        return settingError(s, " 须在 " + std::string(s.range) + " 之间，而不是“" + text + "”");
    return v;
}

} // namespace

const std::array<SettingInfo, settingCount>& settingTable() {
    static const std::array<SettingInfo, settingCount> table = {{
        {"concrete",
         "混凝土强度等级",
         "",
         "",
         &SettingTexts::concrete,
         {concreteNames.begin(), concreteNames.end()}},
        {"steel", "钢筋级别", "", "", &SettingTexts::steel, {steelNames.begin(), steelNames.end()}},
        {"cover", "保护层厚度", "c", "mm", &SettingTexts::cover, {}, "15 到 100"},
        {"bar",
         "钢筋直径",
         "d",
         "mm",
         &SettingTexts::bar,
         {"8", "10", "12", "14", "16", "18", "20", "22", "25"}},
        {"wlim", "裂缝宽度限值", "wlim", "mm", &SettingTexts::wlim, {"0.20", "0.25"}},
        {"gamma", "荷载分项系数", "γ", "", &SettingTexts::gamma, {}, "1.0 到 2.0"},
        {"psiq", "准永久值系数", "ψq", "", &SettingTexts::psiq, {}, "大于 0 且不大于 1.0"},
        {"outer",
         "外层钢筋",
         "",
         "",
         &SettingTexts::outer,
         {directionNames.begin(), directionNames.end()}},
        {"dT", "池壁内外温差", "ΔT", "°C", &SettingTexts::dT, {}, "0 到 30"},
    }};
    return table;
}

const SettingInfo* findSetting(std::string_view name) {
    for (const SettingInfo& s : settingTable())
        if (s.name == name) return &s;
    return nullptr;
}

std::string settingCaption(const SettingInfo& s) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + string at -O3.
    std::string caption(s.label);
    if (!s.symbol.empty()) caption.append(" ").append(s.symbol);
    if (!s.unit.empty()) caption.append(" (").append(s.unit).append(")");
    return caption;
}

std::string settingTitle(const SettingInfo& s) {
    return settingCaption(s) + " (" + std::string(s.name) + ")";
}

Result<Settings> readSettings(const SettingTexts& t) {
    Settings s;
    const auto concrete = choice(setting("concrete"), t.concrete, concreteNames);
    if (!concrete) return concrete.error();
    s.concrete = static_cast<Concrete>(*concrete);

    const auto steel = choice(setting("steel"), t.steel, steelNames);
    if (!steel) return steel.error();
    s.steel = static_cast<Steel>(*steel);

    const auto cover = numberIn(setting("cover"), t.cover, 15, 100);
    if (!cover) return cover.error();
    s.cover = *cover;

    const auto bar = numberChoice(setting("bar"), t.bar, bars);
    if (!bar) return bar.error();
    s.bar = bars[*bar];

    const auto wlim = numberChoice(setting("wlim"), t.wlim, crackLimits);
    if (!wlim) return wlim.error();
    s.wlim = crackLimits[*wlim];

    const auto gamma = numberIn(setting("gamma"), t.gamma, 1.0, 2.0);
    if (!gamma) return gamma.error();
    s.gamma = *gamma;

    const SettingInfo& psiqInfo = setting("psiq");
    const auto psiq = number(psiqInfo, t.psiq);
    if (!psiq) return psiq.error();
    if (!(*psiq > 0 && *psiq <= 1.0))
        return settingError(psiqInfo,
                            " 须" + std::string(psiqInfo.range) + "，而不是“" + t.psiq + "”");
    s.psiq = *psiq;

    const auto outer = choice(setting("outer"), t.outer, directionNames);
    if (!outer) return outer.error();
    s.outer = static_cast<Direction>(*outer);

    const auto dT = numberIn(setting("dT"), t.dT, 0, 30);
    if (!dT) return dT.error();
    s.dT = *dT;
    return s;
}

std::string_view concreteName(Concrete c) {
    return concreteNames[static_cast<std::size_t>(c)];
}

std::string_view steelName(Steel s) {
    return steelNames[static_cast<std::size_t>(s)];
}

std::string_view directionName(Direction d) {
    return directionNames[static_cast<std::size_t>(d)];
}

} // namespace varkel::design
