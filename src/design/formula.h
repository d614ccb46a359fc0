// The formulas of section 六, each written once: one expression gives the formula line (the
// symbols), the numbers line (the printed figures put in for them) and the result (computed
// from those same printed figures, in the order written). A reader who works a numbers line
// through with a calculator therefore gets its printed result.
//
//   constexpr auto alphaS = V(Q::Md, "Md"_gbk) * lit("10^6"_gbk, 1000000) /
//                           par(V(Q::alpha1, "α1"_gbk) * ... * sq(V(Q::h0, "h0"_gbk)));
//
// writes "Md * 10^6 / (α1 * … * h0^2)" and "7.59 * 10^6 / (1.0 * … * 159^2)".
#pragma once

#include "design/figures.h"
#include "numbers/gbk.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace varkel::design {

// Where a formula finds each figure it reads.
enum class Q : unsigned char {
    gamma,
    psiq,
    h,
    b,
    alpha1,
    fc,
    ft,
    ftk,
    fy,
    Es,
    nu,
    xib,
    cover, // settings, materials
    eta,
    Ec,
    alphaC,
    dT,
    Mt, // the temperature moment
    Mk,
    Md,
    Mq,
    dOuter,
    c,
    d,
    h0,
    alphaS,
    alphaSMax,
    xi,
    As,
    AsMin,
    AsReq,
    s,
    AsProv,
    sigma,
    rhoTe,
    psi,
    wmax,
    count
};

// The figures a formula reads, by slot; a slot a formula reads must be set.
class Scope {
  public:
    const Figure& operator[](Q q) const {
        const Figure* f = figures_[static_cast<std::size_t>(q)];
        assert(f);
        return *f;
    }
    Scope& set(Q q, const Figure& f) {
        figures_[static_cast<std::size_t>(q)] = &f;
        return *this;
    }

  private:
    std::array<const Figure*, static_cast<std::size_t>(Q::count)> figures_{};
};

