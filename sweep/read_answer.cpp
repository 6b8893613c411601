/*
 * Both overloads return a value-initialized AnswerOutcome without touching their arguments.
 */
#include "read_answer.h"
namespace vandrolik {
AnswerOutcome readAnswer(ByteSource&, std::span<double>) { return {}; }
AnswerOutcome readAnswer(ByteSource&, std::span<std::int32_t>) { return {}; }
}
