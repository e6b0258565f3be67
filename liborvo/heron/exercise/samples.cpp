// The sample stream of a Heron sport: the bits of the file behind the sport
// record with the embedded lap and phase records cut out, read sample by
// sample into the Sub's seven time-keyed collections.
#include "liborvo/exercise/bitstream.h"
#include "liborvo/exercise/streampaces.h"
#include "liborvo/heron/exercise/bytes.h"
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/system/measure.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace Orvo {
namespace Heron {
namespace Exercise {

namespace {

constexpr std::uint64_t LapBytes = 52;
constexpr std::uint64_t PhaseBytes = 72;

enum Field { Hr, SpeedField, DistanceField, CadenceField, Lon, Lat, Info, TimeField, Fields };

// Delta widths by recording rate; absolute widths and intervals.
unsigned int const DeltaWidths[5][Fields] = {
    {4, 6, 5, 3, 9, 9, 3, 2},   {4, 7, 6, 4, 10, 10, 3, 3},  {5, 7, 7, 5, 12, 12, 4, 4},
    {6, 7, 9, 5, 13, 13, 4, 5}, {6, 8, 11, 6, 17, 17, 4, 7},
};
unsigned int const AbsoluteWidths[Fields] = {10, 16, 29, 9, 28, 28, 7, 17};
long long const Intervals[5] = {1000, 2000, 5000, 15000, 60000};

using ::Orvo::Exercise::Remains;
using Reader = ::Orvo::Exercise::BitReader;
using ::Orvo::Exercise::StreamPaces;

constexpr long long Day = 24LL * 60 * 60 * 1000;

// Builds the sample at `key`, the last time of its collection so far, in
// its node from the sample's own arguments: no sample is made to be copied.
template <typename Collection, typename... Arguments>
void AppendHeronSample(Collection& samples, Duration const& key, Arguments&&... arguments) {
    samples.emplace_hint(samples.end(), std::piecewise_construct, std::forward_as_tuple(key),
                         std::forward_as_tuple(std::forward<Arguments>(arguments)...));
}

} // namespace

void Sub::decodeSamples(Bytes const& f, std::vector<unsigned char> const& file, std::uint64_t r,
                        std::map<std::uint64_t, bool> const& embedded) {
    unsigned int const rate = f.u8(r + 255);
    if (rate > 4)
        throw Petrel::Corrupted(FileCorrupted);
    unsigned char const flags = f.u8(r + 253);
    bool const tolerant = (f.u8(50) & 0x02) != 0;
    long long const D = static_cast<long long>(f.clock(r + 183));
    long long const D0 = D - D % 1000;
    long long const interval = Intervals[rate];

    Remains remains(file.size());
    for (auto record = embedded.rbegin(); record != embedded.rend(); ++record)
        remains.cut(record->first, record->second ? LapBytes : PhaseBytes);
    remains.cut(0, r + RecordSize);
    std::vector<unsigned char> const stream = remains.bytes(file, 8);
    Reader in(stream, (stream.size() - 8) * 8);

    Field order[Fields];
    unsigned int n = 0;
    if (flags & 0x01)
        order[n++] = Hr;
    if (flags & 0x1A) {
        order[n++] = SpeedField;
        order[n++] = DistanceField;
    }
    if (flags & 0x0C)
        order[n++] = CadenceField;
    if (flags & 0x10)
        for (Field p : {Lon, Lat, Info, TimeField})
            order[n++] = p;

    std::uint32_t value[Fields] = {};
    unsigned int runs[Fields] = {};
    int lastState = -1;
    bool fixSeen = false;
    Date date = start_.date();
    Heartrate::Collection& heartrates = *heartrateSamples_;
    Heartrate::Series& states = *heartrateStates_;
    Speed::Collection& speeds = *speedSamples_;
    Pace::Collection& paces = *paceSamples_;
    Distance::Collection& distances = *distanceSamples_;
    Cadence::Collection& cadences = *cadenceSamples_;
    Location::Collection& locations = *locationSamples_;
    StreamPaces paceOf;

    for (long long t = 0;;) {
        if (in.left() < 1 || in.left() < n)
            return;
        std::uint64_t flag = in.at() + n;
        in.skip(n);
        Duration const key(t);
        for (unsigned int k = 0; k < n; ++k) {
            Field const field = order[k];
            bool const delta = in.bit(--flag) != 0;
            std::uint32_t v = 0;
            if (runs[field] < 2 || !delta) {
                unsigned int const width = delta ? DeltaWidths[rate][field] : AbsoluteWidths[field];
                if (in.left() < width) {
                    if ((field == DistanceField || field == Lon) && !tolerant)
                        throw Petrel::Corrupted(FileCorrupted);
                    return;
                }
                v = in.take(width);
                if (delta) {
                    // Two's complement of `width` bits, without a branch:
                    // the signs of deltas follow no pattern.
                    std::uint32_t const top = std::uint32_t(1) << (width - 1);
                    value[field] += (v ^ top) - top;
                } else {
                    switch (field) {
                    case Hr:
                        value[field] = v & 0xFF;
                        break;
                    case SpeedField:
                        value[field] = v & 0x3FFF;
                        break;
                    case DistanceField:
                        value[field] = v & 0x7FFFFFF;
                        break;
                    case CadenceField:
                        value[field] = v & 0xFF;
                        break;
                    default:
                        value[field] = v;
                        break;
                    }
                }
            }
            runs[field] = (v == 0 && delta) ? runs[field] + 1 : 0;

            switch (field) {
            case Hr: {
                value[Hr] &= 0xFF;
                if (!delta) {
                    int const s = static_cast<int>((v >> 8) & 3);
                    if (s != lastState)
                        AppendHeronSample(states, key, s == 3 ? 2 : s);
                    lastState = s;
                }
                AppendHeronSample(heartrates, key, static_cast<unsigned char>(value[Hr]));
                break;
            }
            case SpeedField: {
                std::uint32_t const speed = value[SpeedField];
                AppendHeronSample(speeds, key, StreamPaces::Kmh(speed));
                StreamPaces::Paces const& pace = paceOf.of(speed);
                AppendHeronSample(paces, key, pace.perkm, pace.permile);
                break;
            }
            case DistanceField:
                AppendHeronSample(distances, key, value[DistanceField] / 1000.0);
                break;
            case CadenceField:
                AppendHeronSample(cadences, key,
                                  static_cast<unsigned char>(value[CadenceField] & 0xFF));
                break;
            case TimeField: {
                std::uint32_t const info = value[Info];
                unsigned int const satellites = info & 0x0F;
                unsigned int const fix = (info >> 4) & 1;
                if (fix)
                    fixSeen = true;
                double const longitude =
                    Degrees(value[Lon] >> 20 & 0xFF, value[Lon] & 0xFFFFF, info & 0x20);
                double const latitude =
                    Degrees(value[Lat] >> 20 & 0xFF, value[Lat] & 0xFFFFF, info & 0x40);
                if (!fixSeen)
                    break;
                if (value[TimeField] == 0)
                    date += Day;
                bool const outside = longitude == 0.0 || longitude > 180.0 || longitude < -180.0 ||
                                     latitude == 0.0 || latitude > 90.0 || latitude < -90.0;
                Time const time(static_cast<unsigned int>(value[TimeField] * 1000ULL % Day));
                AppendHeronSample(locations, key, longitude, latitude, outside ? 0u : satellites,
                                  outside ? 0u : fix, DateTime(date, time));
                break;
            }
            default:
                break;
            }
        }
        t += interval;
        if (t > D || t == D0)
            return;
    }
}

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
