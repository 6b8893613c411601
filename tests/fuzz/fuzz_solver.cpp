// Fuzz target for the Hermitian eigen-solver entry ch.
//
// Input layout:
//   byte 0   the order: 0..16 (value mod 20), 17 gives n = -1, 18 gives the
//            most negative order, 19 gives n = nm + 1 (rejected by ch);
//   byte 1   bits 0-1: matz of the vector path (1, 2, -1, 1); bits 2-3: the
//            row dimension nm (16, 16, 17, 21); bit 4: element coding;
//   rest     the lower triangle, column by column: ar(i, k) for i >= k and,
//            below the diagonal, ai(i, k); the diagonal of ai is 0.  Each
//            element is either 8 raw bytes (any double: NaN, infinities,
//            subnormals) or one byte from a table of small multiples of 1/8
//            and a few extreme values.  Missing bytes are 0.
//
// Every matrix goes through ch with matz = 0 and with the vector path's matz,
// each twice: once with NaN sentinels and once with large finite ones in
// every element the call must neither read nor write (guard bands before and
// after each array, rows n + 1..nm, columns n + 1.., the strict upper
// triangles of ar and ai, the contents of zr, zi, w and the work arrays on
// entry, zr and zi altogether when matz = 0, zi when the vector path fails).
// The first call has the guard bands and spare columns; the second has
// arrays of exactly the size a caller supplies (nm x n, n, 2 x n), so that
// the address checks catch every access beyond them, a read included.
// Properties:
//   - ch returns; ierr is 10*n when n > nm (and nothing is touched), 0 when
//     n < 1 (nothing touched), otherwise 0 or an index 1..n;
//   - no sentinel changes, and the two calls agree bit for bit on everything
//     they may write, so no sentinel was read either;
//   - when the rational path fails at eigenvalue l, w(1..l - 1) is ascending
//     (unless a NaN is among them);
//   - for finite, well-scaled input (every non-zero element of magnitude in
//     [1e-30, 1e30]) and ierr = 0: w is finite and ascending, its sum is
//     the trace and its sum of squares the squared Frobenius norm of the
//     matrix; on the vector path A*z(j) = w(j)*z(j) and the columns are
//     orthonormal; and the two paths give the same eigenvalues.  The bounds
//     are 1e-10 relative to the Frobenius norm: rounding in a backward-stable
//     method of order 16 stays below 1e-13, a wrong eigenvalue is off by
//     the order of the norm.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "eigen/ch.h"
#include "support/same_bits.h"

