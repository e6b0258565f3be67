// The enumerations of a sport profile. Which values a profile accepts is
// the device's: each profile field holds its own allowed set.
#pragma once

#include "liborvo/sport/speed.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"

#include <cstdint>

namespace Orvo {
namespace Sport {

enum Type : std::uint32_t { Misc = 0, Running = 1, Cycling = 2, Swimming = 3 };

namespace Sensor {
// Other is any further setting of the device.
enum State : std::uint32_t { Off = 0, On = 1, Other = 2 };
// Where a sensor mark sits on a sport icon; the models name the values.
enum Type : std::uint32_t {};
} // namespace Sensor

// Whether the sport is listed in the device's start list.
enum Show : std::uint32_t { Hidden = 0, Shown = 1 };

// 1 to 3 name one of the device's equipment profiles; only a cycling
// profile has one.
enum Equipment : std::uint32_t { NoEquipment = 0 };

// The device's pulse-tap settings, 0 to 5; 0 on a device without them.
enum PulseTap : std::uint32_t {};

} // namespace Sport

#define ORVO_SPORT_ENUM_INSTANCES(Extern, E)                                                       \
    Extern template class Exception::NotFound<E>;                                                  \
    Extern template class Exception::Argument<E&>;                                                 \
    Extern template class Exception::Argument<Enum<E>&>;

#define ORVO_SPORT_INSTANCES(Extern)                                                               \
    ORVO_SPORT_ENUM_INSTANCES(Extern, Sport::Type)                                                 \
    ORVO_SPORT_ENUM_INSTANCES(Extern, Sport::Sensor::State)                                        \
    ORVO_SPORT_ENUM_INSTANCES(Extern, Sport::Show)                                                 \
    ORVO_SPORT_ENUM_INSTANCES(Extern, Sport::Equipment)                                            \
    ORVO_SPORT_ENUM_INSTANCES(Extern, Sport::PulseTap)                                             \
    Extern template class Exception::Unsupported<Sport::Type>;

ORVO_SPORT_INSTANCES(extern)

} // namespace Orvo
