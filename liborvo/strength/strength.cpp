// The strength exercise, workout and result, and the place check of a
// workout write.
#include "liborvo/strength/strength.h"

namespace Orvo {
namespace Strength {

// Builds and copies the plain values of strength training and turns a workout's place into a
// single byte. A workout holds its own copies of its exercises. A result is an exercise extended
// by a workout number, a position and two times, so it does not depend on the exercise it was made
// from.
Exercise::Exercise() : name_(), repetitions_(), sets_(0), weight_(0.0) {}

Exercise::Exercise(std::u16string const& name, Limit<unsigned int> const& repetitions,
                   unsigned int sets, Weight::Sample const& weight)
    : name_(name), repetitions_(repetitions), sets_(sets), weight_(weight) {}

Exercise::Exercise(Exercise const& other) = default;
Exercise& Exercise::operator=(Exercise const& other) = default;
Exercise::~Exercise() {}

void Exercise::weight(double kilograms) {
    weight_.kilograms(kilograms);
}

Workout::Workout(std::u16string const& name, std::vector<Exercise> const& exercises)
    : name_(name), exercises_(exercises) {}

Workout::Workout(Workout const& other) = default;
Workout& Workout::operator=(Workout const& other) = default;
Workout::~Workout() {}

Result::Result() : Exercise(), wid_(0), index_(0), start_(), end_() {}

Result::Result(Exercise const& exercise, unsigned int wid, unsigned int index,
               DateTime const& start, DateTime const& end)
    : Exercise(exercise), wid_(wid), index_(index), start_(start), end_(end) {}

Result::Result(Result const& other) = default;
Result& Result::operator=(Result const& other) = default;
Result::~Result() {}

namespace Detail {

unsigned char Place(int place, int places) {
    // The bound of 0xFF keeps the cast below from wrapping: with 300 places, 255 passes, but 256
    // is refused instead of turning into place 0.
    if (place < 0 || place >= places || place > 0xFF)
        throw Exception::OutOfRange<int>(place, Limit<int>(0, places));
    return static_cast<unsigned char>(place);
}

} // namespace Detail
} // namespace Strength

// Pairs with the extern declaration in the header, which keeps other sources from instantiating
// the class themselves; they link against this instance.
template class Exception::Argument<Strength::Workout&>;

} // namespace Orvo
