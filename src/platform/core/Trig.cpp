// Float sine and cosine, bit for bit as the desktop's C library gives them (see Trig.h).
#include "platform/core/Trig.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Sign of the sine in each quadrant, 2/pi scaled by 2^24 (the quadrant lands in bits 24..31
// of the product), pi/2, then the cosine's and the sine's polynomial coefficients. The second
// set has the cosine's negated, for the quadrants where the cosine is negative.
struct Poly {
    double sign[4];
    double halfPiInv, halfPi;
    double c0, c1, c2, c3, c4;
    double s1, s2, s3;
};

constexpr Poly Polys[2] = {
    {{1.0, -1.0, -1.0, 1.0},
     0x1.45F306DC9C883p+23,
     0x1.921FB54442D18p0,
     0x1p0,
     -0x1.ffffffd0c621cp-2,
     0x1.55553e1068f19p-5,
     -0x1.6c087e89a359dp-10,
     0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0},
     0x1.45F306DC9C883p+23,
     0x1.921FB54442D18p0,
     -0x1p0,
     0x1.ffffffd0c621cp-2,
     -0x1.55553e1068f19p-5,
     0x1.6c087e89a359dp-10,
     -0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
};

// 2/pi in hexadecimal; entry i of the table below is its bytes max(0, i-3)..i, so that any
// three entries four apart give 96 consecutive bits of 4/pi.
constexpr uint8_t TwoOverPi[24] = {0xa2, 0xf9, 0x83, 0x6e, 0x4e, 0x44, 0x15, 0x29, 0xfc, 0x27, 0x57, 0xd1,
                                   0xf5, 0x34, 0xdd, 0xc0, 0xdb, 0x62, 0x95, 0x99, 0x3c, 0x43, 0x90, 0x41};

constexpr uint32_t fourOverPi(int i) {
    uint32_t v = 0;
    for (int k = i < 3 ? 0 : i - 3; k <= i; ++k) v = (v << 8) | TwoOverPi[k];
    return v;
}

constexpr double TwoPiOver2To64 = 0x1.921FB54442D18p-62;
constexpr float PiOver4 = 0x1.921FB6p-1f;

uint32_t bitsOf(float x) {
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// The top 12 bits of a float without its sign.
uint32_t top12(float x) { return (bitsOf(x) >> 20) & 0x7ff; }

// Both polynomials on the reduced argument; an odd quadrant swaps them.
void polys(double x, double x2, const Poly& p, int n, float& sine, float& cosine) {
    const double x4 = x2 * x2;
    const double x3 = x2 * x;
    const double c2 = std::fma(x2, p.c4, p.c3);
    const double s1 = std::fma(x2, p.s3, p.s2);
    const double c1 = std::fma(x2, p.c1, p.c0);
    const double x5 = x3 * x2;
    const double x6 = x4 * x2;
    const double s = std::fma(x3, p.s1, x);
    const double c = std::fma(x4, p.c2, c1);
    const float sinPart = float(std::fma(x5, s1, s));
    const float cosPart = float(std::fma(x6, c2, c));
    sine = (n & 1) ? cosPart : sinPart;
    cosine = (n & 1) ? sinPart : cosPart;
}

// |x| < 120: one multiply-subtract by pi/2 (a double's pi/2 holds 55 bits, enough there).
double reduceSmall(double x, const Poly& p, int& n) {
    const double r = x * p.halfPiInv;
    n = (int32_t(r) + 0x800000) >> 24;
    return std::fma(-double(n), p.halfPi, x);
}

// Larger finite x (its bits, the sign ignored): the exact fixed-point remainder modulo pi/2
// from a 32x96-bit product with 4/pi.
double reduceLarge(uint32_t xi, int& n) {
    const int at = int((xi >> 26) & 15);
    const int shift = int((xi >> 23) & 7);
    xi = (xi & 0xffffff) | 0x800000;
    xi <<= shift;
    uint64_t res0 = uint32_t(xi * fourOverPi(at));
    const uint64_t res1 = uint64_t(xi) * fourOverPi(at + 4);
    const uint64_t res2 = uint64_t(xi) * fourOverPi(at + 8);
    res0 = (res2 >> 32) | (res0 << 32);
    res0 += res1;
    const uint64_t q = (res0 + (1ULL << 61)) >> 62;
    res0 -= q << 62;
    n = int(q);
    return double(int64_t(res0)) * TwoPiOver2To64;
}

}  // namespace

namespace trig {

void both(float y, float& sine, float& cosine) {
    double x = y;
    const Poly* p = &Polys[0];
    if (top12(y) < top12(PiOver4)) {
        if (top12(y) < top12(0x1p-12f)) {
            sine = y;
            cosine = 1.0f;
            return;
        }
        polys(x, x * x, *p, 0, sine, cosine);
    } else if (top12(y) < top12(120.0f)) {
        int n = 0;
        x = reduceSmall(x, *p, n);
        const double s = p->sign[n & 3];
        if (n & 2) p = &Polys[1];
        polys(x * s, x * x, *p, n, sine, cosine);
    } else if (top12(y) < top12(INFINITY)) {
        const uint32_t xi = bitsOf(y);
        const int negative = int(xi >> 31);
        int n = 0;
        x = reduceLarge(xi, n);
        const double s = p->sign[(n + negative) & 3];
        if ((n + negative) & 2) p = &Polys[1];
        polys(x * s, x * x, *p, n, sine, cosine);
    } else {
        sine = cosine = y - y;  // NaN for an infinity or a NaN
    }
}

float sin(float x) {
    float s, c;
    both(x, s, c);
    return s;
}

float cos(float x) {
    float s, c;
    both(x, s, c);
    return c;
}

}  // namespace trig

#ifdef __EMSCRIPTEN__
// The browser's C library computes these its own way; the whole program (the physics library
// included) gets the desktop's results instead.
extern "C" {
float sinf(float x) { return trig::sin(x); }
float cosf(float x) { return trig::cos(x); }
void sincosf(float x, float* s, float* c) { trig::both(x, *s, *c); }
}
#endif
