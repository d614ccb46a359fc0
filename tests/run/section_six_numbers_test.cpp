// Section 六 as a reader with a calculator checks it: every numbers line, worked through from
// the numbers printed on it, gives the result printed under it, to its last digit, and every
// comparison the section prints holds for the numbers it shows. Over 10⁵ face designs of
// random walls and settings, and the books of random pools.
#include "design/reference.h"
#include "report_lines.h"
#include "run/run.h"

#include "design/moments.h"
#include "design/section_six.h"
#include "numbers/quantity.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace varkel {
namespace {

using Lines = std::vector<std::string>;
using design::reference::exact;

// A value of a numbers line: exact, or (through a root or π) to 256 bits.
struct Value {
    std::optional<mpq_class> q;
    mpf_class f{0, 256};

    static Value of(const mpq_class& x) {
        Value v;
        v.q = x;
        v.f = mpf_class(x, 256);
        return v;
    }
    static Value of(const mpf_class& x) {
        Value v;
        v.f = mpf_class(x, 256);
        return v;
    }
};

// Arithmetic of long doubles, or of exact values (GMP), for the numbers lines.
struct Approximate {
    using Number = long double;
    static Number number(const std::string& text) { return std::strtold(text.c_str(), nullptr); }
    static Number pi() { return 3.141592653589793238462643383279502884L; }
    static Number apply(Number a, Number b, char op) {
        return op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b;
    }
    static bool zero(Number a) { return a == 0; }
    static bool negative(Number a) { return a < 0; }
    static Number root(Number a) { return std::sqrt(a); }
    static bool atLeast(Number a, Number b) { return a >= b; }
};

struct Exactly {
    using Number = Value;
    static Number number(const std::string& text) { return Value::of(exact(text)); }
    static Number pi() { return Value::of(design::reference::pi256()); }
    static Number apply(const Value& a, const Value& b, char op) {
        if (a.q && b.q) {
            if (op == '+') return Value::of(mpq_class(*a.q + *b.q));
            if (op == '-') return Value::of(mpq_class(*a.q - *b.q));
            if (op == '*') return Value::of(mpq_class(*a.q * *b.q));
            return Value::of(mpq_class(*a.q / *b.q));
        }
        if (op == '+') return Value::of(mpf_class(a.f + b.f, 256));
        if (op == '-') return Value::of(mpf_class(a.f - b.f, 256));
        if (op == '*') return Value::of(mpf_class(a.f * b.f, 256));
        return Value::of(mpf_class(a.f / b.f, 256));
    }
    static bool zero(const Value& a) { return a.q ? *a.q == 0 : a.f == 0; }
    static bool negative(const Value& a) { return a.q ? *a.q < 0 : a.f < 0; }
    static Number root(const Value& a) { return Value::of(mpf_class(sqrt(a.f), 256)); }
    static bool atLeast(const Value& a, const Value& b) {
        return a.q && b.q ? *a.q >= *b.q : a.f >= b.f;
    }
};

// The numbers line's arithmetic as it is written: numbers, π, "0.20%", "10^6", "x^2",
// "(…) ^ 0.5", max(a, b), + − * / and parentheses, with the usual precedence.
template <class A> class Expression {
  public:
    using Number = typename A::Number;
    explicit Expression(std::string_view text) : s_(text) {}

    std::optional<Number> parse() {
        std::optional<Number> v = sum();
        skip();
        if (at_ != s_.size()) return std::nullopt;
        return v;
    }

  private:
    void skip() {
        while (at_ < s_.size() && s_[at_] == ' ')
            ++at_;
    }
    bool take(std::string_view t) {
        skip();
        if (s_.substr(at_, t.size()) != t) return false;
        at_ += t.size();
        return true;
    }

    std::optional<Number> sum() {
        std::optional<Number> v = product();
        while (v) {
            char op = 0;
            if (take("+"))
                op = '+';
            else if (take("- ")) // a minus between terms stands between blanks
                op = '-';
            else
                break;
            const auto r = product();
            if (!r) return std::nullopt;
            v = A::apply(*v, *r, op);
        }
        return v;
    }

    std::optional<Number> product() {
        std::optional<Number> v = power();
        while (v) {
            char op = 0;
            if (take("*"))
                op = '*';
            else if (take("/"))
                op = '/';
            else
                break;
            const auto r = power();
            if (!r || (op == '/' && A::zero(*r))) return std::nullopt;
            v = A::apply(*v, *r, op);
        }
        return v;
    }

    std::optional<Number> power() {
        std::optional<Number> v = atom();
        if (!v) return v;
        if (take("^2")) return A::apply(*v, *v, '*');
        if (take("^ 0.5")) {
            if (A::negative(*v)) return std::nullopt;
            return A::root(*v);
        }
        return v;
    }

    std::optional<Number> atom() {
        if (take("(")) {
            std::optional<Number> v = sum();
            if (!take(")")) return std::nullopt;
            return v;
        }
        if (take("max(")) {
            const auto a = sum();
            if (!a || !take(",")) return std::nullopt;
            const auto b = sum();
            if (!b || !take(")")) return std::nullopt;
            return A::atLeast(*a, *b) ? a : b;
        }
        if (take("π")) return A::pi();
        skip();
        const std::size_t from = at_;
        if (at_ < s_.size() && s_[at_] == '-') ++at_;
        while (at_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[at_])) || s_[at_] == '.' ||
                s_[at_] == 'E' || (s_[at_] == '-' && s_[at_ - 1] == 'E')))
            ++at_;
        if (at_ == from) return std::nullopt;
        std::string text(s_.substr(from, at_ - from));
        if (take("^6")) { // 10^6
            if (text != "10") return std::nullopt;
            text = "1000000";
        }
        if (take("%")) return A::apply(A::number(text), A::number("100"), '/');
        return A::number(text);
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

