#include "magnetism/thermal_averages.h"

#include <cmath>
#include <cstddef>

#include "magnetism/magnetism_constants.h"

namespace vandrolik {

namespace {

// Boltzmann factors of the levels relative to the lowest, and their sum.
double boltzmannFactors(const std::array<double, pairStates>& energy, double T, double* p) {
    const double kT = boltzmannInWavenumbers * T;
    double Z = 0.0;
    for (std::size_t j = 0; j < pairStates; ++j) {
        p[j] = std::exp(-energy[j] / kT);
        Z += p[j];
    }
    return Z;
}

}  // namespace

double thermalMoment(const FieldLevels& levels, double T) {
    double p[pairStates];
    const double Z = boltzmannFactors(levels.energy, T, p);
    double sum = 0.0;
    for (std::size_t j = 0; j < pairStates; ++j) sum += p[j] * levels.moment[j];
    return sum / Z;
}

double heatCapacity(const std::array<double, pairStates>& energy, double T) {
    double p[pairStates];
    const double Z = boltzmannFactors(energy, T, p);
    const double kT = boltzmannInWavenumbers * T;
    // The mean first, then the mean square deviation from it, in units of
    // k_B T.
    double mean = 0.0;
    for (std::size_t j = 0; j < pairStates; ++j) mean += p[j] * (energy[j] / kT);
    mean /= Z;
    double variance = 0.0;
    for (std::size_t j = 0; j < pairStates; ++j) {
        const double d = energy[j] / kT - mean;
        variance += p[j] * (d * d);
    }
    return variance / Z;
}

double freeEnergy(const std::array<double, pairStates>& energy, double ground, double T) {
    double p[pairStates];
    const double Z = boltzmannFactors(energy, T, p);
    return ground - boltzmannInWavenumbers * T * std::log(Z);
}

}  // namespace vandrolik
