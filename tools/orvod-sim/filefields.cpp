// Field writers shared by the simulator's exercise file writers.
#include "tools/orvod-sim/filefields.h"

namespace orvodsim {
namespace filefields {

Name name(std::vector<std::uint8_t> const& codes) {
    Name n;
    n.fill(0xFF);
    for (std::size_t i = 0; i < codes.size() && i < n.size(); ++i)
        n[i] = codes[i];
    return n;
}

std::uint8_t bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void put24(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v);
    b[at + 2] = (v >> 16) & 0xFF;
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put24(b, at, v);
    b[at + 3] = (v >> 24) & 0xFF;
}
void putClock(Bytes& b, std::size_t at, Clock const& c) {
    b[at] = bcd(c.hundredths);
    b[at + 1] = bcd(c.seconds);
    b[at + 2] = bcd(c.minutes);
    b[at + 3] = bcd(c.hours);
}
void putTotal(Bytes& b, std::size_t at, Total const& t) {
    b[at] = bcd(t.seconds);
    b[at + 1] = bcd(t.minutes);
    b[at + 2] = bcd(t.hours);
}
void putMoment(Bytes& b, std::size_t at, Moment const& m) {
    b[at] = bcd(m.second);
    b[at + 1] = bcd(m.minute);
    b[at + 2] = bcd(m.hour);
    b[at + 3] = static_cast<std::uint8_t>(m.day);
    b[at + 4] = static_cast<std::uint8_t>(m.month);
    b[at + 5] = static_cast<std::uint8_t>(m.year - 1920);
}
void putName(Bytes& b, std::size_t at, Name const& n) {
    for (std::size_t i = 0; i < n.size(); ++i)
        b[at + i] = n[i];
}
void putDateWord(Bytes& b, std::size_t at, Moment const& m) {
    put16(b, at, static_cast<std::uint32_t>(m.day | (m.month << 5) | ((m.year - 1920) << 9)));
}

} // namespace filefields
} // namespace orvodsim
