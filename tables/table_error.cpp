/*
 * Gives the TableError values an error category with fixed messages, reached through one shared
 * object.
 */
#include "tables/table_error.h"

namespace vandrolik {

namespace {

class TableErrorCategory final : public std::error_category {
public:
    // outputErrorCategory() carries the same name, but categories compare by address, so codes of
    // the two are never equal.
    const char* name() const noexcept override { return "vandrolik"; }
    std::string message(int value) const override {
        switch (static_cast<TableError>(value)) {
            case TableError::locked:
                return "Another run is writing this table (it is locked)";
            case TableError::deletedDuringRun:
                return "The table was deleted during the run";
            case TableError::replacedDuringRun:
                return "The table was replaced by another file during the run";
        }
        // An error code can hold any int, so values outside the three cases end here.
        return "Unknown table error";
    }
};

}  // namespace

const std::error_category& tableErrorCategory() {
    static const TableErrorCategory category;
    return category;
}

}  // namespace vandrolik
