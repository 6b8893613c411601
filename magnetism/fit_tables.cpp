/*
 * Writes a fit's outcome as three texts for programs: JSON of the reported minima, a CSV map with
 * a row per grid point, and a CSV of the best minimum's curves at the measured points. Rows grow
 * by appending, and field() puts the comma before its value, so a header line and the calls that
 * fill its columns must be changed together. keyed() serves the JSON twice per minimum, once for
 * values and once for errors, which gives both the same keys.
 */
#include "magnetism/fit_tables.h"

#include <cmath>

#include "magnetism/fit_number_text.h"
#include "magnetism/magnetism_constants.h"
#include "magnetism/magnetism_curves.h"

namespace vandrolik {

namespace {

constexpr int d = tableDigits;

std::string n(double v) { return numberText(v, d); }

// Appends ",v" to a row.
void field(std::string& row, double v) {
    row += ',';
    row += n(v);
}

double errorOf(const FitMinimum& m, FreeParameter f) {
    // errors runs parallel to free, so the position found in one indexes the other; a parameter
    // that is not in the list gets 0.
    for (std::size_t j = 0; j < m.free.size(); ++j)
        if (m.free[j] == f) return m.errors[j];
    return 0.0;
}

bool hasLattice(const FitProblem& p) { return p.dataOf(DataKind::heatCapacity) != nullptr; }

// Leaves its object open on purpose: fitJson() closes it at once after the errors, but after the
// values goes on with further keys of the same minimum.
std::string keyed(const FitProblem& p, const FitMinimum& m, bool errors) {
    auto v = [&](FreeParameter f) {
        return jsonNumber(errors ? errorOf(m, f) : m.values.get(f), d);
    };
    // With D2 and r2 following D and r, their errors are those of D and r.
    const FreeParameter d2 = p.follows(axisD2) ? FreeParameter::D : FreeParameter::D2;
    const FreeParameter r2 = p.follows(axisR2) ? FreeParameter::r : FreeParameter::r2;
    // Values are read from D2 and r2 directly, since tie() has already copied D and r there; only
    // the errors need the mapping, because a following parameter is missing from the free list.
    std::string s = "{\"J\": " + v(FreeParameter::J) + ", \"D\": " + v(FreeParameter::D)
                    + ", \"D2\": " + (errors ? v(d2) : v(FreeParameter::D2)) + ", \"r\": ["
                    + v(FreeParameter::r) + ", " + (errors ? v(r2) : v(FreeParameter::r2))
                    + "], \"g\": " + v(FreeParameter::g) + ", \"tip\": " + v(FreeParameter::tip)
                    + ", \"impurity\": " + v(FreeParameter::impurity);
    // The key depends on the data and not on the fit's settings, so it also appears when the
    // lattice term was not fitted, with an error of 0.
    if (hasLattice(p)) s += ", \"lattice\": " + v(FreeParameter::lattice);
    return s;
}

}  // namespace

std::string fitJson(const FitProblem& p, const FitOutcome& o) {
    std::string s = "{\"free\": [";
    const std::vector<FreeParameter> free = freeParameters(p);
    for (std::size_t j = 0; j < free.size(); ++j)
        s += std::string(j > 0 ? ", " : "") + "\"" + freeParameterName(free[j]) + "\"";
    s += "], \"delta\": " + jsonNumber(o.delta, d) + ", \"chi2_scale\": " + jsonNumber(o.scale, d)
         + ", \"minima\": [";
    // The outcome can hold more minima than are reported; those past o.reported are left out here
    // and in the map.
    for (std::size_t k = 0; k < o.reported; ++k) {
        const FitMinimum& m = o.minima[k];
        s += std::string(k > 0 ? ",\n  " : "\n  ") + keyed(p, m, false)
             + ",\n   \"errors\": " + keyed(p, m, true) + "},\n   \"correlation\": [";
        for (std::size_t a = 0; a < m.free.size(); ++a) {
            s += a > 0 ? ", [" : "[";
            for (std::size_t b = 0; b < m.free.size(); ++b)
                s += (b > 0 ? ", " : "") + jsonNumber(m.correlation[a * m.free.size() + b], 6);
            s += "]";
        }
        // With dof = 0 the ratio is undefined, and jsonNumber() is given NAN instead of a quotient
        // by zero.
        s += "],\n   \"chi2\": " + jsonNumber(m.chi2, d) + ", \"dof\": " + std::to_string(m.dof)
             + ", \"chi2_per_dof\": "
             + jsonNumber(m.dof > 0 ? m.chi2 / static_cast<double>(m.dof) : NAN, d)
             + ", \"delta_chi2\": " + jsonNumber(o.distance(m.chi2), d) + "}";
    }
    s += "]}\n";
    return s;
}

std::string fitMap(const FitProblem& p, const FitOutcome& o) {
    std::vector<GridAxis> axes;
    for (int a = 0; a < gridAxes; ++a) {
        const auto axis = static_cast<GridAxis>(a);
        // searched() on a following D2 or r2 answers for D or r, so without the follows() test the
        // same values would get a second column.
        if (!p.follows(axis) && p.searched(axis)) axes.push_back(axis);
    }
    // A searched g already has its column among the axes, so a fitted g gets one only when it is
    // not searched. This flag and the three below steer both the header and the rows, which keeps
    // them in step.
    const bool fitG = p.fitG && !p.searched(axisG);
    const bool tip = p.tip && p.hasChi();
    const bool impurity = p.impurity && p.hasChi();
    const bool lattice = p.lattice && hasLattice(p);
    std::string line;
    for (const GridAxis a : axes) line += std::string(gridAxisNames[a]) + ",";
    line += "chi2";
    if (fitG) line += ",g";
    if (tip) line += ",tip";
    if (impurity) line += ",impurity";
    if (lattice) line += ",lattice";
    line += ",delta_chi2,within,minimum\n";
    std::string map = line;
    // The reported minimum of each grid point, by the point it was refined from.
    std::vector<std::pair<std::size_t, std::size_t>> seeds;
    // Numbers start at 1 so that 0 is free to mean that no reported minimum came from the point.
    for (std::size_t k = 0; k < o.reported; ++k) seeds.emplace_back(o.minima[k].gridPoint, k + 1);
    for (std::size_t i = 0; i < o.grid.size(); ++i) {
        const GridValue& v = o.grid[i];
        const auto k = p.indices(i);
        line.clear();
        for (const GridAxis a : axes) {
            line += n(p.axisValues(a)[k[a]]);
            line += ',';
        }
        line += n(v.chi2);
        if (fitG) field(line, v.g);
        if (tip) field(line, v.tip);
        if (impurity) field(line, v.impurity);
        if (lattice) field(line, v.lattice);
        // Stays 0 unless a seed matches. A starting point whose minimum was dropped by
        // refineMinima() as a duplicate has no seed either, so its row shows 0 as well.
        std::size_t minimum = 0;
        for (const auto& [point, number] : seeds)
            if (point == i) minimum = number;
        field(line, o.distance(v.chi2));
        // The limit itself counts as within. A distance that is not a number fails the comparison
        // and gives 0.
        line += o.distance(v.chi2) <= o.delta ? ",1," : ",0,";
        line += std::to_string(minimum);
        line += '\n';
        map += line;
    }
    return map;
}

std::string fitCurves(const FitProblem& p, const FitOutcome& o, std::size_t which) {
    const DataSet& data = p.data[which];
    // at() throws std::out_of_range when the fit has no minimum; which must already be a valid
    // index into the data sets.
    const FitValues& v = o.minima.at(0).values;
    CurveSettings settings;
    settings.powderNodes = p.powderNodes;
    std::string s;
    // The end of each header line, in the order in which measured() ends each row: the data value,
    // then sigma if the set has it.
    const std::string tail =
        std::string(",data_") + valueColumn(data.kind) + (data.hasSigma ? ",sigma\n" : "\n");
    auto measured = [&](std::string& row, std::size_t i) {
        field(row, data.y[i]);
        if (data.hasSigma) field(row, data.sigma[i]);
        row += '\n';
    };
    switch (data.kind) {
        case DataKind::chi:
        case DataKind::chiT: {
            const std::vector<CurvePoint> pair =
                susceptibilityCurve(v.model, p.field, data.T, settings);
            // Without impurity these entries stay value-initialised, and rho = 0 below takes them
            // out of the sum.
            std::vector<CurvePoint> freeIons(pair.size());
            if (p.impurity) {
                // Only g is set, so J and the splittings keep the defaults of PairModel.
                PairModel free;
                free.g = v.model.g;
                freeIons = susceptibilityCurve(free, p.field, data.T, settings);
            }
            const double rho = p.impurity ? v.impurity : 0.0;
            // Both curves are computed with the fitted g, so no factor g^2 / 4 is applied here.
            // With rho = 0.05, a = 0.02, b = 0.04 and tip = 0.001 the result is 0.019 + 0.002 +
            // 0.001 = 0.022.
            auto chi = [&](double a, double b) { return (1.0 - rho) * a + rho * b + v.tip; };
            s = "T,chi_x,chi_y,chi_z,chi,chiT,mu_eff" + tail;
            for (std::size_t i = 0; i < data.size(); ++i) {
                const CurvePoint& a = pair[i];
                const CurvePoint& b = freeIons[i];
                const double c = chi(a.powder, b.powder);
                const double chiT = c * data.T[i];
                s += n(data.T[i]);
                // The mixing is applied to each direction as well as to the powder value, while
                // chiT and mu_eff derive from the powder value alone.
                for (const double value : {chi(a.x, b.x), chi(a.y, b.y), chi(a.z, b.z), c, chiT,
                                           std::sqrt(effectiveMomentSquareFactor * chiT)})
                    field(s, value);
                measured(s, i);
            }
            break;
        }
        case DataKind::magnetization: {
            s = "T,B,M_x,M_y,M_z,M" + tail;
            for (std::size_t i = 0; i < data.size(); ++i) {
                const double T = data.T[i];
                const double B = data.B[i];
                // Each measured point has its own pair of B and T, so the curve is computed one
                // point at a time from spans of length 1, and m[0] is read as its result.
                const std::vector<CurvePoint> m =
                    magnetizationCurve(v.model, std::span(&B, 1), std::span(&T, 1), settings);
                s += n(T);
                for (const double value : {B, m[0].x, m[0].y, m[0].z, m[0].powder}) field(s, value);
                measured(s, i);
            }
            break;
        }
        case DataKind::heatCapacity: {
            // Computed at field 0.0, not at p.field, which belongs to the susceptibility data.
            const std::vector<double> c = heatCapacityCurve(v.model, 0.0, data.T, settings);
            s = "T,C_R" + tail;
            for (std::size_t i = 0; i < data.size(); ++i) {
                s += n(data.T[i]);
                // The lattice term is added outside the pair model: lattice = 1e-4 at T = 10 adds
                // 1e-4 * 1000 = 0.1.
                field(s, c[i] + v.lattice * (data.T[i] * data.T[i] * data.T[i]));
                measured(s, i);
            }
            break;
        }
    }
    return s;
}

}  // namespace vandrolik
