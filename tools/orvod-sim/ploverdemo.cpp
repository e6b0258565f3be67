// The demo's Plover and Avocet: settings, bikes and programs as the unit
// itself would have stored them, and exercise files of each model's format.
#include "tools/orvod-sim/ploverdemo.h"

#include "tools/orvod-sim/avocetfile.h"
#include "tools/orvod-sim/egretdemo.h"
#include "tools/orvod-sim/heron_sports.h"
#include "tools/orvod-sim/plover.h"

#include <algorithm>
#include <string>

namespace orvodsim {

namespace {

constexpr unsigned long PloverDemoFirstAvocet = 71204;
constexpr std::size_t PloverDemoHeader = 388, AvocetDemoHeader = 398;

// The release in identification bytes 2 to 5, BCD with the lowest digits
// first; 0 when the identification is shorter.
unsigned long ploverDemoRelease(Bytes const& identification) {
    if (identification.size() < 6)
        return 0;
    unsigned long release = 0;
    for (std::size_t i = 6; i-- > 2;)
        release = release * 100 + (identification[i] >> 4) * 10 + (identification[i] & 15);
    return release;
}

// An Avocet exercise of sport `sport` (0 running, 1 cycling) with the sport
// profile `name` and the bike `bike`, between the altitudes its samples
// climb through.
Bytes avocetDemoExercise(std::uint8_t sport, std::string const& name, std::string const& bike,
                         Civil const& start, int samples, int laps, int phases) {
    avocetfile::Header header;
    header.code = sport;
    std::copy_n(HeronSports::text(name, 15).begin(), header.sport.size(), header.sport.begin());
    std::copy_n(HeronSports::text(bike, 15).begin(), header.equipment.size(),
                header.equipment.begin());
    header.start = {start.year, start.month, start.day, start.hour, start.minute, start.second};
    header.weight = 150;
    header.height = 168;
    header.hrMinimum = 104;
    header.hrAverage = 131;
    header.hrMaximum = 158;
    header.limits = {100, 120, 140, 160, 180, 200};
    header.energy = static_cast<std::uint16_t>(samples / 6);
    // 1/16 m, about 3 m a second.
    header.distanceA = static_cast<std::uint32_t>(samples) * 48;
    header.altitudeMinimum = 100;
    header.altitudeAverage = 124;
    header.altitudeMaximum = 149;
    header.ascent = 215;
    header.descent = 210;
    return avocetfile::example(header, samples, laps, phases);
}

} // namespace

std::unique_ptr<Device> ploverDemo(Mount const& mount) {
    bool const avocet = ploverDemoRelease(mount.identification) >= PloverDemoFirstAvocet;
    auto unit = std::make_unique<PloverDevice>(avocet ? AvocetDemoHeader : PloverDemoHeader);
    unit->setClock({2026, 12, 14, 10, 0, 0});
    unit->setSetting(51, {avocet ? std::uint8_t{168} : std::uint8_t{181}});       // height, cm
    unit->setSetting(49, {avocet ? std::uint8_t{150} : std::uint8_t{176}, 0x00}); // weight, lb
    unit->setSetting(56, {avocet ? std::uint8_t{2} : std::uint8_t{14}, 5, 71}); // born in May 1991
    unit->setSetting(53, {avocet ? std::uint8_t{192} : std::uint8_t{184}}); // maximum heart rate
    unit->setSetting(54, {52});                                             // seated
    Civil const changed{2026, 12, 1, 18, 30, 0};
    unit->setBike(
        0, demoBikeRecord("Racer", 2105, 1, 1, 1, {0x21, 0x43, 0x65}, {0x56, 0x34, 0x12}, changed));
    unit->setBike(1,
                  demoBikeRecord("Trail", 2200, 1, 0, 0, {0x31, 0x32, 0x33}, {0, 0, 0}, changed));
    unit->setPrograms({demoProgram("Long ride", 1, 2, 0), demoProgram("Intervals", 0, 0, 50)});
    if (avocet)
        unit->setFiles({
            avocetDemoExercise(1, "Cycling", "Trail", {2026, 12, 6, 10, 0, 0}, 420, 3, 3),
            avocetDemoExercise(0, "Running", "", {2026, 12, 9, 18, 0, 0}, 300, 2, 0),
        });
    else
        unit->setFiles({
            demoExercise(egretfile::Model::Plover, 1, "Cycling", "Racer", {2026, 12, 4, 8, 30, 0},
                         360, true, 120, 3),
            demoExercise(egretfile::Model::Plover, 0, "Running", "", {2026, 12, 10, 6, 45, 0}, 240,
                         true, 60, 0),
        });
    return unit;
}

} // namespace orvodsim
