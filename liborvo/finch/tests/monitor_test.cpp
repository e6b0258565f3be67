// The Finch monitor mounted through the device-service simulator's Finch
// emulator: what the creator builds, the identifier, the clock, the guards
// and the casts.
#include "liborvo/finch/tests/mounted.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/powersave/monitor.h"
#include "liborvo/monitor/mounter.h"
#include "liborvo/monitor/tests/standin.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/product/monitor.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/tests/scratch.h"
#include "liborvo/user/monitor.h"
#include "liborvo/user/recorder.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace FinchTest;

TEST_F(Mounted, OnlyAUnitWithAnAddressIsMountedAndItSaysWhatItIs) {
    // Attached first, so that the count of 1 below shows this unit was passed over.
    ASSERT_TRUE(sim.attach(Finch(2, {}))); // no address: no monitor
    O::Finch::Monitor& finch = attach();
    EXPECT_EQ(mounter->count(), 1u);
    EXPECT_EQ(finch.info().model(), u"Finch");
    EXPECT_EQ(finch.info().name(), u"Orvo Finch");
    EXPECT_EQ(finch.info().serial(), u"");
    // Each release byte takes two decimal digits, the last byte being the most significant: 01 02
    // 03 04 gives 4 * 1000000 + 3 * 10000 + 2 * 100 + 1.
    EXPECT_EQ(finch.info().release(), 4030201u);
    EXPECT_EQ(finch.session(), Channel);
    EXPECT_EQ(*finch.address(), std::vector<unsigned char>(Address.begin(), Address.end()));
    EXPECT_TRUE(unit->log().empty()); // mounting sends nothing
}

TEST_F(Mounted, TheIdentifierComesFromOneProductionRead) {
    // 01 08 00 00 | 00 00 00 00 | 00 00 in Ascii85.
    unit->setSerial({0, 0, 0, 0, 0, 0, 0});
    O::Finch::Monitor& finch = attach();
    // The first read fails, and the failure must not be remembered as an identifier. The count of
    // code 16 is 1 after it, 2 after the next call, and still 2 after the last, which is answered
    // from what the monitor kept.
    unit->failRequest(1);
    EXPECT_EQ(Cause([&] { finch.identifier(); }), "class Orvo::Petrel::Underflow");
    EXPECT_EQ(unit->count(16), 1u);
    // Ascii85 makes five characters from four bytes, shortens a group of four zero bytes to z, and
    // gives three characters for the two bytes left over: 5 + 1 + 3 = 9.
    EXPECT_EQ(*finch.identifier(), u"!=/Z*z!!!");
    EXPECT_EQ(*finch.identifier(), u"!=/Z*z!!!");
    EXPECT_EQ(unit->count(16), 2u);
}

TEST_F(Mounted, TheClockReadMakesUpForHalfTheRoundTrip) {
    O::Finch::Monitor& finch = attach();
    unit->setClock({2009, 5, 1, 12, 0, 0}, true);
    unit->setLatency(std::chrono::milliseconds(4000));
    // A steady clock, so that an adjustment of the host's time during the wait cannot spoil the
    // measurement.
    auto const began = std::chrono::steady_clock::now();
    O::DateTime const read = finch.datetime().value();
    auto const took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - began)
                          .count();
    ASSERT_GE(took, 4000);
    // Moved on by half the round trip (of at least 4 s), whole seconds kept.
    O::DateTime const base(2009, 5, 1, 12, 0, 0);
    // Half of at least 4 s is at least 2 s. The upper bound uses the time measured around the
    // whole call, which cannot be shorter than the round trip inside it: 4100 ms would allow up to
    // 2.05 s.
    EXPECT_GE(read, O::DateTime(2009, 5, 1, 12, 0, 2));
    EXPECT_LE(read, O::DateTime(static_cast<long long>(base) + static_cast<long long>(took) / 2));
}

