// Orvo::Product::Settings: a training computer's general settings: the
// settings lock, the label shown on the face, units, menu language, volume,
// and where the model has them the watch face, key lock, button sound and
// automatic lap. Each field keeps the model's range or allowed set and,
// where the model keeps one, the time of its last change; `touched` is the
// latest of those times, by which the synchronisation merges device and web
// settings.
#pragma once

#include "liborvo/product/autolap.h"
#include "liborvo/product/buttons.h"
#include "liborvo/product/face.h"
#include "liborvo/product/keylock.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/system/optional.h"
#include "liborvo/system/timestamped.h"

#include <cstdint>
#include <string>

namespace Orvo {
namespace Product {

class ORVO_EXPORT Settings {
public:
    // The settings lock.
    enum State : std::uint32_t { Unlocked = 0, Locked = 1 };
    enum Units : std::uint32_t { Metric = 0, Imperial = 1 };

    // Every field without a range or allowed value, no face, key lock,
    // buttons or autolap, no times.
    Settings();
    // The face, key lock and buttons present; no times.
    Settings(Enum<State> const& state, Limited<std::u16string> const& label,
             Enum<Units> const& units, Enum<std::u16string> const& language, Face const& face,
             Keylock const& keylock, Buttons const& buttons);
    // The constructors from fields that may carry times: `touched` is the
    // latest time given, or empty when none is. Fields not given are
    // default without a time.
    Settings(Enum<State> const& state, Timestamped<Enum<Units>> const& units,
             Timestamped<Enum<std::u16string>> const& language,
             Timestamped<Optional<Face>> const& face, Timestamped<Optional<Keylock>> const& keylock,
             Timestamped<Optional<Buttons>> const& buttons);
    Settings(Timestamped<Enum<Units>> const& units,
             Timestamped<Limited<unsigned int>> const& volume,
             Timestamped<Optional<Face>> const& face,
             Timestamped<Optional<Autolap>> const& autolap);
    Settings(Limited<std::u16string> const& label, Timestamped<Optional<Face>> const& face);
    Settings(Timestamped<Enum<State>> const& state,
             Timestamped<Limited<std::u16string>> const& label,
             Timestamped<Enum<Units>> const& units,
             Timestamped<Enum<std::u16string>> const& language,
             Timestamped<Limited<unsigned int>> const& volume,
             Timestamped<Optional<Face>> const& face, Timestamped<Optional<Keylock>> const& keylock,
             Timestamped<Optional<Buttons>> const& buttons,
             Timestamped<Optional<Autolap>> const& autolap);
    Settings(Settings const& other);
    ~Settings();

    Timestamped<Enum<State>> const& state() const noexcept { return state_; }
    Timestamped<Limited<std::u16string>> const& label() const noexcept { return label_; }
    Timestamped<Enum<Units>> const& units() const noexcept { return units_; }
    Timestamped<Enum<std::u16string>> const& language() const noexcept { return language_; }
    Timestamped<Limited<unsigned int>> const& volume() const noexcept { return volume_; }
    Timestamped<Optional<Face>> const& face() const noexcept { return face_; }
    Timestamped<Optional<Keylock>> const& keylock() const noexcept { return keylock_; }
    Timestamped<Optional<Buttons>> const& buttons() const noexcept { return buttons_; }
    Timestamped<Optional<Autolap>> const& autolap() const noexcept { return autolap_; }
    Optional<DateTime> const& touched() const noexcept { return touched_; }

    // Without a time: the value through the field's own check; no time
    // moves. A refusal is Exception::Argument over the value's type
    // (Argument<State &>, <std::u16string &>, <Face &>, ...) with the
    // field's refusal as cause. The face, key lock, buttons and autolap are
    // assigned into the object the field holds; a field the model left
    // empty refuses them over Exception::Access.
    void state(State const& value);
    void label(std::u16string const& value);
    void units(Units const& value);
    void language(std::u16string const& value);
    void volume(unsigned int const& value);
    void face(Face const& value);
    void keylock(Keylock const& value);
    void buttons(Buttons const& value);
    void autolap(Autolap const& value);

    // With the time of the change: the value as above, then the field's
    // time; a field without a time refuses it with
    // Exception::Argument<DateTime &> over Exception::Access and gets its
    // old value back. Then `touched`, where it holds a time, moves forward
    // to `time` (never back).
    void state(State const& value, DateTime const& time);
    void label(std::u16string const& value, DateTime const& time);
    void units(Units const& value, DateTime const& time);
    void language(std::u16string const& value, DateTime const& time);
    void volume(unsigned int const& value, DateTime const& time);
    void face(Face const& value, DateTime const& time);
    void keylock(Keylock const& value, DateTime const& time);
    void buttons(Buttons const& value, DateTime const& time);
    void autolap(Autolap const& value, DateTime const& time);

    // All or nothing: the nine fields in field order, each by its own
    // assignment (values within this object's ranges and sets; a face, key
    // lock, buttons or autolap only where this object holds one, and a time
    // only where it keeps one), then `touched`. A refusal puts every field
    // back and is thrown as Exception::Argument<Settings &> over `other`.
    Settings& operator=(Settings const& other);

private:
    Timestamped<Enum<State>> state_;
    Timestamped<Limited<std::u16string>> label_;
    Timestamped<Enum<Units>> units_;
    Timestamped<Enum<std::u16string>> language_;
    Timestamped<Limited<unsigned int>> volume_;
    Timestamped<Optional<Face>> face_;
    Timestamped<Optional<Keylock>> keylock_;
    Timestamped<Optional<Buttons>> buttons_;
    Timestamped<Optional<Autolap>> autolap_;
    Optional<DateTime> touched_;
};

} // namespace Product

#define ORVO_PRODUCT_SETTINGS_INSTANCES(Extern)                                                    \
    Extern template class Exception::NotFound<Product::Settings::State>;                           \
    Extern template class Exception::NotFound<Product::Settings::Units>;                           \
    Extern template class Exception::Argument<Product::Settings::State&>;                          \
    Extern template class Exception::Argument<Product::Settings::Units&>;                          \
    Extern template class Exception::Argument<Enum<Product::Settings::State>&>;                    \
    Extern template class Exception::Argument<Enum<Product::Settings::Units>&>;                    \
    Extern template class Exception::Argument<Product::Settings&>;

ORVO_PRODUCT_SETTINGS_INSTANCES(extern)

} // namespace Orvo
