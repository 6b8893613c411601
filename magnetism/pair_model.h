// The parameters of one pair as the magnetism tools take them, and the
// vectors of the field and of a direction.
//
//   J        isotropic exchange, cm^-1; the term is -2J S1.S2, so J > 0 puts
//            the total spin S = 3 lowest (ferromagnetic), J < 0 puts S = 0
//            lowest (antiferromagnetic)
//   D1, D2   axial zero-field splitting of ion 1 and ion 2, cm^-1:
//            D (Sz^2 - 5/4)
//   r1, r2   the rhombic ratios E1/D1 and E2/D2 (dimensionless): the term is
//            E (Sx^2 - Sy^2) with E1 = r1 * D1 and E2 = r2 * D2, as the sweep
//            derives them
//   g        the g-values along x, y and z, the same for both ions
//
// Both ions share their axes x, y, z, which are the axes of the field
// components.
#pragma once

namespace vandrolik {

// A vector in the pair's axes: a field in tesla, or a direction (then of
// length 1 where a contract says so).
struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct PairModel {
    double J = 0.0;
    double D1 = 0.0;
    double D2 = 0.0;
    double r1 = 0.0;
    double r2 = 0.0;
    Vector3 g{2.0, 2.0, 2.0};
};

}  // namespace vandrolik
