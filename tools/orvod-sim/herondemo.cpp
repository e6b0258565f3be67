// The demo's Heron: its settings as the unit itself would have changed
// them, its fitness results, an old active calendar event, and its exercise
// files.
#include "tools/orvod-sim/herondemo.h"

#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heron_sports.h"
#include "tools/orvod-sim/heronsamples.h"

namespace orvodsim {

namespace {

// A fitness result as the unit stores it: a byte it does not use, the date
// word (day, month, year less 1920), the index, minute and hour in BCD, two
// more unused bytes.
Bytes heronDemoFitness(unsigned year, unsigned month, unsigned day, unsigned hour,
                       unsigned minute, std::uint8_t index) {
    unsigned const word = day | month << 5 | (year - 1920) << 9;
    auto const bcd = [](unsigned value) { return std::uint8_t((value / 10) << 4 | value % 10); };
    return {0x00, std::uint8_t(word & 0xff), std::uint8_t(word >> 8), index, bcd(minute),
            bcd(hour), 0x00, 0x00};
}

} // namespace

std::unique_ptr<Device> heronDemo(Mount const&) {
    auto unit = std::make_unique<HeronDevice>();
    unit->setClock({2026, 12, 14, 10, 0, 0});
    Civil const changed{2026, 12, 1, 18, 30, 0};
    struct Change {
        std::uint16_t write;
        Bytes payload;
    };
    Change const changes[] = {
        {52, {178}},         // height, cm
        {50, {0xA5, 0x00}},  // weight, 165 lb
        {57, {12, 4, 64}},   // born 12 April 1984
        {59, {1}},           // female
        {40, {188}},         // maximum heart rate
        {55, {58}},          // heart rate sitting
        {65, {52}},          // VO2max
        {227, {2}},          // activity: high
        {29, {48 + 11}},     // second time +5:30
        {78, {0}},           // 24-hour clock
        {62, {2}},           // week from Sunday
        {194, {2}},          // date order yymmdd
        {196, {2}},          // date delimiter "-"
        {69, {3, 0x30, 0x06}}, // alarm 06:30 daily
        {67, {3}},           // menu in French
        {150, {1}},          // the face shows the logo
    };
    for (Change const& change : changes)
        unit->change(change.write, change.payload, changed);
    // A heart-rate sensor learned; the kinds 32 and 16 none.
    unit->hold(177, {0, 0x12, 0x34, 0x56, 0, 0, 0, 0, 0, 0});
    // Two fitness results.
    Bytes results{2};
    for (Bytes const& result :
         {heronDemoFitness(2026, 9, 6, 7, 45, 49), heronDemoFitness(2026, 11, 29, 18, 5, 52)})
        results.insert(results.end(), result.begin(), result.end());
    unit->hold(1, results);
    // A race long past that the unit still counts down to: the name, day,
    // month, year less 1920, the on flag and five bytes of the unit's own.
    Bytes event = HeronSports::text("Old race", 10);
    event.resize(10, 0xFF);
    for (std::uint8_t byte : {5, 1, 100, 1, 0, 0, 0, 0, 0})
        event.push_back(byte);
    unit->hold(174, event);
    // A unit records one exercise at a time: the swim starts the next
    // morning, and the web tells the two apart by their starts.
    unit->setFiles({heronfile::example(3, 1, 150, true),
                    heronfile::example(1, 0, 120, false, {2021, 8, 15, 7, 0, 0})});
    return unit;
}

} // namespace orvodsim
