#include "tqlrat.h"
namespace vandrolik {
void tqlrat(std::int32_t, double*, double*, std::int32_t& ierr) { ierr = 0; }
}
