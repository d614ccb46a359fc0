// The sixteen input fields of a pool: their texts, labels, defaults and the numbers they take.
#pragma once

#include "numbers/error.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varkel {

// Every input lives only as the text of its field, exactly as typed or picked.
struct Fields {
    std::string H = "3000";
    std::string B = "3000";
    std::string h4 = "200";
    std::string ht = "500";
    std::string H0 = "2400";
    std::string h1 = "200";
    std::string h2 = "100";
    std::string C1 = "200";
    std::string P1 = "1.5";
    std::string R = "90";
    std::string D1 = "30";
    std::string Hw = "2400";
    std::string n1 = "1";
    std::string a1 = "300";
    std::string Hd = "500";
    std::string Kf = "1.10";
};

// The fields in the order of the input window's field table.
enum class Field { H, B, h4, ht, H0, h1, h2, C1, P1, R, D1, Hw, n1, a1, Hd, Kf };
inline constexpr std::size_t fieldCount = 16;

// When a field's number is held to its range. Whatever the case, a field the run reads must
// read as a number.
enum class RangeCheck {
    Always,
    Never,            // Hw: the run replaces it by H0
    CoveredPool,      // n1: an open pool (h2 = 0) has no columns, and the run sets n1 to 0
    WithColumns,      // a1: only when n1 > 0
    GroundWaterAbove, // Kf: only when Hd > 0; both anti-floating checks are skipped otherwise
};

// The numbers a field's text may read as: from low to high, each end taken or not.
struct FieldRange {
    double low;
    std::string_view lowText; // as messages and tooltips write the bound: "1.0"
    bool lowTaken;            // ≥ low, else > low
    double high;
    std::string_view highText;
    bool highTaken; // ≤ high, else < high
    // What 0 means when it is taken besides the range ("敞口水池" for h2); empty when it is not.
    std::string_view zeroMeans = {};
    bool whole = false; // a whole number: n1
    RangeCheck check = RangeCheck::Always;
    std::string_view lowHint = {}; // what a number below the range may have meant to say
};

struct FieldInfo {
    Field field;
    std::string_view name;  // the field's symbol, also its control name
    std::string_view label; // the caption beside the field in the input window: "池壁厚度(mm)="
    std::string Fields::*text;
    std::vector<std::string_view> picks; // pick list, in order
    std::string_view caption;            // the label's words alone: "池壁厚度"
    std::string_view unit;               // "mm"; empty for a count or a factor
    FieldRange range;
};

// In the order of the input window's field table, that of Field.
const std::array<FieldInfo, fieldCount>& fieldTable();

const FieldInfo& fieldInfo(Field field);

// The field of that symbol, for names that come from outside (the command line, a table's
// head); nullptr when no field has that name.
const FieldInfo* findField(std::string_view name);

// How a message names a field: its caption, its symbol and its unit, e.g. "池壁高度 H0 (mm)".
std::string fieldTitle(const FieldInfo& field);

// A field's range in words, for a tooltip or a usage text, with the case in which it is not
// checked: "大于 0，不大于 200000 mm", "不小于 1.0，不大于 10（Hd 为 0 时不检查）".
std::string fieldRangeText(const FieldInfo& field);

// What is wrong with the number against the field's range ("必须大于 0"), whatever the case
// in which it is checked; empty when it lies in the range.
std::optional<std::string> rangeFault(const FieldInfo& field, double value);

// Each field's number as the run reads it, by Field. A field the run does not read stays 0: Hw,
// and Kf when Hd is not above 0.
struct FieldNumbers {
    std::array<double, fieldCount> values{};
    double operator[](Field f) const { return values[static_cast<std::size_t>(f)]; }
};

// Sets the texts as the run takes them (n1 "0" for an open pool, Hw the text of H0), then reads
// every field the run uses, each checked against its range as soon as it is read, in the order
// the run has always read them: h2 first, then the window's order. Stops the run (RunStopped)
// at the first field at fault, naming it.
FieldNumbers readFields(Fields& fields);

// The fields checked as a run checks them, in the same order, without a run: each text that
// the run reads must read as a number, and each number must lie in its range where the case
// asks it. The error names the first field at fault.
Status checkFields(const Fields& fields);

// a / b, the divisor being the field's number; when b is 0 the run stops as for divide, with
// the field's title in the message and the field named as the one at fault.
double divideByField(double a, double b, Field divisor);

} // namespace varkel