TEST_F(Mounted, TheClockStaysInsideItsLimit) {
    O::Finch::Monitor& finch = attach();
    finch.datetime(O::DateTime(2010, 3, 4, 5, 6, 7));
    EXPECT_EQ(unit->clock().year, 2010);
    // Taken after the accepted write, so that an equal size later proves both refused values were
    // stopped before a request went out. The second of them is one second below the minimum.
    auto const sent = unit->log().size();
    EXPECT_THROW(finch.datetime(O::DateTime(2175, 1, 1, 0, 0, 0)),
                 O::Exception::Argument<O::DateTime&>);
    EXPECT_THROW(finch.datetime(O::DateTime(1999, 12, 31, 23, 59, 59)),
                 O::Exception::Argument<O::DateTime&>);
    EXPECT_EQ(unit->log().size(), sent);

    // A reading outside the limit is refused too, but only once the unit has answered, so the log
    // grows by one. The following read succeeds, so the refused value does no lasting harm.
    unit->setClock({2099, 6, 1, 0, 0, 0}, true);
    EXPECT_THROW(finch.datetime(), O::Exception::Argument<O::DateTime&>);
    EXPECT_EQ(unit->log().size(), sent + 1); // the read itself went out
    unit->setClock({2012, 7, 8, 9, 10, 11}, true);
    O::Limited<O::DateTime> const& read = finch.datetime();
    EXPECT_EQ(read.value(), O::DateTime(2012, 7, 8, 9, 10, 11));
    EXPECT_EQ(read.limit().minimum(), O::DateTime(2000, 1, 1, 0, 0, 0));
}

TEST_F(Mounted, TheClockSystemIsTheUnitsTwelveHourFlag) {
    O::Finch::Monitor& finch = attach();
    finch.system(O::Clock::H12);
    EXPECT_TRUE(unit->twelveHour());
    // The read-back travels as a follower of the write and not as an entry of its own, so the last
    // log entry is still the write.
    EXPECT_EQ(unit->log().back().payload, (orvodsim::Bytes{1, 0, 0, 0}));
    EXPECT_EQ(unit->log().back().followers.size(), 1u); // the read-back
    finch.system(O::Clock::H24);
    EXPECT_FALSE(unit->twelveHour());
    EXPECT_EQ(finch.system().value(), O::Clock::H24);

    auto const sent = unit->log().size();
    // The cast makes a value that is neither H12 nor H24. It is refused before sending, as the
    // unchanged log size shows.
    EXPECT_THROW(finch.system(static_cast<O::Clock::System>(13)),
                 O::Exception::Argument<O::Clock::System&>);
    EXPECT_EQ(unit->log().size(), sent);

    // A failed write puts the previous value back.
    unit->distort(FinchDevice::Distortion::Long);
    EXPECT_EQ(Cause([&] { finch.system(O::Clock::H12); }), "class Orvo::Petrel::Overflow");
    // A failed read throws as well, instead of answering with the value the monitor holds.
    unit->failRequest(1);
    EXPECT_THROW(finch.system(), O::Connection::Exception);
}

TEST_F(Mounted, TheGuardsTurnBadRepliesIntoConnectionFailures) {
    O::Finch::Monitor& finch = attach();
    // Each distortion has its own cause: a short reply gives Underflow, a long one Overflow and a
    // wrong code Inconsistency. All of them reach the caller wrapped in a connection exception,
    // for writes as well as reads.
    unit->distort(FinchDevice::Distortion::Short);
    EXPECT_EQ(Cause([&] { finch.datetime(); }), "class Orvo::Petrel::Underflow");
    unit->distort(FinchDevice::Distortion::Long);
    EXPECT_EQ(Cause([&] { finch.datetime(O::DateTime(2010, 1, 1, 0, 0, 0)); }),
              "class Orvo::Petrel::Overflow");
    unit->distort(FinchDevice::Distortion::WrongCode);
    EXPECT_EQ(Cause([&] { finch.system(); }), "class Orvo::Petrel::Inconsistency");
    unit->distort(FinchDevice::Distortion::Long);
    EXPECT_EQ(Cause([&] { finch.identifier(); }), "class Orvo::Petrel::Overflow");
}

