#include "cli/run_notes.h"

#include "numbers/quantity.h"

namespace varkel::cli {
namespace {

bool changed(const std::string& given, const std::string& used) {
    if (given == used) return false;
    const std::optional<double> a = readNumber(given), b = readNumber(used);
    return !(a && b && *a == *b);
}

std::string asGiven(const std::string& text) {
    return "（输入为" + (text.empty() ? std::string("空") : " " + text) + "）";
}

} // namespace

RunChanges changesOf(const Fields& texts, const GivenTexts& given, const RunOutput& run) {
    return {given.Hw && changed(texts.Hw, run.fields.Hw),
            given.n1 && changed(texts.n1, run.fields.n1)};
}

std::vector<std::string> runNotes(const Fields& texts, const GivenTexts& given,
                                  const RunOutput& run) {
    const RunChanges changes = changesOf(texts, given, run);
    std::vector<std::string> notes;
    if (changes.waterLevel)
        notes.push_back("注意：池内水位 Hw 按池深 H0 = " + run.fields.H0 + " mm 计算" +
                        asGiven(texts.Hw));
    if (changes.columns)
        notes.push_back("注意：敞口水池（h2 = " + run.fields.h2 + "）的支柱数 n1 按 0 计算" +
                        asGiven(texts.n1));
    return notes;
}

} // namespace varkel::cli