namespace formula {

// A printed figure: its symbol in the formula line, its text in the numbers line.
struct Var {
    Q q;
    gbk::Text symbol;
};

// A number written the same in both lines: "0.87", "10^6", "0.20%", "π". num / den is its
// exact value, den 0 for one that has none (π).
struct Lit {
    gbk::Text text;
    double value;
    std::int64_t num, den;
};

template <char Op, class L, class R> struct Bin {
    L l;
    R r;
};
template <class E> struct Par { // (e)
    E e;
};
template <class E> struct Sq { // e^2
    E e;
};
template <class E> struct Root { // (e) ^ 0.5
    E e;
};
template <class A, class B> struct Max { // max(a, b)
    A a;
    B b;
};

template <class T> struct IsNode : std::false_type {};
template <> struct IsNode<Var> : std::true_type {};
template <> struct IsNode<Lit> : std::true_type {};
template <char Op, class L, class R> struct IsNode<Bin<Op, L, R>> : std::true_type {};
template <class E> struct IsNode<Par<E>> : std::true_type {};
template <class E> struct IsNode<Sq<E>> : std::true_type {};
template <class E> struct IsNode<Root<E>> : std::true_type {};
template <class A, class B> struct IsNode<Max<A, B>> : std::true_type {};
template <class T>
concept Node = IsNode<T>::value;

template <Node L, Node R> constexpr Bin<'+', L, R> operator+(L l, R r) {
    return {l, r};
}
template <Node L, Node R> constexpr Bin<'-', L, R> operator-(L l, R r) {
    return {l, r};
}
template <Node L, Node R> constexpr Bin<'*', L, R> operator*(L l, R r) {
    return {l, r};
}
template <Node L, Node R> constexpr Bin<'/', L, R> operator/(L l, R r) {
    return {l, r};
}
template <Node E> constexpr Par<E> par(E e) {
    return {e};
}
template <Node E> constexpr Sq<E> sq(E e) {
    return {e};
}
template <Node E> constexpr Root<E> root(E e) {
    return {e};
}
template <Node A, Node B> constexpr Max<A, B> max(A a, B b) {
    return {a, b};
}

constexpr Var V(Q q, gbk::Text symbol) {
    return {q, symbol};
}
constexpr Lit lit(gbk::Text text, std::int64_t num, std::int64_t den = 1) {
    return {text, static_cast<double>(num) / static_cast<double>(den), num, den};
}
constexpr Lit pi(gbk::Text text) {
    return {text, std::numbers::pi, 0, 0};
}

// The line's text, to any out with add(std::string_view): with scope null the formula line's
// symbols (also when the program is built), else the numbers line's figures.
template <class Out> constexpr void put(Out& out, const Var& v, const Scope* s) {
    if (s)
        out.add((*s)[v.q].text);
    else
        out.add(v.symbol.bytes);
}
template <class Out> constexpr void put(Out& out, const Lit& l, const Scope*) {
    out.add(l.text.bytes);
}
template <class Out, char Op, class L, class R>
constexpr void put(Out& out, const Bin<Op, L, R>& b, const Scope* s) {
    put(out, b.l, s);
    constexpr char op[] = {' ', Op, ' '};
    out.add(std::string_view(op, 3));
    put(out, b.r, s);
}
template <class Out, class E> constexpr void put(Out& out, const Par<E>& p, const Scope* s) {
    out.add("(");
    put(out, p.e, s);
    out.add(")");
}
template <class Out, class E> constexpr void put(Out& out, const Sq<E>& p, const Scope* s) {
    put(out, p.e, s);
    out.add("^2");
}
template <class Out, class E> constexpr void put(Out& out, const Root<E>& p, const Scope* s) {
    out.add("(");
    put(out, p.e, s);
    out.add(") ^ 0.5");
}
template <class Out, class A, class B>
constexpr void put(Out& out, const Max<A, B>& m, const Scope* s) {
    out.add("max(");
    put(out, m.a, s);
    out.add(", ");
    put(out, m.b, s);
    out.add(")");
}

// The value from the printed figures, in the order written.
inline double value(const Var& v, const Scope& s) {
    return s[v.q].value;
}
inline double value(const Lit& l, const Scope&) {
    return l.value;
}
template <char Op, class L, class R> double value(const Bin<Op, L, R>& b, const Scope& s) {
    const double l = value(b.l, s), r = value(b.r, s);
    if constexpr (Op == '+') return l + r;
    if constexpr (Op == '-') return l - r;
    if constexpr (Op == '*') return l * r;
    if constexpr (Op == '/') return l / r;
}
template <class E> double value(const Par<E>& p, const Scope& s) {
    return value(p.e, s);
}
template <class E> double value(const Sq<E>& p, const Scope& s) {
    const double x = value(p.e, s);
    return x * x;
}
template <class E> double value(const Root<E>& p, const Scope& s) {
    return std::sqrt(value(p.e, s));
}
template <class A, class B> double value(const Max<A, B>& m, const Scope& s) {
    const double a = value(m.a, s), b = value(m.b, s);
    return a >= b ? a : b;
}

// The exact value, where it has one that 128 bits hold: none through a root or π.
inline std::optional<Exact> exact(const Var& v, const Scope& s) {
    return Exact::ofText(s[v.q].text);
}
inline std::optional<Exact> exact(const Lit& l, const Scope&) {
    if (l.den == 0) return std::nullopt;
    const auto n = Exact::ofInteger(l.num), d = Exact::ofInteger(l.den);
    return *n / *d;
}
template <char Op, class L, class R>
std::optional<Exact> exact(const Bin<Op, L, R>& b, const Scope& s) {
    const std::optional<Exact> l = exact(b.l, s);
    if (!l) return std::nullopt;
    const std::optional<Exact> r = exact(b.r, s);
    if (!r) return std::nullopt;
    if constexpr (Op == '+') return *l + *r;
    if constexpr (Op == '-') return *l - *r;
    if constexpr (Op == '*') return *l * *r;
    if constexpr (Op == '/') return *l / *r;
}
template <class E> std::optional<Exact> exact(const Par<E>& p, const Scope& s) {
    return exact(p.e, s);
}
template <class E> std::optional<Exact> exact(const Sq<E>& p, const Scope& s) {
    const std::optional<Exact> x = exact(p.e, s);
    if (!x) return std::nullopt;
    return *x * *x;
}
template <class E> std::optional<Exact> exact(const Root<E>&, const Scope&) {
    return std::nullopt;
}
template <class A, class B> std::optional<Exact> exact(const Max<A, B>& m, const Scope& s) {
    const std::optional<Exact> a = exact(m.a, s), b = exact(m.b, s);
    if (!a || !b) return std::nullopt;
    return *a >= *b ? a : b;
}

} // namespace formula

// A printed quantity of the section, declared once: the words and symbol before its "=", its
// formula, its precision and its unit.
template <class E> struct Item {
    std::string_view name; // as an error names it: "αs"
    gbk::Text label;       // "截面抵抗矩系数αs"
    E expr;
    int decimals; // or significantDigits
    gbk::Text unit;
};
template <class E> Item(std::string_view, gbk::Text, E, int, gbk::Text) -> Item<E>;

// The item's result from the figures of the scope, printed; empty when it is not a finite
// number.
template <class E> std::optional<Figure> compute(const Item<E>& item, const Scope& s) {
    const double x = formula::value(item.expr, s);
    if (!std::isfinite(x)) return std::nullopt;
    return printedFigure(x, item.decimals, [&] { return formula::exact(item.expr, s); });
}

template <class Out, class E> void putNumbers(Out& out, const Item<E>& item, const Scope& s) {
    formula::put(out, item.expr, &s);
}

// Text made when the program is built.
template <std::size_t N> struct FixedText {
    char data[N]{};
    std::size_t size = 0;

    constexpr void add(std::string_view s) {
        for (const char c : s)
            data[size++] = c;
    }
    constexpr std::string_view view() const { return {data, size}; }
};

// "label = formula" of an item, as its first line writes it after its number.
template <const auto& item>
inline constexpr FixedText<256> formulaHead = [] {
    FixedText<256> t;
    t.add(item.label.bytes);
    t.add(" = ");
    formula::put(t, item.expr, nullptr);
    return t;
}();

} // namespace varkel::design
