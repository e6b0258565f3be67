// The sample stream of a Heron sport: the bits of the file behind the sport
// record with the embedded lap and phase records cut out, read sample by
// sample into the Sub's seven time-keyed collections.
#include "liborvo/exercise/bitstream.h"
#include "liborvo/exercise/fieldsteps.h"
#include "liborvo/exercise/streampaces.h"
#include "liborvo/heron/exercise/bytes.h"
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/system/measure.h"

#include <algorithm>
#include <tuple>
#include <type_traits>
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

using ::Orvo::Exercise::AppendStreamSample;
using ::Orvo::Exercise::FieldStep;
using ::Orvo::Exercise::FieldSteps;
using ::Orvo::Exercise::ReadField;
using ::Orvo::Exercise::WithFieldCount;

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

    // The fields the sport records, in stream order, and what each reads:
    // its widths, and the bits an absolute value keeps.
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
    // How each field reads, by its flag and its last two reads.
    FieldSteps steps[Fields];
    // Where each field is in the order; n for a field the sport lacks.
    unsigned int slot[Fields];
    std::fill(std::begin(slot), std::end(slot), n);
    std::uint64_t widest = n;
    for (unsigned int k = 0; k < n; ++k) {
        Field const field = order[k];
        slot[field] = k;
        unsigned int const deltaWidth = DeltaWidths[rate][field];
        unsigned int const absoluteWidth = AbsoluteWidths[field];
        std::uint32_t const absoluteMask = field == Hr || field == CadenceField ? 0xFF
                                           : field == SpeedField                ? 0x3FFF
                                           : field == DistanceField             ? 0x7FFFFFF
                                                                                : 0xFFFFFFFF;
        steps[k] = FieldSteps(deltaWidth, absoluteWidth, absoluteMask);
        // The most bits a time point can take: while the stream holds that
        // many, no field needs a check of its own.
        widest += std::max(deltaWidth, absoluteWidth);
    }

    // By position in the order: the value, and the row of the steps that the
    // next read looks in.
    std::uint32_t value[Fields] = {};
    std::uint32_t row[Fields] = {};
    // The bits and the flag of the first field, the heart rate's when the
    // sport records one: an absolute heart rate carries its state above
    // the value.
    std::uint32_t firstBits = 0;
    unsigned int firstDelta = 0;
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

    // The samples of the fields before position `read` of the time point at
    // `key`: every field when the time point is whole, those read before
    // the stream ended otherwise.
    auto const append = [&](Duration const& key, unsigned int read) {
        // The divisions first: their results are not needed before the
        // last samples, and the samples before them go on meanwhile.
        bool const positioned = slot[TimeField] < read;
        Position position{};
        if (positioned) {
            std::uint32_t const info = value[slot[Info]];
            std::uint32_t const lon = value[slot[Lon]];
            std::uint32_t const lat = value[slot[Lat]];
            position = Coordinates(lon >> 20 & 0xFF, lon & 0xFFFFF, info & 0x20, lat >> 20 & 0xFF,
                                   lat & 0xFFFFF, info & 0x40);
        }
        bool const distanced = slot[DistanceField] < read;
        double const kilometers = distanced ? value[slot[DistanceField]] / 1000.0 : 0.0;

        if (slot[Hr] < read) {
            unsigned int const k = slot[Hr];
            value[k] &= 0xFF;
            if (!firstDelta) {
                int const s = static_cast<int>((firstBits >> 8) & 3);
                if (s != lastState)
                    AppendStreamSample(states, key, s == 3 ? 2 : s);
                lastState = s;
            }
            AppendStreamSample(heartrates, key, static_cast<unsigned char>(value[k]));
        }
        if (slot[SpeedField] < read) {
            std::uint32_t const speed = value[slot[SpeedField]];
            AppendStreamSample(speeds, key, StreamPaces::Kmh(speed));
            StreamPaces::Paces const& pace = paceOf.of(speed);
            AppendStreamSample(paces, key, pace.perkm, pace.permile);
        }
        if (distanced)
            AppendStreamSample(distances, key, kilometers);
        if (slot[CadenceField] < read)
            AppendStreamSample(cadences, key,
                               static_cast<unsigned char>(value[slot[CadenceField]] & 0xFF));
        if (positioned) {
            std::uint32_t const info = value[slot[Info]];
            unsigned int const satellites = info & 0x0F;
            unsigned int const fix = (info >> 4) & 1;
            if (fix)
                fixSeen = true;
            if (!fixSeen)
                return;
            double const longitude = position.longitude;
            double const latitude = position.latitude;
            std::uint32_t const seconds = value[slot[TimeField]];
            if (seconds == 0)
                date += Day;
            bool const outside = longitude == 0.0 || longitude > 180.0 || longitude < -180.0 ||
                                 latitude == 0.0 || latitude > 90.0 || latitude < -90.0;
            Time const time(static_cast<unsigned int>(seconds * 1000ULL % Day));
            AppendStreamSample(locations, key, longitude, latitude, outside ? 0u : satellites,
                               outside ? 0u : fix, DateTime(date, time));
        }
    };

    // How field k reads with flag d (1 for a delta). Looked up, not
    // branched on: whether a field is a delta or an absolute value, and
    // whether it is read at all, follow no pattern.
    auto const stepOf = [&](unsigned int k, unsigned int d) -> FieldStep const& {
        return steps[k].rows[row[k] | d];
    };
    // Reads field k's bits and brings its value up to date; gives the bits.
    auto const readField = [&](unsigned int k, FieldStep const& step) {
        return ReadField(in, step, value[k], row[k]);
    };

    long long t = 0;
    // While the stream holds the most bits a time point can take, no field
    // needs a check of its own. One instance per number of fields, so that
    // each field's state and steps are at places known in advance. True
    // when the exercise ended.
    std::uint64_t const whole = std::max<std::uint64_t>(widest, 1);
    auto const wholePoints = [&](auto fields) {
        constexpr unsigned int N = decltype(fields)::value;
        while (in.left() >= whole) {
            Duration const key(t);
            // The flags of the fields, the first field's last: field k's is
            // bit k.
            std::uint32_t const flags = in.take(N);
            if constexpr (N > 0) {
                firstDelta = flags & 1;
                firstBits = readField(0, stepOf(0, firstDelta));
            }
#pragma GCC unroll 8
            for (unsigned int k = 1; k < N; ++k)
                readField(k, stepOf(k, (flags >> k) & 1));
            append(key, N);
            t += interval;
            if (t > D || t == D0)
                return true;
        }
        return false;
    };
    bool const ended =
        WithFieldCount(n, std::make_integer_sequence<unsigned int, Fields + 1>(), wholePoints);
    if (ended)
        return;

    // Near the end, each field first checks that its bits are there.
    for (;;) {
        if (in.left() < 1 || in.left() < n)
            return;
        Duration const key(t);
        std::uint64_t flag = in.at() + n;
        in.skip(n);
        for (unsigned int k = 0; k < n; ++k) {
            unsigned int const d = in.bit(--flag);
            FieldStep const& step = stepOf(k, d);
            if (in.left() < step.width) {
                append(key, k);
                Field const field = order[k];
                if ((field == DistanceField || field == Lon) && !tolerant)
                    throw Petrel::Corrupted(FileCorrupted);
                return;
            }
            std::uint32_t const bits = readField(k, step);
            if (k == 0) {
                firstBits = bits;
                firstDelta = d;
            }
        }
        append(key, n);
        t += interval;
        if (t > D || t == D0)
            return;
    }
}

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
