// The sample stream of a Finch exercise file: one record per recording
// interval, each a group of change flags followed by one field per recorded
// channel, all bits most significant first. A field is an absolute value or
// a small signed delta; two zero deltas in a row put the channel in run
// mode, where an unchanged value costs its flag bit alone.
#include "liborvo/exercise/bcd.h"
#include "liborvo/exercise/streampaces.h"
#include "liborvo/finch/exercise/exercise.h"
#include "liborvo/finch/exercise/layout.h"
#include "liborvo/system/measure.h"

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

namespace Orvo {
namespace Finch {

using namespace Layout;

namespace {

using ::Orvo::Exercise::StreamPaces;

// The release from which the unit records with narrower deltas and, with
// power, every second.
constexpr std::uint32_t Compact = 44962;
// Below Compact, altitude deltas widen above this release.
constexpr std::uint32_t WideAltitude = 34819;

enum Id { HeartrateChannel, SpeedChannel, DistanceChannel, CadenceChannel, PowerChannel,
          AltitudeChannel, TemperatureChannel, Channels };

struct Widths {
    unsigned char delta;
    unsigned char full;
};

// Per channel in stream order: before Compact, from Compact with power, from
// Compact without power.
// Builds the sample at `key`, the last time of its collection so far, in
// its node from the sample's own arguments: no sample is made to be copied.
template <typename Collection, typename... Arguments>
void AppendFinchSample(Collection& samples, Duration const& key, Arguments&&... arguments) {
    samples.emplace_hint(samples.end(), std::piecewise_construct, std::forward_as_tuple(key),
                         std::forward_as_tuple(std::forward<Arguments>(arguments)...));
}

constexpr Widths Table[Channels][3] = {
    {{5, 8}, {4, 8}, {5, 8}},     {{7, 12}, {6, 12}, {7, 12}}, {{6, 24}, {6, 24}, {8, 24}},
    {{5, 8}, {4, 8}, {5, 8}},     {{8, 13}, {7, 13}, {8, 13}}, {{5, 16}, {6, 16}, {8, 16}},
    {{4, 11}, {3, 11}, {4, 11}},
};

struct Channel {
    Id id;
    unsigned int delta;
    unsigned int full;
    std::uint32_t value;
    unsigned int zeros;
    // The sign bit of a delta.
    std::uint32_t top;
};

// A channel's last value in the two units of its samples.
struct FinchChannelUnits {
    std::uint32_t raw;
    bool known;
    double first;
    double second;
};

// Reads the stream's bits, most significant first; fields are at most 24
// bits wide.
class Bits {
public:
    Bits(unsigned char const* data, std::size_t size) noexcept
        : data_(data), size_(size), bits_(8 * size), position_(0) {}

    std::size_t left() const noexcept { return bits_ - position_; }

