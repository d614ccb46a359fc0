// The input window's form as it was drawn: the caption, the place of every control in twips
// (relative to the client area below the menu bar, or to its group), the verse and the credit
// lines. The window builds itself from these tables and holds no place of its own.
#pragma once

#include "app/twips.h"
#include "calc/fields.h"
#include "io/input_document.h"

#include <QRect>

#include <array>
#include <cstddef>

namespace varkel::app::form {

inline constexpr char16_t caption[] = u"Varkel程序V2.2版    2002年7月23日更新";

// The window's place and its client area's size, without the menu bar.
inline constexpr int left = 765, top = 840, width = 10050, height = 7260;

struct Place {
    int left, top, width, height;
    constexpr QRect rect() const { return twipsRect(left, top, width, height); }
};

// Frame1 to Frame4, groups without titles.
inline constexpr std::array<Place, 4> groups = {{
    {7680, 0, 2295, 4335},
    {120, 4440, 5175, 1215},
    {120, 5760, 5175, 735},
    {5400, 4440, 2175, 2055},
}};

// Where a field and its label sit inside their group.
struct FieldPlace {
    Field field;
    std::size_t group; // into groups
    Place box;
    Place label;
    bool centred; // the label's text
};

constexpr Place frame1Label(int top, int width = 1215) {
    return {120, top + 45, width, 255};
}

// In the order of Field.
inline constexpr std::array<FieldPlace, fieldCount> fields = {{
    {Field::H, 0, {1320, 480, 855, 300}, frame1Label(480), true},
    {Field::B, 0, {1320, 960, 855, 300}, frame1Label(960), true},
    {Field::h4, 0, {1320, 1440, 855, 300}, frame1Label(1440), false},
    {Field::ht, 0, {1320, 1920, 855, 300}, frame1Label(1920), true},
    {Field::H0, 0, {1320, 2400, 855, 300}, frame1Label(2400), false},
    {Field::h1, 0, {1320, 2880, 855, 300}, frame1Label(2880, 1335), false},
    {Field::h2, 0, {1320, 3360, 855, 300}, frame1Label(3360), false},
    {Field::C1, 0, {1320, 3840, 855, 300}, frame1Label(3840), false},
    {Field::P1, 1, {2040, 360, 735, 300}, {120, 400, 1815, 255}, false},
    {Field::R, 1, {2040, 780, 735, 300}, {120, 840, 1815, 255}, false},
    {Field::D1, 1, {4200, 360, 855, 300}, {3000, 420, 1215, 255}, false},
    {Field::Hw, 1, {4200, 780, 855, 300}, {3000, 840, 1575, 255}, false},
    {Field::n1, 2, {2520, 270, 615, 300}, {1800, 330, 735, 255}, false},
    {Field::a1, 2, {4320, 270, 735, 300}, {3240, 330, 1215, 255}, false},
    {Field::Hd, 3, {1320, 960, 735, 300}, {120, 1005, 1215, 255}, true},
    {Field::Kf, 3, {1320, 1440, 735, 300}, {120, 1500, 1215, 255}, true},
}};

// The order in which the pick lists are filled at load.
inline constexpr std::array<Field, fieldCount> pickListOrder = {
    Field::P1, Field::a1, Field::n1, Field::H0, Field::ht, Field::h1, Field::h2, Field::h4,
    Field::C1, Field::Hd, Field::H,  Field::B,  Field::Hw, Field::D1, Field::R,  Field::Kf};

struct Text {
    const char16_t* text;
    Place place;
};

// A pair of option buttons in its group, with the caption before them: 有 and 无 of the
// columns, 是 and 否 of the ground water; the first is selected at start.
struct OptionPair {
    std::size_t group;
    Text caption;
    const char* onName;
    Text on;
    const char* offName;
    Text off;
    io::OptionPair which; // the fields it switches: io::pairFields(which)
};

inline constexpr OptionPair columns = {2,
                                       {u"支柱", {120, 330, 495, 375}},
                                       "Option1",
                                       {u"有", {600, 300, 495, 255}},
                                       "Option2",
                                       {u"无", {1200, 300, 495, 255}},
                                       io::OptionPair::Columns};
inline constexpr OptionPair groundWater = {3,
                                           {u"地下水位高于底板", {240, 240, 1575, 255}},
                                           "Option3",
                                           {u"是", {240, 480, 615, 375}},
                                           "Option4",
                                           {u"否", {1200, 480, 615, 375}},
                                           io::OptionPair::GroundWater};

inline constexpr Place sketch = {120, 120, 7380, 4215};
inline constexpr Place verse = {7680, 4560, 2295, 1935};

struct Button {
    const char* name;
    const char16_t* text;
    int left;
    constexpr Place place() const { return {left, 6720, 1200, 375}; }
};

inline constexpr Button calculate = {"Command1", u"计   算", 6120};
inline constexpr Button exit = {"exit", u"退   出", 7440};
inline constexpr Button description = {"Command2", u"说   明", 8760};

// The verse box's lines: the poem, its title and the dedication.
inline constexpr std::array<const char16_t*, 8> verseLines = {
    u" 耕犁千亩实千箱， ", u" 力尽筋疲谁复伤？ ", u" 但得众生皆得饱，", u" 不辞羸病卧残阳。",
    u"——宋诗《病牛》",     u"谨以此程序",         u"献给默默耕耘的",    u"结构设计同行"};

// The credit lines at the bottom left, in blue; those in the official script as marked.
struct Credit {
    const char* name;
    const char16_t* text;
    int left, top;
    bool script;
};

inline constexpr std::array<Credit, 4> credits = {{
    {"LabelAuthor", u"Varkel 开发组", 1080, 6600, true},
    {"LabelMail", u"E-mail: varkel@example.invalid", 3120, 6600, false},
    {"LabelEmployer", u"Varkel 结构计算项目组", 840, 6840, true},
    {"LabelPhone", u"电话：从略", 4320, 6885, false},
}};

} // namespace varkel::app::form
