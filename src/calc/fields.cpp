#include "calc/fields.h"

#include "numbers/quantity.h"

namespace varkel {
namespace {

const std::vector<std::string_view> lengths = {"3000", "4000", "5000",  "6000",  "7000",
                                               "8000", "9000", "10000", "11000", "12000"};

} // namespace

const std::array<FieldInfo, fieldCount>& fieldTable() {
    static const std::array<FieldInfo, fieldCount> table = {{
        {Field::H, "H", "水池长度(mm)=", &Fields::H, lengths},
        {Field::B, "B", "水池宽度(mm)=", &Fields::B, lengths},
        {Field::h4, "h4", "池壁厚度(mm)=", &Fields::h4, {"200", "250", "300"}},
        {Field::ht, "ht", "覆土厚度(mm)=", &Fields::ht, {"500", "700", "900", "1200"}},
        {Field::H0,
         "H0",
         "池壁高度(mm)=",
         &Fields::H0,
         {"2000", "2200", "2400", "2600", "2800", "3000", "3200", "3400", "3600", "3800", "3900",
          "4000", "4200", "4500", "4800"}},
        {Field::h1, "h1", "底板厚度(mm)=", &Fields::h1, {"250", "300", "350", "400", "450", "500"}},
        {Field::h2, "h2", "顶板厚度(mm)=", &Fields::h2, {"100", "120", "150", "180", "200"}},
        {Field::C1, "C1", "底板外伸(mm)=", &Fields::C1, {"200", "250", "300"}},
        {Field::P1, "P1", "池顶活荷载(KN/m2)=", &Fields::P1, {"1.5", "2.0", "2.5", "3.0"}},
        {Field::R, "R", "地基容许承载力(KPa)=", &Fields::R, {"100", "120", "150", "180"}},
        {Field::D1, "D1", "土壤内摩擦角=", &Fields::D1, {"20", "30", "35"}},
        {Field::Hw, "Hw", "池内水位(mm)=", &Fields::Hw, {"1000", "2000", "2800", "3000"}},
        {Field::n1, "n1", "支柱数=", &Fields::n1, {"1", "2", "3", "4", "6", "8"}},
        {Field::a1, "a1", "支柱尺寸(mm)", &Fields::a1, {"300", "350", "400"}},
        {Field::Hd, "Hd", "高于底板(mm)=", &Fields::Hd, {"500", "1000", "1500", "2000", "2500"}},
        {Field::Kf, "Kf", "抗浮安全系数=", &Fields::Kf, {"1.10", "1.15"}},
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
    return std::string(field.label) + " (" + std::string(field.name) + ")";
}

double divideByField(double a, double b, Field divisor) {
    if (b == 0) {
        const FieldInfo& info = fieldInfo(divisor);
        stopRun("计算中断：除数 " + fieldTitle(info) + " 为 0", std::string(info.name));
    }
    return a / b;
}

} // namespace varkel
