// The bars and crack width of one wall direction worked out a second time, for the tests: its
// own materials, its own rounding (from the C library's exact decimal expansion) and its own
// comparisons, written from the method as an engineer states it.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace varkel::design::reference {

struct Materials {
    double fc, ft, ftk;     // concrete
    double fy, Es, nu, xib; // steel
};

inline Materials materials(const std::string& concrete, const std::string& steel) {
    Materials m{};
    if (concrete == "C25") m.fc = 11.9, m.ft = 1.27, m.ftk = 1.78;
    if (concrete == "C30") m.fc = 14.3, m.ft = 1.43, m.ftk = 2.01;
    if (concrete == "C35") m.fc = 16.7, m.ft = 1.57, m.ftk = 2.20;
    if (concrete == "C40") m.fc = 19.1, m.ft = 1.71, m.ftk = 2.39;
    if (steel == "HPB300") m.fy = 270, m.Es = 210000, m.nu = 1.0, m.xib = 0.576;
    if (steel == "HRB335") m.fy = 300, m.Es = 200000, m.nu = 0.7, m.xib = 0.550;
    if (steel == "HRB400") m.fy = 360, m.Es = 200000, m.nu = 0.7, m.xib = 0.518;
    return m;
}

// Rounded half away from zero at `decimals` places, from every digit of x.
inline std::string rounded(double x, int decimals) {
    char exact[1500];
    std::snprintf(exact, sizeof exact, "%.1100f", std::fabs(x));
    std::string digits;
    int point = 0;
    for (const char* p = exact; *p; ++p) {
        if (*p == '.')
            point = static_cast<int>(digits.size());
        else
            digits += *p;
    }
    const bool up = digits[static_cast<std::size_t>(point + decimals)] >= '5';
    digits.resize(static_cast<std::size_t>(point + decimals));
    for (int i = static_cast<int>(digits.size()) - 1; up; --i) {
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++point;
            break;
        }
        if (digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
        } else {
            ++digits[static_cast<std::size_t>(i)];
            break;
        }
    }
    std::string text = digits.substr(0, static_cast<std::size_t>(point));
    if (decimals > 0) text += "." + digits.substr(static_cast<std::size_t>(point));
    return text;
}

// A printed figure of `decimals` places as a count of its last unit: "0.182" -> 182.
inline long long units(const std::string& printed) {
    std::string digits;
    for (const char c : printed)
        if (c != '.') digits += c;
    return std::stoll(digits);
}

struct Input {
    double Mk, h, c, d;
    Materials m;
    double gamma, psiq, wlim;
};

// The figures as printed; empty where the method stops before them.
struct Result {
    std::string alphaS, xi, As, AsReq, bars, AsProv, sigma, rhoTe, psi, wmax, verdict;
};

inline Result design(const Input& in) {
    Result r;
    const double b = 1000, h = in.h, c = in.c, d = in.d;
    const double h0 = h - c - d / 2;
    if (h0 <= 0) {
        r.verdict = "壁厚不足";
        return r;
    }
    const double Md = in.gamma * in.Mk;
    const double alphaS = Md * 1e6 / (1.0 * in.m.fc * b * std::pow(h0, 2));
    r.alphaS = rounded(alphaS, 4);
    const double limit = in.m.xib * (1 - 0.5 * in.m.xib);
    const bool thin = units(r.alphaS) > units(rounded(limit, 4));
    double AsReq = 0;
    if (1 - 2 * alphaS >= 0) {
        const double xi = 1 - std::sqrt(1 - 2 * alphaS);
        r.xi = rounded(xi, 4);
        const double As = 1.0 * in.m.fc * b * xi * h0 / in.m.fy;
        const double rhoMin = std::fmax(0.002, 0.45 * in.m.ft / in.m.fy);
        AsReq = std::fmax(As, rhoMin * b * h);
        r.As = rounded(As, 0);
        r.AsReq = rounded(AsReq, 0);
    }
    if (thin) {
        r.verdict = "壁厚不足";
        return r;
    }
    const double pi = 3.14159265358979323846;
    const long long wlim = std::llround(in.wlim * 1000);
    for (const int s : {200, 180, 150, 125, 100}) {
        const double AsProv = pi * (d * d) / 4 * 1000 / s;
        const bool area = units(rounded(AsProv, 0)) >= units(r.AsReq);
        const double Mq = in.psiq * in.Mk;
        const double sigma = Mq * 1e6 / (0.87 * AsProv * h0);
        const double rhoTe = AsProv / (0.5 * b * h);
        double psi = 0.4;
        if (rhoTe * sigma > 0) psi = 1.1 - 0.65 * in.m.ftk / (rhoTe * sigma);
        psi = psi < 0.4 ? 0.4 : psi > 1.0 ? 1.0 : psi;
        const double w = 1.8 * psi * (sigma / in.m.Es) * (1.5 * c + 0.11 * d / rhoTe) * in.m.nu;
        const bool crack = units(rounded(w, 3)) <= wlim;
        const bool last = s == 100;
        if ((area && crack) || last) {
            r.bars = "Φ" + rounded(d, 0) + "@" + std::to_string(s);
            r.AsProv = rounded(AsProv, 0);
            r.sigma = rounded(sigma, 1);
            r.rhoTe = rounded(rhoTe, 4);
            r.psi = rounded(psi, 4);
            r.wmax = rounded(w, 3);
            r.verdict = area && crack ? "满足" : "不满足";
            return r;
        }
    }
    return r;
}

} // namespace varkel::design::reference
