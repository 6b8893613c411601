/*
 * Computes what the fit's values predict at each measured point, and the scaled residuals.
 * fullModel goes through the data sets in order, picks the curve by kind and adds the impurity,
 * tip or lattice terms; fullResiduals relies on that same order through one running index.
 * Magnetization is solved on a grid of distinct values, from which the measured points are picked.
 */
#include "magnetism/fit_full_model.h"

#include <algorithm>

#include "magnetism/magnetism_curves.h"

namespace vandrolik {

namespace {

std::vector<double> distinct(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// v must be in sorted, since lower_bound would otherwise give the place of the next larger value
// or the size. Exact comparison suffices because both come from the same data.
std::size_t place(const std::vector<double>& sorted, double v) {
    return static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), v)
                                    - sorted.begin());
}

}  // namespace

std::vector<double> magnetizationAtData(const DataSet& d, const PairModel& model, int powderNodes) {
    // One curve over the distinct fields and temperatures solves each field
    // once, however many points share it.
    const std::vector<double> fields = distinct(d.B);
    const std::vector<double> temperatures = distinct(d.T);
    CurveSettings settings;
    settings.powderNodes = powderNodes;
    const std::vector<CurvePoint> m = magnetizationCurve(model, fields, temperatures, settings);
    std::vector<double> out(d.size());
    // Fields run fastest in m: with temperatures {2, 5} and fields {0, 1, 3}, the point T = 5, B =
    // 1 is element 1 * 3 + 1 = 4.
    for (std::size_t i = 0; i < d.size(); ++i)
        out[i] = m[place(temperatures, d.T[i]) * fields.size() + place(fields, d.B[i])].powder;
    return out;
}

std::vector<double> fullModel(const FitProblem& problem, const FitValues& values) {
    CurveSettings settings;
    settings.powderNodes = problem.powderNodes;
    std::vector<double> out;
    for (const DataSet& d : problem.data) {
        switch (d.kind) {
            case DataKind::chi:
            case DataKind::chiT: {
                const std::vector<CurvePoint> pair =
                    susceptibilityCurve(values.model, problem.field, d.T, settings);
                std::vector<CurvePoint> freeIons;
                if (problem.impurity) {
                    PairModel free;  // J = D = 0, the pair's g
                    free.g = values.model.g;
                    // Same field and temperatures as the pair's curve, so index i means the same
                    // point in both.
                    freeIons = susceptibilityCurve(free, problem.field, d.T, settings);
                }
                for (std::size_t i = 0; i < d.size(); ++i) {
                    double chi = pair[i].powder;
                    if (problem.impurity)
                        chi = (1.0 - values.impurity) * chi + values.impurity * freeIons[i].powder;
                    // tip is not scaled by the impurity share and goes in before the factor T: chi
                    // 0.1 and tip 0.001 at T = 10 give chiT 1.01.
                    chi += values.tip;
                    out.push_back(d.kind == DataKind::chiT ? chi * d.T[i] : chi);
                }
                break;
            }
            case DataKind::magnetization: {
                const std::vector<double> m =
                    magnetizationAtData(d, values.model, problem.powderNodes);
                out.insert(out.end(), m.begin(), m.end());
                break;
            }
            case DataKind::heatCapacity: {
                const std::vector<double> c = heatCapacityCurve(values.model, 0.0, d.T, settings);
                // A lattice value of 1e-4 adds 0.1 at T = 10.
                for (std::size_t i = 0; i < d.size(); ++i)
                    out.push_back(c[i] + values.lattice * (d.T[i] * d.T[i] * d.T[i]));
                break;
            }
        }
    }
    return out;
}

// Dividing by sigma, which the parser sets to 1 when there is no such column, makes the sum of
// squares of out the weighted sum.
void fullResiduals(const FitProblem& problem, const FitValues& values, std::span<double> out) {
    const std::vector<double> f = fullModel(problem, values);
    std::size_t k = 0;
    for (const DataSet& d : problem.data)
        for (std::size_t i = 0; i < d.size(); ++i, ++k) out[k] = (d.y[i] - f[k]) / d.sigma[i];
}

}  // namespace vandrolik