namespace {

using std::int32_t;

constexpr std::size_t guard = 8;  // sentinel doubles before and after each array
constexpr int maxOrder = 16;

// ---------------------------------------------------------------------------
// Input decoding.

class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    double raw() {
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) bits |= std::uint64_t{byte()} << (8 * k);
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    double coded() {
        const std::uint8_t b = byte();
        if (b < 240) return (static_cast<int>(b) - 120) / 8.0;
        constexpr double inf = std::numeric_limits<double>::infinity();
        const double special[16] = {
            std::numeric_limits<double>::quiet_NaN(),
            inf,
            -inf,
            -0.0,
            1e300,
            -1e300,
            1e-300,
            std::numeric_limits<double>::denorm_min(),
            std::numeric_limits<double>::max(),
            1e150,
            1e-150,
            0.1,
            1.0 / 3.0,
            -2.5e-8,
            1e8,
            7e-200,
        };
        return special[b - 240];
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

struct Problem {
    int32_t nm = 16;
    int32_t n = 0;
    int32_t vectorMatz = 1;
    // The Hermitian matrix, full, 0-based, for the checks (only when
    // 1 <= n <= nm).
    std::vector<std::complex<double>> a;
    std::complex<double> at(int i, int k) const {
        return a[static_cast<std::size_t>(k) * maxOrder + i];
    }
};

Problem decode(const std::uint8_t* data, std::size_t size) {
    Decoder in(data, size);
    Problem p;
    const int orderCode = in.byte() % 20;
    const std::uint8_t flags = in.byte();
    const int32_t matzCodes[4] = {1, 2, -1, 1};
    const int32_t nmCodes[4] = {16, 16, 17, 21};
    p.vectorMatz = matzCodes[flags & 3];
    p.nm = nmCodes[(flags >> 2) & 3];
    const bool rawElements = ((flags >> 4) & 1) != 0;
    if (orderCode <= maxOrder) {
        p.n = orderCode;
    } else if (orderCode == 17) {
        p.n = -1;
    } else if (orderCode == 18) {
        p.n = std::numeric_limits<int32_t>::min();
    } else {
        p.n = p.nm + 1;
    }
    if (p.n >= 1 && p.n <= p.nm) {
        p.a.assign(static_cast<std::size_t>(maxOrder) * maxOrder, 0.0);
        for (int k = 0; k < p.n; ++k) {
            for (int i = k; i < p.n; ++i) {
                const double re = rawElements ? in.raw() : in.coded();
                const double im = i == k ? 0.0 : (rawElements ? in.raw() : in.coded());
                p.a[static_cast<std::size_t>(k) * maxOrder + i] = {re, im};
                p.a[static_cast<std::size_t>(i) * maxOrder + k] = {re, -im};
            }
        }
    }
    return p;
}

// ---------------------------------------------------------------------------
// Arrays with guard bands.

// A sentinel distinct for every array, position and run: a quiet NaN with a
// payload in run 0, a large finite number in run 1.
double sentinel(int run, int array, std::size_t index) {
    if (run == 0) {
        const std::uint64_t bits = 0x7FF8000000000000ULL | (std::uint64_t(array) << 40) | index;
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    return -3.25e250 - 1e247 * array - 1e240 * static_cast<double>(index);
}

using vandrolik::test::sameBits;

struct Guarded {
    std::vector<double> mem;
    std::size_t offset = 0;  // where the array proper begins in mem
    double* data() { return mem.data() + offset; }
    // Element k (0-based) of the array proper.
    double& operator[](std::size_t k) { return mem[offset + k]; }
};

enum ArrayId { AR, AI, W, WORKE, WORKE2, WORKTAU, ZR, ZI, ARRAYS };
const char* const arrayNames[ARRAYS] = {"ar", "ai", "w", "worke", "worke2", "worktau", "zr", "zi"};

struct Run {
    Guarded arrays[ARRAYS];
    int32_t ierr = 0;
};

struct Shape {
    int32_t nm, n;
    std::size_t columns;  // columns allocated for the nm x . arrays
    std::size_t length(int array) const {
        const std::size_t nn = static_cast<std::size_t>(std::max(n, 0));
        switch (array) {
            case AR:
            case AI:
            case ZR:
            case ZI:
                return static_cast<std::size_t>(nm) * columns;
            case WORKTAU:
                return 2 * nn + 4;
            default:
                return nn + 4;
        }
    }
    // The length a caller of order n and row dimension nm supplies.
    std::size_t exactLength(int array) const {
        const std::size_t nn = static_cast<std::size_t>(std::max(n, 0));
        switch (array) {
            case AR:
            case AI:
            case ZR:
            case ZI:
                return static_cast<std::size_t>(nm) * nn;
            case WORKTAU:
                return 2 * nn;
            default:
                return nn;
        }
    }
    bool solves() const { return n >= 1 && n <= nm; }
};

// Position (0-based, from the start of the array proper) of element (i, j)
// of an nm x . array.
std::size_t at(const Shape& s, int i, int j) {
    return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(s.nm)
           + static_cast<std::size_t>(i - 1);
}

// May the call write position k (0-based, from the start of the array, -1 and
// below for the leading guard) of the given array?
bool writable(const Shape& s, int array, std::ptrdiff_t k, int32_t matz, int32_t ierr) {
    if (!s.solves() || k < 0) return false;
    const std::ptrdiff_t n = s.n;
    switch (array) {
        case AR:
        case AI:
        case ZR:
        case ZI: {
            if (k >= static_cast<std::ptrdiff_t>(s.nm) * n) return false;
            const std::ptrdiff_t i = k % s.nm + 1;
            const std::ptrdiff_t j = k / s.nm + 1;
            if (i > n) return false;
            if (array == AR || array == AI) return i >= j;  // lower triangle and diagonal
            if (matz == 0) return false;
            return array == ZR || ierr == 0;  // zi only on a successful vector path
        }
        case WORKTAU:
            return k < 2 * n;
        default:
            return k < n;
    }
}

[[noreturn]] void fail(const Problem& p, int32_t matz, const std::string& what) {
    std::fprintf(stderr, "ch(nm = %d, n = %d, matz = %d): %s\n", p.nm, p.n, matz, what.c_str());
    if (!p.a.empty()) {
        for (int i = 0; i < p.n; ++i) {
            for (int k = 0; k <= i; ++k)
                std::fprintf(stderr, " (%a,%a)", p.at(i, k).real(), p.at(i, k).imag());
            std::fprintf(stderr, "\n");
        }
    }
    std::abort();
}

Run call(const Problem& p, const Shape& s, int32_t matz, int run) {
    Run r;
    // Run 0 has guard bands and spare columns and elements, all sentinels;
    // run 1 has arrays of exactly the caller's size, so that the address
    // checks catch any read or write beyond them.
    for (int a = 0; a < ARRAYS; ++a) {
        r.arrays[a].offset = run == 0 ? guard : 0;
        r.arrays[a].mem.resize(run == 0 ? s.length(a) + 2 * guard : s.exactLength(a));
        for (std::size_t k = 0; k < r.arrays[a].mem.size(); ++k)
            r.arrays[a].mem[k] = sentinel(run, a, k);
    }
    if (s.solves()) {
        for (int j = 1; j <= s.n; ++j) {
            for (int i = j; i <= s.n; ++i) {
                r.arrays[AR][at(s, i, j)] = p.at(i - 1, j - 1).real();
                r.arrays[AI][at(s, i, j)] = i == j ? 0.0 : p.at(i - 1, j - 1).imag();
            }
        }
    }
    r.ierr = run == 0 ? 12345 : -54321;  // cleared or set by every call that returns normally
    vandrolik::ch(s.nm, s.n, r.arrays[AR].data(), r.arrays[AI].data(), r.arrays[W].data(), matz,
                  r.arrays[ZR].data(), r.arrays[ZI].data(), r.arrays[WORKE].data(),
                  r.arrays[WORKE2].data(), r.arrays[WORKTAU].data(), r.ierr);
    return r;
}

// ierr, sentinels, and agreement of the two runs; returns run 0.
Run checkedCall(const Problem& p, const Shape& s, int32_t matz) {
    Run runs[2] = {call(p, s, matz, 0), call(p, s, matz, 1)};
    const int32_t ierr = runs[0].ierr;
    if (runs[1].ierr != ierr)
        fail(p, matz,
             "ierr " + std::to_string(ierr) + " and " + std::to_string(runs[1].ierr)
                 + " with different sentinels");
    if (s.n > s.nm) {
        if (ierr != 10 * s.n) fail(p, matz, "ierr " + std::to_string(ierr) + " for n > nm");
    } else if (s.n < 1) {
        if (ierr != 0) fail(p, matz, "ierr " + std::to_string(ierr) + " for an order below 1");
    } else if (ierr < 0 || ierr > s.n) {
        fail(p, matz, "ierr " + std::to_string(ierr) + " outside 0..n");
    }

    for (int a = 0; a < ARRAYS; ++a) {
        for (int run = 0; run < 2; ++run) {
            const std::vector<double>& mem = runs[run].arrays[a].mem;
            Guarded& other = runs[1 - run].arrays[a];
            for (std::size_t m = 0; m < mem.size(); ++m) {
                const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(m)
                                         - static_cast<std::ptrdiff_t>(runs[run].arrays[a].offset);
                if (writable(s, a, k, matz, ierr)) {
                    // Every writable position lies inside both runs' arrays.
                    if (!sameBits(mem[m], other[static_cast<std::size_t>(k)]))
                        fail(p, matz,
                             std::string(arrayNames[a]) + " position " + std::to_string(k)
                                 + " differs between calls with different sentinels");
                } else if (!sameBits(mem[m], sentinel(run, a, m))) {
                    fail(p, matz,
                         std::string(arrayNames[a]) + " position " + std::to_string(k)
                             + " written outside its rows and columns 1..n");
                }
            }
        }
    }
    // A failure of the rational path leaves the values settled before
    // eigenvalue number ierr sorted (a NaN among them may stand anywhere).
    if (matz == 0 && s.solves() && ierr > 1) {
        const double* w = runs[0].arrays[W].data();
        bool nan = false;
        for (int k = 0; k < ierr - 1; ++k) nan = nan || std::isnan(w[k]);
        for (int k = 1; k < ierr - 1 && !nan; ++k) {
            if (!(w[k - 1] <= w[k]))
                fail(p, matz,
                     "ierr " + std::to_string(ierr) + ", but w(1..ierr - 1) not ascending");
        }
    }
    return std::move(runs[0]);
}

// ---------------------------------------------------------------------------
// Mathematical checks for finite, well-scaled input.

// Elements of widely different magnitude are left out: the rational method
// works on squares and products of squares, and when one block of the
// tridiagonal matrix couples elements near 1e-169 with one near 1e19, the
// sweep's h underflows to 0, which the method takes as convergence, and the
// large pair of eigenvalues is lost (a limit of the method itself; the vector path
// finds them).  Within [1e-30, 1e30] every square, product and quotient of
// the sweep stays far from underflow and overflow.
bool wellScaled(const Problem& p) {
    for (const std::complex<double>& z : p.a) {
        for (const double x : {z.real(), z.imag()}) {
            if (!std::isfinite(x)) return false;
            const double m = std::fabs(x);
            if (m != 0 && (m < 1e-30 || m > 1e30)) return false;
        }
    }
    return true;
}

void checkEigen(const Problem& p, const Shape& s, int32_t matz, Run& r, double norm) {
    const int n = s.n;
    const double* w = r.arrays[W].data();
    double trace = 0, sum = 0, squares = 0;
    for (int k = 0; k < n; ++k) {
        trace += p.at(k, k).real();
        if (!std::isfinite(w[k])) fail(p, matz, "w(" + std::to_string(k + 1) + ") not finite");
        if (k > 0 && !(w[k - 1] <= w[k]))
            fail(p, matz, "w not ascending at " + std::to_string(k + 1));
        sum += w[k];
        squares += w[k] * w[k];
    }
    const double tol = 1e-10 * norm;
    if (!(std::fabs(sum - trace) <= tol))
        fail(p, matz, "sum of w " + std::to_string(sum) + ", trace " + std::to_string(trace));
    if (!(std::fabs(squares - norm * norm) <= tol * norm))
        fail(p, matz, "sum of squares of w differs from the squared Frobenius norm");
    if (matz == 0) return;

    auto z = [&](int k, int j) {
        return std::complex<double>(r.arrays[ZR][at(s, k + 1, j + 1)],
                                    r.arrays[ZI][at(s, k + 1, j + 1)]);
    };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            std::complex<double> az = 0;
            for (int k = 0; k < n; ++k) az += p.at(i, k) * z(k, j);
            if (!(std::abs(az - w[j] * z(i, j)) <= tol))
                fail(p, matz,
                     "residual of eigenvector " + std::to_string(j + 1) + " above 1e-10*norm");
        }
        for (int i = 0; i <= j; ++i) {
            std::complex<double> dot = 0;
            for (int k = 0; k < n; ++k) dot += std::conj(z(k, i)) * z(k, j);
            if (!(std::abs(dot - (i == j ? 1.0 : 0.0)) <= 1e-10))
                fail(p, matz,
                     "columns " + std::to_string(i + 1) + " and " + std::to_string(j + 1)
                         + " not orthonormal");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Problem p = decode(data, size);
    Shape s{p.nm, p.n, static_cast<std::size_t>(std::max(p.n, 0)) + 2};
    Run values = checkedCall(p, s, 0);
    Run vectors = checkedCall(p, s, p.vectorMatz);
    if (!s.solves() || !wellScaled(p)) return 0;

    double norm = 0;  // Frobenius norm, by a sum of scaled squares
    double largest = 0;
    for (const std::complex<double>& z : p.a) largest = std::max(largest, std::abs(z));
    if (largest == 0) {
        norm = 0;
    } else {
        double sum = 0;
        for (const std::complex<double>& z : p.a) sum += std::norm(z / largest);
        norm = largest * std::sqrt(sum);
    }
    if (values.ierr == 0) checkEigen(p, s, 0, values, norm);
    if (vectors.ierr == 0) checkEigen(p, s, p.vectorMatz, vectors, norm);
    if (values.ierr == 0 && vectors.ierr == 0) {
        for (int k = 0; k < s.n; ++k) {
            if (!(std::fabs(values.arrays[W][k] - vectors.arrays[W][k]) <= 1e-10 * norm))
                fail(p, p.vectorMatz,
                     "eigenvalue " + std::to_string(k + 1) + " differs between the paths");
        }
    }
    return 0;
}