// The number text at the start of `text` (a sign, digits, a point and digits), and how many
// decimals it shows.
std::optional<std::pair<std::string, int>> leadingNumber(std::string_view text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == digits) return std::nullopt;
    int decimals = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++decimals;
        }
    }
    return std::pair{std::string(text.substr(0, i)), decimals};
}

// The number text that ends where `end` is, a unit between them dropped: "565(mm^2)",
// "0.201 mm", "628 mm^2".
std::string numberBefore(std::string_view line, std::size_t end) {
    std::string_view head = line.substr(0, end);
    for (const std::string_view unit : {"(mm^2)", " mm^2", " mm"})
        if (head.ends_with(unit)) {
            head.remove_suffix(unit.size());
            break;
        }
    std::size_t from = head.size();
    while (from > 0 && (std::isdigit(static_cast<unsigned char>(head[from - 1])) ||
                        head[from - 1] == '.' || head[from - 1] == '-'))
        --from;
    return std::string(head.substr(from));
}

std::string rounded(const Value& v, int decimals) {
    if (v.q) return design::reference::rounded(*v.q, decimals);
    return design::reference::roundedFloat(v.f, decimals);
}

// The numbers line's value rounded to `decimals` as a reader's calculator rounds it: from long
// doubles where they are far from a half, else from the exact value. Empty when it does not
// read (a division by zero).
std::optional<std::string> reckoned(std::string_view numbers, int decimals) {
    const std::optional<long double> x = Expression<Approximate>(numbers).parse();
    if (!x) return std::nullopt;
    const long double y = std::fabs(*x) * std::pow(10.0L, decimals);
    const long double fraction = y - std::floor(y);
    if (y < 1e15L && std::fabs(fraction - 0.5L) > 1e-9L * std::fmax(1.0L, y)) {
        const long double units = std::floor(y) + (fraction > 0.5L ? 1 : 0);
        char text[64];
        std::snprintf(text, sizeof text, "%.0Lf", units);
        std::string digits(text);
        if (digits.size() <= static_cast<std::size_t>(decimals))
            digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
        std::string r = *x < 0 && units != 0 ? "-" : "";
        r += digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
        if (decimals > 0)
            r += "." + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
        return r;
    }
    const std::optional<Value> v = Expression<Exactly>(numbers).parse();
    if (!v) return std::nullopt;
    return rounded(*v, decimals);
}

struct Tally {
    long lines = 0, comparisons = 0, faces = 0;
};

// Whether the number texts a and b stand in the order the sign between them says. Texts of a
// few digits read as long doubles keep their order and their equalities.
bool holds(const std::string& a, std::string_view sign, const std::string& b) {
    const long double x = std::strtold(a.c_str(), nullptr), y = std::strtold(b.c_str(), nullptr);
    if (sign == "<") return x < y;
    if (sign == "≤") return x <= y;
    if (sign == ">") return x > y;
    if (sign == "≥") return x >= y;
    return false;
}

