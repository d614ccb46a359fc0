// The bars and crack width of one face worked out a second time, for the tests: as a reader
// with an exact calculator would, from the printed figures, each result rounded half away from
// zero from its exact value (GMP's rationals; the two results that take a root or π from
// 256-bit floats), with its own materials and its own comparisons, written from the method as
// an engineer states it.
#pragma once

#include <gmpxx.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace varkel::design::reference {

// A decimal text ("14.3", "-0.0840", "2E2") as an exact rational.
inline mpq_class exact(const std::string& text) {
    std::string digits;
    long scale = 0, exponent = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') continue;
        if (c == 'e' || c == 'E') {
            exponent = std::stol(text.substr(i + 1));
            break;
        }
        if (c == '.') {
            point = true;
            continue;
        }
        digits += c;
        if (point && c >= '0' && c <= '9') ++scale;
    }
    mpz_class n(digits == "-" || digits.empty() ? "0" : digits, 10);
    mpz_class ten;
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent - scale)));
    mpq_class q = exponent - scale >= 0 ? mpq_class(n * ten) : mpq_class(n, ten);
    q.canonicalize();
    return q;
}

// x with `decimals` digits, rounded half away from zero from its exact value.
inline std::string rounded(const mpq_class& x, int decimals) {
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(decimals));
    const mpq_class magnitude = abs(x) * scale;
    mpz_class n = magnitude.get_num() / magnitude.get_den();
    if (2 * (magnitude - mpq_class(n)) >= 1) ++n;
    std::string d = n.get_str();
    if (d.size() <= static_cast<std::size_t>(decimals))
        d.insert(0, static_cast<std::size_t>(decimals) + 1 - d.size(), '0');
    std::string text = x < 0 && n != 0 ? "-" : "";
    text += d.substr(0, d.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) text += "." + d.substr(d.size() - static_cast<std::size_t>(decimals));
    return text;
}

// 256 bits are enough to put a root or a multiple of π on the right side of any half that
// the book's few digits can reach.
inline std::string roundedFloat(const mpf_class& x, int decimals) {
    mpq_class q;
    mpq_set_f(q.get_mpq_t(), x.get_mpf_t());
    return rounded(q, decimals);
}

// An exact value as the shortest decimal text (h0, c: "159", "158.5").
inline std::string plain(const mpq_class& x) {
    for (int decimals = 0; decimals < 20; ++decimals)
        if (exact(rounded(x, decimals)) == x) return rounded(x, decimals);
    return rounded(x, 20);
}

// π to 256 bits, from Machin's formula 16·atan(1/5) − 4·atan(1/239): each term of a series
// gains more than 4.6 bits, so that 120 of them leave an error far below the last bit.
inline const mpf_class& pi256() {
    static const mpf_class pi = [] {
        const auto atanInverse = [](unsigned long x) {
            mpf_class sum(0, 256), power(1, 256);
            power /= x;
            for (unsigned long k = 0; k < 120; ++k) {
                const mpf_class term(power / (2 * k + 1), 256);
                if (k % 2)
                    sum -= term;
                else
                    sum += term;
                power /= x * x;
            }
            return sum;
        };
        return mpf_class(16 * atanInverse(5) - 4 * atanInverse(239), 256);
    }();
    return pi;
}

struct Materials {
    std::string fc, ft, ftk, Ec; // concrete
    std::string fy, Es, nu, xib; // steel
};

inline Materials materials(const std::string& concrete, const std::string& steel) {
    Materials m;
    if (concrete == "C25") m.fc = "11.9", m.ft = "1.27", m.ftk = "1.78", m.Ec = "28000";
    if (concrete == "C30") m.fc = "14.3", m.ft = "1.43", m.ftk = "2.01", m.Ec = "30000";
    if (concrete == "C35") m.fc = "16.7", m.ft = "1.57", m.ftk = "2.2", m.Ec = "31500";
    if (concrete == "C40") m.fc = "19.1", m.ft = "1.71", m.ftk = "2.39", m.Ec = "32500";
    if (steel == "HPB300") m.fy = "270", m.Es = "210000", m.nu = "1.0", m.xib = "0.576";
    if (steel == "HRB335") m.fy = "300", m.Es = "200000", m.nu = "0.7", m.xib = "0.55";
    if (steel == "HRB400") m.fy = "360", m.Es = "200000", m.nu = "0.7", m.xib = "0.518";
    return m;
}

// The temperature moment η·Ec·αc·ΔT·b·h²/12 in kN·m, 2 decimals.
inline std::string Mt(const Materials& m, const std::string& dT, const std::string& h) {
    return rounded(exact("0.65") * exact(m.Ec) * exact("0.00001") * exact(dT) * 1000 * exact(h) *
                       exact(h) / 12 / 1000000,
                   2);
}

struct Input {
    std::string Mk; // printed, 2 decimals; empty: no moment pulls the face
    std::string h, cover;
    std::optional<int> dOuter; // the inner layer: the outer bars' diameter on the face
    int d = 12;                // the first diameter tried
    Materials m;
    std::string gamma, psiq, wlim; // as the book prints them
    std::string Mt;                // empty: no temperature moment
};

// The figures as printed; empty where the method stops before them.
struct Result {
    std::string c, Md, Mq, h0, alphaS, xi, As, AsReq, bars, AsProv, sigma, rhoTe, psi, wmax,
        verdict;
    std::vector<std::string> trials; // "Φd@s" of every trial, in order
};

