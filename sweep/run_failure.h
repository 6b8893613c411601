#pragma once

#include <string>
#include <system_error>

namespace vandrolik {

// Why a run fails: the statement at which it failed and the message of the
// failure report, as the steps of the run return them to runLevelSweep,
// which alone reports them.  An output's failure also keeps its error, by
// which the run tells a write that a stop signal gave up from one that
// failed.
struct RunFailure {
    int statement;
    std::string message;
    std::error_code error{};
};

inline RunFailure outputFailure(int statement, std::error_code error) {
    return {statement, error.message(), error};
}

}  // namespace vandrolik
