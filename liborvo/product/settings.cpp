// The product settings' constructors, setters and all-or-nothing
// assignment.
#include "liborvo/product/settings.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Product {

// Holds a training computer's general settings as separate fields that carry a value and a change
// time, with touched_ as the latest of those times. The constructors fill the fields they are
// given and leave the others default. Setters without a time write only the value, while those
// with one go through Stamp, which also gets touched_. Assignment copies field by field under this
// object's own limits and puts everything back if one field refuses.
Settings::Settings()
    : state_(), label_(), units_(), language_(), volume_(), face_(), keylock_(), buttons_(),
      autolap_(), touched_() {}

// These arguments carry no times, so touched_ stays default. The face, key lock and buttons are
// each wrapped in an Optional, while volume_ and autolap_ are left without anything given.
Settings::Settings(Enum<State> const& state, Limited<std::u16string> const& label,
                   Enum<Units> const& units, Enum<std::u16string> const& language, Face const& face,
                   Keylock const& keylock, Buttons const& buttons)
    : state_(state), label_(label), units_(units), language_(language), volume_(),
      face_(Optional<Face>(face)), keylock_(Optional<Keylock>(keylock)),
      buttons_(Optional<Buttons>(buttons)), autolap_(), touched_() {}

// The latest field time, as the other constructors take it: left at the
// earliest time, the device's settings would look older than any web
// change and lose every merge.
Settings::Settings(Enum<State> const& state, Timestamped<Enum<Units>> const& units,
                   Timestamped<Enum<std::u16string>> const& language,
                   Timestamped<Optional<Face>> const& face,
                   Timestamped<Optional<Keylock>> const& keylock,
                   Timestamped<Optional<Buttons>> const& buttons)
    : state_(state), label_(), units_(units), language_(language), volume_(), face_(face),
      keylock_(keylock), buttons_(buttons), autolap_(),
      touched_(Detail::Latest(units, language, face, keylock, buttons)) {}

// State, label, language, key lock and buttons stay default here. With units changed at 10:00,
// volume at 12:00 and the other two earlier, touched_ becomes 12:00.
Settings::Settings(Timestamped<Enum<Units>> const& units,
                   Timestamped<Limited<unsigned int>> const& volume,
                   Timestamped<Optional<Face>> const& face,
                   Timestamped<Optional<Autolap>> const& autolap)
    : state_(), label_(), units_(units), language_(), volume_(volume), face_(face), keylock_(),
      buttons_(), autolap_(autolap), touched_(Detail::Latest(units, volume, face, autolap)) {}

// The label comes without a time, so the face's time alone decides touched_.
Settings::Settings(Limited<std::u16string> const& label, Timestamped<Optional<Face>> const& face)
    : state_(), label_(label), units_(), language_(), volume_(), face_(face), keylock_(),
      buttons_(), autolap_(), touched_(Detail::Latest(face)) {}

// Every field has a time here and every one goes into Latest; a field added later must be listed
// there too, or its change would not count. Latest reads the parameters, not the members, so it
// doesn't depend on the order in which members are initialised.
Settings::Settings(
    Timestamped<Enum<State>> const& state, Timestamped<Limited<std::u16string>> const& label,
    Timestamped<Enum<Units>> const& units, Timestamped<Enum<std::u16string>> const& language,
    Timestamped<Limited<unsigned int>> const& volume, Timestamped<Optional<Face>> const& face,
    Timestamped<Optional<Keylock>> const& keylock, Timestamped<Optional<Buttons>> const& buttons,
    Timestamped<Optional<Autolap>> const& autolap)
    : state_(state), label_(label), units_(units), language_(language), volume_(volume),
      face_(face), keylock_(keylock), buttons_(buttons), autolap_(autolap),
      touched_(
          Detail::Latest(state, label, units, language, volume, face, keylock, buttons, autolap)) {}

Settings::Settings(Settings const& other) = default;

