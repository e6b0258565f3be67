// The demo's Egret: its settings, bikes and programs as the unit itself
// would have stored them, and its exercise files.
#include "tools/orvod-sim/egretdemo.h"

#include "tools/orvod-sim/egret.h"
#include "tools/orvod-sim/egretfile.h"
#include "tools/orvod-sim/heron_sports.h"

#include <algorithm>
#include <string>

namespace orvodsim {

namespace {

// Builds a simulated unit filled with ready-made data. egretDemo sets the clock and settings
// first, then hands over bike records, programs and exercise files made by the three helpers, and
// returns the unit to the caller, who owns it. The helpers write into fixed-size records at byte
// offsets through demoRecordPut, which neither grows the record nor checks the length, so each
// part must fit at its offset.
void demoRecordPut(Bytes& bytes, std::size_t at, Bytes const& part) {
    std::copy(part.begin(), part.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

Bytes demoBikeRecord(std::string const& name, unsigned millimetres, std::uint8_t speed,
                     std::uint8_t cadence, std::uint8_t autostart, Bytes const& speedAddress,
                     Bytes const& cadenceAddress, Civil const& changed) {
    Bytes record(BikeRecords::RecordSize, 0);
    demoRecordPut(record, 0, HeronSports::text(name, 15));
    // The wheel takes two bytes, low byte first: 2096 is 0x0830 and gives 0x30, 0x08. Values above
    // 65535 do not fit.
    record[30] = static_cast<std::uint8_t>(millimetres & 0xFF);
    record[31] = static_cast<std::uint8_t>(millimetres >> 8);
    // One stamp serves all four places (32, 38, 44, 50). Each has five bytes before the next
    // field, so a longer stamp would run into it.
    Bytes const stamp = packStamp(changed);
    demoRecordPut(record, 32, stamp);
    record[37] = speed;
    demoRecordPut(record, 38, stamp);
    record[43] = cadence;
    demoRecordPut(record, 44, stamp);
    record[49] = autostart;
    demoRecordPut(record, 50, stamp);
    demoRecordPut(record, 55, speedAddress);
    demoRecordPut(record, 58, cadenceAddress);
    return record;
}

StoredProgram demoProgram(std::string const& name, std::uint8_t sport, int hours, int minutes) {
    // Packs two decimal digits into one byte, so 45 becomes 0x45. It holds for 0 to 99.
    auto const bcd = [](int value) {
        return static_cast<std::uint8_t>(value / 10 * 16 + value % 10);
    };
    StoredProgram program;
    Bytes& header = program.header;
    // The duration is packed decimal with minutes first, while the date below is plain binary with
    // the year counted from 1920.
    header[10] = bcd(minutes);
    header[11] = bcd(hours);
    header[12] = 1; // 1 December 2026
    header[13] = 12;
    header[14] = static_cast<std::uint8_t>(2026 - 1920);
    demoRecordPut(header, 15, HeronSports::text(name, 15));
    header[30] = sport;
    header[31] = 0xFF; // no description
    return program;
}

Bytes demoExercise(egretfile::Model model, std::uint8_t sport, std::string const& name,
                   std::string const& bike, Civil const& start, int samples, bool track,
                   int lapEvery, int phases) {
    egretfile::Header header;
    header.code = sport;
    // The temporary text lives until the end of the statement, so its iterator stays valid during
    // the copy. The text must be at least as long as the name field.
    std::copy_n(HeronSports::text(name, 15).begin(), header.sport.size(), header.sport.begin());
    std::copy_n(HeronSports::text(bike, 15).begin(), header.bike.size(), header.bike.begin());
    header.start = {start.year, start.month, start.day, start.hour, start.minute, start.second};
    // The same weight and height as in egretDemo's settings, so the exercises agree with the
    // unit's user.
    header.weight = 172;
    header.height = 176;
    header.vo2max = 52;
    return egretfile::example(header, model, samples, track, lapEvery, phases);
}

std::unique_ptr<Device> egretDemo(Mount const&) {
    auto unit = std::make_unique<EgretDevice>();
    unit->setClock({2026, 12, 14, 10, 0, 0});
    unit->setSetting(51, {176});        // height, cm
    unit->setSetting(49, {0xAC, 0x00}); // weight, 172 lb
    // Plain binary day, month and year since 1920: 1920 + 67 = 1987.
    unit->setSetting(56, {23, 9, 67});  // born 23 September 1987
    unit->setSetting(53, {186});        // maximum heart rate
    unit->setSetting(54, {56});         // heart rate while seated
    Civil const changed{2026, 11, 28, 17, 45, 0};
    unit->setBike(
        0, demoBikeRecord("Road", 2096, 1, 1, 1, {0x12, 0x34, 0x56}, {0x65, 0x43, 0x21}, changed));
    unit->setBike(1,
                  demoBikeRecord("Gravel", 2155, 1, 0, 0, {0x0A, 0x0B, 0x0C}, {0, 0, 0}, changed));
    unit->setPrograms({demoProgram("Tempo", 0, 0, 45), demoProgram("Climbs", 1, 1, 30)});
    // At 5 seconds a sample, 360 samples last 30 minutes. Laps every 120 samples and three phases
    // then end at the same samples, which exercises records that share a place in the stream.
    unit->setFiles({
        demoExercise(egretfile::Model::Egret, 1, "Cycling", "Road", {2026, 12, 5, 9, 0, 0}, 360,
                     true, 120, 3),
        demoExercise(egretfile::Model::Egret, 0, "Running", "", {2026, 12, 8, 7, 30, 0}, 240, false,
                     0, 0),
        demoExercise(egretfile::Model::Egret, 1, "Cycling", "Gravel", {2026, 12, 12, 14, 0, 0}, 180,
                     false, 60, 0),
    });
    return unit;
}

} // namespace orvodsim
