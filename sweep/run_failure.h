#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "tables/output_error.h"

namespace vandrolik {

// Why a run fails, as the steps of the run return it to runLevelSweep, which
// alone reports it: the statement at which it failed, and the error of the
// output that failed or the message of a failure of another kind.  The
// error tells a write that a stop signal gave up from one that failed, and
// gives its message without taking memory, which may be what ran out.
struct RunFailure {
    int statement;
    std::error_code error{};
    std::string detail{};  // the message, where no error gives it

    // The message of the failure report.
    std::string_view message() const { return detail.empty() ? errorText(error) : detail; }
};

inline RunFailure outputFailure(int statement, std::error_code error) { return {statement, error}; }

// A failure that an error does not describe: an answer, a sweep refused,
// two outputs that are one file.
inline RunFailure failureWithMessage(int statement, std::string message) {
    return {statement, {}, std::move(message)};
}

}  // namespace vandrolik
