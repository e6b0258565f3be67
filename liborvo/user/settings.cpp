// The user settings' constructors, setters and all-or-nothing assignment.
#include "liborvo/user/settings.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace User {

// Fills, changes and copies one set of owner fields, each of which checks what is assigned to it.
// The constructors take the fields with their ranges, and the timestamped forms derive touched_
// from the field times. Plain setters write a field's value and leave the times alone, while timed
// ones hand the field and touched_ together to Detail::Stamp. Assignment keeps this object's
// ranges and can therefore be refused halfway, so it works with a saved copy from which the
// members are put back.
Settings::Settings()
    : touched_(), birthday_(), gender_(), weight_(), height_(), hrmax_(), hrsit_(), vo2max_(),
      activity_(), name_(), identifier_() {}

Settings::Settings(Limited<Date> const& birthday, Optional<Gender> const& gender,
                   Limited<Weight::Sample> const& weight, Limited<Height::Sample> const& height)
    : touched_(), birthday_(birthday), gender_(gender), weight_(weight), height_(height), hrmax_(),
      hrsit_(), vo2max_(), activity_(), name_(), identifier_() {}

Settings::Settings(Limited<Date> const& birthday, Optional<Gender> const& gender,
                   Limited<Weight::Sample> const& weight, Limited<Height::Sample> const& height,
                   Limited<std::u16string> const& name, Limited<Bytes> const& identifier)
    : touched_(), birthday_(birthday), gender_(gender), weight_(weight), height_(height), hrmax_(),
      hrsit_(), vo2max_(), activity_(), name_(name), identifier_(identifier) {}

Settings::Settings(Limited<Date> const& birthday, Optional<Gender> const& gender,
                   Limited<Weight::Sample> const& weight, Limited<Height::Sample> const& height,
                   Limited<unsigned char> const& hrmax, Limited<unsigned char> const& hrsit,
                   Limited<unsigned char> const& vo2max)
    : touched_(), birthday_(birthday), gender_(gender), weight_(weight), height_(height),
      hrmax_(hrmax), hrsit_(hrsit), vo2max_(vo2max), activity_(), name_(), identifier_() {}

Settings::Settings(Limited<Date> const& birthday, Optional<Gender> const& gender,
                   Limited<Weight::Sample> const& weight, Limited<Height::Sample> const& height,
                   Limited<unsigned char> const& hrmax, Limited<unsigned char> const& hrsit,
                   Limited<unsigned char> const& vo2max, Enum<Activity::Level> const& activity)
    : touched_(), birthday_(birthday), gender_(gender), weight_(weight), height_(height),
      hrmax_(hrmax), hrsit_(hrsit), vo2max_(vo2max), activity_(activity), name_(), identifier_() {}

// Detail::Latest reads the parameters, not the members: touched_ is declared first in the class
// and so is initialised before the fields exist. With birthday at 2010-05-01 and the other five at
// 2009-01-01, touched_ becomes 2010-05-01.
Settings::Settings(Timestamped<Limited<Date>> const& birthday,
                   Timestamped<Optional<Gender>> const& gender,
                   Timestamped<Limited<Weight::Sample>> const& weight,
                   Timestamped<Limited<Height::Sample>> const& height,
                   Timestamped<Limited<unsigned char>> const& hrmax,
                   Timestamped<Limited<unsigned char>> const& hrsit)
    : touched_(Detail::Latest(birthday, gender, weight, height, hrmax, hrsit)), birthday_(birthday),
      gender_(gender), weight_(weight), height_(height), hrmax_(hrmax), hrsit_(hrsit), vo2max_(),
      activity_(), name_(), identifier_() {}

Settings::Settings(Timestamped<Limited<Date>> const& birthday,
                   Timestamped<Optional<Gender>> const& gender,
                   Timestamped<Limited<Weight::Sample>> const& weight,
                   Timestamped<Limited<Height::Sample>> const& height,
                   Timestamped<Limited<unsigned char>> const& hrmax,
                   Timestamped<Limited<unsigned char>> const& hrsit,
                   Timestamped<Limited<unsigned char>> const& vo2max)
    : touched_(Detail::Latest(birthday, gender, weight, height, hrmax, hrsit, vo2max)),
      birthday_(birthday), gender_(gender), weight_(weight), height_(height), hrmax_(hrmax),
      hrsit_(hrsit), vo2max_(vo2max), activity_(), name_(), identifier_() {}

Settings::Settings(Timestamped<Limited<Date>> const& birthday,
                   Timestamped<Optional<Gender>> const& gender,
                   Timestamped<Limited<Weight::Sample>> const& weight,
                   Timestamped<Limited<Height::Sample>> const& height,
                   Timestamped<Limited<unsigned char>> const& hrmax,
                   Timestamped<Limited<unsigned char>> const& hrsit,
                   Timestamped<Limited<unsigned char>> const& vo2max,
                   Timestamped<Enum<Activity::Level>> const& activity)
    : touched_(Detail::Latest(birthday, gender, weight, height, hrmax, hrsit, vo2max, activity)),
      birthday_(birthday), gender_(gender), weight_(weight), height_(height), hrmax_(hrmax),
      hrsit_(hrsit), vo2max_(vo2max), activity_(activity), name_(), identifier_() {}

