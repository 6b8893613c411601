#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

namespace vandrolik {

// What can go wrong with an output, beyond what the system reports through
// errno: the failures the tables find themselves.  They share one category,
// "vandrolik", so that an output's failure is always a std::error_code: a
// system error (the generic category, whose message is the platform's text
// for the errno value) or one of these.
enum class OutputError {
    locked = 1,         // another process holds a lock on the table
    deletedDuringRun,   // at the end of the run, no file bears the table's name
    replacedDuringRun,  // at the end of the run, the name leads to another file
};

const std::error_category& outputErrorCategory();

// The message of an output's error, as error.message() gives it, but
// without taking memory: a report must still be possible when memory has
// run out.  (A system error's text is the platform's, strerror.)
std::string_view errorText(std::error_code error);

inline std::error_code make_error_code(OutputError e) {
    return {static_cast<int>(e), outputErrorCategory()};
}

// The error of a failed system call, from its errno value.
inline std::error_code systemError(int errnoValue) { return {errnoValue, std::generic_category()}; }
inline std::error_code lastSystemError() { return systemError(errno); }

}  // namespace vandrolik

template <>
struct std::is_error_code_enum<vandrolik::OutputError> : std::true_type {};
