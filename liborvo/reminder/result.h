// Orvo::Reminder::Result: a reminder that went off during a recorded
// exercise: its text, when the device records one, and the exercise time at
// which it went off. The distance and energy reminders add their threshold.
#pragma once

#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <string>
#include <vector>

namespace Orvo {
namespace Reminder {

class ORVO_EXPORT Result {
public:
    Result();
    explicit Result(Duration const& duration);
    Result(std::u16string const& name, Duration const& duration);
    Result(Result const& other);
    // The name by the rules of Optional (a result without a name cannot take
    // one: Exception::Argument<Optional<std::u16string> &>), then the time.
    Result& operator=(Result const& other);
    virtual ~Result();

    Optional<std::u16string> const& name() const noexcept { return name_; }
    Duration const& duration() const noexcept { return duration_; }

private:
    Optional<std::u16string> name_;
    Duration duration_;
};

// The reminder results of an exercise, owned by the exercise; the distance
// and energy results are found by dynamic cast.
using Collection = std::vector<Result*>;

} // namespace Reminder
} // namespace Orvo

namespace Orvo {
namespace Detail {

// A reminder result with the threshold sample that made it go off.
template <typename T>
class Triggered : public Reminder::Result {
protected:
    Triggered() : threshold_() {}
    Triggered(Duration const& duration, T const& threshold)
        : Reminder::Result(duration), threshold_(threshold) {}
    Triggered(std::u16string const& name, Duration const& duration, T const& threshold)
        : Reminder::Result(name, duration), threshold_(threshold) {}

    T threshold_;
};

} // namespace Detail
} // namespace Orvo