Settings::~Settings() {}

// Writes through value(), so touched_ stays as it was. The Enum checks the value against its
// allowed set; settings built without a state have an empty set and refuse any.
void Settings::state(State const& value) {
    state_.value() = value;
}

void Settings::label(std::u16string const& value) {
    label_.value() = value;
}

void Settings::units(Units const& value) {
    units_.value() = value;
}

void Settings::language(std::u16string const& value) {
    language_.value() = value;
}

void Settings::volume(unsigned int const& value) {
    volume_.value() = value;
}

// Optional's rules apply: a face can't be given to settings that have none.
void Settings::face(Face const& value) {
    face_.value() = value;
}

void Settings::keylock(Keylock const& value) {
    keylock_.value() = value;
}

void Settings::buttons(Buttons const& value) {
    buttons_.value() = value;
}

void Settings::autolap(Autolap const& value) {
    autolap_.value() = value;
}

// touched_ goes to Stamp along with the field, because a new field time can also become the latest
// one of the whole settings.
void Settings::state(State const& value, DateTime const& time) {
    Detail::Stamp(state_, value, time, touched_);
}

void Settings::label(std::u16string const& value, DateTime const& time) {
    Detail::Stamp(label_, value, time, touched_);
}

void Settings::units(Units const& value, DateTime const& time) {
    Detail::Stamp(units_, value, time, touched_);
}

void Settings::language(std::u16string const& value, DateTime const& time) {
    Detail::Stamp(language_, value, time, touched_);
}

void Settings::volume(unsigned int const& value, DateTime const& time) {
    Detail::Stamp(volume_, value, time, touched_);
}

void Settings::face(Face const& value, DateTime const& time) {
    Detail::Stamp(face_, value, time, touched_);
}

void Settings::keylock(Keylock const& value, DateTime const& time) {
    Detail::Stamp(keylock_, value, time, touched_);
}

void Settings::buttons(Buttons const& value, DateTime const& time) {
    Detail::Stamp(buttons_, value, time, touched_);
}

void Settings::autolap(Autolap const& value, DateTime const& time) {
    Detail::Stamp(autolap_, value, time, touched_);
}

Settings& Settings::operator=(Settings const& other) {
    if (this == &other)
        return *this;
    // Copied whole before any field changes, so the restore doesn't need to know how far the
    // assignment got.
    Settings const saved(*this);
    Detail::AssignOrRestore(
        other,
        [&] {
            // Each line may throw, which skips the lines after it: if the language is refused,
            // state, label and units have already changed and volume has not.
            state_ = other.state_;
            label_ = other.label_;
            units_ = other.units_;
            language_ = other.language_;
            volume_ = other.volume_;
            face_ = other.face_;
            keylock_ = other.keylock_;
            buttons_ = other.buttons_;
            autolap_ = other.autolap_;
            // Comes last, so the overall time moves only once every field has been accepted.
            touched_ = other.touched_;
        },
        [&] {
            // Puts back every field, including those the assignment never reached, which simply
            // get the value they still have. A field added to the assignment must be added here as
            // well, or a refusal would leave it changed.
            Detail::Restore(state_, saved.state_);
            Detail::Restore(label_, saved.label_);
            Detail::Restore(units_, saved.units_);
            Detail::Restore(language_, saved.language_);
            Detail::Restore(volume_, saved.volume_);
            Detail::Restore(face_, saved.face_);
            Detail::Restore(keylock_, saved.keylock_);
            Detail::Restore(buttons_, saved.buttons_);
            Detail::Restore(autolap_, saved.autolap_);
            Detail::Restore(touched_, saved.touched_);
        });
    return *this;
}

} // namespace Product

// Left without an argument, the macro yields definitions; it sits outside Product, in Orvo, like
// the matching lists of the other product settings.
ORVO_PRODUCT_SETTINGS_INSTANCES()

} // namespace Orvo
