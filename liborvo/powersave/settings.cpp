// The power-save setting's rules for equal off and on times.
#include "liborvo/powersave/settings.h"

#include "liborvo/system/exception_templates.h"

namespace Orvo {
namespace PowerSave {
namespace {

// Functions, not objects: the library's load-time constants may build
// settings before this file's objects would be made.
Time DefaultOff() {
    return Time(0, 0, 0);
}

Time DefaultOn() {
    return Time(6, 0, 0);
}

} // namespace

Settings::Settings() : enabled_(false), off_(DefaultOff()), on_(DefaultOn()) {}

Settings::Settings(bool enabled, Time const& off, Time const& on)
    : enabled_(enabled), off_(off), on_(on) {
    if (enabled && off == on)
        throw Exception::Unsupported<Time>(off);
}

Settings::Settings(Settings const& other) = default;

Settings& Settings::operator=(Settings const& other) = default;

Settings::~Settings() {}

void Settings::lcd_onoff_enabled(bool enabled) {
    if (enabled && off_ == on_)
        throw Exception::Unsupported<bool>(enabled);
    enabled_ = enabled;
}

void Settings::lcd_off_time(Time const& time) {
    if (time == on_ && on_ != DefaultOn())
        throw Exception::Unsupported<Time>(time);
    off_ = time;
}

void Settings::lcd_on_time(Time const& time) {
    if (time == off_ && off_ != DefaultOff())
        throw Exception::Unsupported<Time>(time);
    on_ = time;
}

} // namespace PowerSave
} // namespace Orvo
