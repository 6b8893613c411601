/*
 * Turns output failures into text through one switch, which both the category's message() and
 * errorText() use, so the two agree on these codes.
 */
#include "tables/output_error.h"

#include <cstring>

namespace vandrolik {

namespace {

const char* outputErrorText(int value) {
    switch (static_cast<OutputError>(value)) {
        case OutputError::locked:
            return "Another run is writing this table (it is locked)";
        case OutputError::deletedDuringRun:
            return "The table was deleted during the run";
        case OutputError::replacedDuringRun:
            return "The table was replaced by another file during the run";
    }
    return "Unknown output error";
}

class OutputErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "vandrolik"; }
    std::string message(int value) const override { return outputErrorText(value); }
};

}  // namespace

const std::error_category& outputErrorCategory() {
    // A single object, because error categories compare by address: a second instance would make
    // equal codes differ.
    static const OutputErrorCategory category;
    return category;
}

std::string_view errorText(std::error_code error) {
    // Codes of any other category have their value read as an errno number.
    if (error.category() == outputErrorCategory()) return outputErrorText(error.value());
    return std::strerror(error.value());
}

}  // namespace vandrolik
