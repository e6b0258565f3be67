// The usage and production records' out-of-line members: the classes carry
// no fields, only an identity the models' records derive their reads from.
#include "liborvo/production/monitor.h"
#include "liborvo/usage/monitor.h"

namespace Orvo {

Usage::Counters::Counters() {}
Usage::Counters::~Counters() {}

Production::Data::Data() {}
Production::Data::~Data() {}

} // namespace Orvo
