// The Varnel zone, target, result and program, and the zones a target sends.
#include "liborvo/varnel/varnel.h"

#include <limits>

namespace Orvo {
namespace Varnel {

// Leaves the time and the limit to the default constructors of the bases.
Zone::Zone() {}
// Base is a virtual base, so the most derived class has to construct it: for a plain Zone the time
// comes from here, and whatever Heartrate::Zone's own constructor would give Base is skipped. A
// class derived from Zone must therefore initialise Base itself.
Zone::Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit)
    : ::Orvo::Zone::Base(inside), Heartrate::Zone(limit) {}
Zone::Zone(Zone const& other) = default;

// Zone adds no fields, so the Heartrate::Zone part is all that is assigned here; the time in Base
// is left to that operator.
Zone& Zone::operator=(Zone const& other) {
    Heartrate::Zone::operator=(other);
    return *this;
}

Zone::~Zone() {}

Target::Target() : tag_(0), consumption_(), duration_(), zones_() {}
Target::Target(unsigned int tag, Consumption::Sample const& consumption, Duration const& duration,
               std::vector<Zone> const& zones)
    : tag_(tag), consumption_(consumption), duration_(duration), zones_(zones) {}
Target::Target(Target const& other) = default;
Target& Target::operator=(Target const& other) = default;
Target::~Target() {}

Result::Result() : tag_(0), start_(), end_(), consumption_(), duration_(), zones_() {}
Result::Result(unsigned int tag, Date const& start, Date const& end,
               Consumption::Sample const& consumption, Duration const& duration,
               std::vector<Zone> const& zones)
    : tag_(tag), start_(start), end_(end), consumption_(consumption), duration_(duration),
      zones_(zones) {}
Result::Result(Result const& other) = default;
Result& Result::operator=(Result const& other) = default;
Result::~Result() {}

Program::Program() : target_(), ongoing_(), log_() {}
Program::Program(Target const& target) : target_(target), ongoing_(), log_() {}
Program::Program(Target const& target, Result const& ongoing)
    : target_(target), ongoing_(ongoing), log_() {}
Program::Program(Target const& target, Result const& ongoing, std::vector<Result> const& log)
    : target_(target), ongoing_(ongoing), log_(log) {}
Program::Program(Program const& other) = default;
// Assigns in declaration order: when ongoing_ cannot take the value, target_ has already been
// assigned and log_ has not.
Program& Program::operator=(Program const& other) = default;
Program::~Program() {}

// Fails where operator= would, when target_ is empty and the argument is not; present() covers
// that case.
void Program::target(Optional<Target> const& target) {
    target_ = target;
}

void Program::ongoing(Optional<Result> const& ongoing) {
    ongoing_ = ongoing;
}

void Program::present(Target const& target) {
    // Copying is the step that can fail, so it comes before target_ is touched.
    Optional<Target> copied(target);
    // Swapping also fills an empty target_; the former target goes away with `copied` on return.
    target_.swap(copied);
}

// Copies first and swaps second, for the same reasons as the overload for a target.
void Program::present(Result const& ongoing) {
    Optional<Result> copied(ongoing);
    ongoing_.swap(copied);
}

namespace Detail {

// With a count of 3, a target of five zones yields its first three, and one of two zones throws
// with the value 2 and a limit from 3 up. A count of 0 yields an empty vector.
std::vector<Zone> Sent(Target const& target, std::size_t count) {
    std::vector<Zone> const& zones = target.zones();
    if (zones.size() < count) {
        // The limit holds unsigned int while count may be wider; without the cap a count of
        // 4294967296 would be cast to 0 where unsigned int has 32 bits.
        unsigned int const most = std::numeric_limits<unsigned int>::max();
        throw Exception::OutOfRange<unsigned int>(
            static_cast<unsigned int>(zones.size()),
            Limit<unsigned int>(count > most ? most : static_cast<unsigned int>(count), most));
    }
    // The check above keeps this end iterator within the vector; a count equal to the size copies
    // all the zones.
    return std::vector<Zone>(zones.begin(), zones.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace Detail
} // namespace Varnel

// The empty argument drops `extern`, which turns the header's declarations into the instantiation
// definitions that other users of the header link to. It stands outside Varnel because the
// templates belong to Orvo.
ORVO_VARNEL_INSTANCES()

} // namespace Orvo
