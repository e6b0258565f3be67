// Field writers shared by the simulator's exercise file writers.
#include "tools/orvod-sim/filefields.h"

#include <stdexcept>
#include <utility>

namespace orvodsim {
namespace filefields {

// Writes the basic values of an exercise file: names, packed decimal times, dates, low-byte-first
// integers and bit-packed samples. The put functions overwrite bytes in a buffer that must already
// be long enough. For samples, present turns the flags into an ordered list of fields, and
// SampleStream::sample expects one value for each in that order, appending them through Bits. Its
// run counters carry over between samples, so samples must be given in recording order.
Name name(std::vector<std::uint8_t> const& codes) {
    Name n;
    n.fill(0xFF);
    for (std::size_t i = 0; i < codes.size() && i < n.size(); ++i)
        n[i] = codes[i];
    return n;
}

// Valid for 0 to 99: 45 becomes 0x45.
std::uint8_t bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

// Bits above the lowest 16 are dropped, which lets put24 and put32 pass the full value and add
// only their own top byte. 388 is stored as 0x84, 0x01.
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
// The time is packed decimal but the date is plain binary, and one byte of year reaches from 1920
// to 2175.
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
    // Day in bits 0 to 4, month in 5 to 8, year since 1920 in the top seven, so up to 2047. 1
    // January 1985 gives 1 + 32 + 65 * 512 = 33313.
    put16(b, at, static_cast<std::uint32_t>(m.day | (m.month << 5) | ((m.year - 1920) << 9)));
}

std::vector<Field> present(std::uint8_t flags) {
    std::vector<Field> fields;
    if (flags & 0x01)
        fields.push_back(Heartrate);
    // The masks overlap: bit 3 alone brings speed, distance and cadence, and bit 4 brings speed
    // and distance along with the track.
    if (flags & 0x1A) {
        fields.push_back(Speed);
        fields.push_back(Distance);
    }
    if (flags & 0x0C)
        fields.push_back(Cadence);
    if (flags & 0x10)
        for (Field f : {Longitude, Latitude, Information, Time})
            fields.push_back(f);
    return fields;
}

// The highest bit goes first, filling each byte from the top: 5 in 3 bits starts an empty stream
// with 0xA0.
void Bits::put(std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        if (bits_ % 8 == 0)
            bytes_.push_back(0);
        if ((value >> i) & 1u)
            bytes_.back() |= static_cast<std::uint8_t>(0x80u >> (bits_ % 8));
        ++bits_;
    }
}

SampleStream::SampleStream(std::vector<Field> fields, int const (&delta)[FieldCount],
                           int const (&absolute)[FieldCount])
    : fields_(std::move(fields)) {
    for (int f = 0; f < FieldCount; ++f) {
        delta_[f] = delta[f];
        absolute_[f] = absolute[f];
    }
}

// A throw from inside the value loop comes after the flags were written, leaving a partial group
// in the stream.
void SampleStream::sample(std::vector<Value> const& values) {
    if (values.size() != fields_.size())
        throw std::invalid_argument("one value per present field");
    // The group's last bit is the first field's flag.
    for (std::size_t k = values.size(); k-- > 0;)
        bits_.put(values[k].delta ? 1 : 0, 1);
    for (std::size_t k = 0; k < values.size(); ++k) {
        Field const f = fields_[k];
        Value const& v = values[k];
        int& run = runs_[f];
        if (!v.delta) {
            bits_.put(static_cast<std::uint64_t>(v.value), absolute_[f]);
            run = 0;
            continue;
        }
        // After two zero deltas the flag alone stands for no change. An absolute value ends the
        // run.
        if (run >= 2) {
            if (v.value != 0)
                throw std::invalid_argument("a field in run mode takes only zero deltas");
            ++run;
            continue;
        }
        int const w = delta_[f];
        std::int64_t const low = -(std::int64_t(1) << (w - 1));
        std::int64_t const high = (std::int64_t(1) << (w - 1)) - 1;
        if (v.value < low || v.value > high)
            throw std::invalid_argument("a delta beyond its width");
        // Keeps the low bits of the two's complement form: -3 in 5 bits is 29.
        std::uint64_t const bits =
            static_cast<std::uint64_t>(v.value) & ((std::uint64_t(1) << w) - 1);
        bits_.put(bits, w);
        run = bits == 0 ? run + 1 : 0;
    }
}

} // namespace filefields
} // namespace orvodsim
