// Orvo::Exercise::Abstract: one exercise recorded by a training computer, as
// the capability interfaces take it. Each model derives its own exercise
// class from it; the interfaces' implementers refuse an exercise that is not
// one of their own with Foreign(). Empty<T>() is the one empty result that a
// model returns for data it never records.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <string>
#include <vector>

namespace Orvo {
namespace Exercise {

class ORVO_EXPORT Abstract {
public:
    Abstract() noexcept {}
    Abstract(Abstract const&) noexcept {}
    Abstract& operator=(Abstract const&) noexcept { return *this; }
    virtual ~Abstract();

    // The position in the monitor's exercise list (for file-based models, the
    // device's file number).
    virtual unsigned int index() const = 0;
    // Bytes that identify the exercise on the device; empty for models
    // without them.
    virtual std::vector<unsigned char> const& identifier() const = 0;
    virtual Optional<std::u16string> const& name() const = 0;
    // Local start date and time.
    virtual DateTime const& start() const = 0;
    virtual Duration const& duration() const = 0;

    // Lets go of what the exercise decoded on demand (samples, laps and the
    // like), which its monitor decodes again when next asked; what the
    // listing read stays. For a caller that is done with the exercise's data
    // while the monitor keeps the exercise: a long list would otherwise keep
    // every exercise's samples. Models that keep nothing decoded keep this.
    virtual void releaseDecodedData() noexcept {}
};

// Throws Exception::Argument<Abstract &> over the exercise at position 0:
// what an implementer does with an exercise that is not its own.
[[noreturn]] ORVO_EXPORT void Foreign(Abstract const& exercise);

// The empty T shared by every monitor that does not record that kind of
// data: made on first use and never destroyed, so a reference to it stays
// valid while static objects are destroyed at exit.
template <typename T>
T const& Empty() {
    static T const* const empty = new T();
    return *empty;
}

} // namespace Exercise

extern template class Exception::Argument<Exercise::Abstract&>;
extern template class Exception::Argument<std::vector<Exercise::Abstract*>&>;

} // namespace Orvo
