// Orvo::Equipment::Profile: one equipment slot of a training computer: a
// bike or a pair of shoes with its name, automatic start, sensor slots and
// training views. Which slots, sensors and parts a profile has is fixed by
// the model when it builds it; setters and assignment only change values.
#pragma once

#include "liborvo/display/settings.h"
#include "liborvo/equipment/bike.h"
#include "liborvo/equipment/sensor.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <map>
#include <string>

namespace Orvo {
namespace Equipment {

class ORVO_EXPORT Profile {
public:
    // Which part was last set through a setter; built profiles are Unset.
    enum Type : std::uint32_t {
        Unset = 0,
        BikeProfile = 1,
        ShoesProfile = 2,
    };

    using Sensors = std::map<Sensor::Type, Sensor>;

    Profile();
    // With a bike and shoes, with shoes only, or with a bike only.
    Profile(Optional<DateTime> const& timestamp, std::u16string const& label,
            Limited<std::u16string> const& name, Enum<bool> const& autostart,
            Sensors const& sensors, Display::Settings const& display, Bike const& bike,
            Shoes const& shoes);
    Profile(Optional<DateTime> const& timestamp, std::u16string const& label,
            Limited<std::u16string> const& name, Enum<bool> const& autostart,
            Sensors const& sensors, Display::Settings const& display, Shoes const& shoes);
    Profile(Optional<DateTime> const& timestamp, std::u16string const& label,
            Limited<std::u16string> const& name, Enum<bool> const& autostart,
            Sensors const& sensors, Display::Settings const& display, Bike const& bike);
    Profile(Profile const& other);
    ~Profile();

    Type type() const noexcept { return type_; }
    // The device's own fixed label of the slot.
    std::u16string const& label() const noexcept { return label_; }
    Optional<DateTime> const& timestamp() const noexcept { return timestamp_; }
    Limited<std::u16string> const& name() const noexcept { return name_; }
    Enum<bool> const& autostart() const noexcept { return autostart_; }
    Display::Settings const& display() const noexcept { return display_; }
    Optional<Bike> const& bike() const noexcept { return bike_; }
    Optional<Shoes> const& shoes() const noexcept { return shoes_; }
    // The sensor slots as one mask: the bits of their types.
    unsigned int sensors() const noexcept { return mask_; }
    // A type without a slot here is refused with
    // Exception::Unsupported<Sensor::Type>.
    Sensor const& sensor(Sensor::Type const& type) const;
    // The name where the device lets the user give one, else the label.
    std::u16string const& identifier() const;

    void name(std::u16string const& name);
    // Refused with Exception::Argument<bool &> caused by
    // Exception::NotFound<bool> where the device does not offer the choice.
    void autostart(bool const& on);
    // Sensor assignment into the slot of that type; a type without a slot is
    // refused with Exception::Unsupported<Sensor::Type>.
    void sensor(Sensor::Type const& type, Sensor const& sensor);
    void display(Display::Settings const& display);
    // Assigns into the held part and makes the profile a bike (shoes)
    // profile; a profile without that part refuses it with
    // Exception::Argument<Bike &> (<Shoes &>) caused by Exception::Access.
    void bike(Bike const& bike);
    void shoes(Shoes const& shoes);
    // The same, then the time of the change; a profile without a time stamp
    // refuses it with Exception::Argument<DateTime &> caused by
    // Exception::Access, and gets its old part back.
    void bike(Bike const& bike, DateTime const& time);
    void shoes(Shoes const& shoes, DateTime const& time);

    // All or nothing. A typed profile cannot take an Unset one
    // (Exception::Unsupported<Type>); both must have the same sensor slots
    // (a slot the other lacks: Exception::NotFound<Sensor::Type>; slots only
    // the other has: Exception::Unsupported<unsigned int> with their bits);
    // the part named by the other's type is assigned; the label and type are
    // copied last. A refusal puts every field back and is thrown as
    // Exception::Argument<Profile &> over `other`.
    Profile& operator=(Profile const& other);

private:
    Type type_;
    std::u16string label_;
    Optional<DateTime> timestamp_;
    Limited<std::u16string> name_;
    Enum<bool> autostart_;
    Sensors sensors_;
    unsigned int mask_;
    Display::Settings display_;
    Optional<Bike> bike_;
    Optional<Shoes> shoes_;
};

} // namespace Equipment

#define ORVO_EQUIPMENT_PROFILE_INSTANCES(Extern)                                                   \
    Extern template class Exception::Unsupported<Equipment::Profile::Type>;                        \
    Extern template class Exception::Argument<Equipment::Profile&>;

ORVO_EQUIPMENT_PROFILE_INSTANCES(extern)

} // namespace Orvo
