// Thermal averages over the sixteen levels of a pair at temperature T (K,
// > 0), Boltzmann factors taken relative to the lowest level, so that every
// factor lies in (0, 1] and the partition sum in [1, 16]: no overflow or
// underflow of the sum at any temperature and splitting.
#pragma once

#include <array>

#include "magnetism/field_levels.h"

namespace vandrolik {

// The thermal moment along the field, in muB: sum p_k moment_k / Z.
double thermalMoment(const FieldLevels& levels, double T);

// C / R of one pair: (<E^2> - <E>^2) / (k_B T)^2, with the energies taken
// relative to the lowest (energy[0] == 0, ascending), which keeps the
// variance free of cancellation against a large offset.
double heatCapacity(const std::array<double, pairStates>& energy, double T);

// The free energy of one pair in cm^-1: ground - k_B T ln Z.
double freeEnergy(const std::array<double, pairStates>& energy, double ground, double T);

}  // namespace vandrolik
