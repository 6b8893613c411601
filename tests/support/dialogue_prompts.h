// The prompt lines of the five questions, as the program must write them,
// for tests that look at its standard output.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vandrolik::test {

inline const std::vector<std::string> promptLines = {
    " Enter the value for J (cm-1) :\r\n",
    " Enter values for D1min, D1max (cm-1), and  the step size :\r\n",
    " Enter value for D2 (cm-1):\r\n",
    " Enter values for E1/D1 and E2/D2:\r\n",
    " Do you want to see the eigenvectors?\r\n (1 = yes, 0 = no):\r\n",
};

// The prompts of the first `questions` questions.
inline std::string prompts(std::size_t questions = 5) {
    std::string text;
    for (std::size_t i = 0; i < questions; ++i) text += promptLines[i];
    return text;
}

}  // namespace vandrolik::test
