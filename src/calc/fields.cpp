#include "calc/fields.h"

#include "numbers/quantity.h"
#include "numbers/utf8.h"

namespace varkel {
namespace {

const std::vector<std::string_view> lengths = {"3000", "4000", "5000",  "6000",  "7000",
                                               "8000", "9000", "10000", "11000", "12000"};

// The ranges of the table below: above (> low) or from (≥ low), each up to and including high.
constexpr FieldRange above(double high, std::string_view highText) {
    return {.low = 0,
            .lowText = "0",
            .lowTaken = false,
            .high = high,
            .highText = highText,
            .highTaken = true};
}

constexpr FieldRange from(double high, std::string_view highText) {
    return {.low = 0,
            .lowText = "0",
            .lowTaken = true,
            .high = high,
            .highText = highText,
            .highTaken = true};
}

constexpr FieldRange withCheck(FieldRange r, RangeCheck check) {
    r.check = check;
    return r;
}

// The lengths of a pool's outline and height, its plates, its cover and the ground water reach
// far beyond any pool that is built; the bounds are there to catch a mistyped sign or digit,
// not to judge a design.
const FieldRange outline = above(200000, "200000");
const FieldRange plate = above(5000, "5000");
const FieldRange cover = from(20000, "20000");

// The unit of the label beside the field. The angle's label has none: its messages say °.
constexpr std::string_view mm = "mm";

} // namespace

const std::array<FieldInfo, fieldCount>& fieldTable() {
    static const std::array<FieldInfo, fieldCount> table = {{
        {Field::H, "H", "水池长度(mm)=", &Fields::H, lengths, "水池长度", mm, outline},
        {Field::B, "B", "水池宽度(mm)=", &Fields::B, lengths, "水池宽度", mm, outline},
        {Field::h4,
         "h4",
         "池壁厚度(mm)=",
         &Fields::h4,
         {"200", "250", "300"},
         "池壁厚度",
         mm,
         plate},
        {Field::ht,
         "ht",
         "覆土厚度(mm)=",
         &Fields::ht,
         {"500", "700", "900", "1200"},
         "覆土厚度",
         mm,
         cover},
        {Field::H0,
         "H0",
         "池壁高度(mm)=",
         &Fields::H0,
         {"2000", "2200", "2400", "2600", "2800", "3000", "3200", "3400", "3600", "3800", "3900",
          "4000", "4200", "4500", "4800"},
         "池壁高度",
         mm,
         outline},
        {Field::h1,
         "h1",
         "底板厚度(mm)=",
         &Fields::h1,
         {"250", "300", "350", "400", "450", "500"},
         "底板厚度",
         mm,
         plate},
        {Field::h2,
         "h2",
         "顶板厚度(mm)=",
         &Fields::h2,
         {"100", "120", "150", "180", "200"},
         "顶板厚度",
         mm,
         [] {
             FieldRange r = plate;
             r.zeroMeans = "敞口水池";
             return r;
         }()},
        {Field::C1,
         "C1",
         "底板外伸(mm)=",
         &Fields::C1,
         {"200", "250", "300"},
         "底板外伸",
         mm,
         cover},
        {Field::P1,
         "P1",
         "池顶活荷载(KN/m2)=",
         &Fields::P1,
         {"1.5", "2.0", "2.5", "3.0"},
         "池顶活荷载",
         "KN/m2",
         from(1000, "1000")},
        {Field::R,
         "R",
         "地基容许承载力(KPa)=",
         &Fields::R,
         {"100", "120", "150", "180"},
         "地基容许承载力",
         "KPa",
         above(10000, "10000")},
        {Field::D1,
         "D1",
         "土壤内摩擦角=",
         &Fields::D1,
         {"20", "30", "35"},
         "土壤内摩擦角",
         "°",
         {.low = 0,
          .lowText = "0",
          .lowTaken = true,
          .high = 90,
          .highText = "90",
          .highTaken = false}},
        {Field::Hw,
         "Hw",
         "池内水位(mm)=",
         &Fields::Hw,
         {"1000", "2000", "2800", "3000"},
         "池内水位",
         mm,
         withCheck(outline, RangeCheck::Never)},
        {Field::n1,
         "n1",
         "支柱数=",
         &Fields::n1,
         {"1", "2", "3", "4", "6", "8"},
         "支柱数",
         "",
         [] {
             FieldRange r = withCheck(from(10000, "10000"), RangeCheck::CoveredPool);
             r.whole = true;
             return r;
         }()},
        {Field::a1,
         "a1",
         "支柱尺寸(mm)",
         &Fields::a1,
         {"300", "350", "400"},
         "支柱尺寸",
         mm,
         withCheck(plate, RangeCheck::WithColumns)},
        {Field::Hd,
         "Hd",
         "高于底板(mm)=",
         &Fields::Hd,
         {"500", "1000", "1500", "2000", "2500"},
         "高于底板",
         mm,
         [] {
             FieldRange r = from(200000, "200000");
             r.lowHint = "地下水位在底板以下时请填 0";
             return r;
         }()},
        {Field::Kf,
         "Kf",
         "抗浮安全系数=",
         &Fields::Kf,
         {"1.10", "1.15"},
         "抗浮安全系数",
         "",
         {.low = 1.0,
          .lowText = "1.0",
          .lowTaken = true,
          .high = 10,
          .highText = "10",
          .highTaken = true,
          .check = RangeCheck::GroundWaterAbove}},
    }};
    return table;
}

const FieldInfo& fieldInfo(Field field) {
    return fieldTable()[static_cast<std::size_t>(field)];
}

const FieldInfo* findField(std::string_view name) {
    for (const auto& f : fieldTable())
        if (f.name == name) return &f;
    return nullptr;
}

std::string fieldTitle(const FieldInfo& field) {
    std::string title(field.caption);
    title.append(" ").append(field.name);
    if (!field.unit.empty()) title.append(" (").append(field.unit).append(")");
    return title;
}

namespace {

std::string lowWords(const FieldRange& r) {
    return std::string(r.lowTaken ? "不小于 " : "大于 ") + std::string(r.lowText);
}

std::string highWords(const FieldRange& r) {
    return std::string(r.highTaken ? "不大于 " : "小于 ") + std::string(r.highText);
}

// A unit after a number: "5000 mm", but "90°".
std::string withUnit(std::string text, std::string_view unit) {
    if (unit.empty()) return text;
    if (unit != "°") text += ' ';
    return text.append(unit);
}

} // namespace

std::string fieldRangeText(const FieldInfo& field) {
    const FieldRange& r = field.range;
    if (r.check == RangeCheck::Never) return "不检查（计算时取池壁高度 H0）";
    std::string text;
    if (r.whole) text += "整数，";
    if (!r.zeroMeans.empty()) text += "0（" + std::string(r.zeroMeans) + "）或";
    text += lowWords(r) + "，" + withUnit(highWords(r), field.unit);
    switch (r.check) {
    case RangeCheck::CoveredPool:
        return text + "（敞口水池不检查，计算时取 0）";
    case RangeCheck::WithColumns:
        return text + "（支柱数 n1 为 0 时不检查）";
    case RangeCheck::GroundWaterAbove:
        return text + "（高于底板 Hd 为 0 时不检查）";
    case RangeCheck::Always:
    case RangeCheck::Never:
        break;
    }
    return text;
}

std::optional<std::string> rangeFault(const FieldInfo& field, double value) {
    const FieldRange& r = field.range;
    if (r.check == RangeCheck::Never) return std::nullopt;
    if (!r.zeroMeans.empty() && value == 0) return std::nullopt;
    if (r.lowTaken ? !(value >= r.low) : !(value > r.low)) {
        if (!r.zeroMeans.empty())
            return "必须为 0（" + std::string(r.zeroMeans) + "）或" + lowWords(r);
        return "必须" + lowWords(r);
    }
    if (r.highTaken ? !(value <= r.high) : !(value < r.high)) return "必须" + highWords(r);
    if (r.whole && value != static_cast<double>(static_cast<long long>(value))) return "必须是整数";
    return std::nullopt;
}

namespace {

// Reads one field as a number; a text that is none stops the run before anything is written.
double readField(const Fields& f, Field field) {
    const FieldInfo& info = fieldInfo(field);
    const std::string& text = f.*info.text;
    if (const auto v = readNumber(text)) return *v;
    if (text.find_first_not_of(' ') == std::string::npos)
        stopRun("输入错误：" + fieldTitle(info) + " 为空，需要填入一个数", std::string(info.name));
    stopRun("输入错误：" + fieldTitle(info) + " 的内容“" + echoed(text) + "”不是数",
            std::string(info.name));
}

// Whether the field's range applies, from the fields read before it.
bool checked(RangeCheck check, const FieldNumbers& read) {
    switch (check) {
    case RangeCheck::Always:
        return true;
    case RangeCheck::Never:
        return false;
    case RangeCheck::CoveredPool:
        return read[Field::h2] != 0;
    case RangeCheck::WithColumns:
        return read[Field::n1] > 0;
    case RangeCheck::GroundWaterAbove:
        return read[Field::Hd] > 0;
    }
    return true;
}

// Reads the field and holds it to its range, where its case asks it.
void readChecked(const Fields& f, Field field, FieldNumbers& read) {
    const FieldInfo& info = fieldInfo(field);
    const double v = readField(f, field);
    if (checked(info.range.check, read))
        if (const auto fault = rangeFault(info, v)) {
            std::string message = "输入错误：" + fieldTitle(info) + " " + *fault + "，而不是“" +
                                  echoed(f.*info.text) + "”";
            if (v < info.range.low && !info.range.lowHint.empty())
                message.append("；").append(info.range.lowHint);
            stopRun(std::move(message), std::string(info.name));
        }
    read.values[static_cast<std::size_t>(field)] = v;
}

} // namespace

FieldNumbers readFields(Fields& f) {
    FieldNumbers read;
    readChecked(f, Field::h2, read);
    // Not = "0": GCC 12 warns falsely (-Wrestrict) on that assignment at -O3.
    if (read[Field::h2] == 0) f.n1.assign(1, '0');
    f.Hw = f.H0;
    for (const Field field :
         {Field::H, Field::B, Field::h4, Field::ht, Field::H0, Field::h1, Field::C1, Field::P1,
          Field::R, Field::D1, Field::n1, Field::a1, Field::Hd})
        readChecked(f, field, read);
    if (read[Field::Hd] > 0) readChecked(f, Field::Kf, read);
    return read;
}

Status checkFields(const Fields& fields) {
    Fields f = fields;
    try {
        readFields(f);
    } catch (const RunStopped& stopped) {
        return stopped.error;
    }
    return {};
}

double divideByField(double a, double b, Field divisor) {
    if (b == 0) {
        const FieldInfo& info = fieldInfo(divisor);
        stopRun("计算中断：除数 " + fieldTitle(info) + " 为 0", std::string(info.name));
    }
    return a / b;
}

} // namespace varkel
