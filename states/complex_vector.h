// One state of the pair as sixteen complex components in the product basis
// |m1, m2> (the order of hamiltonian/product_basis.h), with its inner
// product and norm.
#pragma once

#include <array>
#include <complex>

#include "hamiltonian/product_basis.h"

namespace vandrolik {

using ComplexVector = std::array<std::complex<double>, productStateCount>;

// <a|b>, without a library call for the complex product.
inline std::complex<double> inner(const ComplexVector& a, const ComplexVector& b) {
    double re = 0;
    double im = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        re += (a[k].real() * b[k].real()) + (a[k].imag() * b[k].imag());
        im += (a[k].real() * b[k].imag()) - (a[k].imag() * b[k].real());
    }
    return {re, im};
}

inline double squaredNorm(const ComplexVector& z) {
    double n = 0;
    for (const std::complex<double>& c : z) n += std::norm(c);
    return n;
}

}  // namespace vandrolik
