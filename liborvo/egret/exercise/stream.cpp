// The record chains and the sample rows that the Egret, the Plover and the
// Avocet files share.
#include "liborvo/egret/exercise/stream.h"

#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/exercise/summary.h"
#include "liborvo/exercise/bitstream.h"
#include "liborvo/exercise/coordinates.h"
#include "liborvo/exercise/fieldsteps.h"
#include "liborvo/exercise/streampaces.h"
#include "liborvo/petrel/exception.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

namespace Orvo {
namespace Egret {
namespace Exercise {

namespace {

unsigned int const StreamAbsoluteWidths[RowFields] = {10, 19, 30, 9, 28, 28, 7, 17, 15};
// The bits of an absolute value that are the value: the rest of a heart
// rate's are its state, of a speed's and a distance's their source tag. The
// altitude's 15 bits are a two's complement.
std::uint32_t const StreamAbsoluteMasks[RowFields] = {0xFF, 0xFFFF, 0x7FFFFFF, 0xFF, ~0u,
                                                      ~0u,  ~0u,    ~0u,       ~0u};
// Speeds in 1/128 km/h: up to 32 km/h apart, every speed has a slot of its
// own.
using StreamPaces = ::Orvo::Exercise::StreamPacesIn<128, 4096>;
constexpr long long StreamDay = 24LL * 60 * 60 * 1000;

std::uint32_t StreamU32(std::vector<unsigned char> const& b, std::uint64_t at) {
    return b[at] | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint32_t StreamU24(std::vector<unsigned char> const& b, std::uint64_t at) {
    return b[at] | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16;
}
bool StreamInside(std::vector<unsigned char> const& b, std::uint64_t at, std::uint64_t length) {
    return at <= b.size() && length <= b.size() - at;
}

// The calibration factor (1, 2 or none) of a speed or distance source tag.
unsigned int StreamSource(std::uint32_t tag) {
    return (tag & 3) == 1 ? ((tag & 4) ? 1u : 2u) : 0u;
}
std::uint32_t StreamCalibrated(std::uint32_t value, unsigned int source, RowHeader const& h) {
    return source == 1   ? calibrate(value, h.factor1)
           : source == 2 ? calibrate(value, h.factor2)
                         : value;
}
} // namespace

std::map<std::uint64_t, bool> FindRecords(std::vector<unsigned char> const& b,
                                          ChainLayout const& layout) {
    std::map<std::uint64_t, bool> records;
    std::uint64_t offset = StreamU24(b, layout.first);
    for (unsigned int i = 0, n = b[layout.count]; i < n; ++i) {
        if (!StreamInside(b, offset, layout.lapSize) || !records.emplace(offset, true).second)
            throw Petrel::Corrupted(FileCorrupted);
        offset = StreamU32(b, offset + 4);
    }
    // A chain that comes back to one of its own records would never end.
    struct Chain {
        std::size_t head;
        bool lap;
    };
    for (Chain const chain : {Chain{layout.second, true}, Chain{layout.phases, false}}) {
        std::set<std::uint64_t> seen;
        for (offset = StreamU24(b, chain.head); offset != 0 && offset < b.size();
             offset = StreamU32(b, offset + 4)) {
            if (!seen.insert(offset).second)
                throw Petrel::Corrupted(FileCorrupted);
            // An offset that an earlier chain found keeps its kind.
            bool const lap = records.emplace(offset, chain.lap).first->second;
            if (!StreamInside(b, offset, lap ? layout.lapSize : layout.phaseSize))
                throw Petrel::Corrupted(FileCorrupted);
        }
    }
    std::uint64_t end = 0;
    for (auto const& record : records) {
        if (record.first < end)
            throw Petrel::Corrupted(FileCorrupted);
        end = record.first + (record.second ? layout.lapSize : layout.phaseSize);
    }
    return records;
}

void DecodeRows(std::vector<unsigned char> const& file,
                std::map<std::uint64_t, bool> const& records, ChainLayout const& layout,
                RowFormat const& format, RowHeader const& header, RowSeries const& out) {
    long long const d = header.duration;
    long long const dw = d - d % 1000;

    ::Orvo::Exercise::Remains remains(file.size());
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        remains.cut(record->first, record->second ? layout.lapSize : layout.phaseSize);
    remains.cut(0, format.start);
    std::vector<unsigned char> const stream = remains.bytes(file, 8);
    ::Orvo::Exercise::BitReader in(stream, (stream.size() - 8) * 8);

    unsigned char const f = header.flags;
    bool const gps = (f & 0x10) != 0;
    bool const altitude = gps && format.altitude;
    RowField order[RowFields];
    unsigned int n = 0;
    if (f & 0x01)
        order[n++] = RowHeartrate;
    if (f & 0x1A) {
        order[n++] = RowSpeed;
        order[n++] = RowDistance;
    }
    if (f & 0x0C)
        order[n++] = RowCadence;
    if (gps)
        for (RowField field : {RowLongitude, RowLatitude, RowStatus, RowTime})
            order[n++] = field;
    if (altitude)
        order[n++] = RowAltitude;

    // By position in the order: how each field reads. Where each field is
    // in the order; n for a field the row lacks.
    ::Orvo::Exercise::FieldSteps steps[RowFields];
    unsigned int slot[RowFields];
    std::fill(std::begin(slot), std::end(slot), n);
    // The most bits a row can take: while the stream holds that many, no
    // field needs a check of its own.
    std::uint64_t widest = n;
    for (unsigned int k = 0; k < n; ++k) {
        RowField const field = order[k];
        slot[field] = k;
        steps[k] = ::Orvo::Exercise::FieldSteps(format.delta[field], StreamAbsoluteWidths[field],
                                                StreamAbsoluteMasks[field],
                                                field == RowAltitude ? 0x4000u : 0u);
        widest += std::max(format.delta[field], StreamAbsoluteWidths[field]);
    }

    // By position in the order: the value, the row of the steps that the
    // next read looks in, and the bits of the last read; the flags of the
    // row's fields, field k's in bit k.
    std::uint32_t value[RowFields] = {};
    std::uint32_t row[RowFields] = {};
    std::uint32_t bits[RowFields] = {};
    std::uint32_t deltas = 0;
    unsigned int speedSource = 0, distanceSource = 0;
    int lastMarker = -1;
    bool fixSeen = false;
    Date date = header.start;
    // Too large a table for the stack of every thread that decodes.
    std::unique_ptr<StreamPaces> const paces = std::make_unique<StreamPaces>();
    using ::Orvo::Exercise::AppendStreamSample;

    // The heart-rate state of an absolute heart rate, at its changes; it
    // stays even where the stream ends within the row.
    auto const mark = [&](Duration const& key) {
        if (deltas & 1)
            return;
        int const marker = static_cast<int>(bits[0] >> 8);
        if (marker != lastMarker)
            AppendStreamSample(out.marks, key, marker == 3 ? 2 : marker);
        lastMarker = marker;
    };
    // The samples of the quantities whose fields all lie before position
    // `read` of the row at `key`: every quantity when the row is whole,
    // those completed before the stream ended otherwise.
    auto const append = [&](Duration const& key, unsigned int read) {
        if (slot[RowHeartrate] < read) {
            mark(key);
            value[0] &= 0xFF;
            AppendStreamSample(out.heartrate, key, static_cast<unsigned char>(value[0]));
        }
        if (slot[RowSpeed] < read) {
            unsigned int const k = slot[RowSpeed];
            if (!(deltas >> k & 1))
                speedSource = StreamSource(bits[k] >> 16);
            std::uint32_t const speed = StreamCalibrated(value[k], speedSource, header);
            AppendStreamSample(out.speed, key, StreamPaces::Kmh(speed));
            StreamPaces::Paces const& pace = paces->of(speed);
            AppendStreamSample(out.pace, key, pace.perkm, pace.permile);
        }
        if (slot[RowDistance] < read) {
            unsigned int const k = slot[RowDistance];
            if (!(deltas >> k & 1))
                distanceSource = StreamSource(bits[k] >> 27);
            std::uint32_t const covered = StreamCalibrated(value[k], distanceSource, header);
            AppendStreamSample(out.distance, key, covered / 16.0 / 1000.0);
        }
        if (slot[RowCadence] < read) {
            std::uint32_t& cadence = value[slot[RowCadence]];
            cadence &= 0xFF;
            AppendStreamSample(out.cadence, key, static_cast<unsigned char>(cadence));
        }
        if (slot[RowTime] < read) {
            std::uint32_t const status = value[slot[RowStatus]];
            std::uint32_t const lon = value[slot[RowLongitude]];
            std::uint32_t const lat = value[slot[RowLatitude]];
            unsigned int const fix = (status >> 4) & 1;
            if (fix)
                fixSeen = true;
            ::Orvo::Exercise::Position const position =
                ::Orvo::Exercise::Coordinates((lon >> 20) & 0xFF, lon & 0xFFFFF, (status >> 5) & 1,
                                              (lat >> 20) & 0xFF, lat & 0xFFFFF, (status >> 6) & 1);
            double const longitude = position.longitude;
            double const latitude = position.latitude;
            if (fixSeen) {
                std::uint32_t const seconds = value[slot[RowTime]];
                if (seconds == 0)
                    date += StreamDay;
                bool const outside = longitude == 0.0 || longitude < -180.0 || longitude > 180.0 ||
                                     latitude == 0.0 || latitude < -90.0 || latitude > 90.0;
                Time const clockTime(static_cast<unsigned int>(seconds * 1000ULL % StreamDay));
                AppendStreamSample(out.location, key, longitude, latitude,
                                   outside ? 0u : (status & 15u), outside ? 0u : fix,
                                   DateTime(date, clockTime));
            }
        }
        if (slot[RowAltitude] < read && out.altitude) {
            auto const metres = static_cast<std::int32_t>(value[slot[RowAltitude]]);
            AppendStreamSample(*out.altitude, key, static_cast<double>(metres),
                               static_cast<double>(static_cast<long long>(metres / 0.3048 + 0.5)));
        }
    };

    long long t = 0;
    // While the stream holds the most bits a row can take, no field needs
    // a check of its own. True when the exercise ended.
    std::uint64_t const whole = std::max<std::uint64_t>(widest, 1);
    auto const wholeRows = [&](auto fields) {
        constexpr unsigned int N = decltype(fields)::value;
        while (in.left() >= whole) {
            Duration const key(t);
            // The flags of the fields, the first field's last: field k's is
            // bit k.
            deltas = in.take(N);
#pragma GCC unroll 9
            for (unsigned int k = 0; k < N; ++k)
                bits[k] = ::Orvo::Exercise::ReadField(
                    in, steps[k].rows[row[k] | ((deltas >> k) & 1)], value[k], row[k]);
            append(key, N);
            t += format.interval;
            if (t > d || t == dw)
                return true;
        }
        return false;
    };
    if (::Orvo::Exercise::WithFieldCount(
            n, std::make_integer_sequence<unsigned int, RowFields + 1>(), wholeRows))
        return;

    // Near the end, each field first checks that its bits are there.
    for (;;) {
        if (in.left() == 0 || in.left() < n)
            return;
        Duration const key(t);
        std::uint64_t flag = in.at() + n;
        in.skip(n);
        deltas = 0;
        for (unsigned int k = 0; k < n; ++k) {
            unsigned int const delta = in.bit(--flag);
            deltas |= delta << k;
            ::Orvo::Exercise::FieldStep const& step = steps[k].rows[row[k] | delta];
            if (in.left() < step.width) {
                // A row the stream ends within keeps what it completed, or
                // gives no samples at all but the heart-rate state.
                if (format.partialRows)
                    append(key, k);
                else if (slot[RowHeartrate] < k)
                    mark(key);
                return;
            }
            bits[k] = ::Orvo::Exercise::ReadField(in, step, value[k], row[k]);
        }
        append(key, n);
        t += format.interval;
        if (t > d || t == dw)
            return;
    }
}

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
