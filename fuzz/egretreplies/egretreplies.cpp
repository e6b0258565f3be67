// The Egret's replies as the unit sends them: the production record with
// the identifier formed from it, the sensor addresses, a memory read of the
// length it asked for, a write's acknowledgement, the logo record, the
// fitness-test results, the stamped settings, the alarm, the power-save
// schedule, the calendar event, a sport profile's record and icon, and a
// bike record, each taken over from a received message and read back.
//
// Input: one byte that picks the reply, a second byte (the count a memory
// read asked for, the sport of a sport record), then the received message:
// its code and payload as they came.
#include "liborvo/aptrix/aptrix.h"
#include "liborvo/egret/commands.h"
#include "liborvo/egret/features.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/powersave/settings.h"
#include "liborvo/system/exception.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace E = Orvo::Egret;

namespace {

// A message that parse() refuses with a library exception gives false, and the callers then skip
// the reads; any other exception passes through and ends the run. The reply must be built from its
// command before it comes here.
bool EgretTake(Orvo::Petrel::Reply& reply, std::uint8_t const* data, std::size_t size) {
    try {
        reply.parse(Orvo::Gannet::Bytes(data, size));
        return true;
    } catch (Orvo::Exception::Abstract const&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Both selector bytes must be there before they are read. An input of exactly two bytes goes
    // on with an empty message, so parse() meets that case too.
    if (size < 2)
        return 0;
    // Gives 0 to 13. There is no case 3, so that value lands in the default branch: a first byte
    // of 17 gives 17 % 14 = 3 and picks the write acknowledgement.
    std::uint8_t const pick = data[0] % 14;
    std::uint8_t const count = data[1];
    data += 2;
    size -= 2;
    switch (pick) {
    case 0: {
        E::Production::Read::Command command;
        E::Production::Read::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            // The length has to be settled by parse(), so an accepted record of another size is a
            // failure. identifier() is read outside any try block: a record that was accepted must
            // form one without throwing.
            if (reply.payload().size() != 97)
                std::abort();
            (void)reply.identifier();
        }
        break;
    }
    case 1: {
        E::SensorAddresses::Read::Command command;
        E::SensorAddresses::Read::Reply reply(command);
        if (EgretTake(reply, data, size))
            for (unsigned int slot = 0; slot < 3; ++slot)
                if (reply.address(slot).size() != 3)
                    std::abort();
        break;
    }
    case 2: {
        // The reply is built from the command that carries the count, so parse() can hold the
        // message against it. With a second byte of 16, an accepted reply must report 16; a count
        // of 0 is tried as well.
        E::Memory::Read::Command command(0x1000, count);
        E::Memory::Read::Reply reply(command);
        // Exactly what was asked for, or nothing.
        if (EgretTake(reply, data, size) && reply.count() != count)
            std::abort();
        break;
    }
    case 4: {
        E::Logo::Read::Command command;
        E::Logo::Read::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            // An accepted record may still refuse to form a picture. The abort in this block is
            // not an exception, so the handler below cannot hide a wrong size.
            try {
                Orvo::Logo::Monochrome const picture = reply.picture();
                if (picture.width() != 64 || picture.height() != 30)
                    std::abort();
            } catch (Orvo::Exception::Abstract const&) {
            }
        }
        break;
    }
    case 5: {
        E::Aptrix::Command command;
        E::Aptrix::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            // Declared outside the try block so that the check below also runs after tests() has
            // thrown, on whatever it had added by then.
            std::vector<Orvo::Aptrix::Test> tests;
            try {
                reply.tests(tests);
            } catch (Orvo::Exception::Abstract const&) {
            }
            if (tests.size() > reply.count())
                std::abort();
        }
        break;
    }
    case 6: {
        E::TimestampedByte::Read::Command command(count);
        E::TimestampedByte::Read::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            try {
                (void)reply.timestamp();
            } catch (Orvo::Exception::Abstract const&) {
            }
        }
        break;
    }
    case 7: {
        E::Vo2::Read::Command vo2;
        E::Vo2::Read::Reply vo2Reply(vo2);
        E::User::Weight::Read::Command weight;
        E::User::Weight::Read::Reply weightReply(weight);
        // Both replies are offered the same message, each through its base class pointer so that
        // the list has one element type. The results are dropped; the payload length of 7 tested
        // below decides whether a stamp is read.
        for (Orvo::Petrel::Reply* reply :
             {static_cast<Orvo::Petrel::Reply*>(&vo2Reply), static_cast<Orvo::Petrel::Reply*>(&weightReply)})
            EgretTake(*reply, data, size);
        try {
            if (vo2Reply.payload().size() == 7)
                (void)vo2Reply.timestamp();
            if (weightReply.payload().size() == 7)
                (void)weightReply.timestamp();
        } catch (Orvo::Exception::Abstract const&) {
        }
        break;
    }
    case 8: {
        E::Alarm::Read::Command command;
        E::Alarm::Read::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            (void)reply.code();
            try {
                Orvo::Time const at = reply.time();
                // 23:59:00 is the latest time that passes. A time with seconds other than zero
                // counts as a failure, not as a refusal.
                if (at.hour() > 23 || at.minute() > 59 || at.second() != 0)
                    std::abort();
            } catch (Orvo::Exception::Abstract const&) {
            }
        }
        break;
    }
    case 9: {
        E::PowerSave::Read::Command command;
        E::PowerSave::Read::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            try {
                // Built whole, as the power-save read does.
                Orvo::PowerSave::Settings const settings(reply.enabled(), reply.lcd_off_time(),
                                                         reply.lcd_on_time());
                // Equal off and on times must be refused while the settings are constructed if the
                // schedule is enabled. With it disabled, equal times are let through.
                if (settings.lcd_onoff_enabled() &&
                    settings.lcd_off_time() == settings.lcd_on_time())
                    std::abort();
            } catch (Orvo::Exception::Abstract const&) {
            }
        }
        break;
    }
    case 10: {
        E::Calendar::Read::Command command;
        E::Calendar::Read::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            (void)reply.enabled();
            // Read outside a try block, so the name of an accepted event must not throw, whereas
            // the date below may be refused. An event that is not defined has to give an empty
            // name.
            std::u16string const name = reply.name();
            if (!reply.defined() && !name.empty())
                std::abort();
            try {
                (void)reply.date();
            } catch (Orvo::Exception::Abstract const&) {
            }
        }
        break;
    }
    case 11: {
        E::Sport::Read::Command command(count);
        E::Sport::Read::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            // The size check comes first because payload()[0] is read further down and needs at
            // least one byte.
            if (reply.payload().size() != 256 || reply.name().size() > 14)
                std::abort();
            (void)reply.type();
            (void)reply.equipment();
            (void)reply.hr();
            (void)reply.calibration();
            // The range test is written as a negation so that a NaN, for which both comparisons
            // are false, aborts too. The ends 0.1 and 99.941 themselves pass.
            double const km = reply.distance().kilometers();
            if (!(km >= 0.1 && km <= 99.941))
                std::abort();
            // Whatever the sport and the icon's width, the five marks.
            if (reply.sensors(count, reply.payload()[0]).size() != 5)
                std::abort();
        }
        break;
    }
    case 12: {
        E::Icon::Read::Command command(count);
        E::Icon::Read::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            // bitmap() may refuse an icon that parse() accepted; if it returns, it must hold 61 *
            // 43 = 2623 pixels.
            try {
                // Drawn whole into the 61 x 43 picture, or refused.
                if (reply.bitmap().size() != 61u * 43u)
                    std::abort();
            } catch (Orvo::Exception::Abstract const&) {
            }
        }
        break;
    }
    case 13: {
        E::Equipment::Read::Command command(count);
        E::Equipment::Read::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            if (reply.payload().size() != 62 || reply.name().size() > 15)
                std::abort();
            double const cm = reply.wheelPerimeter();
            // The upper bound is 65535 / 10. As with the distance above, the negated test also
            // catches a NaN.
            if (!(cm >= 0.0 && cm <= 6553.5))
                std::abort();
            (void)reply.recording();
            bool const used = reply.used();
            // Runs past the two sensor types the record knows, on purpose: for the others the
            // accessors must still answer, with a state from -1 to 1 and an empty address, instead
            // of throwing.
            for (std::uint32_t type = 0; type < 9; ++type) {
                std::int32_t const state = reply.sensorState(type);
                if (state < -1 || state > 1)
                    std::abort();
                std::size_t const length = reply.sensorAddress(type).size();
                bool const known = type == E::Equipment::SpeedSensor ||
                                   type == E::Equipment::CadenceSensor;
                // Three address bytes for the speed and cadence sensors, none for the other types,
                // whether or not the record is in use.
                if (length != (known ? 3u : 0u))
                    std::abort();
                // Caught inside the loop, so a stamp refused for one type does not keep the
                // remaining types from being checked.
                try {
                    (void)reply.sensorTimestamp(type);
                } catch (Orvo::Exception::Abstract const&) {
                }
            }
            try {
                // A default-constructed DateTime stands for no change time. The check goes one way
                // only: a record in use may also give that value.
                Orvo::DateTime const latest = reply.timestamp();
                // A record not in use has no change time.
                if (!used && !(latest == Orvo::DateTime()))
                    std::abort();
            } catch (Orvo::Exception::Abstract const&) {
            }
        }
        break;
    }
    // Reached by pick 3 alone. The acknowledgement is parsed against a command with an empty
    // payload, and nothing is read back, so the result is dropped: the message is either taken or
    // refused with a library exception.
    default: {
        Orvo::Petrel::Debug::Command command(0x007C, Orvo::Gannet::Bytes());
        E::Autolap::Write::Reply reply(command);
        EgretTake(reply, data, size);
        break;
    }
    }
    return 0;
}
