// Orvo::PowerSave::Settings: whether a training computer switches its
// display off at night, and when it goes off and comes back on. The
// defaults (off at midnight, on at six) stand for "not set yet", which is
// why an equal time is let through where one of them is still at its
// default.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace PowerSave {

class ORVO_EXPORT Settings {
public:
    // Not enabled, off at 00:00:00, on at 06:00:00.
    Settings();
    // Enabled with equal times is refused with
    // Exception::Unsupported<Time> carrying the off time.
    Settings(bool enabled, Time const& off, Time const& on);
    Settings(Settings const& other);
    Settings& operator=(Settings const& other);
    virtual ~Settings();

    bool lcd_onoff_enabled() const noexcept { return enabled_; }
    Time lcd_off_time() const noexcept { return off_; }
    Time lcd_on_time() const noexcept { return on_; }

    // Switching on while the two times are equal is refused with
    // Exception::Unsupported<bool>; switching off always succeeds.
    void lcd_onoff_enabled(bool enabled);
    // A time equal to the other one is refused with
    // Exception::Unsupported<Time> carrying it, unless the other one is at
    // its default. Neither looks at whether switching is enabled.
    void lcd_off_time(Time const& time);
    void lcd_on_time(Time const& time);

private:
    bool enabled_;
    Time off_;
    Time on_;
};

} // namespace PowerSave
} // namespace Orvo
