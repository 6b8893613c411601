#include "pairham.h"
namespace vandrolik {
void pairham(const PairParameters&, double*, double*) {}
}
