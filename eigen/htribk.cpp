#include "htribk.h"
namespace vandrolik {
void htribk(std::int32_t, std::int32_t, const double*, const double*, const double*, std::int32_t, double*, double*) {}
}
