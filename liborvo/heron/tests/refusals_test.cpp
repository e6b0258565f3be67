// The Heron's refusals of a value by reference, each read back once caught
// through the simulator's Heron: what the caller gave by value and what the
// unit holds must still be there when the caller looks at the refusal (or
// at the refusal that caused the connection exception), long after the
// frames that made it are gone.
#include "liborvo/heron/tests/mounted.h"

#include "liborvo/calendar/monitor.h"
#include "liborvo/clock/watch.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/tests/thrown.h"
#include "liborvo/text/con7.h"
#include "liborvo/user/monitor.h"

#include <functional>
#include <string>

namespace {

namespace E = O::Exception;
using orvodsim::Bytes;
using orvodsim::HeronSports;

// The Argument<T &> in the chain of `e`, the exception itself first.
template <typename T>
E::Argument<T&> const* ArgumentOver(E::Abstract const& e) {
    for (E::Abstract const* at = &e; at; at = at->cause())
        if (auto const* found = dynamic_cast<E::Argument<T&> const*>(at))
            return found;
    return nullptr;
}

// Reads the refused value of the Argument<T &> in the chain and tells what
// is wrong with it, nothing when it is `expected` and lies outside the
// frames left below `frame`, that of the function that caught it.
template <typename T, typename Same>
std::function<std::string(E::Abstract const&, void const*)> Refused(T const& expected, Same same) {
    return [expected, same](E::Abstract const& e, void const* frame) -> std::string {
        auto const* refusal = ArgumentOver<T>(e);
        if (!refusal) {
            std::string chain = "no such refusal in";
            for (E::Abstract const* at = &e; at; at = at->cause())
                chain = chain + " " + at->name();
            return chain;
        }
        // Where it lies first: reading a frame already left may end the run.
        if (OrvoTest::InLeftFrame(&refusal->value(), frame))
            return "the refused value lies in a frame already left";
        return same(refusal->value(), expected) ? "" : "another value refused";
    };
}

template <typename T>
std::function<std::string(E::Abstract const&, void const*)> Refused(T const& expected) {
    return Refused(expected, [](T const& a, T const& b) { return a == b; });
}

// A bike record named "Road" whose wheel is `millimetres` round.
Bytes Bike(unsigned millimetres) {
    Bytes record(62, 0);
    O::Text::Con7().encode(u"Road", record.data(), 15);
    record[30] = static_cast<std::uint8_t>(millimetres & 0xFF);
    record[31] = static_cast<std::uint8_t>(millimetres >> 8);
    return record;
}

// The calendar event record of 1 January of `year`, without a name.
Bytes Event(unsigned year) {
    Bytes record(19, 0);
    record[10] = 1;
    record[11] = 1;
    record[12] = static_cast<std::uint8_t>(year - 1920);
    return record;
}

class Refusals : public Mounted {};

} // namespace

TEST_F(Refusals, EveryRefusalStillHoldsItsValueOnceCaught) {
    O::Heron::Monitor& heron = attach();
    O::Clock::Watch& watch = heron;
    O::User::Monitor& user = heron;
    O::Calendar::Monitor& calendar = heron;
    O::Equipment::Monitor& bikes = heron;
    O::Heron::Sport::Trainer& trainer = heron;

    // Slot 5 holds a user sport made from the running preset, with its
    // icon; each sport case spoils one byte of it, which the trainer's read
    // refuses.
    Bytes const user5 = [&] {
        Bytes record = unit->sports().records[0];
        Bytes const name = HeronSports::text("User", 15);
        std::copy(name.begin(), name.end(), record.begin());
        return record;
    }();
    auto const sport = [this, user5](std::function<void(Bytes&)> const& spoil) {
        return [this, user5, spoil] {
            unit->editSports([&](HeronSports& sports) {
                sports.records[5] = user5;
                sports.icons[5] = sports.icons[0];
                spoil(sports.records[5]);
                sports.count = 6;
            });
        };
    };
    auto const changed = [this](std::uint16_t write, Bytes const& value) {
        return [this, write, value] { ASSERT_TRUE(unit->change(write, value, {})); };
    };
    auto const none = [] {};

    struct Case {
        char const* what;
        std::function<void()> spoil, mend;
        std::function<void()> call;
        std::function<std::string(E::Abstract const&, void const*)> refused;
    } const cases[] = {
        // Given by value.
        {"a watch mode", none, none, [&] { watch.mode(static_cast<O::Clock::Watch::Mode>(5)); },
         Refused(static_cast<O::Clock::Watch::Mode>(5))},
        {"a second time between half hours", none, none, [&] { watch.dualtime(2700000); },
         Refused(2700000LL)},
        {"a clock system", none, none, [&] { watch.system(static_cast<O::Clock::System>(7)); },
         Refused(static_cast<O::Clock::System>(7))},
        {"a first day", none, none, [&] { watch.firstday(O::Tuesday); }, Refused(O::Tuesday)},
        // Held by the unit.
        {"a clock beyond 2099",
         [&] {
             unit->setClock({2099, 6, 1, 0, 0, 0}, true);
         },
         [&] {
             unit->setClock({2010, 3, 1, 12, 0, 0});
         },
         [&] { watch.datetime(); },
         Refused(O::DateTime(2099, 6, 1, 0, 0, 0),
                 [](O::DateTime const& a, O::DateTime const& b) { return a.date() == b.date(); })},
        {"a second time of 76 hours", changed(29, {200}), changed(29, {48}),
         [&] { watch.dualtime(); }, Refused(273600000LL)},
        {"a maximum heart rate", changed(40, {250}), changed(40, {190}), [&] { user.settings(); },
         Refused(static_cast<unsigned char>(250))},
        {"an activity level", changed(227, {9}), changed(227, {2}), [&] { user.settings(); },
         Refused(static_cast<O::Activity::Level>(9))},
        {"an event date", [&] { unit->hold(174, Event(2120)); },
         [&] { unit->hold(174, Bytes(19, 0)); }, [&] { calendar.event(0); },
         Refused(O::Date(2120, 1, 1))},
        {"a wheel", [&] { unit->setBike(0, Bike(0)); }, [&] { unit->setBike(0, Bike(2096)); },
         [&] { bikes.profile(0); }, Refused(O::Length::Sample(0.0))},
        {"a sport name", sport([](Bytes& r) { r[0] = 0xFF; }), none, [&] { trainer.profile(5); },
         Refused(std::u16string())},
        {"a sport reminder distance", sport([](Bytes& r) {
             r[65] = 2;
             r[48] = 0x20; // 2000.0 km in tenths
             r[49] = 0x4E;
         }),
         none, [&] { trainer.profile(5); }, Refused(O::Distance::Sample(2000.0))},
        {"a sport volume", sport([](Bytes& r) { r[179] = 9; }), none, [&] { trainer.profile(5); },
         Refused(9u)},
        {"a sport calibration", sport([](Bytes& r) {
             r[234] = 0xD0; // 2.000
             r[235] = 0x07;
         }),
         none, [&] { trainer.profile(5); }, Refused(2.0f)},
        // Code 6 is element type 5, which only the first row shows.
        {"a sport's view element", sport([](Bytes& r) { r[73] = 6; }), none,
         [&] { trainer.profile(5); }, Refused(static_cast<O::Display::Element::Type>(5))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        try {
            c.call();
            ADD_FAILURE() << "nothing refused";
        } catch (E::Abstract const& e) {
            EXPECT_EQ(c.refused(e, __builtin_frame_address(0)), "");
        }
        c.mend();
    }
}
