// The Finch's refusals of a value by reference, each read back once caught:
// what the caller gave by value and what the unit holds must still be there
// when the caller looks at the refusal (or at the refusal that caused the
// connection exception), long after the frames that made it are gone.
#include "liborvo/finch/tests/mounted.h"

#include "liborvo/clock/watch.h"
#include "liborvo/product/monitor.h"
#include "liborvo/reminder/monitor.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/tests/thrown.h"
#include "liborvo/user/monitor.h"

#include <functional>
#include <string>

using namespace FinchTest;

namespace {

namespace E = O::Exception;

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

orvodsim::Bytes const AutolapEveryKilometre{0xE8, 0x03, 0, 0, 0x6D, 0x02, 0, 0};

// A reminder record of `type`: its name empty, its values zero.
orvodsim::Bytes ZeroReminder(std::uint8_t type) {
    orvodsim::Bytes bytes(26, 0);
    bytes[12] = type;
    bytes[13] = 0xFF;
    bytes[25] = 1;
    return bytes;
}

} // namespace

TEST_F(Mounted, EveryRefusalStillHoldsItsValueOnceCaught) {
    O::Finch::Monitor& finch = attach();
    O::Clock::Watch& watch = finch;
    O::Product::Monitor& product = finch;
    O::Reminder::Monitor& reminder = finch;
    O::User::Monitor& user = finch;
    auto const setting = [this](std::uint16_t read, orvodsim::Bytes const& value) {
        return [this, read, value] { unit->set(read, value); };
    };
    auto const none = [] {};

    struct Case {
        char const* what;
        std::function<void()> spoil, mend;
        std::function<void()> call;
        std::function<std::string(E::Abstract const&, void const*)> refused;
    } const cases[] = {
        // Given by value.
        {"a watch mode", none, none, [&] { watch.mode(O::Clock::Watch::Time2); },
         Refused(O::Clock::Watch::Time2)},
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
        {"a face mode", setting(149, {2}), setting(149, {0}), [&] { product.settings(); },
         Refused(static_cast<O::Product::Face::Mode>(6))},
        {"a volume", setting(145, {9}), setting(145, {2}), [&] { product.settings(); },
         Refused(9u)},
        {"an autolap distance", setting(123, orvodsim::Bytes(8, 0)),
         setting(123, AutolapEveryKilometre), [&] { product.settings(); },
         Refused(O::Distance::Sample(0.0))},
        {"a reminder duration", setting(97, ZeroReminder(1)), setting(97, orvodsim::Bytes(26, 0)),
         [&] { reminder.reminder(0); }, Refused(O::Duration(0u))},
        {"a reminder distance", setting(97, ZeroReminder(3)), setting(97, orvodsim::Bytes(26, 0)),
         [&] { reminder.reminder(0); }, Refused(O::Distance::Sample(0.0))},
        {"a birthday", setting(56, {1, 1, 5}), setting(56, {1, 1, 60}), [&] { user.settings(); },
         Refused(O::Date(1925, 1, 1))},
        {"a maximum heart rate", setting(53, {250}), setting(53, {190}), [&] { user.settings(); },
         Refused(static_cast<unsigned char>(250))},
        {"a seated heart rate", setting(54, {5}), setting(54, {60}), [&] { user.settings(); },
         Refused(static_cast<unsigned char>(5))},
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
