// The sport result of a recorded exercise.
#include "liborvo/sport/result.h"

namespace Orvo {
namespace Sport {

Result::Result() : preset_(false), sport_(), type_(Misc), speed_unit_(Speed::AsSpeed) {}

Result::Result(bool preset, std::u16string const& sport, Type type, Speed::Unit speed_unit)
    : preset_(preset), sport_(sport), type_(type), speed_unit_(speed_unit) {}

Result::Result(Result const& other) = default;

Result& Result::operator=(Result const& other) = default;

Result::~Result() {}

} // namespace Sport
} // namespace Orvo
