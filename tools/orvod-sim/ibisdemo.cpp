// The demo's Ibis.
#include "tools/orvod-sim/ibisdemo.h"

#include "tools/orvod-sim/ibis.h"

#include <cmath>

namespace orvodsim {

namespace {

// `values` MET values of a school day: calm, with a busier stretch in the
// middle.
std::vector<double> IbisDemoDay(std::size_t values) {
    std::vector<double> mets;
    // The angle runs from 0 to just short of pi, so the values start at 1.5, reach about 4.0
    // halfway and sink back. Of 480 values, index 240 gives 1.5 + 2.5 * 1. With `values` at 0 the
    // loop body never runs, so nothing is divided by zero and the result is empty.
    for (std::size_t i = 0; i < values; ++i)
        mets.push_back(
            1.5 + 2.5 * std::sin(3.14159 * static_cast<double>(i) / static_cast<double>(values)));
    return mets;
}

ibis::File IbisDemoFile(int number, curlew::Ymd date, curlew::Hms start,
                        std::vector<double> const& mets, int opening,
                        std::vector<ibis::Marker> const& markers) {
    ibis::File file;
    file.number = number;
    file.date = date;
    file.start = start;
    // One MET value stands for 30 seconds, so the duration follows from the number of values: 480
    // make 14400 seconds, or 4:00:00.
    long const seconds = static_cast<long>(mets.size()) * 30;
    // Minutes and seconds wrap at 60 but hours do not wrap at 24: 2880 values would give 24:00:00.
    file.duration = {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                     static_cast<int>(seconds % 60)};
    file.body = ibis::packBody(mets, opening, markers);
    return file;
}

} // namespace

std::unique_ptr<Device> ibisDemo(Mount const&) {
    auto unit = std::make_unique<IbisDevice>();
    ibis::Person person;
    person.pounds = 88;
    person.centimetres = 141;
    person.day = 17;
    person.month = 4;
    person.year = 15;
    person.gender = 1;
    unit->setPerson(person);
    unit->setLabel(ibis::packLabel('C', 7));
    unit->setClock(ibis::packClock(Civil{2026, 12, 14, 9, 30, 0}, false));
    unit->setProduction(ibis::production({0x12, 0x34, 0x56, 0x78, 0x9A, 0x01, 0x02}));

    ibis::Day monday;
    monday.date = {2026, 12, 12};
    monday.kilocalories = 1650;
    monday.steps = 11240;
    monday.active = {2, 10, 0};
    // The five zone times add up to the active time above: 20 + 45 + 40 + 20 + 5 minutes are 130,
    // or 2:10.
    monday.zones = {{{0, 20, 0}, {0, 45, 0}, {0, 40, 0}, {0, 20, 0}, {0, 5, 0}}};
    ibis::Day tuesday = monday;
    tuesday.date = {2026, 12, 13};
    tuesday.kilocalories = 1420;
    tuesday.steps = 8310;
    tuesday.active = {1, 25, 0};
    // These add up to this day's active time too: 30 + 35 + 15 + 5 + 0 minutes are 85, or 1:25.
    tuesday.zones = {{{0, 30, 0}, {0, 35, 0}, {0, 15, 0}, {0, 5, 0}, {0, 0, 0}}};
    ibis::Day today = tuesday;
    today.date = {2026, 12, 14};
    today.kilocalories = 380;
    today.steps = 2050;
    today.active = {0, 20, 0};
    // Oldest day first, ending with the date the clock was set to above.
    unit->setResults(ibis::packResults({monday, tuesday, today}));

    // The school morning and afternoon of the 12th, then the night into
    // the 13th from midnight: asleep until 06:45.
    unit->setFiles({IbisDemoFile(0, {2026, 12, 12}, {8, 0, 0}, IbisDemoDay(480), 0, {}),
                    IbisDemoFile(1, {2026, 12, 12}, {13, 30, 0}, IbisDemoDay(240), 1, {}),
                    IbisDemoFile(2, {2026, 12, 13}, {0, 0, 0}, std::vector<double>(960, 0.9), 255,
                                 {{811, 0}})});
    return unit;
}

} // namespace orvodsim
