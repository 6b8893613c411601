/*
 * Numbers the points of the fit's grid and turns a number back into a pair model, and decides
 * which parameters a refinement varies. A grid index is a mixed-radix number with one digit per
 * axis: levelSets() multiplies up the radices, indices() splits a number into digits, and model()
 * looks up the value behind each digit. An empty list for D2 or r2 means that the axis copies D or
 * r and has no digit. The order set by freeParameters() is also the order of the refinement's
 * parameter vector, whose entries get() and set() carry to and from the model.
 */
#include "magnetism/fit_problem.h"

namespace vandrolik {

const std::vector<double>& FitProblem::axisValues(GridAxis a) const {
    if (a == axisD2 && values[axisD2].empty()) return values[axisD];
    if (a == axisR2 && values[axisR2].empty()) return values[axisR];
    return values[a];
}

std::size_t FitProblem::levelSets() const {
    std::size_t n = 1;
    // The loop bound leaves g out, and a following axis adds no factor because it moves with its
    // partner: 5 values of J, 4 of D, an empty D2 and one r give 20 level sets.
    for (int a = 0; a < axisG; ++a)
        if (!follows(static_cast<GridAxis>(a))) n *= values[a].size();
    return n;
}

std::array<std::size_t, gridAxes> FitProblem::indices(std::size_t i) const {
    std::array<std::size_t, gridAxes> k{};
    // Peels off the fastest digit first. With 5 values of J, 4 of D, 3 of g and the rest single or
    // following, point 17 gives g index 17 % 3 = 2, then D index 5 % 4 = 1, then J index 1.
    for (int a = gridAxes - 1; a >= 0; --a) {
        // An empty axis has no digit, and taking one would divide by zero.
        if (follows(static_cast<GridAxis>(a))) continue;
        const std::size_t n = values[a].size();
        k[a] = i % n;
        i /= n;
    }
    // Must come after the loop: D and r are slower axes than D2 and r2, so their indices are not
    // yet known when the loop passes the followers.
    if (follows(axisD2)) k[axisD2] = k[axisD];
    if (follows(axisR2)) k[axisR2] = k[axisR];
    return k;
}

PairModel FitProblem::model(std::size_t s, std::size_t gIndex) const {
    // g is the fastest digit, so gIndex must stay below the number of g values; a larger one would
    // carry into the next level set.
    const auto k = indices(s * axisValues(axisG).size() + gIndex);
    PairModel m;
    m.J = values[axisJ][k[axisJ]];
    m.D1 = values[axisD][k[axisD]];
    m.D2 = axisValues(axisD2)[k[axisD2]];
    m.r1 = values[axisR][k[axisR]];
    m.r2 = axisValues(axisR2)[k[axisR2]];
    const double g = values[axisG][k[axisG]];
    m.g = {g, g, g};
    return m;
}

const DataSet* FitProblem::dataOf(DataKind kind) const {
    for (const DataSet& d : data) {
        // A request for chi or chiT accepts a set of either kind, and the first match in data
        // order wins, so a caller has to look at the returned set's own kind.
        const bool chiLike = d.kind == DataKind::chi || d.kind == DataKind::chiT;
        if (d.kind == kind || (chiLike && (kind == DataKind::chi || kind == DataKind::chiT)))
            return &d;
    }
    return nullptr;
}

std::size_t FitProblem::points() const {
    std::size_t n = 0;
    for (const DataSet& d : data) n += d.size();
    return n;
}

const char* freeParameterName(FreeParameter p) {
    switch (p) {
        case FreeParameter::J:
            return "J";
        case FreeParameter::D:
            return "D";
        case FreeParameter::D2:
            return "D2";
        case FreeParameter::r:
            return "r";
        case FreeParameter::r2:
            return "r2";
        case FreeParameter::g:
            return "g";
        case FreeParameter::tip:
            return "tip";
        case FreeParameter::impurity:
            return "impurity";
        case FreeParameter::lattice:
            return "lattice";
    }
    return "";
}

std::vector<FreeParameter> freeParameters(const FitProblem& p) {
    std::vector<FreeParameter> f;
    if (p.searched(axisJ)) f.push_back(FreeParameter::J);
    if (p.searched(axisD)) f.push_back(FreeParameter::D);
    // For a following D2, searched() answers for D's list, so without the follows() test one
    // searched D would be counted as two free parameters.
    if (!p.follows(axisD2) && p.searched(axisD2)) f.push_back(FreeParameter::D2);
    if (p.searched(axisR)) f.push_back(FreeParameter::r);
    if (!p.follows(axisR2) && p.searched(axisR2)) f.push_back(FreeParameter::r2);
    if (p.fitG || p.searched(axisG)) f.push_back(FreeParameter::g);
    if (p.tip && p.hasChi()) f.push_back(FreeParameter::tip);
    if (p.impurity && p.hasChi()) f.push_back(FreeParameter::impurity);
    if (p.lattice && p.dataOf(DataKind::heatCapacity) != nullptr)
        f.push_back(FreeParameter::lattice);
    return f;
}

double FitValues::get(FreeParameter p) const {
    switch (p) {
        case FreeParameter::J:
            return model.J;
        case FreeParameter::D:
            return model.D1;
        case FreeParameter::D2:
            return model.D2;
        case FreeParameter::r:
            return model.r1;
        case FreeParameter::r2:
            return model.r2;
        case FreeParameter::g:
            // One component stands for all three, since set() and FitProblem::model() write the
            // same g to x, y and z.
            return model.g.z;
        case FreeParameter::tip:
            return tip;
        case FreeParameter::impurity:
            return impurity;
        case FreeParameter::lattice:
            return lattice;
    }
    return 0.0;
}

void FitValues::set(FreeParameter p, double v) {
    switch (p) {
        case FreeParameter::J:
            model.J = v;
            break;
        case FreeParameter::D:
            model.D1 = v;
            break;
        case FreeParameter::D2:
            model.D2 = v;
            break;
        case FreeParameter::r:
            model.r1 = v;
            break;
        case FreeParameter::r2:
            model.r2 = v;
            break;
        case FreeParameter::g:
            model.g = {v, v, v};
            break;
        case FreeParameter::tip:
            tip = v;
            break;
        case FreeParameter::impurity:
            impurity = v;
            break;
        case FreeParameter::lattice:
            lattice = v;
            break;
    }
}

}  // namespace vandrolik
