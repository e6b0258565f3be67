// Orvo::User::Settings: the owner's physical data as a training computer
// keeps it (birthday, gender, weight, height, heart rates, VO2max, activity
// level, name and identifier), each within the model's range or allowed set
// and, where the model keeps one, with the time of its last change. The
// synchronisation merges device and web values field by field by these
// times, and by `touched`, the latest of them.
#pragma once

#include "liborvo/activity/level.h"
#include "liborvo/height/height.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/system/optional.h"
#include "liborvo/system/timestamped.h"
#include "liborvo/weight/weight.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {

enum Gender : std::uint32_t { Male = 0, Female = 1 };

namespace User {

class ORVO_EXPORT Settings {
public:
    using Bytes = std::vector<unsigned char>;

    // Every field without a range or allowed value, gender empty, no times.
    Settings();

    // From plain values: no field has a time, `touched` is empty; fields not
    // given are default.
    Settings(Limited<Date> const& birthday, Optional<Gender> const& gender,
             Limited<Weight::Sample> const& weight, Limited<Height::Sample> const& height);
    Settings(Limited<Date> const& birthday, Optional<Gender> const& gender,
             Limited<Weight::Sample> const& weight, Limited<Height::Sample> const& height,
             Limited<std::u16string> const& name, Limited<Bytes> const& identifier);
    Settings(Limited<Date> const& birthday, Optional<Gender> const& gender,
             Limited<Weight::Sample> const& weight, Limited<Height::Sample> const& height,
             Limited<unsigned char> const& hrmax, Limited<unsigned char> const& hrsit,
             Limited<unsigned char> const& vo2max);
    Settings(Limited<Date> const& birthday, Optional<Gender> const& gender,
             Limited<Weight::Sample> const& weight, Limited<Height::Sample> const& height,
             Limited<unsigned char> const& hrmax, Limited<unsigned char> const& hrsit,
             Limited<unsigned char> const& vo2max, Enum<Activity::Level> const& activity);

    // From fields that may carry times, in field order; fields not given are
    // default without a time. `touched` is the latest time given, or empty
    // when none is.
    Settings(Timestamped<Limited<Date>> const& birthday,
             Timestamped<Optional<Gender>> const& gender,
             Timestamped<Limited<Weight::Sample>> const& weight,
             Timestamped<Limited<Height::Sample>> const& height,
             Timestamped<Limited<unsigned char>> const& hrmax,
             Timestamped<Limited<unsigned char>> const& hrsit);
    Settings(Timestamped<Limited<Date>> const& birthday,
             Timestamped<Optional<Gender>> const& gender,
             Timestamped<Limited<Weight::Sample>> const& weight,
             Timestamped<Limited<Height::Sample>> const& height,
             Timestamped<Limited<unsigned char>> const& hrmax,
             Timestamped<Limited<unsigned char>> const& hrsit,
             Timestamped<Limited<unsigned char>> const& vo2max);
    Settings(Timestamped<Limited<Date>> const& birthday,
             Timestamped<Optional<Gender>> const& gender,
             Timestamped<Limited<Weight::Sample>> const& weight,
             Timestamped<Limited<Height::Sample>> const& height,
             Timestamped<Limited<unsigned char>> const& hrmax,
             Timestamped<Limited<unsigned char>> const& hrsit,
             Timestamped<Limited<unsigned char>> const& vo2max,
             Timestamped<Enum<Activity::Level>> const& activity);
    Settings(Timestamped<Limited<Date>> const& birthday,
             Timestamped<Optional<Gender>> const& gender,
             Timestamped<Limited<Weight::Sample>> const& weight,
             Timestamped<Limited<Height::Sample>> const& height,
             Timestamped<Limited<unsigned char>> const& hrmax,
             Timestamped<Limited<unsigned char>> const& hrsit,
             Timestamped<Limited<unsigned char>> const& vo2max,
             Timestamped<Enum<Activity::Level>> const& activity,
             Timestamped<Limited<std::u16string>> const& name,
             Timestamped<Limited<Bytes>> const& identifier);

