// Orvo::Sport::Result: the sport of a recorded exercise: its name and kind,
// how speed was shown, and whether it was one of the device's presets.
#pragma once

#include "liborvo/sport/sport.h"
#include "liborvo/system/export.h"

#include <string>

namespace Orvo {
namespace Sport {

class ORVO_EXPORT Result {
public:
    // Not a preset, no name, Misc shown as speed.
    Result();
    Result(bool preset, std::u16string const& sport, Type type, Speed::Unit speed_unit);
    Result(Result const& other);
    Result& operator=(Result const& other);
    ~Result();

    bool preset() const noexcept { return preset_; }
    std::u16string const& sport() const noexcept { return sport_; }
    Type type() const noexcept { return type_; }
    Speed::Unit speed_unit() const noexcept { return speed_unit_; }

private:
    bool preset_;
    std::u16string sport_;
    Type type_;
    Speed::Unit speed_unit_;
};

} // namespace Sport
} // namespace Orvo
