// What the parts of the Finch exercise decoder share: little-endian reads of
// the file's numbers, the one corruption failure that every refused file
// raises (the code of the file-read command that brought it) and the heart
// rates of the summary and the laps.
#pragma once

#include "liborvo/exercise/reading.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"

#include <cstdint>

namespace Orvo {
namespace Finch {
namespace Layout {

constexpr std::uint16_t FileCode = 179;

// Header bytes that the body decoder reads.
constexpr unsigned int Flags = 103;
constexpr unsigned int ManualCount = 85;
constexpr unsigned int AutomaticCount = 86;
constexpr unsigned int MarkersPresent = 105;
constexpr unsigned int EarlyEnd = 106;
constexpr unsigned int ManualFirst = 107;
constexpr unsigned int AutomaticFirst = 110;
constexpr unsigned int MarkerFirst = 113;

constexpr std::uint32_t LapLength = 56;
constexpr std::uint32_t MarkerLength = 8;

// Flag bits of byte 103.
constexpr unsigned char Heartrate = 0x01;
constexpr unsigned char Speed = 0x02;
constexpr unsigned char Cadence = 0x04;
constexpr unsigned char Power = 0x08;
// Counts as cadence everywhere and as power for laps only.
constexpr unsigned char Pedal = 0x10;

[[noreturn]] inline void Corrupt() {
    throw ::Orvo::Petrel::Corrupted(FileCode);
}

inline std::uint32_t U16(unsigned char const* p) noexcept {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}
inline std::uint32_t U24(unsigned char const* p) noexcept {
    return U16(p) | static_cast<std::uint32_t>(p[2]) << 16;
}
inline std::uint32_t U32(unsigned char const* p) noexcept {
    return U24(p) | static_cast<std::uint32_t>(p[3]) << 24;
}

// A user maximum of 0 would give an infinite or undefined percent: such
// samples carry the beats alone, as in every model's exercise file.
inline ::Orvo::Heartrate::Sample Beats(unsigned char maximum, unsigned char bpm) {
    return ::Orvo::Exercise::Percented(maximum, bpm);
}

} // namespace Layout
} // namespace Finch
} // namespace Orvo
