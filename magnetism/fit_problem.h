// What a fit of measured curves to the pair model searches over and with
// which data: the whole fit's settings, the same on every machine that
// evaluates a part of its grid.
//
// The model parameters (energies in cm^-1):
//   J      exchange, -2J S1.S2 (J < 0 antiferromagnetic)
//   D, D2  axial splitting of ion 1 and ion 2; D2 follows D unless given
//   r, r2  E/D of ion 1 and ion 2; r2 follows r unless given
//   g      isotropic g of both ions
// each fixed (one value) or searched over a list of values (the grid).
// The linear parameters of the susceptibility,
//   chi = (g^2 / 4) [(1 - rho) chi_pair + rho chi_free] + tip,
// chi_pair and chi_free at g = 2, chi_free that of two free spins 3/2 (a
// fraction rho of impurity), tip in cm^3 mol^-1 per mole of pairs, and the
// lattice term of the heat capacity, C / R = C_pair / R + beta T^3, are
// solved exactly at every grid point of the zero-field model.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "magnetism/fit_data.h"
#include "magnetism/pair_model.h"
#include "magnetism/powder_quadrature.h"

namespace vandrolik {

// The model parameters that the grid spans, slowest first in the grid's
// order; g runs fastest, since the zero-field levels do not depend on it.
enum GridAxis : int { axisJ, axisD, axisD2, axisR, axisR2, axisG, gridAxes };

inline constexpr std::array<const char*, gridAxes> gridAxisNames = {"J", "D", "D2", "r", "r2", "g"};

struct FitProblem {
    // The values of each axis; D2 and r2 empty when they follow D and r.
    std::array<std::vector<double>, gridAxes> values;
    bool fitG = false;                     // g from the data (linear in g^2 on the grid)
    bool tip = false;                      // temperature-independent paramagnetism
    bool impurity = false;                 // a fraction of free ions
    bool lattice = false;                  // beta T^3 in the heat capacity
    double field = 0.1;                    // T, the field of the susceptibility data
    double delta = 0.0;                    // Delta chi^2 of the report; 0: the 95 % level
    int powderNodes = defaultPowderNodes;  // the powder rule's order at a field
    int minimaToRefine = 8;                // the lowest minima of the grid that are refined
    std::vector<DataSet> data;

    bool follows(GridAxis a) const { return values[a].empty(); }
    // The axis's values, those it follows for D2 and r2.
    const std::vector<double>& axisValues(GridAxis a) const;
    bool searched(GridAxis a) const { return axisValues(a).size() > 1; }
    // Points of the zero-field levels (every axis but g) and of the grid.
    std::size_t levelSets() const;
    std::size_t gridPoints() const { return levelSets() * axisValues(axisG).size(); }
    // The model at level set s and g index gIndex.
    PairModel model(std::size_t s, std::size_t gIndex) const;
    // The axis indices of grid point i.
    std::array<std::size_t, gridAxes> indices(std::size_t i) const;

    const DataSet* dataOf(DataKind kind) const;  // chi and chiT alike
    bool hasChi() const { return dataOf(DataKind::chiT) != nullptr; }
    std::size_t points() const;
};

// The parameters a refinement varies, in the order of its reports: the
// searched axes, g when fitted, then tip, impurity and lattice when asked
// for and there is data they act on.
enum class FreeParameter { J, D, D2, r, r2, g, tip, impurity, lattice };

const char* freeParameterName(FreeParameter p);
std::vector<FreeParameter> freeParameters(const FitProblem& problem);

// The fitted values of every parameter, free or not.
struct FitValues {
    PairModel model;
    double tip = 0.0;
    double impurity = 0.0;
    double lattice = 0.0;
    double get(FreeParameter p) const;
    void set(FreeParameter p, double v);
};

}  // namespace vandrolik
