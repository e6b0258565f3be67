// The record chains and the sample rows that the Egret, the Plover and the
// Avocet files share.
#include "liborvo/egret/exercise/stream.h"

#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/exercise/summary.h"
#include "liborvo/exercise/bitstream.h"
#include "liborvo/petrel/exception.h"

#include <set>

namespace Orvo {
namespace Egret {
namespace Exercise {

namespace {

unsigned int const StreamAbsoluteWidths[RowFields] = {10, 19, 30, 9, 28, 28, 7, 17, 15};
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
double StreamCoordinate(std::uint32_t degrees, std::uint32_t minutes, bool negative) {
    double const x = (degrees * 1000000.0 + minutes) / 1000000.0;
    return Sub::decimal(negative ? -x : x);
}

// The samples of the row at `key`, which the stream ended within; the
// heart-rate states stay, as they are taken while the fields are read.
void StreamForget(RowSeries const& out, Duration const& key) {
    out.heartrate.erase(key);
    out.speed.erase(key);
    out.pace.erase(key);
    out.distance.erase(key);
    out.cadence.erase(key);
    out.location.erase(key);
    if (out.altitude)
        out.altitude->erase(key);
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

    std::uint32_t value[RowFields] = {};
    unsigned int runs[RowFields] = {};
    unsigned int speedSource = 0, distanceSource = 0;
    int lastMarker = -1;
    bool fixSeen = false;
    Date date = header.start;

    // Time offsets only grow: every sample goes to the end of its map.
    for (long long t = 0;;) {
        if (in.left() == 0 || in.left() < n)
            return;
        std::uint64_t flag = in.at() + n;
        in.skip(n);
        Duration const key(t);
        for (unsigned int k = 0; k < n; ++k) {
            RowField const field = order[k];
            bool const delta = in.bit(--flag) != 0;
            std::uint32_t raw = 0;
            if (runs[field] < 2 || !delta) {
                unsigned int const width =
                    delta ? format.delta[field] : StreamAbsoluteWidths[field];
                if (in.left() < width) {
                    if (!format.partialRows)
                        StreamForget(out, key);
                    return;
                }
                raw = in.take(width);
                if (delta) {
                    std::uint32_t const top = std::uint32_t(1) << (width - 1);
                    value[field] += (raw & top) ? raw - (top << 1) : raw;
                } else {
                    switch (field) {
                    case RowHeartrate: {
                        value[field] = raw & 0xFF;
                        int const marker = static_cast<int>(raw >> 8);
                        if (marker != lastMarker)
                            out.marks.emplace_hint(out.marks.end(), key, marker == 3 ? 2 : marker);
                        lastMarker = marker;
                        break;
                    }
                    case RowSpeed:
                        speedSource = StreamSource(raw >> 16);
                        value[field] = raw & 0xFFFF;
                        break;
                    case RowDistance:
                        distanceSource = StreamSource(raw >> 27);
                        value[field] = raw & 0x7FFFFFF;
                        break;
                    case RowCadence:
                        value[field] = raw & 0xFF;
                        break;
                    case RowAltitude:
                        value[field] = (raw & 0x4000) ? raw - 0x8000u : raw;
                        break;
                    default:
                        value[field] = raw;
                        break;
                    }
                }
            }
            runs[field] = (raw == 0 && delta) ? runs[field] + 1 : 0;

            // A quantity's samples go out once its last field is in, so a
            // stream that ends within a row keeps what that row completed.
            if (field == RowHeartrate) {
                value[RowHeartrate] &= 0xFF;
                out.heartrate.emplace_hint(
                    out.heartrate.end(), key,
                    Heartrate::Sample(static_cast<unsigned char>(value[RowHeartrate])));
            } else if (field == RowSpeed) {
                std::uint32_t const speed = StreamCalibrated(value[RowSpeed], speedSource, header);
                out.speed.emplace_hint(out.speed.end(), key,
                                       Speed::Sample(static_cast<float>(speed / 128.0)));
                out.pace.emplace_hint(out.pace.end(), key, paceOf(speed));
            } else if (field == RowDistance) {
                std::uint32_t const covered =
                    StreamCalibrated(value[RowDistance], distanceSource, header);
                out.distance.emplace_hint(out.distance.end(), key,
                                          Distance::Sample(covered / 16.0 / 1000.0));
            } else if (field == RowCadence) {
                value[RowCadence] &= 0xFF;
                out.cadence.emplace_hint(out.cadence.end(), key,
                                         static_cast<unsigned char>(value[RowCadence]));
            } else if (field == RowTime) {
                std::uint32_t const status = value[RowStatus];
                unsigned int const fix = (status >> 4) & 1;
                if (fix)
                    fixSeen = true;
                double const longitude =
                    StreamCoordinate((value[RowLongitude] >> 20) & 0xFF,
                                     value[RowLongitude] & 0xFFFFF, (status >> 5) & 1);
                double const latitude =
                    StreamCoordinate((value[RowLatitude] >> 20) & 0xFF,
                                     value[RowLatitude] & 0xFFFFF, (status >> 6) & 1);
                if (fixSeen) {
                    if (value[RowTime] == 0)
                        date += StreamDay;
                    bool const outside = longitude == 0.0 || longitude < -180.0 ||
                                         longitude > 180.0 || latitude == 0.0 || latitude < -90.0 ||
                                         latitude > 90.0;
                    Time const clockTime(
                        static_cast<unsigned int>(value[RowTime] * 1000ULL % StreamDay));
                    out.location.emplace_hint(
                        out.location.end(), key,
                        Location::Sample(longitude, latitude, outside ? 0u : (status & 15u),
                                         outside ? 0u : fix, DateTime(date, clockTime)));
                }
            } else if (field == RowAltitude && out.altitude) {
                auto const metres = static_cast<std::int32_t>(value[RowAltitude]);
                out.altitude->emplace_hint(
                    out.altitude->end(), key,
                    Altitude::Sample(
                        static_cast<double>(metres),
                        static_cast<double>(static_cast<long long>(metres / 0.3048 + 0.5))));
            }
        }
        t += format.interval;
        if (t > d || t == dw)
            return;
    }
}

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
