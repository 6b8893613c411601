/*
 * Recovers J and the two rhombic ratios from tabulated energies and eigenvectors, then tests
 * whether they reproduce the tables. The solver first supplies the matrix of each unit parameter;
 * each usable sample point is then rebuilt as V diag(w) V^dagger, stripped of its known parts and
 * added to weighted sums. A second pass over the same points puts the finished parameters back
 * into H and measures what is left of (H - w) z. The half units of the fields travel beside the
 * values through both passes, so each parameter comes with a bound and each residual has a limit
 * to be held against. The last functions turn the result into text.
 */
#include "states/sweep_hamiltonian.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "solve/batch_solver.h"
#include "states/level_state.h"
#include "states/states_row.h"

namespace vandrolik {

namespace {

constexpr std::size_t n16 = productStateCount;

// What the reconstruction from the solver's vectors leaves in an element
// that is zero: rounding of sixteen products of order 1.
constexpr double reconstructionNoise = 1e-12;

// How far a residual may pass its first-order bound: the second-order
// terms and the vectors' own departure from orthonormality.
constexpr double boundSlack = 2;

// The solver's own rounding in an element of V diag(w) V^dagger, relative
// to the largest |w| of the point: what a field of exact zeros still leaves
// open.
constexpr double solverRounding = 1e-14;

// A floor for the bound of an element, so that its weight stays finite.
constexpr double smallestBound = 1e-150;

// sum_j w_j z_j z_j^T (real part) of the solver's results for point k.
RealMatrix fromSolution(const BatchSolver& solver, int k) {
    RealMatrix h{};
    const BatchSolver::Vectors v = solver.vectors(k);
    for (std::size_t j = 0; j < n16; ++j) {
        const double w = solver.level(k, j);
        for (std::size_t r = 0; r < n16; ++r) {
            // Component r of level j lies (16 j + r) strides into the point's arrays: j = 2, r = 5
            // is 37 strides in.
            const double zr = v.zr[((j * n16) + r) * v.stride];
            const double zi = v.zi[((j * n16) + r) * v.stride];
            for (std::size_t c = 0; c < n16; ++c) {
                const double yr = v.zr[((j * n16) + c) * v.stride];
                const double yi = v.zi[((j * n16) + c) * v.stride];
                // The real part of z_r times the conjugate of z_c; a common phase of the vector
                // cancels in it, so the phase the solver chose does not matter.
                h[r][c] += w * ((zr * yr) + (zi * yi));
            }
        }
    }
    return h;
}

// Small elements become exactly 0 because recoverParameters finds the elements a parameter acts on
// by comparing with 0. A leftover of 1e-16 would otherwise count as a coupling and enter the sums.
RealMatrix difference(const RealMatrix& a, const RealMatrix& b) {
    RealMatrix d{};
    for (std::size_t r = 0; r < n16; ++r) {
        for (std::size_t c = 0; c < n16; ++c) {
            const double x = a[r][c] - b[r][c];
            d[r][c] = std::fabs(x) < reconstructionNoise ? 0 : x;
        }
    }
    return d;
}

// A vector of zeros is refused because it would drop its level from V diag(w) V^dagger without a
// trace. Both passes of recoverParameters ask this same question, so the points fitted are the
// points checked.
bool usable(const SweepPoint& p) {
    if (p.D1.kind != ExpField::Kind::finite) return false;
    for (std::size_t j = 0; j < n16; ++j) {
        if (p.energies[j].kind != ExpField::Kind::finite) return false;
        double norm = 0;
        for (std::size_t k = 0; k < n16; ++k) {
            if (!std::isfinite(p.re[j][k]) || !std::isfinite(p.im[j][k])) return false;
            norm += (p.re[j][k] * p.re[j][k]) + (p.im[j][k] * p.im[j][k]);
        }
        if (!(norm > 0)) return false;
    }
    return true;
}

// The half units of one point's fields.
struct HalfUnits {
    double D1 = 0;
    std::array<double, n16> w{};
    std::array<ProductVector, n16> re{}, im{};
};

// Needs a usable point: the values are read without a look at their kind.
HalfUnits halfUnitsOf(const SweepPoint& p) {
    HalfUnits h;
    h.D1 = fieldHalfUnit(p.D1.value);
    for (std::size_t j = 0; j < n16; ++j) {
        h.w[j] = fieldHalfUnit(p.energies[j].value);
        for (std::size_t k = 0; k < n16; ++k) {
            h.re[j][k] = fieldHalfUnit(p.re[j][k]);
            h.im[j][k] = fieldHalfUnit(p.im[j][k]);
        }
    }
    return h;
}

// A weighted least-squares estimate x = sum u a y / sum u a^2 of one
// parameter whose elements are y = x a, with u = 1 / b^2 for the bound b
// of y; its bound is sum u |a| b / sum u a^2, the worst case of the
// elements' errors.  spread collects u |a| |d| for a further error d that
// is proportional to x (the rounding of D1 in D1 r).
struct Estimate {
    double sum = 0, weight = 0, error = 0, spread = 0;

