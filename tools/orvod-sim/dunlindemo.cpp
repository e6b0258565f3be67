// The demo's Dunlin.
#include "tools/orvod-sim/dunlindemo.h"

#include "tools/orvod-sim/dunlin.h"

namespace orvodsim {

// Builds one Dunlin in memory and fills it through its setters, then hands it over as a plain
// Device; the mount argument is ignored, so every call yields the same unit. The records are
// literals that refer to one another: the day's files, the workout results and the week all hang
// on 14 December 2026 and on the clock set here. Moving one date or time means moving the others
// with it.
std::unique_ptr<Device> dunlinDemo(Mount const&) {
    auto unit = std::make_unique<DunlinDevice>();
    curlew::Person user;
    user.pounds = 165;
    user.centimetres = 181;
    user.day = 21;
    user.month = 6;
    user.year = 83;
    user.activity = 2;
    user.vo2max = 49;
    user.hrmax = 188;
    user.hrsit = 56;
    unit->setUser(user);
    unit->setProduction(curlew::production({0x00, 0x61, 0x23, 0x08}, {0x0B, 0x04}));
    // Ten minutes after the strength session ends at 17:55, so that all the dated records below
    // lie in the unit's past.
    unit->setClock({2026, 12, 14}, {18, 5, 0});
    unit->setTests({{{2026, 12, 1}, 51, 7, 15}});
    unit->setRelaxations({{{2026, 12, 6}, 62, 54, 22, 10}, {{2026, 12, 13}, 71, 52, 22, 30}});
    unit->setFirstDay(2); // weeks start on Sunday

    curlew::Week running;
    running.duration = {1, 35, 0};
    running.date = {2026, 12, 14}; // a Monday: the week began the day before
    running.end = {2000, 0, 0};    // under way
    running.exercises = 2;
    running.kilocalories = 910;
    running.targeted = true;
    running.target = {4, 0, 0};
    running.targetKilocalories = 2400;
    unit->setSummary({running});

    dunlin::Cardio cardio;
    cardio.running = true;
    cardio.days = 56;
    cardio.exercises = 24;
    cardio.goal = 2;
    cardio.kilocalories = {5000, 8000, 2500};
    // The sum of the three entries above: 5000 + 8000 + 2500.
    cardio.targetKilocalories = 15500;
    cardio.times = {{{8, 0, 0}, {12, 0, 0}, {4, 0, 0}}};
    cardio.bounds = {115, 135, 155, 175};
    unit->setCardio(cardio);

    unit->setWorkout(0, {"UPPER BODY", {{"BENCH PRESS", 135, 8, 10, 3}, {"ROW", 95, 10, 12, 3}}});
    unit->setWorkout(1, {"LEGS", {{"SQUAT", 185, 6, 8, 4}}});

    // A short morning warm-up run: samples every 5 seconds, a pause after
    // the fourth; 40 seconds running at 10.2 km/h cover 113 metres.
    dunlin::Summary run;
    run.number = 0;
    // Time without the pause: 7:00:00 to 7:01:10 is 70 seconds, less the 30 paused. The zone times
    // below add up to the same 40.
    run.duration = {0, 0, 40};
    run.date = {2026, 12, 14};
    run.start = {7, 0, 0};
    run.end = {7, 1, 10};
    run.endDate = run.date;
    run.zones = {{{0, 0, 10}, {0, 0, 20}, {0, 0, 10}}};
    run.limits = {{{115, 134}, {135, 154}, {155, 175}}};
    run.kilocalories = 8;
    run.fat = 31;
    run.average = 138;
    run.highest = 151;
    run.hrmax = 188;
    // Speeds are in tenths of a km/h. 10.2 km/h is 2.83 m/s, which over 40 seconds gives the 113
    // metres below.
    run.averageSpeed = 102;
    run.highestSpeed = 131;
    run.metres = 113;
    run.sensor = 1;
    dunlin::Block samples;
    for (int bpm : {118, 126, 133, 140})
        samples.rate(bpm);
    // Entries go in by time: four samples of 5 seconds reach 7:00:20, where the pause starts.
    samples.pauseStart({2026, 12, 14}, {7, 0, 20}).pauseEnd({2026, 12, 14}, {7, 0, 50});
    for (int bpm : {131, 138, 144, 149, 151, 147})
        samples.rate(bpm);

    // The evening's strength session, with the results of the upper body
    // workout inside it.
    dunlin::Summary lifting;
    lifting.number = 1;
    lifting.duration = {0, 25, 0};
    lifting.date = {2026, 12, 14};
    lifting.start = {17, 30, 0};
    lifting.end = {17, 55, 0};
    lifting.endDate = lifting.date;
    // 15 + 8 + 2 minutes make up the 25 of the duration; this session has no pause.
    lifting.zones = {{{0, 15, 0}, {0, 8, 0}, {0, 2, 0}}};
    lifting.limits = run.limits;
    lifting.kilocalories = 190;
    lifting.fat = 40;
    lifting.average = 121;
    lifting.highest = 158;
    lifting.hrmax = 188;
    // The order follows the numbers given above, 0 for the run and 1 for the session, which is
    // packed without samples.
    unit->setFiles({dunlin::packFile(run, samples), dunlin::packFile(lifting)});
    // Both spans fall within the session's 17:30 to 17:55 and do not overlap.
    unit->setResults({{0, 0, {2026, 12, 14}, {17, 32, 0}, {2026, 12, 14}, {17, 41, 30}},
                      {0, 1, {2026, 12, 14}, {17, 43, 0}, {2026, 12, 14}, {17, 52, 10}}});
    return unit;
}

} // namespace orvodsim
