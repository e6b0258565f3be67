// The demo's Linnet: its user, production record, fitness tests and two
// exercise records.
#include "tools/orvod-sim/linnetdemo.h"

#include "tools/orvod-sim/curlew.h"

namespace orvodsim {

// Builds a unit with fixed contents and hands it to the caller, whatever the mount says. The user,
// production record and test go in first; then two exercises are filled in as plain structs,
// packed into records and stored in the order of their numbers. The second starts as a copy of the
// first, so a field it does not set again keeps the first one's value.
std::unique_ptr<Device> linnetDemo(Mount const&) {
    auto unit = std::make_unique<CurlewDevice>();
    curlew::Person user;
    user.pounds = 150;
    user.centimetres = 172;
    user.day = 12;
    user.month = 4;
    user.year = 85;
    user.gender = 1;
    user.activity = 2;
    user.vo2max = 48;
    user.hrmax = 186;
    user.hrsit = 56;
    unit->setUser(user);
    unit->setProduction(curlew::production({0x00, 0x31, 0x07, 0x42}, {0x0A, 0x2B}));
    unit->setTests({{{2026, 11, 28}, 47, 7, 15}});

    curlew::LinnetExercise run;
    run.number = 0;
    run.duration = {0, 42, 30};
    run.date = {2026, 12, 10};
    run.start = {7, 5, 0};
    // Time above and below add up to the duration: 18:10 + 24:20 = 42:30.
    run.above = {0, 18, 10};
    run.below = {0, 24, 20};
    run.kilocalories = 465;
    run.fat = 32;
    run.average = 148;
    run.highest = 171;
    run.hrmax = 186;
    run.threshold = 155;

    // The copy carries over `hrmax`, 186, which matches the user's.
    curlew::LinnetExercise intervals = run;
    intervals.number = 1;
    intervals.duration = {1, 5, 12};
    intervals.date = {2026, 12, 12};
    intervals.start = {17, 40, 3};
    intervals.above = {0, 31, 2};
    intervals.below = {0, 34, 10};
    intervals.kilocalories = 702;
    intervals.fat = 24;
    intervals.average = 156;
    intervals.highest = 189; // above the user's maximum: the zones end here
    intervals.threshold = 160;

    unit->setFiles({curlew::packLinnet(run), curlew::packLinnet(intervals)});
    return unit;
}

} // namespace orvodsim
