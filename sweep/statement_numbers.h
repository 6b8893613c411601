#pragma once

namespace vandrolik {

// The program's statement numbers: the failure report names the statement
// at which the run failed ("At line 265 of file vandrolik").  They are part
// of the output that every script calling the program sees, as fixed as the
// prompts and the records: a script tells by them which answer or which
// table failed.  A number never changes, and a new statement takes a number
// of its own.
namespace statement {
constexpr int promptJ = 41, answerJ = 43;
constexpr int promptSweep = 44, answerSweep = 47;
constexpr int promptD2 = 48, answerD2 = 50;
constexpr int promptRatios = 51, answerRatios = 53;
constexpr int promptEigenvectors = 60, answerEigenvectors = 63;
constexpr int levelRecord = 265, gapRecord = 268, vectorRecord = 270;
}  // namespace statement

}  // namespace vandrolik
