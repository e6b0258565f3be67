// Three rides of increasing length for the demo Finch: heart rate, speed
// and cadence every 5 seconds, a manual lap half-way.
#include "tools/orvod-sim/finchdemo.h"

#include "tools/orvod-sim/finchfile.h"

namespace orvodsim {

namespace {

struct Ride {
    unsigned day, hour;
    unsigned minutes;    // duration
    unsigned kilometers;
};

Bytes Write(Ride const& ride) {
    finch::Header h;
    h.flags = finch::kHeartrate | finch::kSpeed | finch::kCadence;
    h.year = 2026;
    h.month = 12;
    h.day = ride.day;
    h.hour = ride.hour;
    h.duration = finch::Clock{ride.minutes / 60, ride.minutes % 60, 0, 0};
    h.distance = ride.kilometers * 1000;
    h.bike = 1;
    h.heartrateMinimum = 95;
    h.heartrateAverage = 138;
    h.heartrateMaximum = 171;
    h.cadenceAverage = 86;
    h.cadenceMaximum = 104;
    // Average speed in 1/128 km/h, rounded down. The first ride gives 21 * 60 * 128 / 45 = 3584,
    // which is 28 km/h.
    h.speedAverage = static_cast<std::uint16_t>(ride.kilometers * 60 * 128 / ride.minutes);
    h.speedMaximum = static_cast<std::uint16_t>(h.speedAverage + 10 * 128);
    h.kilocalories = static_cast<std::uint16_t>(ride.minutes * 11);
    h.earlyEnd = true;

    // DemoFinchRelease read from its last digit pair to its first: 04 03 02 01. The two must
    // change together, because the release selects the field widths and the interval.
    std::uint32_t const release = 4030201;
    unsigned const every = finch::interval(h.flags, release);
    unsigned const samples = ride.minutes * 60 / every;
    finch::Samples stream(h.flags, release);
    finch::Values v;
    for (unsigned i = 0; i < samples; ++i) {
        v.heartrate = 120 + (i * 7) % 40;
        // Steps through 26, 29 and 32 km/h in units of 1/16 km/h, while the header holds 1/128.
        v.speed = 16 * (26 + (i * 3) % 9);
        // Counting from i + 1 makes the last sample land exactly on the ride's full distance.
        v.distance = static_cast<std::uint32_t>(
            static_cast<unsigned long long>(ride.kilometers) * 1000 * (i + 1) / samples);
        v.cadence = 80 + (i * 5) % 20;
        stream.add(v);
    }
    finch::File file(h);
    file.samples(stream.bytes());
    finch::Lap lap;
    // Half the ride in seconds: 45 minutes give 1350, split below into 0:22:30.
    unsigned const half = ride.minutes * 30;
    lap.time = finch::Clock{half / 3600, half / 60 % 60, half % 60, 0};
    lap.split = lap.time;
    lap.distance = ride.kilometers * 500;
    lap.lapDistance = lap.distance;
    lap.heartrate = 140;
    lap.heartrateAverage = 136;
    lap.heartrateMaximum = 165;
    // Half the bytes is only about half the time, since samples differ in width.
    file.lap(stream.bytes().size() / 2, lap);
    return file.build();
}

} // namespace

std::unique_ptr<FinchDevice> DemoFinch() {
    auto unit = std::make_unique<FinchDevice>();
    unit->setSerial({0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde});
    unit->setClock(Civil{2026, 12, 14, 10, 30, 0});
    for (Ride const& ride : {Ride{8, 17, 45, 21}, Ride{10, 7, 62, 30}, Ride{12, 15, 95, 47}})
        unit->addFile(Write(ride));
    return unit;
}

} // namespace orvodsim
