// Writes the fixture of solver results to standard output: every case of
// solverCases() run through the routines as they are built, every output bit
// recorded.  Regenerate only when a change of the results is intended:
//   build/tests/eigen/pin_solver_bits | gzip -9n > tests/eigen/solver_bits.fixture.gz
#include <iostream>

#include "solver_cases.h"
#include "solver_fixture.h"

int main() {
    for (const auto& c : vandrolik::test::solverCases())
        vandrolik::test::writeCase(std::cout, c.label, c.call());
    return std::cout.flush() ? 0 : 1;
}
