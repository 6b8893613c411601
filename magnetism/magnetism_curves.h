// The curves a magnetometer or a calorimeter measures, for one pair model:
// the susceptibility against T, the magnetisation against B at each T and
// the heat capacity against T, along x, y, z, over a powder and along one
// chosen direction.  Work is spread over threads; every number is the same
// bit for bit whatever the number of threads.
//
// Units: T in K (> 0), B in T, chi in cm^3 mol^-1 per mole of pairs
// (CGS-emu), M in muB per pair, C as C / R per pair.
//
// A curve at a field B > 0 solves the pair in the field B n for every
// direction n used: x, y, z, the chosen one and the powder rule's
// (magnetism/powder_quadrature.h); every temperature reuses those levels.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "magnetism/pair_model.h"
#include "magnetism/powder_quadrature.h"

namespace vandrolik {

struct CurveSettings {
    int powderNodes = defaultPowderNodes;  // N of the powder rule (N^2 directions)
    int threads = 1;                       // >= 1
    std::optional<Vector3> direction;      // unit vector of one single-crystal direction
};

// One point of a curve: along x, y, z, over the powder, and along the
// chosen direction (NaN when there is none).
struct CurvePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double powder = 0.0;
    double direction = 0.0;
};

// chi at each temperature.  B > 0: chi = M / B, M the thermal moment along
// the field, from the levels in that field.  B == 0: the zero-field limit
// (magnetism/zero_field_susceptibility.h), exact for the powder and any
// direction without a quadrature.
std::vector<CurvePoint> susceptibilityCurve(const PairModel& model, double B,
                                            std::span<const double> temperatures,
                                            const CurveSettings& settings);

// M along the field at every (T, B): element t * fields.size() + b belongs
// to temperatures[t] and fields[b].  A field of 0 gives M = 0.
std::vector<CurvePoint> magnetizationCurve(const PairModel& model, std::span<const double> fields,
                                           std::span<const double> temperatures,
                                           const CurveSettings& settings);

// C / R at each temperature: in zero field (B == 0, no quadrature), or at
// the field B, averaged over the powder.
std::vector<double> heatCapacityCurve(const PairModel& model, double B,
                                      std::span<const double> temperatures,
                                      const CurveSettings& settings);

// The powder chi T in the zero-field limit of many models at once: out[m *
// temperatures.size() + t] for models[m] and temperatures[t], in cm^3 K
// mol^-1; out.size() = models.size() * temperatures.size().  The models are
// spread over threads in batches; the working memory does not grow with the
// number of models.
void powderChiTCurves(std::span<const PairModel> models, std::span<const double> temperatures,
                      std::span<double> out, int threads);

}  // namespace vandrolik