    std::uint32_t take(unsigned int width) noexcept {
        std::size_t const byte = position_ >> 3;
        unsigned int const skip = position_ & 7;
        std::uint32_t word = 0;
        if (byte + 4 <= size_) {
            word = std::uint32_t(data_[byte]) << 24 | std::uint32_t(data_[byte + 1]) << 16 |
                   std::uint32_t(data_[byte + 2]) << 8 | std::uint32_t(data_[byte + 3]);
        } else {
            for (std::size_t i = 0; i < 4; ++i)
                word = word << 8 | (byte + i < size_ ? data_[byte + i] : 0u);
        }
        position_ += width;
        return (word << skip) >> (32 - width);
    }

private:
    unsigned char const* data_;
    std::size_t size_;
    std::size_t bits_;
    std::size_t position_;
};

} // namespace

void Exercise::samples(std::vector<unsigned char> const& file,
                       std::vector<unsigned char> const& stream, std::uint32_t release) {
    unsigned char const* const h = file.data();
    unsigned char const flags = h[Flags];
    bool const power = flags & Power;
    int const column = release < Compact ? 0 : power ? 1 : 2;

    Channel channels[Channels];
    unsigned int n = 0;
    auto const add = [&](Id id) {
        Widths widths = Table[id][column];
        if (id == AltitudeChannel && column == 0 && release > WideAltitude)
            widths.delta = 8;
        channels[n++] = Channel{id, widths.delta, widths.full, 0, 0,
                                std::uint32_t(1) << (widths.delta - 1)};
    };
    add(HeartrateChannel);
    if (flags & Speed) {
        add(SpeedChannel);
        add(DistanceChannel);
    }
    if (flags & (Cadence | Pedal))
        add(CadenceChannel);
    if (power)
        add(PowerChannel);
    add(AltitudeChannel);
    add(TemperatureChannel);

    long long const interval = release >= Compact && power ? 1000 : 5000;
    // The hundredths of the exercise's duration do not count here.
    long long const total =
        Duration(static_cast<unsigned int>(FromBcd(h[55])), static_cast<unsigned char>(FromBcd(h[54])),
                 static_cast<unsigned char>(FromBcd(h[53])), static_cast<unsigned short>(0));
    bool const earlyEndAccepted = h[EarlyEnd] & 1;

    StreamPaces paceOf;
    // Altitude and temperature stay the same for long runs of samples: each
    // value is converted to its two units when it changes.
    FinchChannelUnits altitude{};
    FinchChannelUnits temperature{};
    Bits bits(stream.data(), stream.size());
    for (long long t = 0;;) {
        if (bits.left() == 0 || bits.left() < n)
            return;
        // The group's last bit belongs to the first channel.
        std::uint32_t const group = bits.take(n);
        Duration const key(static_cast<unsigned int>(t));
        for (unsigned int i = 0; i < n; ++i) {
            Channel& c = channels[i];
            bool const changed = (group >> i) & 1;
            std::uint32_t x = 0;
            if (c.zeros < 2 || !changed) {
                unsigned int const width = changed ? c.delta : c.full;
                if (bits.left() < width) {
                    if (earlyEndAccepted)
                        return;
                    Corrupt();
                }
                x = bits.take(width);
                if (!changed)
                    c.value = x;
                else
                    // Two's complement of `delta` bits, without a branch: the
                    // signs of deltas follow no pattern.
                    c.value += (x ^ c.top) - c.top;
            }
            c.zeros = changed && x == 0 ? c.zeros + 1 : 0;
            if (c.id == HeartrateChannel)
                c.value &= 0xFF;

            std::uint32_t const v = c.value;
            switch (c.id) {
            case HeartrateChannel:
                AppendFinchSample(*heartrateSamples_, key, static_cast<unsigned char>(v));
                break;
            case SpeedChannel: {
                AppendFinchSample(*speedSamples_, key, StreamPaces::Kmh(v));
                StreamPaces::Paces const& pace = paceOf.of(v);
                AppendFinchSample(*paceSamples_, key, pace.perkm, pace.permile);
                break;
            }
            case DistanceChannel:
                AppendFinchSample(*distanceSamples_, key, v / 1000.0);
                break;
            case CadenceChannel:
                AppendFinchSample(*cadenceSamples_, key, static_cast<unsigned char>(v & 0xFF));
                break;
            case PowerChannel:
                // The power collection keeps 16 bits, as the unit's fields are
                // 13 bits wide.
                AppendFinchSample(*powerSamples_, key, static_cast<unsigned short>(v));
                break;
            case AltitudeChannel:
                if (!altitude.known || altitude.raw != v) {
                    double const feet = (static_cast<double>(v) - 4000) / 2;
                    altitude = FinchChannelUnits{
                        v, true, ::Orvo::Distance::Miles2Kilometers(feet / 5280) * 1000, feet};
                }
                AppendFinchSample(*altitudeSamples_, key, altitude.first, altitude.second);
                break;
            case TemperatureChannel:
                if (!temperature.known || temperature.raw != v) {
                    double const celsius = (static_cast<double>(v) - 400) / 10.0;
                    temperature = FinchChannelUnits{v, true, celsius,
                                            ::Orvo::Temperature::CelsiusToFahrenheit(celsius)};
                }
                AppendFinchSample(*temperatureSamples_, key, temperature.first,
                                  temperature.second);
                break;
            case Channels:
                break;
            }
        }
        t += interval;
        if (t >= total)
            return;
    }
}

} // namespace Finch
} // namespace Orvo
