#include "cli/batch_table.h"

#include "io/encoding.h"
#include "numbers/utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace varkel::cli {
namespace {

// The first cell that is not UTF-8, or 0; cells count from 1.
std::size_t notUtf8(const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!validUtf8(cells[i])) return i + 1;
    return 0;
}

// What to do about text that is not UTF-8, naming GBK when it looks like that.
std::string saveAsUtf8(const std::string& text) {
    return io::saveAsUtf8(text, "表格");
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
        return "第 " + std::to_string(bad) + " 格不是 UTF-8 文字" +
               saveAsUtf8(record.cells[bad - 1]);
    if (record.cells.size() != columns)
        return "有 " + std::to_string(record.cells.size()) + " 格，表头有 " +
               std::to_string(columns) + " 格";
    return {};
}

constexpr std::string_view columnKinds = "字段名、设置名或工程信息名";

// The names a header may use, for the message that refuses one.
std::string knownNames() {
    std::string names(idColumnName);
    for (const FieldInfo& f : fieldTable())
        names.append(" ").append(f.name);
    for (const design::SettingInfo& s : design::settingTable())
        names.append(" ").append(s.name);
    for (const io::ProjectText& t : io::projectTexts())
        names.append(" ").append(t.name);
    return names;
}

} // namespace

HeaderResult readHeader(const csv::Record& names, bool ignoreUnknown) {
    const auto refused = [](std::string why) { return HeaderResult(Error{"表头" + why, {}, {}}); };
    if (!names.error.empty()) return refused("有误：" + names.error);
    if (names.blank) return refused("是空行");
    if (const std::size_t bad = notUtf8(names.cells))
        return refused("不是 UTF-8 文字" + saveAsUtf8(names.cells[bad - 1]));
    Header h;
    std::string unknown;
    for (std::size_t i = 0; i < names.cells.size(); ++i) {
        const std::string& name = names.cells[i];
        const FieldInfo* field = findField(name);
        const design::SettingInfo* setting = field ? nullptr : design::findSetting(name);
        const io::ProjectText* project = field || setting ? nullptr : io::findProjectText(name);
        const std::string column = "第 " + std::to_string(i + 1) + " 列“" + name + "”";
        if (!field && !setting && !project && name != idColumnName) {
            h.unknown.push_back("表头" + column + "不是" + std::string(columnKinds) +
                                "（区分大小写），也不是 id");
            unknown += (unknown.empty() ? "" : "、") + column;
            h.columns.push_back(nullptr);
            h.settings.push_back(nullptr);
            h.projects.push_back(nullptr);
            continue;
        }
        const bool id = !field && !setting && !project;
        std::size_t same = i; // the earlier column of the same name, if any
        for (std::size_t j = 0; j < i && same == i; ++j)
            if ((field && h.columns[j] == field) || (setting && h.settings[j] == setting) ||
                (project && h.projects[j] == project))
                same = j;
        if (id && h.hasIds) same = h.idColumn;
        if (same != i) return refused(column + "与第 " + std::to_string(same + 1) + " 列重复");
        if (id) h.idColumn = i;
        h.hasIds = h.hasIds || id;
        h.columns.push_back(field);
        h.settings.push_back(setting);
        h.projects.push_back(project);
    }
    if (!unknown.empty() && !ignoreUnknown)
        return refused(unknown + "不是" + std::string(columnKinds) +
                       "（区分大小写），也不是 id；列名只能是 " + knownNames() +
                       "（要不用这样的列，请加 --ignore-unknown-columns）");
    return h;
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

IdRegister::IdRegister() : slots_(1024, 0) {}
IdRegister::~IdRegister() = default;

namespace {

constexpr int tagBits = 16;
constexpr std::uint64_t tagMask = (std::uint64_t(1) << tagBits) - 1;

// The row number in seven-bit groups, the last with its top bit clear.
std::size_t putNumber(char* to, std::size_t n) {
    std::size_t i = 0;
    for (; n >= 0x80; n >>= 7)
        to[i++] = static_cast<char>(0x80 | (n & 0x7F));
    to[i++] = static_cast<char>(n);
    return i;
}

} // namespace

// An entry: the row number, the folded id's length in one byte (ids are at most maxIdBytes),
// the id.
IdRegister::Entry IdRegister::entry(std::uint64_t at) const {
    const char* p = chunks_[at / chunkBytes].get() + at % chunkBytes;
    std::size_t row = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        row |= std::size_t(b & 0x7F) << shift;
        if (b < 0x80) break;
    }
    const auto size = static_cast<unsigned char>(*p++);
    return {row, std::string_view(p, size)};
}

std::uint64_t IdRegister::store(std::string_view folded, std::size_t row) {
    const std::size_t need = 10 + 1 + folded.size();
    if (chunkBytes - used_ < need) {
        chunks_.push_back(std::make_unique<char[]>(chunkBytes));
        used_ = 0;
    }
    char* p = chunks_.back().get() + used_;
    const std::uint64_t at = (chunks_.size() - 1) * chunkBytes + used_;
    std::size_t n = putNumber(p, row);
    p[n++] = static_cast<char>(folded.size());
    std::memcpy(p + n, folded.data(), folded.size());
    used_ += n + folded.size();
    return at;
}

// Doubles the slots when they are three quarters full, placing each entry again by its hash.
void IdRegister::grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint64_t s : old) {
        if (s == 0) continue;
        const std::size_t hash = std::hash<std::string_view>{}(entry((s >> tagBits) - 1).id);
        std::size_t i = hash & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

std::string IdRegister::claim(std::string_view id, std::size_t row) {
    const std::string folded = asciiLower(id.substr(0, 255));
    const std::size_t hash = std::hash<std::string_view>{}(folded);
    const std::uint64_t tag = (hash >> 48) & tagMask;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    for (; slots_[i] != 0; i = (i + 1) & mask) {
        if ((slots_[i] & tagMask) != tag) continue;
        const Entry e = entry((slots_[i] >> tagBits) - 1);
        if (e.id == folded)
            return "编号“" + std::string(id) + "”与第 " + std::to_string(e.row) +
                   " 行的编号相同（字母不分大小写）";
    }
    slots_[i] = (store(folded, row) + 1) << tagBits | tag;
    if (++count_ * 4 >= slots_.size() * 3) grow();
    return {};
}

std::size_t IdRegister::bytes() const {
    return chunks_.size() * chunkBytes + slots_.capacity() * sizeof(std::uint64_t);
}

Row readRow(const Header& header, const csv::Record& record, const RowBase& base, IdRegister& ids) {
    Row r{record.row,   header.hasIds ? std::string() : std::to_string(record.row),
          base.fields,  base.settings,
          base.project, {}};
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
        else if (header.settings[i])
            r.settings.*header.settings[i]->text = record.cells[i];
        else if (header.projects[i])
            r.project.*header.projects[i]->member = record.cells[i];
        else if (header.hasIds && i == header.idColumn)
            r.id = record.cells[i];
    }
    if (header.hasIds) {
        if (std::string reason = unsafeIdReason(r.id); !reason.empty())
            r.error = "编号“" + r.id + "”不能作文件名：" + reason;
        else
            r.error = ids.claim(r.id, r.row);
        if (!r.error.empty()) return r;
    }
    // The run checks the fields and the settings; the project texts are the batch's to check.
    if (const Status project = io::checkProjectTexts(r.project); !project)
        r.error = project.error().message;
    return r;
}

} // namespace varkel::cli
