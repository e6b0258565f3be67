// Byte order: network order is big-endian. ToHost and FromHost are the same
// operation for each width.
#pragma once

namespace Orvo {
namespace Net {

namespace Detail {
constexpr bool LittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
} // namespace Detail

inline unsigned short ToHost(unsigned short value) noexcept {
    return Detail::LittleEndian ? __builtin_bswap16(value) : value;
}
inline unsigned short FromHost(unsigned short value) noexcept {
    return ToHost(value);
}
inline unsigned int ToHost(unsigned int value) noexcept {
    return Detail::LittleEndian ? __builtin_bswap32(value) : value;
}
inline unsigned int FromHost(unsigned int value) noexcept {
    return ToHost(value);
}
inline unsigned long long ToHost(unsigned long long value) noexcept {
    return Detail::LittleEndian ? __builtin_bswap64(value) : value;
}
inline unsigned long long FromHost(unsigned long long value) noexcept {
    return ToHost(value);
}

} // namespace Net
} // namespace Orvo
