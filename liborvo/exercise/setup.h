// Orvo::Exercise::Setup: one training program as a training computer stores
// it, written through the scheduler. A model hands out setups whose limits,
// allowed sets and optional members say what the device accepts (a limit
// whose minimum is not below its maximum: no such field; an empty `racepace`
// or `interval`: no race-pace or interval programs); the caller changes a
// copy through the setters, which check before they store, and writes it
// back. `type` tells which kind of program the setup describes.
#pragma once

#include "liborvo/distance/distance.h"
#include "liborvo/phase/program.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/system/optional.h"
#include "liborvo/text/paragraph.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Exercise {

class ORVO_EXPORT Setup {
public:
    enum Type : std::uint32_t {
        None = 0,
        Standard = 1,
        RacePace = 2,
        Interval = 3,
    };

    // Supports nothing: every limit unusable, no race pace, no intervals.
    Setup();
    // How the models build their setup templates: `interval` always holds a
    // copy of the program; `type` is None.
    Setup(Limited<std::vector<unsigned char>> const& identifier,
          Limited<std::u16string> const& name, Text::Paragraph const& description,
          Limited<Date> const& date, Limited<Duration> const& duration,
          Limited<Distance::Sample> const& distance, Optional<bool> const& racepace,
          Phase::Program const& interval);
    Setup(Setup const& other);
    ~Setup();

    Type type() const noexcept { return type_; }
    Limited<std::vector<unsigned char>> const& identifier() const noexcept { return identifier_; }
    Limited<std::u16string> const& name() const noexcept { return name_; }
    Text::Paragraph const& description() const noexcept { return description_; }
    Limited<Date> const& date() const noexcept { return date_; }
    Limited<Duration> const& duration() const noexcept { return duration_; }
    Limited<Distance::Sample> const& distance() const noexcept { return distance_; }
    Optional<bool> const& racepace() const noexcept { return racepace_; }
    Optional<Phase::Program> const& interval() const noexcept { return interval_; }

    // Each throws Exception::Argument over a reference to the value it was
    // given, with the field's refusal as cause, and keeps the field.
    void identifier(std::vector<unsigned char> const& identifier);
    void name(std::u16string const& name);
    void description(Text::Paragraph const& description);
    void date(Date const& date);

    // Switch the setup to one kind of program; a refusal leaves the setup as
    // it was. A race-pace or interval setter on a device without that kind
    // fails over Exception::Access of the empty member.
    void standard(Duration const& duration);
    void racepace(Duration const& duration, Distance::Sample const& distance);
    void interval(Phase::Program const& program, Duration const& duration,
                  Distance::Sample const& distance);

    // Whether the device takes a program of that kind.
    bool supports(Type kind) const;

    // All or nothing, keeping this setup's limits, sets and members: the
    // fields that the other's `type` names, each through its own check. An
    // unset setup does not overwrite a set one. A refusal throws
    // Exception::Argument<Setup &> over the other with the cause.
    Setup& operator=(Setup const& other);

private:
    // Assigns duration and distance, then runs `last`; puts back what was
    // assigned when a later step is refused.
    template <typename Last>
    void switchTo(Duration const& duration, Distance::Sample const& distance, Last last);

    Type type_;
    Limited<std::vector<unsigned char>> identifier_;
    Limited<std::u16string> name_;
    Text::Paragraph description_;
    Limited<Date> date_;
    Limited<Duration> duration_;
    Limited<Distance::Sample> distance_;
    Optional<bool> racepace_;
    Optional<Phase::Program> interval_;
};

} // namespace Exercise

extern template class Exception::Argument<Exercise::Setup&>;

} // namespace Orvo
