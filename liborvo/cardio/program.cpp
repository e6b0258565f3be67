// The cardio program and the goal check of a start.
#include "liborvo/cardio/program.h"

namespace Orvo {
namespace Cardio {

Program::Program()
    : active_(false), goal_(First), zones_(), duration_(), exercises_(0), target_() {}

Program::Program(std::vector<Zone> const& zones, Duration const& duration, Goal goal,
                 unsigned int exercises, Consumption::Sample const& target)
    : active_(true), goal_(goal), zones_(zones), duration_(duration), exercises_(exercises),
      target_(target) {}

Program::Program(Program const& other) = default;
Program& Program::operator=(Program const& other) = default;
Program::~Program() {}

namespace Detail {

void Check(bool active, Goal goal, unsigned int accepted) {
    // A goal below 0 is as foreign to the device as one past the prefix.
    if (active && (goal < 0 || static_cast<unsigned int>(goal) >= accepted))
        throw Exception::Argument<Goal>(goal, 2);
}

} // namespace Detail
} // namespace Cardio

template class Exception::Argument<Cardio::Goal>;

} // namespace Orvo
