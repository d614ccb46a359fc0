#include "cli/batch_table.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cctype>

namespace varkel::cli {
namespace {

bool validUtf8(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = utf8.decode(QByteArrayView(text));
    return !utf8.hasError();
}

// The first cell that is not UTF-8, or 0; cells count from 1.
std::size_t notUtf8(const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!validUtf8(cells[i])) return i + 1;
    return 0;
}

std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Device names that Windows takes for a device whatever the extension: "con.txt" is CON.
bool deviceName(std::string_view id) {
    static constexpr std::array<std::string_view, 4> plain{"con", "prn", "aux", "nul"};
    const std::string stem = asciiLower(id.substr(0, id.find('.')));
    if (std::find(plain.begin(), plain.end(), stem) != plain.end()) return true;
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
           stem[3] >= '0' && stem[3] <= '9';
}

std::string characterReason(std::string_view id) {
    for (const char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') return "含有路径分隔符“" + std::string(1, c) + "”";
        if (u < 0x20 || u == 0x7F) return "含有控制字符";
        if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return "含有文件名不能用的字符“" + std::string(1, c) + "”";
    }
    return {};
}

std::string cellsError(const csv::Record& record, std::size_t columns) {
    if (!record.error.empty()) return record.error;
    if (const std::size_t bad = notUtf8(record.cells))
        return "第 " + std::to_string(bad) + " 格不是 UTF-8 文字";
    if (record.cells.size() != columns)
        return "有 " + std::to_string(record.cells.size()) + " 格，表头有 " +
               std::to_string(columns) + " 格";
    return {};
}

} // namespace

HeaderResult readHeader(const csv::Record& names) {
    const auto refused = [](std::string why) { return HeaderResult{std::nullopt, "表头" + why}; };
    if (!names.error.empty()) return refused("有误：" + names.error);
    if (names.blank) return refused("是空行");
    if (notUtf8(names.cells)) return refused("不是 UTF-8 文字");
    Header h;
    for (std::size_t i = 0; i < names.cells.size(); ++i) {
        const std::string& name = names.cells[i];
        const FieldInfo* field = findField(name);
        const std::string column = "第 " + std::to_string(i + 1) + " 列“" + name + "”";
        if (!field && name != idColumnName) {
            h.unknown.push_back("表头" + column + "不是字段名（字段名区分大小写），也不是 id");
            h.columns.push_back(nullptr);
            continue;
        }
        const auto same = field ? std::find(h.columns.begin(), h.columns.end(), field)
                                : h.columns.begin() + static_cast<std::ptrdiff_t>(h.idColumn);
        if ((field && same != h.columns.end()) || (!field && h.hasIds))
            return refused(column + "与第 " + std::to_string(same - h.columns.begin() + 1) +
                           " 列重复");
        if (!field) h.idColumn = i;
        h.hasIds = h.hasIds || !field;
        h.columns.push_back(field);
    }
    return {std::move(h), {}};
}

std::string unsafeIdReason(std::string_view id) {
    if (id.empty()) return "为空";
    if (id == "." || id == "..") return "不能是“" + std::string(id) + "”";
    if (id.size() > maxIdBytes) return "超过 " + std::to_string(maxIdBytes) + " 字节";
    if (std::string reason = characterReason(id); !reason.empty()) return reason;
    if (id.back() == '.' || id.back() == ' ') return "不能以点或空格结尾";
    if (deviceName(id)) return "是 Windows 的设备名";
    return {};
}

std::string IdRegister::claim(std::string_view id, std::size_t row) {
    const auto [at, added] = rows_.try_emplace(asciiLower(id), row);
    if (added) return {};
    return "编号“" + std::string(id) + "”与第 " + std::to_string(at->second) +
           " 行的编号相同（字母不分大小写）";
}

Row readRow(const Header& header, const csv::Record& record, const Fields& base, IdRegister& ids) {
    Row r{record.row, header.hasIds ? std::string() : std::to_string(record.row), base, {}};
    r.error = cellsError(record, header.columns.size());
    if (!r.error.empty()) {
        if (!header.hasIds) return r;
        // The id of a short row may still be there to name it.
        const std::size_t column = header.idColumn;
        if (column < record.cells.size() && record.error.empty() && validUtf8(record.cells[column]))
            r.id = record.cells[column];
        return r;
    }
    for (std::size_t i = 0; i < header.columns.size(); ++i) {
        if (header.columns[i])
            r.fields.*header.columns[i]->text = record.cells[i];
        else if (header.hasIds && i == header.idColumn)
            r.id = record.cells[i];
    }
    if (!header.hasIds) return r;
    if (std::string reason = unsafeIdReason(r.id); !reason.empty())
        r.error = "编号“" + r.id + "”不能作文件名：" + reason;
    else
        r.error = ids.claim(r.id, r.row);
    return r;
}

} // namespace varkel::cli