    // With a = 2, y = 1, b = 0.1 and d = 0, u is 100, so sum = 200, weight = 400 and error = 20:
    // the estimate is 0.5 with bound 0.05, which is b / a as for a single element.
    void add(double a, double y, double b, double d) {
        const double u = 1 / (b * b);
        sum += u * a * y;
        weight += u * a * a;
        error += u * std::fabs(a) * b;
        spread += u * std::fabs(a) * d;
    }
    // Adding the sums gives the same estimate as one that had taken the elements of both, which is
    // how two ratios found equal are fitted as one.
    Estimate operator+(const Estimate& o) const {
        return {sum + o.sum, weight + o.weight, error + o.error, spread + o.spread};
    }
    // The estimate of -x: only sum carries a sign, the other three are built from magnitudes.
    Estimate negated() const { return {-sum, weight, error, spread}; }
    double value() const { return sum / weight; }
    // Like value(), this divides by weight, so at least one element with a != 0 must have been
    // added before.
    double bound() const { return (error + (std::fabs(value()) * spread)) / weight; }
};

// Zero when the bound reaches it.
double significant(double x, double bound) { return std::fabs(x) <= bound ? 0 : x; }

// Whether every vector of the point solves H within its bound, and its
// misfit in units of half the last digit of the largest component times
// max |w|.
struct PointFit {
    double misfit = 0;
    bool fits = true;
};

// Since H is real, the real and imaginary parts of (H - w) z are separate sums, each with its own
// bound. The bound is first order: the error of w, of each component and of H itself, all taken
// with the same sign.
PointFit fitOf(const SweepPoint& p, const HalfUnits& h, const HamiltonianTerms& t,
               const RecoveredParameters& q) {
    const double D1 = p.D1.value;
    const RealMatrix H = hamiltonianAt(t, q.J, D1, q.r1, q.r2);
    double largestComponent = 0;
    double largestLevel = 0;
    for (std::size_t j = 0; j < n16; ++j) {
        largestLevel = std::max(largestLevel, std::fabs(p.energies[j].value));
        for (std::size_t k = 0; k < n16; ++k) {
            largestComponent =
                std::max({largestComponent, std::fabs(p.re[j][k]), std::fabs(p.im[j][k])});
        }
    }
    // The misfit is divided by this unit. With a half unit of 5e-7 and a largest level of 20 it is
    // 1e-5; when all levels are 0 the half unit alone serves, so that the division stays defined.
    double unit = fieldHalfUnit(largestComponent) * largestLevel;
    if (!(unit > 0)) unit = fieldHalfUnit(largestComponent);
    // How far H itself may be off, element by element.
    RealMatrix dH{};
    for (std::size_t r = 0; r < n16; ++r) {
        for (std::size_t c = 0; c < n16; ++c) {
            // The product rule on H: the errors of J, r1 and r2 times what they multiply, then the
            // error of D1 times everything that D1 multiplies.
            dH[r][c] = (q.boundJ * std::fabs(t.exchange[r][c]))
                       + (std::fabs(D1)
                          * ((q.bound1 * std::fabs(t.rhombic1[r][c]))
                             + (q.bound2 * std::fabs(t.rhombic2[r][c]))))
                       + (h.D1
                          * (std::fabs(t.axial[r][c]) + (std::fabs(q.r1 * t.rhombic1[r][c]))
                             + std::fabs(q.r2 * t.rhombic2[r][c])));
        }
    }
    PointFit fit;
    for (std::size_t j = 0; j < n16; ++j) {
        const double w = p.energies[j].value;
        const auto& zr = p.re[j];
        const auto& zi = p.im[j];
        for (std::size_t r = 0; r < n16; ++r) {
            double rr = -w * zr[r];
            double ri = -w * zi[r];
            double br = h.w[j] * std::fabs(zr[r]);
            double bi = h.w[j] * std::fabs(zi[r]);
            for (std::size_t c = 0; c < n16; ++c) {
                const double a = H[r][c];
                rr += a * zr[c];
                ri += a * zi[c];
                // On the diagonal H and w are subtracted before the magnitude is taken, because
                // one error of z enters both. For a = 10 and w = 9.9 the factor is 0.1; taken
                // apart they would give 19.9 and a bound far too wide.
                const double shifted = std::fabs(r == c ? a - w : a);
                br += (shifted * h.re[j][c]) + (dH[r][c] * std::fabs(zr[c]));
                bi += (shifted * h.im[j][c]) + (dH[r][c] * std::fabs(zi[c]));
            }
            // The + 1 keeps some allowance for rounding when all levels are 0.
            const double rounding = 1e-14 * (largestLevel + 1);
            if (std::fabs(rr) > (boundSlack * br) + rounding
                || std::fabs(ri) > (boundSlack * bi) + rounding) {
                fit.fits = false;
            }
            // The misfit only reports a size; whether the point fits is decided by the bounds
            // above.
            fit.misfit = std::max({fit.misfit, std::fabs(rr) / unit, std::fabs(ri) / unit});
        }
    }
    return fit;
}

}  // namespace

// Each solve includes the field, and H is linear in its parameters, so subtracting the field-only
// matrix h[0] leaves the matrix of one unit parameter.
HamiltonianTerms hamiltonianTerms(BatchSolver& solver) {
    // The field alone, then one unit of each parameter (D2 with D1, as in
    // the sweep).
    const std::array<PairParameters, 5> units = {{
        {0, 0, 0, 0, 0},
        {1, 0, 0, 0, 0},
        {0, 1, 0, 1, 0},
        {0, 0, 1, 0, 0},
        {0, 0, 0, 0, 1},
    }};
    std::array<RealMatrix, units.size()> h{};
    const auto width = static_cast<std::size_t>(solver.width());
    // The five cases go in batches of the solver's width: with width 4, four and then one. k
    // counts within a batch and first + k over all five, and the width must be at least 1 for the
    // loop to advance.
    for (std::size_t first = 0; first < units.size(); first += width) {
        const std::size_t count = std::min(width, units.size() - first);
        solver.solve(std::span<const PairParameters>(units.data() + first, count), 1);
        for (std::size_t k = 0; k < count; ++k)
            h[first + k] = fromSolution(solver, static_cast<int>(k));
    }
    HamiltonianTerms t;
    // Subtracting a zero matrix changes nothing but gives the field the same clearing of tiny
    // elements as the other terms.
    t.field = difference(h[0], RealMatrix{});
    t.exchange = difference(h[1], h[0]);
    t.axial = difference(h[2], h[0]);
    t.rhombic1 = difference(h[3], h[0]);
    t.rhombic2 = difference(h[4], h[0]);
    return t;
}

// The ratios enter only through D1: D1 = 2 and r1 = 0.1 weigh rhombic1 by 0.2, and at D1 = 0 they
// have no effect.
RealMatrix hamiltonianAt(const HamiltonianTerms& t, double J, double D1, double r1, double r2) {
    RealMatrix H{};
    const double E1 = D1 * r1;
    const double E2 = D1 * r2;
    for (std::size_t r = 0; r < n16; ++r) {
        for (std::size_t c = 0; c < n16; ++c) {
            H[r][c] = t.field[r][c] + (J * t.exchange[r][c]) + (D1 * t.axial[r][c])
                      + (E1 * t.rhombic1[r][c]) + (E2 * t.rhombic2[r][c]);
        }
    }
    return H;
}

RecoveredParameters recoverParameters(const std::vector<SweepPoint>& sample,
                                      const HamiltonianTerms& t) {
    RecoveredParameters q;
    Estimate J;
    Estimate r1;
    Estimate r2;
    std::vector<HalfUnits> halves;
    halves.reserve(sample.size());
    for (const SweepPoint& p : sample) {
        // A point left out still gets an entry, so that halves[i] belongs to sample[i] in the
        // second pass.
        halves.push_back(usable(p) ? halfUnitsOf(p) : HalfUnits{});
        if (!usable(p)) continue;
        const HalfUnits& h = halves.back();
        ++q.pointsUsed;
        const double D1 = p.D1.value;
        double largestLevel = 0;
        for (const ExpField& w : p.energies)
            largestLevel = std::max(largestLevel, std::fabs(w.value));
        for (std::size_t r = 0; r < n16; ++r) {
            for (std::size_t c = 0; c < n16; ++c) {
                const bool exchange = t.exchange[r][c] != 0;
                // At D1 = 0 the rhombic terms vanish whatever the ratios are, so such a point says
                // nothing about them.
                const bool rhombic1 = t.rhombic1[r][c] != 0 && D1 != 0;
                const bool rhombic2 = t.rhombic2[r][c] != 0 && D1 != 0;
                if (!exchange && !rhombic1 && !rhombic2) continue;
                // The element of V diag(w) V^dagger and its bound.
                double value = 0;
                double bound = 0;
                for (std::size_t j = 0; j < n16; ++j) {
                    const double w = p.energies[j].value;
                    const double ar = p.re[j][r], ai = p.im[j][r];
                    const double br = p.re[j][c], bi = p.im[j][c];
                    const double product = (ar * br) + (ai * bi);
                    // Summed over j this is element (r, c) of V diag(w) V^dagger, real part. Its
                    // bound adds the error of w times the product, and |w| times the error of each
                    // of the four components multiplied by its partner.
                    value += w * product;
                    bound += (h.w[j] * std::fabs(product))
                             + (std::fabs(w)
                                * ((h.re[j][r] * std::fabs(br)) + (std::fabs(ar) * h.re[j][c])
                                   + (h.im[j][r] * std::fabs(bi)) + (std::fabs(ai) * h.im[j][c])));
                }
                const double y = value - t.field[r][c] - (D1 * t.axial[r][c]);
                // The floor matters where nothing is uncertain, such as levels and fields of exact
                // zeros: a bound of 0 would make u infinite, while 1e-150 gives u = 1e300, which a
                // double still holds.
                bound = std::max(
                    bound + (h.D1 * std::fabs(t.axial[r][c])) + (solverRounding * largestLevel),
                    smallestBound);
                // y is credited whole to the term that is nonzero here. That works because
                // exchange keeps m1 + m2 while a rhombic term changes one ion's m by 2, so no
                // element belongs to two of the three terms.
                if (exchange) J.add(t.exchange[r][c], y, bound, 0);
                // With D1 inside the coefficient the estimate is the ratio itself. The last
                // argument is the error of that coefficient, which bound() multiplies by the
                // ratio.
                if (rhombic1)
                    r1.add(D1 * t.rhombic1[r][c], y, bound, h.D1 * std::fabs(t.rhombic1[r][c]));
                if (rhombic2)
                    r2.add(D1 * t.rhombic2[r][c], y, bound, h.D1 * std::fabs(t.rhombic2[r][c]));
            }
        }
    }
    // fits still has its default true here, so it means something only when determined is set.
    if (q.pointsUsed == 0) return q;
    q.determined = true;
    q.boundJ = J.bound();
    q.J = significant(J.value(), q.boundJ);
    q.ratiosDetermined = r1.weight > 0 && r2.weight > 0;
    if (q.ratiosDetermined) {
        q.r1 = r1.value();
        q.bound1 = r1.bound();
        q.r2 = r2.value();
        q.bound2 = r2.bound();
        const double reach = q.bound1 + q.bound2;
        // For r1 = 0.1000002 within 2e-7 and r2 = 0.1 within 1e-7 the difference 2e-7 is below the
        // reach 3e-7, so both become one pooled value. Two ratios that are each 0 within their
        // bounds always end here, as this test comes first.
        if (std::fabs(q.r1 - q.r2) <= reach) {
            const Estimate both = r1 + r2;
            q.equalRatios = true;
            q.bound1 = q.bound2 = both.bound();
            q.r1 = q.r2 = significant(both.value(), q.bound1);
            // A common ratio of 0 is its own opposite, so both relations hold.
            q.oppositeRatios = q.r1 == 0;
        } else if (std::fabs(q.r1 + q.r2) <= reach) {
            // Negating r2's estimate makes it a second estimate of r1, which can then be pooled.
            const Estimate both = r1 + r2.negated();
            q.oppositeRatios = true;
            q.bound1 = q.bound2 = both.bound();
            q.r1 = significant(both.value(), q.bound1);
            q.r2 = -q.r1;
        } else {
            q.r1 = significant(q.r1, q.bound1);
            q.r2 = significant(q.r2, q.bound2);
        }
    } else {
        // Nothing shows the ratios: they are taken as breaking nothing.
        q.equalRatios = true;
        q.oppositeRatios = true;
    }
    // This pass runs after ratios have been made equal, opposite or 0, so it tests the values that
    // are returned and not the raw estimates.
    for (std::size_t i = 0; i < sample.size(); ++i) {
        if (!usable(sample[i])) continue;
        const PointFit fit = fitOf(sample[i], halves[i], t, q);
        q.fits = q.fits && fit.fits;
        // Points count from 1, so worstPoint 0 means none yet, and a sweep with misfit 0
        // throughout still names a point.
        if (fit.misfit > q.misfit || q.worstPoint == 0) {
            q.misfit = fit.misfit;
            q.worstPoint = sample[i].point;
            q.worstD1 = sample[i].D1.value;
        }
    }
    return q;
}

// 3.2e-7 has exponent -7 and leading part 3.2, which is raised to 4: "4e-7".
std::string boundText(double bound) {
    if (!(bound > 0) || !std::isfinite(bound)) return bound == 0 ? "0" : "nan";
    int exponent = static_cast<int>(std::floor(std::log10(bound)));
    // The 1e-9 keeps a bound that is one digit already, such as 2e-3, from becoming 3 when the
    // division lands just above 2.
    double digit = std::ceil((bound / std::pow(10.0, exponent)) - 1e-9);
    // 9.5e-4 is raised to 10e-4, which has to be carried into the exponent to stay one digit:
    // "0.001".
    if (digit >= 10) {
        digit = 1;
        ++exponent;
    }
    const int d = static_cast<int>(digit);
    if (exponent >= 0 && exponent <= 3) {
        return std::to_string(d) + std::string(static_cast<std::size_t>(exponent), '0');
    }
    // Exponent -3 puts two zeros after the point, so digit 2 gives "0.002".
    if (exponent < 0 && exponent >= -3) {
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + std::to_string(d);
    }
    return std::to_string(d) + "e" + std::to_string(exponent);
}

std::string describeParameters(const RecoveredParameters& p) {
    const auto number = [](double x, double bound) {
        std::array<char, statesRowBytes> text{};
        char* end = writeResolved(x, bound, text.data());
        return std::string(text.data(), end) + " (\u00b1" + boundText(bound) + ")";
    };
    if (!p.determined) {
        return "J undetermined (no point with finite fields and vectors)\n"
               "E1/D1 undetermined\nE2/D2 undetermined\n";
    }
    std::string s = "J = " + number(p.J, p.boundJ).insert(0, "") + "\n";
    // number() returns the value and its bound together, so the unit is put in before the bracket:
    // "0.5 (" becomes "0.5 cm-1 (".
    s.replace(s.find(" ("), 0, " cm-1");
    if (!p.ratiosDetermined) {
        s += "E1/D1 undetermined (every point at D1 = 0)\n"
             "E2/D2 undetermined (every point at D1 = 0)\n";
    } else {
        s += "E1/D1 = " + number(p.r1, p.bound1) + "\n";
        s += "E2/D2 = " + number(p.r2, p.bound2);
        // At most one remark is printed; when both ratios are 0 both flags are set and neither
        // line appears.
        if (p.equalRatios && p.r1 != 0) s += ", taken equal to E1/D1";
        if (p.oppositeRatios && !p.equalRatios) s += ", taken opposite to E1/D1";
        s += "\n";
    }
    std::array<char, statesRowBytes> text{};
    char* end = writeSixDigits(p.misfit, text.data());
    s += "misfit = " + std::string(text.data(), end) + " (largest at point "
         + std::to_string(p.worstPoint) + ")\n";
    return s;
}

}  // namespace vandrolik
