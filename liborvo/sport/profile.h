// Orvo::Sport::Profile: one sport of a training computer's list: its name,
// kind, speed display, icon, reminders, bike choice, sensors, speed lock,
// autolap, volume, stride calibration and training views, each within the
// device's own sets and ranges. A cycling profile, and only a cycling
// profile, names an equipment profile. The name, kind and icon of a
// device's preset profile cannot be changed.
#pragma once

#include "liborvo/display/settings.h"
#include "liborvo/product/autolap.h"
#include "liborvo/reminder/target.h"
#include "liborvo/sport/icon.h"
#include "liborvo/sport/speedlock.h"
#include "liborvo/sport/sport.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/system/optional.h"

#include <string>
#include <vector>

namespace Orvo {
namespace Sport {

class ORVO_EXPORT Profile {
public:
    using Reminders = std::vector<Reminder::Target>;

    // Not a preset; every field without a range or allowed value, the
    // default icon, no reminders, no speed lock.
    Profile();
    // How the models build a device's profile. A cycling profile without
    // equipment, or another one with equipment, is refused with
    // Exception::Unsupported<>.
    Profile(bool preset, Limited<std::u16string> const& name, Enum<Type> const& type,
            Enum<Speed::Unit> const& speed_unit, Icon const& icon, Reminders const& reminders,
            Enum<Equipment> const& equipment, Enum<Show> const& in_start_list,
            Enum<Sensor::State> const& gps, Enum<Sensor::State> const& hr,
            Enum<Sensor::State> const& stride, Enum<PulseTap> const& pulsetap,
            Optional<SpeedLock> const& speedlock, Product::Autolap const& autolap,
            Limited<unsigned int> const& volume, Limited<float> const& calibration,
            Display::Settings const& display);
    Profile(Profile const& other);
    ~Profile();

    bool preset() const noexcept { return preset_; }
    Limited<std::u16string> const& name() const noexcept { return name_; }
    Enum<Type> const& type() const noexcept { return type_; }
    Enum<Speed::Unit> const& speed_unit() const noexcept { return speed_unit_; }
    Icon const& icon() const noexcept { return icon_; }
    unsigned int reminders() const noexcept { return static_cast<unsigned int>(reminders_.size()); }
    // An index at or beyond reminders() is refused with
    // Exception::OutOfRange<unsigned int> over 0 to reminders().
    Reminder::Target const& reminder(unsigned int index) const;
    Enum<Equipment> const& equipment() const noexcept { return equipment_; }
    Enum<Show> const& in_start_list() const noexcept { return in_start_list_; }
    Enum<Sensor::State> const& gps() const noexcept { return gps_; }
    Enum<Sensor::State> const& hr() const noexcept { return hr_; }
    Enum<Sensor::State> const& stride() const noexcept { return stride_; }
    Enum<PulseTap> const& pulsetap() const noexcept { return pulsetap_; }
    Optional<SpeedLock> const& speedlock() const noexcept { return speedlock_; }
    Product::Autolap const& autolap() const noexcept { return autolap_; }
    Limited<unsigned int> const& volume() const noexcept { return volume_; }
    Limited<float> const& calibration() const noexcept { return calibration_; }
    Display::Settings const& display() const noexcept { return display_; }

    // A preset refuses another name with
    // Exception::Unsupported<std::u16string &>; otherwise the name's own
    // limits apply (Exception::Argument<std::u16string &>).
    void name(std::u16string const& name);
    // A preset refuses another type with Exception::Unsupported<Type> and
    // takes its own type without change. Otherwise a type outside the
    // allowed set is refused (Exception::Argument<Type &>), and the
    // equipment follows: a cycling profile keeps its equipment or takes the
    // smallest allowed one above 0, any other type takes 0. Where the
    // equipment cannot follow, the type is put back and refused with
    // Exception::Unsupported<Type>.
    void type(Type const& type);
    // A preset refuses an unequal icon with Exception::Unsupported<Icon &>.
    void icon(Icon const& icon);
    // 0 only for a profile that is not cycling, any other value only for a
    // cycling one (else Exception::Unsupported<>); then within the allowed
    // set (Exception::Argument<Equipment &>).
    void equipment(Equipment const& equipment);
    // Within the allowed set: Exception::Argument over the enumeration,
    // caused by NotFound.
    void speed_unit(Speed::Unit const& unit);
    void in_start_list(Show const& show);
    void gps(Sensor::State const& state);
    void hr(Sensor::State const& state);
    void stride(Sensor::State const& state);
    void pulsetap(PulseTap const& pulsetap);
    // Within the limit: Exception::Argument<unsigned int &> (<float &>)
    // caused by OutOfRange.
    void volume(unsigned int const& volume);
    void calibration(float const& calibration);
    // Into the held speed lock; without one, Exception::Argument<SpeedLock &>
    // caused by Exception::Access.
    void speedlock(SpeedLock const& speedlock);
    void autolap(Product::Autolap const& autolap);
    void display(Display::Settings const& display);
    // Into the reminder at `index`; an index at or beyond reminders() is
    // refused with Exception::OutOfRange<unsigned int>.
    void reminder(unsigned int index, Reminder::Target const& reminder);

    // All or nothing: the name, type and icon through their setters (so a
    // preset takes only a profile with its own name, type and icon), the
    // other fields by their own assignment, within this profile's sets and
    // limits; the reminders one by one into this profile's own (a source
    // with more reminders is refused with Exception::OutOfRange<unsigned
    // int>, one with fewer leaves the others as they are); `preset` is
    // copied last. A refusal puts every field back and is thrown as
    // Exception::Argument<Profile &> over `other`.
    Profile& operator=(Profile const& other);

private:
    Reminder::Target& at(unsigned int index);

    bool preset_;
    Limited<std::u16string> name_;
    Enum<Type> type_;
    Enum<Speed::Unit> speed_unit_;
    Icon icon_;
    Reminders reminders_;
    Enum<Equipment> equipment_;
    Enum<Show> in_start_list_;
    Enum<Sensor::State> gps_;
    Enum<Sensor::State> hr_;
    Enum<Sensor::State> stride_;
    Enum<PulseTap> pulsetap_;
    Optional<SpeedLock> speedlock_;
    Product::Autolap autolap_;
    Limited<unsigned int> volume_;
    Limited<float> calibration_;
    Display::Settings display_;
};

} // namespace Sport

extern template class Exception::Argument<Sport::Profile&>;

} // namespace Orvo
