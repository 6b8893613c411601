/*
 * Composes the text report of a fit as one growing string. fitReport() writes the data, grid, free
 * parameters, weights and the Delta chi2 limit, then calls minimumText() for each reported minimum
 * and equallyWell() for each after the first. The code takes minima[0] as the best and the first
 * o.reported entries as the ones to print. Parameters that are not free are still listed, with a
 * note in place of an error, so that each block has the same rows.
 */
#include "magnetism/fit_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "magnetism/fit_number_text.h"

namespace vandrolik {

const char* unitOf(FreeParameter p) {
    switch (p) {
        case FreeParameter::J:
        case FreeParameter::D:
        case FreeParameter::D2:
            return "cm^-1";
        case FreeParameter::tip:
            return "cm^3 mol^-1";
        case FreeParameter::lattice:
            return "K^-3";
        default:
            return "";
    }
}

namespace {

std::string padded(std::string s, std::size_t width) {
    // Longer text is left uncut, so a wide number shifts the columns after it but loses no digits.
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// Every parameter of the model in the report's order, free or not.
const FreeParameter everyParameter[] = {
    FreeParameter::J,   FreeParameter::D,        FreeParameter::D2,
    FreeParameter::r,   FreeParameter::r2,       FreeParameter::g,
    FreeParameter::tip, FreeParameter::impurity, FreeParameter::lattice};

// Repeats the conditions of freeParameters() for tip, impurity and lattice, so these appear only
// when they were fitted; the two have to change together. Model parameters are listed even when
// fixed.
bool shown(const FitProblem& p, FreeParameter f) {
    switch (f) {
        case FreeParameter::tip:
            return p.tip && p.hasChi();
        case FreeParameter::impurity:
            return p.impurity && p.hasChi();
        case FreeParameter::lattice:
            return p.lattice && p.dataOf(DataKind::heatCapacity) != nullptr;
        default:
            return true;
    }
}

std::string followText(const FitProblem& p, FreeParameter f) {
    // Reached only for parameters missing from the minimum's free list; it tells one tied to D or
    // r from one held at its single value.
    if (f == FreeParameter::D2 && p.follows(axisD2)) return "(= D)";
    if (f == FreeParameter::r2 && p.follows(axisR2)) return "(= r)";
    return "(fixed)";
}

void minimumText(std::string& out, const FitProblem& p, const FitOutcome& o, std::size_t k) {
    const FitMinimum& m = o.minima[k];
    char line[200];
    // Minima are numbered from 1, as in the map's last column. With dof = 0 there is no ratio, so
    // NAN is handed to numberText() instead of dividing by zero.
    std::snprintf(line, sizeof line, "\nMinimum %zu: chi2 = %s, dof = %zu, chi2/dof = %s", k + 1,
                  numberText(m.chi2, 6).c_str(), m.dof,
                  numberText(m.dof > 0 ? m.chi2 / static_cast<double>(m.dof) : NAN, 6).c_str());
    out += line;
    // Distances are measured from the best minimum, so the first block has none to give.
    if (k > 0) out += ", Delta chi2 = " + numberText(o.distance(m.chi2), 4);
    out += "\n";
    for (const FreeParameter f : everyParameter) {
        if (!shown(p, f)) continue;
        std::string row = "  " + padded(freeParameterName(f), 9) + "= "
                          + padded(numberText(m.values.get(f), 7), 13);
        // Finds the parameter's place in the free list, which is also its index in errors;
        // reaching the end of the list means that it was not free.
        std::size_t j = 0;
        while (j < m.free.size() && m.free[j] != f) ++j;
        if (j < m.free.size())
            row += "+- "
                   + padded(m.errors[j] == 0.0 ? std::string("0 (at its bound)")
                                               : numberText(m.errors[j], 3),
                            11);
        else
            row += padded(followText(p, f), 14);
        // Dimensionless parameters have an empty unit, which would leave the column padding as
        // trailing blanks; the loop below removes it.
        row += unitOf(f);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out += row + "\n";
    }
    // A single free parameter correlates only with itself, so the matrix is printed from two
    // upwards.
    if (m.free.size() > 1) {
        // The 13 blanks equal the 4 of indent plus the 9 of the padded name in the rows below, and
        // "%6s" is as wide as "%6.3f", so each name stands over its column.
        out += "  correlation:\n" + padded("", 13);
        for (const FreeParameter f : m.free) {
            char c[24];
            std::snprintf(c, sizeof c, "%6s   ", freeParameterName(f));
            out += c;
        }
        while (out.back() == ' ') out.pop_back();
        out += "\n";
        for (std::size_t a = 0; a < m.free.size(); ++a) {
            std::string row = "    " + padded(freeParameterName(m.free[a]), 9);
            for (std::size_t b = 0; b < m.free.size(); ++b) {
                char c[16];
                // The matrix is stored row by row: with 3 free parameters, row 1 and column 2 are
                // element 1 * 3 + 2 = 5. Adding 0.0 turns a negative zero into a plain one, which
                // would otherwise print with a minus sign.
                std::snprintf(c, sizeof c, "%6.3f   ", m.correlation[a * m.free.size() + b] + 0.0);
                row += c;
            }
            while (row.back() == ' ') row.pop_back();
            out += row + "\n";
        }
    }
}

// What sets minimum k apart from the best, in words.
std::string equallyWell(const FitOutcome& o, std::size_t k) {
    const FitMinimum& a = o.minima[0];
    const FitMinimum& b = o.minima[k];
    std::string signs, values;
    for (const FreeParameter f : a.free) {
        const double x = a.values.get(f);
        const double y = b.values.get(f);
        // Only strictly opposite signs count; a zero on either side says nothing about a sign. D =
        // 3.1 against D = -2.8 puts "D > 0 and D < 0" in values and "D" in signs, and a second
        // such parameter is joined by a comma in the one and by "or" in the other.
        if ((x > 0.0 && y < 0.0) || (x < 0.0 && y > 0.0)) {
            if (!signs.empty()) signs += " or ";
            signs += freeParameterName(f);
            values += std::string(values.empty() ? "" : ", ") + freeParameterName(f) + " > 0 and "
                      + freeParameterName(f) + " < 0";
        }
    }
    std::string line = "Minima 1 and " + std::to_string(k + 1)
                       + " fit equally well (Delta chi2 = " + numberText(o.distance(b.chi2), 4)
                       + " within " + numberText(o.delta, 4) + "): ";
    if (!signs.empty())
        line += values + " both fit; the data do not tell the sign of " + signs + ".\n";
    else
        line += "the data do not tell them apart.\n";
    return line;
}

}  // namespace

std::string fitReport(const FitProblem& p, const FitOutcome& o) {
    std::string out = "Data:";
    for (const DataSet& d : p.data)
        out += std::string(" ") + valueColumn(d.kind) + " from " + d.file + " ("
               + std::to_string(d.size()) + " points" + (d.hasSigma ? ", sigma given" : "") + ")";
    out += "\n";
    std::string axes;
    for (int a = 0; a < gridAxes; ++a) {
        const auto axis = static_cast<GridAxis>(a);
        // Fixed axes are left out as factors of 1 and following ones because they add no points,
        // so the sizes listed multiply to the grid's size, as in "J 21 x D 11 = 231 points".
        if (p.follows(axis) || !p.searched(axis)) continue;
        axes += std::string(axes.empty() ? "" : " x ") + gridAxisNames[a] + " "
                + std::to_string(p.values[a].size());
    }
    // The number refined is the smaller of the minima found and the setting: 3 local minima under
    // a limit of 8 give 3.
    out +=
        "Grid: " + (axes.empty() ? std::string("one point") : axes) + " = "
        + std::to_string(o.grid.size()) + " points on the zero-field model, "
        + std::to_string(o.gridMinima.size()) + " local minima; refined from the lowest "
        + std::to_string(std::min(o.gridMinima.size(), static_cast<std::size_t>(p.minimaToRefine)))
        + " at " + numberText(p.field, 6) + " T\n";
    out += "Free parameters: " + std::to_string(o.freeCount);
    for (const FreeParameter f : freeParameters(p)) out += std::string(" ") + freeParameterName(f);
    out += "\n";
    out += weighted(p) ? "Weights: 1/sigma^2 from the data\n"
                       : "Weights: equal (no sigma column); errors and Delta chi2 scaled by "
                         "chi2/dof of the best\n";
    // A delta above 0 in the problem was set by the user; otherwise the text names the 95 % level,
    // with the parameter count raised to at least 1 for a fit in which nothing is free.
    out += "Delta chi2 = " + numberText(o.delta, 4)
           + (p.delta > 0.0
                  ? std::string(" (given)")
                  : " (95 % level for " + std::to_string(std::max(o.freeCount, 1)) + " parameters)")
           + ": " + std::to_string(o.reported) + " of " + std::to_string(o.minima.size())
           + " distinct minima within it\n";
    // The lines about data, grid and weights are kept, and the report ends before anything below
    // looks at a minimum.
    if (o.minima.empty()) {
        out += "\nNo minimum: chi2 is not finite anywhere on the grid.\n";
        return out;
    }
    for (std::size_t k = 0; k < o.reported; ++k) minimumText(out, p, o, k);
    if (o.reported > 1) out += "\n";
    // Starts at 1 because each later minimum is compared with the first.
    for (std::size_t k = 1; k < o.reported; ++k) out += equallyWell(o, k);
    return out;
}

}  // namespace vandrolik
