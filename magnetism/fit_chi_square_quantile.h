// Quantiles of the chi-square distribution, for the Delta chi^2 that bounds
// a joint confidence region of nu fitted parameters.
#pragma once

namespace vandrolik {

// P(nu/2, x/2): the probability that a chi-square variable of nu degrees of
// freedom (nu >= 1) stays below x >= 0; P is the regularised lower
// incomplete gamma function, from its power series below a + 1 and from its
// continued fraction above.
double chiSquareProbability(int nu, double x);

// The x with chiSquareProbability(nu, x) == p, for 0 < p < 1: bisection on a
// bracket, to the last bits of x.
double chiSquareQuantile(int nu, double p);

}  // namespace vandrolik
