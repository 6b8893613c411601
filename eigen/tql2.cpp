#include "tql2.h"
namespace vandrolik {
void tql2(std::int32_t, std::int32_t, double*, double*, double*, std::int32_t& ierr) { ierr = 0; }
}
