// 1-based views of caller-owned arrays, so that the solver's formulas read
// like their algorithm: a(i, j) is element (i, j) of a column-major array with
// row dimension nm, stored at position (j - 1)*nm + (i - 1); v(i) is element i
// of a vector.  The element type is that of the routine (a double, or Lanes
// holding element (i, j) of every matrix of a batch).  The views own nothing
// and allocate nothing; once inlined they cost no more than the index
// arithmetic written out by hand.
#pragma once

#include <cstddef>
#include <cstdint>

#include "eigen/lane_width.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

template <typename T>
class ColumnMajor {
public:
    ColumnMajor(T* data, std::int32_t nm) : data_(data), nm_(nm) {}
    T& operator()(std::int32_t i, std::int32_t j) const {
        return data_[static_cast<std::ptrdiff_t>(j - 1) * nm_ + (i - 1)];
    }

private:
    T* __restrict data_;
    std::int32_t nm_;
};

template <typename T>
class OneBased {
public:
    explicit OneBased(T* data) : data_(data) {}
    T& operator()(std::int32_t i) const { return data_[i - 1]; }

private:
    T* __restrict data_;
};

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
