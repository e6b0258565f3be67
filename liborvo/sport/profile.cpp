// The sport profile's rules: presets, the bond between type and equipment,
// and the all-or-nothing assignment.
#include "liborvo/sport/profile.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Sport {

// Holds a sport profile's settings and guards two rules on top of its members' own limits. A
// preset profile refuses a different name, type or icon, and cycling goes with equipment while the
// other types go with none. The type setter adjusts the equipment to match, whereas the equipment
// setter refuses what does not fit the current type. Assignment runs through the guarded setters,
// with a saved copy to put back on failure.
Profile::Profile()
    : preset_(false), name_(), type_(), speed_unit_(), icon_(), reminders_(), equipment_(),
      in_start_list_(), gps_(), hr_(), stride_(), pulsetap_(), speedlock_(), autolap_(), volume_(),
      calibration_(), display_() {}

Profile::Profile(bool preset, Limited<std::u16string> const& name, Enum<Type> const& type,
                 Enum<Speed::Unit> const& speed_unit, Icon const& icon, Reminders const& reminders,
                 Enum<Equipment> const& equipment, Enum<Show> const& in_start_list,
                 Enum<Sensor::State> const& gps, Enum<Sensor::State> const& hr,
                 Enum<Sensor::State> const& stride, Enum<PulseTap> const& pulsetap,
                 Optional<SpeedLock> const& speedlock, Product::Autolap const& autolap,
                 Limited<unsigned int> const& volume, Limited<float> const& calibration,
                 Display::Settings const& display)
    : preset_(preset), name_(name), type_(type), speed_unit_(speed_unit), icon_(icon),
      reminders_(reminders), equipment_(equipment), in_start_list_(in_start_list), gps_(gps),
      hr_(hr), stride_(stride), pulsetap_(pulsetap), speedlock_(speedlock), autolap_(autolap),
      volume_(volume), calibration_(calibration), display_(display) {
    // Both sides true is cycling without equipment, both false is another type with some; either
    // is refused. Running with NoEquipment gives false and true, and passes.
    if ((type_.value() == Cycling) == (equipment_.value() == NoEquipment))
        throw Exception::Unsupported<>();
}

Profile::Profile(Profile const& other) = default;

Profile::~Profile() {}

Reminder::Target& Profile::at(unsigned int index) {
    // The index counts from zero, so one equal to reminders() is already refused.
    if (index >= reminders())
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, reminders()));
    return reminders_[index];
}

Reminder::Target const& Profile::reminder(unsigned int index) const {
    // The cast lets const readers share the range check in at(), which itself changes nothing.
    return const_cast<Profile*>(this)->at(index);
}

void Profile::name(std::u16string const& name) {
    // Setting a preset's present name again is accepted, which lets assignment between profiles of
    // the same name go through.
    if (preset_ && name != name_.value())
        throw Exception::Unsupported<std::u16string&>(const_cast<std::u16string&>(name));
    name_ = name;
}

void Profile::type(Type const& type) {
    if (preset_) {
        if (type != type_.value())
            throw Exception::Unsupported<Type>(type);
        // A preset given its own type leaves before the equipment is touched.
        return;
    }
    // The type is changed before the equipment is known to follow, so the old one is kept for the
    // handler below.
    Enum<Type> const saved(type_);
    type_ = type;
    try {
        if (type == Cycling) {
            // Equipment already chosen survives setting the type to cycling again.
            if (equipment_.value() != NoEquipment)
                return;
            // Picks the first permitted value ordered after NoEquipment; reaching the end means
            // there is none for cycling to use.
            auto const above = equipment_.variations().upper_bound(NoEquipment);
            if (above == equipment_.variations().end())
                throw Exception::Unsupported<Type>(type);
            equipment_.value(*above);
        } else if (equipment_.value() != NoEquipment) {
            // Leaving cycling drops the equipment, since no other type may keep it.
            equipment_.value(NoEquipment);
        }
    } catch (Exception::Abstract const&) {
        // The equipment cannot follow the type: a profile never keeps a
        // type that breaks their bond.
        Detail::Restore(type_, saved);
        // Whichever step failed, the caller is told of the type that was refused.
        throw Exception::Unsupported<Type>(type);
    }
}

void Profile::icon(Icon const& icon) {
    // Icons are compared by content, so an equal copy is accepted by a preset.
    if (preset_ && icon != icon_)
        throw Exception::Unsupported<Icon&>(const_cast<Icon&>(icon));
    icon_ = icon;
}

