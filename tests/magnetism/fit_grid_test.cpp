// The chi^2 map of a fit's grid: at a grid point it is the chi^2 of the
// zero-field model computed directly from the model's curves with the
// linear parameters found there, those are the best there, and the map is
// the same bit for bit for any number of threads and any split into parts.
#include "magnetism/fit_grid.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "magnetism/fit_outcome.h"
#include "magnetism/fit_part_file.h"
#include "magnetism/fit_report.h"
#include "magnetism/fit_tables.h"
#include "magnetism/magnetism_curves.h"
#include "magnetism_tool/number_list.h"
#include "support/same_bits.h"

namespace vandrolik {
namespace {

// Data that no grid point fits exactly, with all the linear parameters at
// work: chi T (as chi) with TIP and impurity, M(B), and the heat capacity
// with a lattice term.
FitProblem aProblem(bool fitG) {
    FitProblem p;
    p.values[axisJ] = parseList("list", "-6:-2:1");
    p.values[axisD] = parseList("list", "-1,0.7");
    p.values[axisR] = parseList("list", "0,0.2");
    p.values[axisG] = fitG ? std::vector<double>{2.0} : parseList("list", "1.95:2.05:0.05");
    p.fitG = fitG;
    p.tip = p.impurity = p.lattice = true;
    DataSet chi;
    chi.kind = DataKind::chi;
    DataSet heat;
    heat.kind = DataKind::heatCapacity;
    for (int k = 1; k <= 30; ++k) {
        const double T = 1.5 * k;
        chi.T.push_back(T);
        chi.y.push_back(1.5 / (T + 8.0) + 3e-4);
        chi.sigma.push_back(0.01 / (1.0 + 0.01 * k));
        heat.T.push_back(T / 5.0);
        heat.y.push_back(0.8 * std::exp(-8.0 / (T / 5.0)) + 1e-4 * T);
        heat.sigma.push_back(0.01);
    }
    DataSet m;
    m.kind = DataKind::magnetization;
    for (int k = 1; k <= 4; ++k) {
        m.T.push_back(k % 2 == 1 ? 2.0 : 4.0);
        m.B.push_back(1.5 * k);
        m.y.push_back(0.8 * k);
        m.sigma.push_back(0.05);
    }
    for (DataSet* d : {&chi, &m, &heat}) d->hasSigma = true;
    p.data = {chi, m, heat};
    p.powderNodes = 4;
    return p;
}

// chi^2 of the zero-field model at one grid point, from the curves at B = 0
// (the linear-response limit) with the given linear parameters.
double directChi2(const FitProblem& p, const PairModel& model, const GridValue& v) {
    CurveSettings settings;
    settings.powderNodes = p.powderNodes;
    PairModel m = model;
    m.g = {v.g, v.g, v.g};
    PairModel freeIons;
    freeIons.g = m.g;
    double chi2 = 0.0;
    const DataSet& chi = p.data[0];
    const auto pair = susceptibilityCurve(m, 0.0, chi.T, settings);
    const auto free = susceptibilityCurve(freeIons, 0.0, chi.T, settings);
    for (std::size_t i = 0; i < chi.size(); ++i) {
        const double f = (1.0 - v.impurity) * pair[i].powder + v.impurity * free[i].powder + v.tip;
        chi2 += std::pow((chi.y[i] - f) / chi.sigma[i], 2);
    }
    const DataSet& mag = p.data[1];
    for (std::size_t i = 0; i < mag.size(); ++i) {
        const auto c =
            magnetizationCurve(m, std::span(&mag.B[i], 1), std::span(&mag.T[i], 1), settings);
        chi2 += std::pow((mag.y[i] - c[0].powder) / mag.sigma[i], 2);
    }
    const DataSet& heat = p.data[2];
    const auto c = heatCapacityCurve(m, 0.0, heat.T, settings);
    for (std::size_t i = 0; i < heat.size(); ++i) {
        const double f = c[i] + v.lattice * std::pow(heat.T[i], 3);
        chi2 += std::pow((heat.y[i] - f) / heat.sigma[i], 2);
    }
    return chi2;
}

TEST(FitGrid, ChiSquareAtAGridPointIsTheModelsAndItsLinearParametersAreTheBest) {
    for (const bool fitG : {true, false}) {
        SCOPED_TRACE(fitG ? "g fitted" : "g searched");
        const FitProblem p = aProblem(fitG);
        std::vector<GridValue> grid(p.gridPoints());
        evaluateGrid(p, 0, 1, grid, 3);
        const std::size_t ng = p.values[axisG].size();
        for (std::size_t i = 0; i < grid.size(); i += 5) {
            const GridValue& v = grid[i];
            const PairModel model = p.model(i / ng, i % ng);
            const double direct = directChi2(p, model, v);
            EXPECT_NEAR(v.chi2, direct, 1e-9 * direct) << "grid point " << i;
            EXPECT_GE(v.impurity, 0.0);
            EXPECT_LE(v.impurity, 1.0);
            EXPECT_GE(v.lattice, 0.0);
            // Moving a linear parameter off its value raises chi^2 (or
            // leaves the bounds).
            for (const double step : {1e-3, -1e-3}) {
                GridValue w = v;
                w.tip += step * 1e-3;
                EXPECT_GT(directChi2(p, model, w), direct * (1.0 - 1e-12));
                w = v;
                w.impurity = std::fmin(1.0, std::fmax(0.0, w.impurity + step));
                EXPECT_GE(directChi2(p, model, w), direct * (1.0 - 1e-12));
            }
        }
    }
}

TEST(FitGrid, TheMapIsTheSameForAnyThreadsAndAnySplitIntoParts) {
    const FitProblem p = aProblem(true);
    std::vector<GridValue> one(p.gridPoints()), many(p.gridPoints()), joined(p.gridPoints());
    evaluateGrid(p, 0, 1, one, 1);
    evaluateGrid(p, 0, 1, many, 5);
    std::vector<PartFile> parts;
    for (std::size_t k = 0; k < 3; ++k) {
        std::vector<GridValue> partGrid(p.gridPoints());
        evaluateGrid(p, k, 3, partGrid, 2);
        const std::string file = testing::TempDir() + "grid_part" + std::to_string(k);
        std::FILE* f = std::fopen(file.c_str(), "wb");
        const std::string text = partFileText(p, k, 3, partGrid);
        ASSERT_TRUE(f && std::fwrite(text.data(), 1, text.size(), f) == text.size());
        std::fclose(f);
        parts.push_back(readPartFile(file));
    }
    const auto [q, fromParts] = joinParts(parts);
    for (std::size_t i = 0; i < one.size(); ++i) {
        for (const auto& other : {many, fromParts}) {
            EXPECT_TRUE(test::sameBits(one[i].chi2, other[i].chi2)) << i;
            EXPECT_TRUE(test::sameBits(one[i].g, other[i].g)) << i;
            EXPECT_TRUE(test::sameBits(one[i].tip, other[i].tip)) << i;
            EXPECT_TRUE(test::sameBits(one[i].impurity, other[i].impurity)) << i;
            EXPECT_TRUE(test::sameBits(one[i].lattice, other[i].lattice)) << i;
        }
    }
    // And so the conclusions: the report and the JSON of the joined parts
    // are the whole fit's, whatever the threads of the refinement.
    const FitOutcome whole = concludeFit(p, one, 1);
    const FitOutcome merged = concludeFit(q, fromParts, 4);
    EXPECT_EQ(fitReport(p, whole), fitReport(q, merged));
    EXPECT_EQ(fitJson(p, whole), fitJson(q, merged));
}

}  // namespace
}  // namespace vandrolik
