// The demo's Heron: its settings as the unit itself would have changed
// them, and its exercise files.
#include "tools/orvod-sim/herondemo.h"

#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronsamples.h"

namespace orvodsim {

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
    unit->setFiles({heronfile::example(3, 1, 150, true), heronfile::example(1, 0, 120, false)});
    return unit;
}

} // namespace orvodsim
