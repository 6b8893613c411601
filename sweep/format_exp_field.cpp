#include "format_exp_field.h"
namespace vandrolik {
char* formatExpField(double, char* out) { return out + expFieldWidth; }
}