// Each field passed in must also be in the call to Detail::Latest. If one were left out and it
// carried the newest time, touched_ would be older than that field.
Settings::Settings(Timestamped<Limited<Date>> const& birthday,
                   Timestamped<Optional<Gender>> const& gender,
                   Timestamped<Limited<Weight::Sample>> const& weight,
                   Timestamped<Limited<Height::Sample>> const& height,
                   Timestamped<Limited<unsigned char>> const& hrmax,
                   Timestamped<Limited<unsigned char>> const& hrsit,
                   Timestamped<Limited<unsigned char>> const& vo2max,
                   Timestamped<Enum<Activity::Level>> const& activity,
                   Timestamped<Limited<std::u16string>> const& name,
                   Timestamped<Limited<Bytes>> const& identifier)
    : touched_(Detail::Latest(birthday, gender, weight, height, hrmax, hrsit, vo2max, activity,
                              name, identifier)),
      birthday_(birthday), gender_(gender), weight_(weight), height_(height), hrmax_(hrmax),
      hrsit_(hrsit), vo2max_(vo2max), activity_(activity), name_(name), identifier_(identifier) {}

// Takes the ranges and allowed sets along with the values, where operator= keeps those of the
// target; operator= relies on this for its saved copy.
Settings::Settings(Settings const& other) = default;

Settings::~Settings() {}

// The assignment runs on the value inside the timestamped field, which checks it before storing;
// neither the field's time nor touched_ is written.
void Settings::birthday(Date const& value) {
    birthday_.value() = value;
}

// There is no range here: the inner Optional refuses a value while it is empty, so this setter
// cannot give a gender to settings built without one.
void Settings::gender(Gender const& value) {
    gender_.value() = value;
}

void Settings::weight(Weight::Sample const& value) {
    weight_.value() = value;
}

void Settings::height(Height::Sample const& value) {
    height_.value() = value;
}

void Settings::hrmax(unsigned char const& value) {
    hrmax_.value() = value;
}

void Settings::hrsit(unsigned char const& value) {
    hrsit_.value() = value;
}

void Settings::vo2max(unsigned char const& value) {
    vo2max_.value() = value;
}

void Settings::activity(Activity::Level const& value) {
    activity_.value() = value;
}

// Length and character set can each refuse. With a maximum of 8 and the set A to Z, the nine
// letters of ANNABELLA fail on length and anna on its characters.
void Settings::name(std::u16string const& value) {
    name_.value() = value;
}

void Settings::identifier(Bytes const& value) {
    identifier_.value() = value;
}

// Detail::Stamp gets the whole field, not just its value, because the time may be refused after
// the value was taken, and the old value must then come back. touched_ goes along so that it moves
// only once both are stored.
void Settings::birthday(Date const& value, DateTime const& time) {
    Detail::Stamp(birthday_, value, time, touched_);
}

void Settings::gender(Gender const& value, DateTime const& time) {
    Detail::Stamp(gender_, value, time, touched_);
}

void Settings::weight(Weight::Sample const& value, DateTime const& time) {
    Detail::Stamp(weight_, value, time, touched_);
}

void Settings::height(Height::Sample const& value, DateTime const& time) {
    Detail::Stamp(height_, value, time, touched_);
}

void Settings::hrmax(unsigned char const& value, DateTime const& time) {
    Detail::Stamp(hrmax_, value, time, touched_);
}

void Settings::hrsit(unsigned char const& value, DateTime const& time) {
    Detail::Stamp(hrsit_, value, time, touched_);
}

void Settings::vo2max(unsigned char const& value, DateTime const& time) {
    Detail::Stamp(vo2max_, value, time, touched_);
}

void Settings::activity(Activity::Level const& value, DateTime const& time) {
    Detail::Stamp(activity_, value, time, touched_);
}

void Settings::name(std::u16string const& value, DateTime const& time) {
    Detail::Stamp(name_, value, time, touched_);
}

void Settings::identifier(Bytes const& value, DateTime const& time) {
    Detail::Stamp(identifier_, value, time, touched_);
}

Settings& Settings::operator=(Settings const& other) {
    if (this == &other)
        return *this;
    // Taken before the first write, so a failure while copying the name or identifier leaves this
    // object as it was.
    Settings const saved(*this);
    Detail::AssignOrRestore(
        other,
        [&] {
            // An object that keeps no times has an empty touched_, which refuses a time, so
            // settings with times are turned away here before a field has changed.
            touched_ = other.touched_;
            birthday_ = other.birthday_;
            gender_ = other.gender_;
            weight_ = other.weight_;
            height_ = other.height_;
            hrmax_ = other.hrmax_;
            hrsit_ = other.hrsit_;
            vo2max_ = other.vo2max_;
            activity_ = other.activity_;
            name_ = other.name_;
            // A refusal here, such as ten bytes where at most four fit, comes after touched_ and
            // nine fields were already overwritten.
            identifier_ = other.identifier_;
        },
        [&] {
            // Detail::Restore replaces a member outright, limits and sets included, instead of
            // assigning within them. Members the assignment had not reached are put back too, so
            // this list need not know where the refusal came. A member added to the class belongs
            // in both lists.
            Detail::Restore(touched_, saved.touched_);
            Detail::Restore(birthday_, saved.birthday_);
            Detail::Restore(gender_, saved.gender_);
            Detail::Restore(weight_, saved.weight_);
            Detail::Restore(height_, saved.height_);
            Detail::Restore(hrmax_, saved.hrmax_);
            Detail::Restore(hrsit_, saved.hrsit_);
            Detail::Restore(vo2max_, saved.vo2max_);
            Detail::Restore(activity_, saved.activity_);
            Detail::Restore(name_, saved.name_);
            Detail::Restore(identifier_, saved.identifier_);
        });
    return *this;
}

} // namespace User

// With an empty argument the macro turns the header's extern template declarations into
// instantiation definitions, so the code other files link against is emitted here. It stands in
// Orvo, outside User, because the macro names Optional, Gender and User::Settings from there.
ORVO_USER_SETTINGS_INSTANCES()

} // namespace Orvo
