#include "ch.h"
namespace vandrolik {
void ch(std::int32_t, std::int32_t, double*, double*, double*, std::int32_t, double*, double*, double*, double*, double*, std::int32_t& ierr) { ierr = 0; }
}