// "   = text": the text, when the line is a numbers or a result line, and its indent.
std::optional<std::pair<std::size_t, std::string_view>> underEquals(std::string_view line) {
    const std::size_t at = line.find_first_not_of(' ');
    if (at == std::string_view::npos || at == 0 || !line.substr(at).starts_with("= "))
        return std::nullopt;
    return std::pair{at, line.substr(at + 2)};
}

// Checks every numbers line of the section and every comparison it prints.
void checkSection(const Lines& lines, Tally& tally) {
    const std::string_view psiBound = "，按 0.4 ≤ ψ ≤ 1.0 取 ψ = ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        std::string numbers, result;
        const auto a = underEquals(line);
        const auto b = i + 1 < lines.size() ? underEquals(lines[i + 1]) : std::nullopt;
        if (a && b && a->first == b->first) {
            numbers = a->second;
            result = b->second;
            ++i;
        } else if (line.find("αs,max = ξb") != std::string_view::npos ||
                   line.find("内层钢筋保护层厚度c = ") != std::string_view::npos) {
            const std::size_t last = line.rfind(" = ");
            const std::size_t before = line.rfind(" = ", last - 1);
            numbers = line.substr(before + 3, last - before - 3);
            result = line.substr(last + 3);
        }
        if (!numbers.empty()) {
            SCOPED_TRACE(numbers + " = " + result);
            if (result == "ρte * σsq = 0，取 ψ = 0.4") {
                EXPECT_FALSE(reckoned(numbers, 4)); // it divides by zero
                continue;
            }
            const auto printed = leadingNumber(result);
            ASSERT_TRUE(printed);
            const std::optional<std::string> r = reckoned(numbers, printed->second);
            ASSERT_TRUE(r) << "not read";
            EXPECT_EQ(*r, printed->first);
            ++tally.lines;
            if (const std::size_t bound = result.find(psiBound); bound != std::string::npos) {
                const std::string used = result.substr(bound + psiBound.size());
                EXPECT_TRUE(used == "0.4" ? holds(printed->first, "<", "0.4")
                                          : holds(printed->first, ">", "1.0"));
                ++tally.comparisons;
            }
            continue;
        }
        // "αs = 0.0210 ≤ αs,max = 0.3838", "Φ12@200：As,prov = 565(mm^2) < As,req = 1083(mm^2)",
        // "wmax = 0.201 mm > wlim = 0.20 mm", "h0 = -1 mm ≤ 0".
        for (const std::string_view sign : {" < ", " ≤ ", " > ", " ≥ "}) {
            for (std::size_t at = line.find(sign); at != std::string_view::npos;
                 at = line.find(sign, at + 1)) {
                const std::string left = numberBefore(line, at);
                std::string_view rest = line.substr(at + sign.size());
                if (const std::size_t eq = rest.find(" = "); eq != std::string_view::npos && eq < 8)
                    rest.remove_prefix(eq + 3);
                const auto right = leadingNumber(rest);
                ASSERT_TRUE(right && !left.empty()) << line;
                EXPECT_TRUE(holds(left, sign.substr(1, sign.size() - 2), right->first)) << line;
                ++tally.comparisons;
            }
        }
        if (line.starts_with("            (")) ++tally.faces;
        // 不满足 is a verdict's word alone, as a reader scanning the book takes it.
        if (line.find("不满足") != std::string_view::npos) {
            EXPECT_NE(line.find("，不满足"), std::string_view::npos) << line;
        }
    }
}

// Random walls of every case, each moment there or not, of magnitudes from 0 to far beyond
// what a wall takes; random wall thicknesses and settings.
struct RandomSections {
    std::mt19937_64 random;

    explicit RandomSections(std::uint64_t seed) : random(seed) {}