    Settings(Settings const& other);
    ~Settings();

    Optional<DateTime> const& touched() const noexcept { return touched_; }
    Timestamped<Limited<Date>> const& birthday() const noexcept { return birthday_; }
    Timestamped<Optional<Gender>> const& gender() const noexcept { return gender_; }
    Timestamped<Limited<Weight::Sample>> const& weight() const noexcept { return weight_; }
    Timestamped<Limited<Height::Sample>> const& height() const noexcept { return height_; }
    Timestamped<Limited<unsigned char>> const& hrmax() const noexcept { return hrmax_; }
    Timestamped<Limited<unsigned char>> const& hrsit() const noexcept { return hrsit_; }
    Timestamped<Limited<unsigned char>> const& vo2max() const noexcept { return vo2max_; }
    Timestamped<Enum<Activity::Level>> const& activity() const noexcept { return activity_; }
    Timestamped<Limited<std::u16string>> const& name() const noexcept { return name_; }
    Timestamped<Limited<Bytes>> const& identifier() const noexcept { return identifier_; }

    // Without a time: the value through the field's own check; no time
    // moves. A refusal is Exception::Argument over the value's type
    // (Argument<Date &>, <Gender &>, ...) with the field's refusal as cause:
    // OutOfRange of the value (of the length, as unsigned int, for the
    // identifier and the name), NotFound for the activity level, Access for
    // a gender the model does not keep, Unsupported<char16_t> for a
    // character outside the name's set.
    void birthday(Date const& value);
    void gender(Gender const& value);
    void weight(Weight::Sample const& value);
    void height(Height::Sample const& value);
    void hrmax(unsigned char const& value);
    void hrsit(unsigned char const& value);
    void vo2max(unsigned char const& value);
    void activity(Activity::Level const& value);
    void name(std::u16string const& value);
    void identifier(Bytes const& value);

    // With the time of the change: the value as above, then the field's
    // time; a field without a time refuses it with
    // Exception::Argument<DateTime &> over Exception::Access and gets its
    // old value back. Then `touched`, where it holds a time, moves forward
    // to `time` (never back).
    void birthday(Date const& value, DateTime const& time);
    void gender(Gender const& value, DateTime const& time);
    void weight(Weight::Sample const& value, DateTime const& time);
    void height(Height::Sample const& value, DateTime const& time);
    void hrmax(unsigned char const& value, DateTime const& time);
    void hrsit(unsigned char const& value, DateTime const& time);
    void vo2max(unsigned char const& value, DateTime const& time);
    void activity(Activity::Level const& value, DateTime const& time);
    void name(std::u16string const& value, DateTime const& time);
    void identifier(Bytes const& value, DateTime const& time);

    // All or nothing: `touched`, then every field in field order, each by
    // its own assignment (values within this object's ranges and sets; a
    // time only where this object keeps one). A refusal puts every field
    // back and is thrown as Exception::Argument<Settings &> over `other`.
    Settings& operator=(Settings const& other);

private:
    Optional<DateTime> touched_;
    Timestamped<Limited<Date>> birthday_;
    Timestamped<Optional<Gender>> gender_;
    Timestamped<Limited<Weight::Sample>> weight_;
    Timestamped<Limited<Height::Sample>> height_;
    Timestamped<Limited<unsigned char>> hrmax_;
    Timestamped<Limited<unsigned char>> hrsit_;
    Timestamped<Limited<unsigned char>> vo2max_;
    Timestamped<Enum<Activity::Level>> activity_;
    Timestamped<Limited<std::u16string>> name_;
    Timestamped<Limited<Bytes>> identifier_;
};

} // namespace User

#define ORVO_USER_SETTINGS_INSTANCES(Extern)                                                       \
    Extern template class Optional<Gender>;                                                        \
    Extern template class Exception::Argument<Gender&>;                                            \
    Extern template class Exception::Argument<Optional<Gender>&>;                                  \
    Extern template class Exception::Argument<User::Settings&>;

ORVO_USER_SETTINGS_INSTANCES(extern)

} // namespace Orvo
