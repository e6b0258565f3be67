// Orvo::Color: a 32-bit colour of four 8-bit channels held as one number, red
// in the most significant byte and alpha in the least, as the device-service
// link reports it and the C interface passes it.
#pragma once

#include <cstdint>

namespace Orvo {

// Packs the channels so that 0x11223344 has red 0x11, green 0x22, blue 0x33 and alpha 0x44. The
// channel accessors all go through the two private channel helpers, which take the bit position of
// the channel.
class Color {
public:
    // All channels start at zero, alpha included.
    constexpr Color() noexcept : rgba_(0) {}
    // Not explicit, so a plain number converts to a colour wherever one is expected.
    constexpr Color(unsigned int rgba) noexcept : rgba_(static_cast<std::uint32_t>(rgba)) {}
    // Each shifted channel is widened to unsigned 32 bits first. Otherwise it would be promoted to
    // int, and a red of 128 or more shifted by 24 would reach the sign bit.
    constexpr Color(unsigned char red, unsigned char green, unsigned char blue,
                    unsigned char alpha) noexcept
        : rgba_(static_cast<std::uint32_t>(red) << 24 | static_cast<std::uint32_t>(green) << 16 |
                static_cast<std::uint32_t>(blue) << 8 | alpha) {}
    constexpr Color(Color const& other) noexcept = default;
    constexpr Color& operator=(Color const& other) noexcept = default;
    constexpr Color& operator=(unsigned int rgba) noexcept {
        rgba_ = static_cast<std::uint32_t>(rgba);
        return *this;
    }

    constexpr unsigned int rgba() const noexcept { return rgba_; }
    constexpr operator unsigned int() const noexcept { return rgba_; }
    constexpr void rgba(unsigned int value) noexcept { rgba_ = static_cast<std::uint32_t>(value); }

    constexpr unsigned char red() const noexcept { return channel(24); }
    constexpr unsigned char green() const noexcept { return channel(16); }
    constexpr unsigned char blue() const noexcept { return channel(8); }
    constexpr unsigned char alpha() const noexcept { return channel(0); }
    constexpr void red(unsigned char value) noexcept { channel(24, value); }
    constexpr void green(unsigned char value) noexcept { channel(16, value); }
    constexpr void blue(unsigned char value) noexcept { channel(8, value); }
    constexpr void alpha(unsigned char value) noexcept { channel(0, value); }

    constexpr bool operator==(Color const& other) const noexcept { return rgba_ == other.rgba_; }
    constexpr bool operator!=(Color const& other) const noexcept { return rgba_ != other.rgba_; }

private:
    constexpr unsigned char channel(unsigned int shift) const noexcept {
        // The cast keeps the low 8 bits, dropping the channels above.
        return static_cast<unsigned char>(rgba_ >> shift);
    }
    constexpr void channel(unsigned int shift, unsigned char value) noexcept {
        // Clears the channel's 8 bits before setting them, so the other three stay as they were:
        // green 0xFF put into 0x11223344 gives 0x11FF3344.
        rgba_ = (rgba_ & ~(std::uint32_t{0xFF} << shift)) | std::uint32_t{value} << shift;
    }

    std::uint32_t rgba_;
};

} // namespace Orvo
