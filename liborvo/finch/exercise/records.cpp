// The records that a Finch unit places into the sample stream of its
// exercise file: manual and automatic laps (56 bytes) and markers (8
// bytes), each chain linked through the offset in its first three bytes.
// They are found through the header, the laps are built, and everything but
// the samples is cut out of the stream. Records and the header begin and end
// on whole bytes, so the cuts are byte ranges.
#include "liborvo/exercise/bcd.h"
#include "liborvo/finch/exercise/exercise.h"
#include "liborvo/finch/exercise/layout.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/polymorphic.h"

#include <map>
#include <memory>
#include <set>

namespace Orvo {
namespace Finch {

using namespace Layout;

namespace {

enum class Kind { Lap, Marker };

std::uint32_t Length(Kind kind) noexcept {
    return kind == Kind::Lap ? LapLength : MarkerLength;
}

// A lap record's time: binary fields with the tenths spread over the top
// bits of the first two bytes.
Duration LapTime(unsigned char const* p) {
    unsigned int const tenths = ((p[1] >> 6) << 2) | (p[0] >> 6);
    return Duration(static_cast<unsigned int>(p[2]), static_cast<unsigned char>(p[1] & 0x3F),
                    static_cast<unsigned char>(p[0] & 0x3F),
                    static_cast<unsigned short>(tenths * 100));
}

// A marker's time means nothing to the exercise, but one the calendar
// refuses marks the file as unreadable.
void CheckMarker(unsigned char const* p) {
    Duration(static_cast<unsigned int>(FromBcd(p[6])), static_cast<unsigned char>(FromBcd(p[5])),
             static_cast<unsigned char>(FromBcd(p[4])),
             static_cast<unsigned short>(10 * FromBcd(p[3])));
}

// Speed and pace of a lap both come from the pace in whole milliseconds.
struct Motion {
    ::Orvo::Speed::Sample speed;
    ::Orvo::Pace::Sample pace;
};

Motion LapMotion(std::uint32_t raw) {
    Duration const exact = ::Orvo::Pace::Kmh2PerKm(static_cast<float>(raw / 128.0));
    Duration const perkm(static_cast<unsigned int>(static_cast<long long>(exact)));
    float const kmh = static_cast<long long>(perkm) > 0 ? ::Orvo::Speed::PerKm2Kmh(perkm) : 0.0f;
    return Motion{::Orvo::Speed::Sample(kmh),
                  ::Orvo::Pace::Sample(perkm, ::Orvo::Pace::PerKm2PerMile(perkm))};
}

template <typename T>
Essential<T> Reading(T const& value, T const& average, T const& maximum) {
    return Essential<T>(value, Range<Optional<T>>(Optional<T>(), average, maximum));
}

// The values of one lap record, ready for whichever parts the flags ask for.
struct LapValues {
    ::Orvo::Circuit::Lap circuit;
    bool heartrate;
    bool motion;
    bool cadence;
    bool power;
    unsigned char const* record;
    unsigned char hrmax;
};

// Adds the parts in their fixed order, one step per kind, and builds the
// lap of exactly the parts collected.
template <int Step, typename... Parts>
::Orvo::Circuit::Lap* Compose(LapValues const& v, Parts const&... parts) {
    unsigned char const* const r = v.record;
    if constexpr (Step == 0) {
        if (v.heartrate)
            return Compose<1>(v, parts...,
                              ::Orvo::Heartrate::Lap(Reading(Beats(v.hrmax, r[50]),
                                                             Beats(v.hrmax, r[51]),
                                                             Beats(v.hrmax, r[52]))));
        return Compose<1>(v, parts...);
    } else if constexpr (Step == 1) {
        if (v.motion) {
            Motion const now = LapMotion(U16(r + 20));
            Motion const average = LapMotion(U16(r + 22));
            Motion const maximum = LapMotion(U16(r + 24));
            ::Orvo::Distance::Sample const lap(U32(r + 12) / 1000.0);
            ::Orvo::Distance::Sample const total(U32(r + 4) / 1000.0);
            return Compose<2>(
                v, parts...,
                ::Orvo::Speed::Lap(Reading(now.speed, average.speed, maximum.speed)),
                ::Orvo::Pace::Lap(Reading(now.pace, average.pace, maximum.pace)),
                ::Orvo::Distance::Lap(Cumulative<::Orvo::Distance::Sample>(lap, total)));
        }
        return Compose<2>(v, parts...);
    } else if constexpr (Step == 2) {
        if (v.cadence)
            return Compose<3>(v, parts...,
                              ::Orvo::Cadence::Lap(Reading<unsigned char>(r[53], r[54], r[55])));
        return Compose<3>(v, parts...);
    } else if constexpr (Step == 3) {
        if (v.power)
            return Compose<4>(v, parts...,
                              ::Orvo::Power::Lap(Reading<unsigned int>(U16(r + 26), U16(r + 28),
                                                                       U16(r + 30))));
        return Compose<4>(v, parts...);
    } else if constexpr (sizeof...(Parts) == 0) {
        return new ::Orvo::Circuit::Lap(v.circuit);
    } else {
        return new Polymorphic<::Orvo::Circuit::Lap, Parts...>(v.circuit, parts...);
    }
}

} // namespace

void Exercise::records(std::vector<unsigned char> const& file, std::vector<unsigned char>& stream) {
    std::size_t const size = file.size();
    if (size < HeaderLength)
        Corrupt();
    unsigned char const* const h = file.data();

    // Every record lies behind the header and inside the file; overlaps are
    // checked once all are known.
    std::map<std::uint32_t, Kind> found;
    auto const take = [&](std::uint32_t offset, Kind kind) {
        if (offset < HeaderLength || offset + std::size_t(Length(kind)) > size)
            Corrupt();
        found.emplace(offset, kind);
    };

    std::uint32_t offset = U24(h + ManualFirst);
    for (unsigned int i = 0; i < h[ManualCount]; ++i) {
        if (found.count(offset))
            Corrupt();
        take(offset, Kind::Lap);
        offset = U24(h + offset);
    }
    // The automatic chain may meet a lap already found: it stays one lap.
    offset = U24(h + AutomaticFirst);
    for (unsigned int i = 0; i < h[AutomaticCount]; ++i) {
        if (!found.count(offset))
            take(offset, Kind::Lap);
        offset = U24(h + offset);
    }
    // The marker chain has no count: a loop would never end.
    if (h[MarkersPresent] != 0) {
        std::set<std::uint32_t> visited;
        offset = U24(h + MarkerFirst);
        while (offset != 0 && offset < size) {
            if (!visited.insert(offset).second)
                Corrupt();
            if (!found.count(offset))
                take(offset, Kind::Marker);
            offset = U24(h + offset);
        }
    }
    std::size_t end = HeaderLength;
    for (auto const& record : found) {
        if (record.first < end)
            Corrupt();
        end = record.first + std::size_t(Length(record.second));
    }

    unsigned char const flags = h[Flags];
    unsigned int manual = h[ManualCount] - 1u;
    unsigned int automatic = h[AutomaticCount] - 1u;
    unsigned char const hrmax = static_cast<unsigned char>(hrmax_.value());
    // From the end of the file, so that inserting at the front leaves each
    // collection in file order.
    for (auto record = found.rbegin(); record != found.rend(); ++record) {
        unsigned char const* const r = h + record->first;
        if (record->second == Kind::Marker) {
            CheckMarker(r);
            continue;
        }
        Duration const split = LapTime(r + 44);
        Duration const time = LapTime(r + 47);
        bool const isAutomatic = r[42] & 1;
        unsigned int& index = isAutomatic ? automatic : manual;
        DateTime const start(start_ + (static_cast<long long>(split) - static_cast<long long>(time)));
        LapValues const values{::Orvo::Circuit::Lap(index, start, Cumulative<Duration>(time, split)),
                               (flags & Heartrate) != 0,
                               (flags & Speed) != 0,
                               (flags & (Cadence | Pedal)) != 0,
                               (flags & (Power | Pedal)) != 0,
                               r,
                               hrmax};
        ::Orvo::Circuit::Collection& laps = isAutomatic ? *autolaps_ : *laps_;
        std::unique_ptr<::Orvo::Circuit::Lap> lap(Compose<0>(values));
        laps.insert(laps.begin(), lap.get());
        lap.release();
        --index;
    }

    // What remains between the header and the records, in file order.
    stream.reserve(size - HeaderLength);
    std::size_t from = HeaderLength;
    for (auto const& record : found) {
        stream.insert(stream.end(), file.begin() + from, file.begin() + record.first);
        from = record.first + std::size_t(Length(record.second));
    }
    stream.insert(stream.end(), file.begin() + from, file.end());
}

} // namespace Finch
} // namespace Orvo
