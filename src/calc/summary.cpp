#include "calc/summary.h"

#include <cmath>

namespace varkel {

std::string_view verdictText(Verdict v) {
    switch (v) {
    case Verdict::Sufficient:
        return "满足";
    case Verdict::Insufficient:
        return "不足";
    case Verdict::NotNeeded:
        return "不需验算";
    case Verdict::NoColumns:
        return "无支柱";
    case Verdict::None:
        break;
    }
    return {};
}

std::string_view wallCaseText(WallCase c) {
    switch (c) {
    case WallCase::Deep:
        return "深池";
    case WallCase::TwoWay:
        return "双向板";
    case WallCase::Cantilever:
        break;
    }
    return "挡土墙";
}

// Strictly larger, so that of two equal magnitudes the one printed first stays.
void WallSummary::consider(std::string_view name, const Fixed& value) {
    if (!largest || std::fabs(value.val) > std::fabs(largest->value.val))
        largest = Moment{name, value};
}

void WallSummary::merge(const WallSummary& part) {
    if (part.wallCase) wallCase = part.wallCase;
    if (part.largest) consider(part.largest->name, part.largest->value);
    refersToH = refersToH || part.refersToH;
}

} // namespace varkel
