#include "tables/output_error.h"

namespace vandrolik {

namespace {

class OutputErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "vandrolik"; }
    std::string message(int value) const override {
        switch (static_cast<OutputError>(value)) {
            case OutputError::locked:
                return "Another run is writing this table (it is locked)";
            case OutputError::deletedDuringRun:
                return "The table was deleted during the run";
            case OutputError::replacedDuringRun:
                return "The table was replaced by another file during the run";
        }
        return "Unknown table error";
    }
};

}  // namespace

const std::error_category& outputErrorCategory() {
    static const OutputErrorCategory category;
    return category;
}

}  // namespace vandrolik