TEST_F(Mounted, WhatOnlyTheMonitorKeepsSendsNothing) {
    O::Finch::Monitor& finch = attach();
    // Even Time1, the mode that mode() reports two lines down, is refused when it is set.
    EXPECT_THROW(finch.mode(O::Clock::Watch::Time1), O::Exception::Argument<O::Clock::Watch::Mode&>);
    EXPECT_THROW(finch.firstday(O::DayOfWeek::Monday), O::Exception::Argument<O::DayOfWeek&>);
    EXPECT_EQ(finch.mode().value(), O::Clock::Watch::Time1);
    // The dual time can be set, unlike the mode, but it lives only in the monitor: one hour in
    // milliseconds is read back without a request.
    finch.dualtime(O::Duration(3600000u));
    EXPECT_EQ(finch.dualtime().value(), 3600000);
    EXPECT_EQ(finch.alarms(), 0u);
    try {
        finch.alarm(0);
        // Without this line a call that returned normally would let the test pass.
        ADD_FAILURE() << "alarm 0 read";
    } catch (O::Exception::OutOfRange<unsigned int> const& e) {
        EXPECT_EQ(e.value(), 0u);
        // With no alarms the maximum is 0, the same as the refused index, so callers must test
        // alarms() and not compare an index with this limit.
        EXPECT_EQ(e.limit().maximum(), 0u);
    }
    EXPECT_THROW(finch.alarm(0, O::Clock::Alarm()), O::Exception::OutOfRange<unsigned int>);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Mounted, CastsReachEveryInterfaceAndLocksReachTheService) {
    O::Finch::Monitor& finch = attach();
    // The casts start from the abstract base, as a caller would who knows only that type. A
    // pointer cast gives null for an interface the object lacks, where a reference cast would
    // throw.
    O::Monitor::Abstract& monitor = finch;
    EXPECT_NE(dynamic_cast<O::User::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::User::Recorder*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Clock::Watch*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Logo::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Exercise::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Focus::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Consumption::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Speed::Velocimeter*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Pace::Counter*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Circuit::Timer*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Heartrate::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Distance::Odometer*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Cadence::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Altitude::Altimeter*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Temperature::Thermometer*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Power::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Equipment::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Reminder::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Gannet::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Sound::Beeper*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Usage::Monitor*>(&monitor), nullptr);
    EXPECT_NE(dynamic_cast<O::Product::Monitor*>(&monitor), nullptr);
    // Not Finch capabilities.
    EXPECT_EQ(dynamic_cast<O::PowerSave::Monitor*>(&monitor), nullptr);
    EXPECT_EQ(dynamic_cast<O::Exercise::Scheduler*>(&monitor), nullptr);
    // A successful cast does not promise that the calls work: the usage interface is there, but
    // its counters are refused as unsupported.
    EXPECT_THROW(dynamic_cast<O::Usage::Monitor&>(monitor).counters(),
                 O::Exception::Unsupported<void>);
    auto const sent = unit->log().size();
    // The sensors come with the equipment profiles: this list is always empty.
    auto& product = dynamic_cast<O::Product::Monitor&>(monitor);
    EXPECT_TRUE(product.sensors().empty());
    // Both calls return a reference to the same list, and the log size below shows that neither
    // asks the unit.
    EXPECT_EQ(&product.sensors(), &product.sensors());
    EXPECT_EQ(unit->log().size(), sent);

    // Rebuilt with the key and address that attach() uses, so that the hints looked up belong to
    // this unit.
    orvodsim::Identity const identity = Finch(1, Address).identity();
    // Lock hints are sent without an answer and may arrive after the call has returned, so the
    // level is polled every 5 ms until it matches or the patience runs out, which gives false.
    auto const level = [&](int wanted) {
        auto const until = std::chrono::steady_clock::now() + Patience;
        while (sim.hints(identity).lockLevel != wanted) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    };
    {
        // The lock lasts as long as this block: the level is 1 while it exists and falls back to 0
        // when it is destroyed.
        O::Monitor::Lock lock(monitor);
        EXPECT_TRUE(level(1));
    }
    EXPECT_TRUE(level(0));
    // One hint for taking the lock and one for releasing it. Waiting for level 0 first makes sure
    // that the second has arrived before they are counted.
    EXPECT_EQ(sim.hints(identity).locks, 2u);
}
