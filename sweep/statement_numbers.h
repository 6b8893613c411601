#pragma once

namespace vandrolik {

// The program's statement numbers: the failure report names the statement
// at which the run failed.
namespace statement {
constexpr int promptJ = 41, answerJ = 43;
constexpr int promptSweep = 44, answerSweep = 47;
constexpr int promptD2 = 48, answerD2 = 50;
constexpr int promptRatios = 51, answerRatios = 53;
constexpr int promptEigenvectors = 60, answerEigenvectors = 63;
constexpr int levelRecord = 265, gapRecord = 268, vectorRecord = 270;
}  // namespace statement

}  // namespace vandrolik