void Profile::equipment(Equipment const& equipment) {
    Type const type = type_.value();
    // The type is never adjusted here. To give a running profile equipment, set the type to
    // cycling first, which selects a default, and then choose another through this setter.
    bool const allowed = equipment == NoEquipment
                             ? type == Misc || type == Running || type == Swimming
                             : type == Cycling;
    if (!allowed)
        throw Exception::Unsupported<>();
    equipment_ = equipment;
}

// This setter and the plain ones after it check neither the preset flag nor the bond; a limit on
// the value is left to the member's own assignment.
void Profile::speed_unit(Speed::Unit const& unit) {
    speed_unit_ = unit;
}

void Profile::in_start_list(Show const& show) {
    in_start_list_ = show;
}

void Profile::gps(Sensor::State const& state) {
    gps_ = state;
}

void Profile::hr(Sensor::State const& state) {
    hr_ = state;
}

void Profile::stride(Sensor::State const& state) {
    stride_ = state;
}

void Profile::pulsetap(PulseTap const& pulsetap) {
    pulsetap_ = pulsetap;
}

void Profile::volume(unsigned int const& volume) {
    volume_ = volume;
}

void Profile::calibration(float const& calibration) {
    calibration_ = calibration;
}

void Profile::speedlock(SpeedLock const& speedlock) {
    speedlock_ = speedlock;
}

void Profile::autolap(Product::Autolap const& autolap) {
    autolap_ = autolap;
}

void Profile::display(Display::Settings const& display) {
    display_ = display;
}

void Profile::reminder(unsigned int index, Reminder::Target const& reminder) {
    // Writes into an existing reminder, so the number of reminders stays the same.
    at(index) = reminder;
}

Profile& Profile::operator=(Profile const& other) {
    if (this == &other)
        return *this;
    // A full copy taken before any change, from which the second function below puts the members
    // back.
    Profile const saved(*this);
    Detail::AssignOrRestore(
        other,
        [&] {
            // Name, type and icon go through their setters, so a preset target refuses a source
            // that differs in one of them.
            name(other.name_.value());
            type(other.type_.value());
            speed_unit_ = other.speed_unit_;
            icon(other.icon_);
            // Into the device's own reminders, each within its own limits:
            // the device fixes how many it keeps, so a source with more is
            // refused.
            for (unsigned int index = 0; index < other.reminders(); ++index)
                at(index) = other.reminders_[index];
            // Has to follow type(), which may have picked a default or cleared the equipment; the
            // source's own choice replaces that.
            equipment_ = other.equipment_;
            in_start_list_ = other.in_start_list_;
            gps_ = other.gps_;
            hr_ = other.hr_;
            stride_ = other.stride_;
            pulsetap_ = other.pulsetap_;
            speedlock_ = other.speedlock_;
            autolap_ = other.autolap_;
            volume_ = other.volume_;
            calibration_ = other.calibration_;
            display_ = other.display_;
        },
        [&] {
            // Members are restored directly, not through the setters: type() would alter the
            // equipment again. The preset flag is not in this list because it has not changed yet.
            Detail::Restore(name_, saved.name_);
            Detail::Restore(type_, saved.type_);
            Detail::Restore(speed_unit_, saved.speed_unit_);
            Detail::Restore(icon_, saved.icon_);
            Detail::Restore(reminders_, saved.reminders_);
            Detail::Restore(equipment_, saved.equipment_);
            Detail::Restore(in_start_list_, saved.in_start_list_);
            Detail::Restore(gps_, saved.gps_);
            Detail::Restore(hr_, saved.hr_);
            Detail::Restore(stride_, saved.stride_);
            Detail::Restore(pulsetap_, saved.pulsetap_);
            Detail::Restore(speedlock_, saved.speedlock_);
            Detail::Restore(autolap_, saved.autolap_);
            Detail::Restore(volume_, saved.volume_);
            Detail::Restore(calibration_, saved.calibration_);
            Detail::Restore(display_, saved.display_);
        });
    // Copied last so that the checks above use the target's old flag. Set earlier, a preset source
    // would make an ordinary target refuse the new name.
    preset_ = other.preset_;
    return *this;
}

} // namespace Sport

// Explicit instantiation, which places this exception's template code in this translation unit.
template class Exception::Argument<Sport::Profile&>;

} // namespace Orvo
