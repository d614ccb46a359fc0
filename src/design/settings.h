// The settings of section 六: as typed (like the input fields), their labels, and the values
// read from them.
#pragma once

#include "numbers/error.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::design {

enum class Concrete { C25, C30, C35, C40 };
enum class Steel { HPB300, HRB335, HRB400 };
// The direction of a wall's bars, and of the moments they carry.
enum class Direction { Horizontal, Vertical };

// The inner layer's direction when d is the outer's, and the other way round.
constexpr Direction otherDirection(Direction d) {
    return d == Direction::Horizontal ? Direction::Vertical : Direction::Horizontal;
}

// Every setting as the dialog, the input file, the command line and the batch columns hold it:
// the text as typed or picked. The defaults are the section's defaults.
struct SettingTexts {
    std::string concrete = "C30";
    std::string steel = "HRB400";
    std::string cover = "35";
    std::string bar = "12";
    std::string wlim = "0.20";
    std::string gamma = "1.27";
    std::string psiq = "1.0";
    std::string outer = "水平";
    std::string dT = "0";

    friend bool operator==(const SettingTexts&, const SettingTexts&) = default;
};

struct SettingInfo {
    std::string_view name;   // for NAME=TEXT and the batch columns: "cover"
    std::string_view label;  // "保护层厚度"
    std::string_view symbol; // "c"; empty for a setting that has none
    std::string_view unit;   // "mm"; empty for a plain number or a choice
    std::string SettingTexts::*text;
    // The choices in the order a pick list offers them; empty for a number in a range.
    std::vector<std::string_view> choices;
    // The numbers a setting without choices takes, as its messages say it: "15 到 100".
    std::string_view range = {};
};

// In the order of the dialog and of the book's head.
inline constexpr std::size_t settingCount = 9;
const std::array<SettingInfo, settingCount>& settingTable();

// nullptr when no setting has that name.
const SettingInfo* findSetting(std::string_view name);

// The caption of a setting in the dialog: label, symbol and unit, e.g. "保护层厚度 c (mm)".
std::string settingCaption(const SettingInfo& setting);

// How an error names a setting: its caption and its name, e.g. "保护层厚度 c (mm) (cover)".
std::string settingTitle(const SettingInfo& setting);

// The values the section computes with.
struct Settings {
    Concrete concrete = Concrete::C30;
    Steel steel = Steel::HRB400;
    double cover = 35;  // mm, to the outer bars
    int bar = 12;       // bar diameter d (mm)
    double wlim = 0.20; // crack width limit (mm)
    double gamma = 1.27;
    double psiq = 1.0;
    Direction outer = Direction::Horizontal; // whose bars lie outside the other's
    double dT = 0; // temperature difference across the wall (°C); 0: no temperature moment

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings read from their texts. A number is read as a field's text is, blanks at both
// ends dropped; a choice of numbers (bar, wlim) is matched by value, so "0.2" is the choice
// "0.20". The error names the first setting at fault, in the order of settingTable.
Result<Settings> readSettings(const SettingTexts& texts);

// "C30", "HRB400", "水平" / "竖向": the texts the book prints for a choice.
std::string_view concreteName(Concrete c);
std::string_view steelName(Steel s);
std::string_view directionName(Direction d);

} // namespace varkel::design