inline Result design(const Input& in) {
    Result r;
    const mpq_class b = 1000, h = exact(in.h);
    const mpq_class c = exact(in.cover) + (in.dOuter ? *in.dOuter : 0);
    r.c = plain(c);
    const mpq_class AsMin =
        exact(rounded((exact("0.002") > exact("0.45") * exact(in.m.ft) / exact(in.m.fy)
                           ? exact("0.002")
                           : exact("0.45") * exact(in.m.ft) / exact(in.m.fy)) *
                          b * h,
                      0));
    const mpf_class& pi = pi256();
    const bool noMoment = in.Mk.empty();
    if (noMoment && in.Mt.empty()) {
        r.AsReq = rounded(AsMin, 0);
        for (int d : {8, 10, 12, 14, 16, 18, 20, 22, 25}) {
            if (d < in.d) continue;
            for (const int s : {200, 180, 150, 125, 100}) {
                const mpf_class area = pi * d * d / 4 * 1000 / s;
                r.bars = "Φ" + std::to_string(d) + "@" + std::to_string(s);
                r.trials.push_back(r.bars);
                r.AsProv = roundedFloat(area, 0);
                if (exact(r.AsProv) >= AsMin) {
                    r.verdict = "满足";
                    return r;
                }
            }
        }
        r.verdict = "不满足";
        return r;
    }
    const mpq_class Mk = exact(noMoment ? "0" : in.Mk);
    const mpq_class Mt = in.Mt.empty() ? mpq_class(0) : exact(in.Mt);
    r.Md = rounded(exact(in.gamma) * Mk + exact("1.4") * Mt, 2);
    r.Mq = rounded(exact(in.psiq) * Mk + Mt, 2);
    const mpq_class xib = exact(in.m.xib);
    const std::string limit = rounded(xib * (1 - xib / 2), 4);
    bool first = true;
    struct Standing {
        int d, s;
        mpq_class h0, AsProv;
        std::string AsReq;
    };
    std::optional<Standing> last;
    const auto crack = [&](const Standing& t) {
        const mpq_class sigma =
            exact(rounded(exact(r.Mq) * 1000000 / (exact("0.87") * t.AsProv * t.h0), 1));
        const mpq_class rho = exact(rounded(t.AsProv / (b * h / 2), 5));
        std::string psi = "0.4";
        if (rho * sigma != 0) {
            const std::string formula =
                rounded(exact("1.1") - exact("0.65") * exact(in.m.ftk) / (rho * sigma), 4);
            psi = exact(formula) < exact("0.4") ? "0.4" : exact(formula) > 1 ? "1.0" : formula;
        }
        const std::string w =
            rounded(exact("1.8") * exact(psi) * sigma / exact(in.m.Es) *
                        (exact("1.5") * c + exact("0.11") * t.d / rho) * exact(in.m.nu),
                    3);
        r.sigma = rounded(sigma, 1);
        r.rhoTe = rounded(rho, 5);
        r.psi = psi;
        r.wmax = w;
        return exact(w) <= exact(in.wlim);
    };
    for (int d : {8, 10, 12, 14, 16, 18, 20, 22, 25}) {
        if (d < in.d) continue;
        const mpq_class h0 = h - c - mpq_class(d, 2);
        const std::string alphaS =
            h0 > 0 ? rounded(exact(r.Md) * 1000000 / (exact(in.m.fc) * b * h0 * h0), 4) : "";
        const bool fits = h0 > 0 && exact(alphaS) <= exact(limit);
        if (first) {
            r.h0 = plain(h0);
            r.alphaS = alphaS;
        }
        if (h0 > 0 && (fits || first) && 1 - 2 * exact(alphaS) >= 0) {
            mpf_class root(1 - 2 * exact(alphaS), 256);
            root = sqrt(root);
            const std::string xi = roundedFloat(mpf_class(1 - root, 256), 4);
            const std::string As = rounded(exact(in.m.fc) * b * exact(xi) * h0 / exact(in.m.fy), 0);
            if (first || fits) {
                r.xi = xi;
                r.As = As;
                r.AsReq = rounded(exact(As) > AsMin ? exact(As) : AsMin, 0);
                r.h0 = plain(h0);
                r.alphaS = alphaS;
            }
        }
        if (!fits) {
            if (first) {
                r.verdict = "壁厚不足";
                return r;
            }
            break;
        }
        first = false;
        for (const int s : {200, 180, 150, 125, 100}) {
            const mpq_class AsProv =
                exact(roundedFloat(mpf_class(pi * d * d / 4 * 1000 / s, 256), 0));
            const Standing t{d, s, h0, AsProv, r.AsReq};
            r.trials.push_back("Φ" + std::to_string(d) + "@" + std::to_string(s));
            last = t;
            if (AsProv >= exact(r.AsReq) && crack(t)) {
                r.bars = r.trials.back();
                r.AsProv = rounded(AsProv, 0);
                r.verdict = "满足";
                return r;
            }
        }
    }
    // Nothing passes: the last trial stands, with its crack width.
    crack(*last);
    r.bars = "Φ" + std::to_string(last->d) + "@" + std::to_string(last->s);
    r.AsProv = rounded(last->AsProv, 0);
    r.AsReq = last->AsReq;
    r.h0 = plain(last->h0);
    r.verdict = "不满足";
    return r;
}

} // namespace varkel::design::reference
