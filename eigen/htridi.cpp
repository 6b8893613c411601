#include "htridi.h"
namespace vandrolik {
void htridi(std::int32_t, std::int32_t, double*, double*, double*, double*, double*, double*) {}
}
