// The demo's Siskin and Pipit.
#include "tools/orvod-sim/curlewdemo.h"

#include "tools/orvod-sim/curlew.h"

namespace orvodsim {

namespace {

// Builds two emulated units already filled with data, so that the demo has something to show on
// the first read. Each function makes a CurlewDevice of its model, passes packed or plain records
// to its setters and returns it as a Device the caller owns. Both take their user from DemoPerson,
// and neither looks at the Mount. The figures are chosen to agree with one another, so a change to
// one usually calls for a change to its neighbours.
curlew::Person DemoPerson(unsigned weight) {
    curlew::Person user;
    user.pounds = weight;
    user.centimetres = 168;
    user.day = 3;
    user.month = 9;
    user.year = 79;
    user.gender = 1;
    user.activity = 1;
    user.vo2max = 44;
    user.hrmax = 182;
    user.hrsit = 60;
    return user;
}

} // namespace

std::unique_ptr<Device> siskinDemo(Mount const&) {
    auto unit = std::make_unique<CurlewDevice>(CurlewDevice::Model::Siskin);
    unit->setUser(DemoPerson(1432)); // tenths of a pound
    unit->setProduction(curlew::production({0x00, 0x52, 0x19, 0x07}, {0x0C, 0x01}));
    unit->setTests({{{2026, 11, 14}, 44, 7, 0}, {{2026, 12, 5}, 46, 7, 10}});
    unit->setClock({2026, 12, 14}, {9, 30, 0});
    unit->setDualTime(2);

    curlew::Week done;
    done.duration = {4, 10, 0};
    done.date = {2026, 12, 9};
    done.end = {2026, 12, 13};
    done.target = {4, 0, 0};
    done.exercises = 4;
    done.kilocalories = 2380;
    done.targetKilocalories = 2200;
    done.metres = 31500;
    // The zones add up to the duration, 1:00 + 2:20 + 0:50 = 4:10, and the target zones to the
    // 4:00 target.
    done.zones = {{{1, 0, 0}, {2, 20, 0}, {0, 50, 0}}};
    done.targetZones = {{{1, 0, 0}, {2, 0, 0}, {1, 0, 0}}};
    done.targeted = true;
    done.feedback = 1;
    // Agrees with the stored run below: 14 December, one exercise, 510 kilocalories.
    curlew::Week running;
    running.duration = {0, 50, 0};
    running.date = {2026, 12, 14};
    running.end = {2000, 0, 0}; // under way
    running.exercises = 1;
    running.kilocalories = 510;
    unit->setSummary({done, running});

    curlew::Cardio cardio;
    cardio.running = true;
    cardio.days = 84;
    cardio.exercises = 36;
    cardio.goal = 1;
    // The three energies sum to the target: 6000 + 9000 + 3000 = 18000.
    cardio.kilocalories = {6000, 9000, 3000};
    cardio.targetKilocalories = 18000;
    cardio.times = {{{10, 0, 0}, {15, 0, 0}, {5, 0, 0}}};
    cardio.bounds = {110, 130, 150, 170};
    unit->setCardio(cardio);

    curlew::SiskinExercise ride;
    ride.number = 0;
    ride.duration = {1, 12, 40};
    ride.date = {2026, 12, 11};
    ride.start = {17, 45, 0};
    ride.zones = {{{0, 12, 0}, {0, 48, 30}, {0, 12, 10}}};
    ride.limits = {{{110, 129}, {130, 149}, {150, 170}}};
    ride.kilocalories = 690;
    ride.fat = 28;
    ride.average = 141;
    ride.highest = 168;
    ride.hrmax = 182;
    // Tenths of km/h: 30050 metres in 1:12:40 is about 24.8.
    ride.averageSpeed = 248;
    ride.highestSpeed = 412;
    ride.metres = 30050;
    ride.sensor = 2;
    // Fields not set again below keep the ride's values.
    curlew::SiskinExercise run = ride;
    run.number = 1;
    run.duration = {0, 50, 5};
    run.date = {2026, 12, 14};
    run.start = {7, 2, 0};
    run.kilocalories = 510;
    run.sensor = 0; // no sensor: neither speed nor distance
    unit->setFiles({curlew::packSiskin(ride), curlew::packSiskin(run)});
    return unit;
}

std::unique_ptr<Device> pipitDemo(Mount const&) {
    auto unit = std::make_unique<CurlewDevice>(CurlewDevice::Model::Pipit);
    // Whole pounds here, against the Siskin's 1432 tenths.
    unit->setUser(DemoPerson(143));
    unit->setProduction(curlew::production({0x00, 0x12, 0x44, 0x03}, {0x02, 0x0D}));
    unit->setActivities(
        curlew::packActivities({{{2026, 12, 12}, 3, 5, 1850}, {{2026, 12, 13}, 1, 40, 960}}));
    curlew::PipitExercise walk;
    walk.number = 0;
    walk.duration = {0, 55, 0};
    walk.start = {12, 10, 0};
    walk.date = {2026, 12, 13};
    walk.kilocalories = 240;
    walk.metres = 5120;
    walk.zones = {{{0, 35, 0}, {0, 20, 0}}};
    walk.steps = 6840;
    unit->setFiles({curlew::packPipit(walk)});
    return unit;
}

} // namespace orvodsim
