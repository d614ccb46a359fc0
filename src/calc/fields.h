// The sixteen input fields of a pool: their texts, labels and defaults.
#pragma once

#include <array>
#include <cstddef>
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

struct FieldInfo {
    Field field;
    std::string_view name;  // the field's symbol, also its control name
    std::string_view label; // the caption beside the field
    std::string Fields::*text;
    std::vector<std::string_view> picks; // pick list, in order
};

// In the order of the input window's field table, that of Field.
const std::array<FieldInfo, fieldCount>& fieldTable();

const FieldInfo& fieldInfo(Field field);

// The field of that symbol, for names that come from outside (the command line, a table's
// head); nullptr when no field has that name.
const FieldInfo* findField(std::string_view name);

// How an error names a field: its label and its symbol, e.g. "池壁高度(mm)= (H0)".
std::string fieldTitle(const FieldInfo& field);

// a / b, the divisor being the field's number; when b is 0 the run stops as for divide, with
// the field's title in the message and the field named as the one at fault.
double divideByField(double a, double b, Field divisor);

} // namespace varkel