    double uniform(double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    design::WallMoments wall() {
        static const design::MomentCase cases[] = {
            design::MomentCase::ClosedDeep, design::MomentCase::ClosedTwoWay,
            design::MomentCase::ClosedCantilever, design::MomentCase::OpenTwoWay,
            design::MomentCase::OpenCantilever};
        const design::MomentCase c = cases[below(5)];
        std::vector<design::PrintedMoment> moments;
        for (const design::HeadlineMoment& h : design::headlineMoments()) {
            if (h.wallCase != c || below(8) == 0) continue;
            const double computed =
                below(20) == 0 ? 0 : (below(2) ? -1 : 1) * std::pow(10, uniform(-1, 2.6));
            const std::string text = fixedText(computed, 5);
            moments.push_back({std::string(h.symbol), text, *readNumber(text), computed});
        }
        return design::WallMoments::printed(c, std::move(moments));
    }

    std::string decimals(double x, int k) { return design::decimalText(x, k); }

    design::SectionSixInput section() {
        design::SettingTexts t;
        static const char* concretes[] = {"C25", "C30", "C35", "C40"};
        static const char* steels[] = {"HPB300", "HRB335", "HRB400"};
        static const char* bars[] = {"8", "10", "12", "14", "16", "18", "20", "22", "25"};
        t.concrete = concretes[below(4)];
        t.steel = steels[below(3)];
        t.cover = below(4) == 0 ? decimals(uniform(15, 100), 3) : std::to_string(15 + below(86));
        t.bar = bars[below(9)];
        t.wlim = below(2) ? "0.20" : "0.25";
        t.gamma = below(6) == 0 ? "1.3333333333333333" : decimals(uniform(1, 2), 2);
        t.psiq = decimals(uniform(0.01, 1), 2);
        t.outer = below(2) ? "水平" : "竖向";
        t.dT = below(2) ? "0" : decimals(uniform(0, 30), below(2));
        const Result<design::Settings> s = design::readSettings(t);
        EXPECT_TRUE(s.ok()) << s.error().message;
        const std::string h =
            below(5) == 0 ? decimals(uniform(120, 900), 1) : std::to_string(120 + 10 * below(79));
        return {wall(), below(4) ? wall() : design::WallMoments::refersToH(),
                std::strtod(h.c_str(), nullptr), h, s.ok() ? *s : design::Settings{}};
    }
};

// Ten shards of the designs, so that the test runs spread over the cores there are.
class ReaderChecks : public ::testing::TestWithParam<int> {};

TEST_P(ReaderChecks, EveryNumbersLineGivesItsPrintedResult) {
    RandomSections random(0x5eed0000u + static_cast<std::uint64_t>(GetParam()));
    Tally tally;
    while (tally.faces < 10000) {
        const design::SectionSixInput in = random.section();
        const Result<design::SectionSix> s = design::designSectionSix(in);
        ASSERT_TRUE(s.ok()) << s.error().message;
        Report book;
        design::writeSectionSix(*s, book);
        const Lines lines = book.lines();
        checkSection(lines, tally);
        if (::testing::Test::HasFailure()) {
            for (const std::string& l : lines)
                ADD_FAILURE() << l;
            return;
        }
    }
    EXPECT_GT(tally.lines, 10 * tally.faces);
    EXPECT_GT(tally.comparisons, 2 * tally.faces);
}

INSTANTIATE_TEST_SUITE_P(TenThousandFacesEach, ReaderChecks, ::testing::Range(0, 10));

// Random pools through the whole run, their walls as section 五 gives them.
TEST(ReaderChecksOfPools, EveryNumbersLineOfRandomPoolsGivesItsPrintedResult) {
    RandomSections random(0x9001);
    Tally tally;
    int books = 0;
    for (int i = 0; i < 400; ++i) {
        Fields f;
        f.H = std::to_string(2000 + 500 * random.below(40));
        f.B = std::to_string(2000 + 500 * random.below(40));
        f.H0 = std::to_string(1500 + 100 * random.below(60));
        f.h4 = std::to_string(150 + 10 * random.below(50));
        f.h2 = random.below(4) == 0 ? "0" : "150";
        f.Hd = std::to_string(100 * random.below(30));
        const design::SectionSixInput in = random.section();
        RunOptions options{true, {}};
        options.settings.dT = in.settings.dT > 0 ? numberText(in.settings.dT) : "0";
        options.settings.outer =
            in.settings.outer == design::Direction::Horizontal ? "水平" : "竖向";
        options.settings.bar = std::to_string(in.settings.bar);
        const RunResult r = runCalculation(f, testing::date, options);
        if (!r.ok()) continue; // a pool no field range admits
        ++books;
        const Lines lines = r->lines();
        const auto six = std::find(lines.begin(), lines.end(), "    六.配 筋 及 裂 缝 验 算");
        ASSERT_NE(six, lines.end());
        checkSection(Lines(six, lines.end()), tally);
    }
    EXPECT_GT(books, 300);
    EXPECT_GT(tally.faces, 1000);
}

} // namespace
} // namespace varkel
