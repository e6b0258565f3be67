// The Heron features: the exchange guard, user settings, power save and the
// beeper.
#include "liborvo/heron/features.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/generic.h"
#include "liborvo/heron/commands.h"
#include "liborvo/heron/exchange.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/restore.h"

#include <memory>

namespace Orvo {
namespace Heron {

namespace {

using Item = ::Orvo::Gannet::Transaction::Item;

::Orvo::Gannet::Monitor* Self(::Orvo::Gannet::Monitor const& monitor) {
    return const_cast<::Orvo::Gannet::Monitor*>(&monitor);
}

} // namespace

void Run(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Transaction& transaction) {
    // The unit may go while the exchange waits: the monitor stays until the
    // link's exception has been raised from it.
    ::Orvo::Gannet::Monitor::Occupancy const inside(monitor);
    try {
        monitor.connection().transact(transaction);
        transaction.wait();
    } catch (::Orvo::Petrel::Exception const& refused) {
        throw ::Orvo::Connection::Exception(refused);
    } catch (::Orvo::System::Canceled const& canceled) {
        monitor.handle(transaction.status(), canceled);
    } catch (::Orvo::System::Exception const& failed) {
        throw ::Orvo::Connection::Exception(failed);
    }
}

void Run(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
         ::Orvo::Gannet::Response& response) {
    ::Orvo::Gannet::Transaction transaction(Self(monitor), request, response);
    Run(monitor, transaction);
}

// ---- user settings

namespace User {

namespace {
namespace Stamped = ::Orvo::Heron::TimestampedByte::Read;
using Byte = ::Orvo::Finch::Byte::Write::Command;
using Acknowledgement = ::Orvo::Finch::Acknowledgement;

::Orvo::User::Settings BuildPrototype() {
    using ::Orvo::Height::Imperial;
    using ::Orvo::Height::Metric;
    ::Orvo::Height::Sample const shortest(Metric(90), Imperial(36));
    ::Orvo::Height::Sample const tallest(Metric(212), Imperial(84));
    ::Orvo::Weight::Sample const lightest(44.0);
    DateTime const never;
    return ::Orvo::User::Settings(
        Timestamped<Limited<Date>>(
            Limited<Date>(Date(), Limit<Date>(Date(1920, 1, 1), Date(2100, 1, 1))), never),
        // Held, so that a gender read from the unit has somewhere to go.
        Timestamped<Optional<Gender>>(Optional<Gender>(Male), never),
        Timestamped<Limited<::Orvo::Weight::Sample>>(
            Limited<::Orvo::Weight::Sample>(
                lightest, Limit<::Orvo::Weight::Sample>(lightest, ::Orvo::Weight::Sample(439.1))),
            never),
        Timestamped<Limited<::Orvo::Height::Sample>>(
            Limited<::Orvo::Height::Sample>(shortest,
                                            Limit<::Orvo::Height::Sample>(shortest, tallest)),
            never),
        Timestamped<Limited<unsigned char>>(Limited<unsigned char>(100, Limit<unsigned char>(100, 241)),
                                            never),
        Timestamped<Limited<unsigned char>>(Limited<unsigned char>(15, Limit<unsigned char>(15, 91)),
                                            never),
        Timestamped<Limited<unsigned char>>(Limited<unsigned char>(10, Limit<unsigned char>(10, 96)),
                                            never),
        Timestamped<Enum<::Orvo::Activity::Level>>(
            Enum<::Orvo::Activity::Level>(::Orvo::Activity::Low,
                                          {::Orvo::Activity::Low, ::Orvo::Activity::Moderate,
                                           ::Orvo::Activity::High, ::Orvo::Activity::Top}),
            never));
}

::Orvo::User::Settings const& TheLimits = Monitor::Prototype();

Gender Held(Optional<Gender> const& gender) {
    return gender.valid() ? gender.value() : Gender();
}

unsigned int Centimeters(::Orvo::Height::Sample const& height) {
    return height.metric().meters() * 100 + height.metric().centimeters();
}
} // namespace

::Orvo::User::Settings const& Monitor::Prototype() {
    static ::Orvo::User::Settings const prototype = BuildPrototype();
    return prototype;
}

Monitor::Monitor() : settings_(TheLimits) {}
Monitor::~Monitor() {}

::Orvo::User::Settings const& Monitor::settings() {
    Stamped::Command height(51);
    Stamped::Reply heightReply(height);
    Weight::Read::Command weight;
    Weight::Read::Reply weightReply(weight);
    ::Orvo::Finch::Birthday::Read::Command birthday;
    ::Orvo::Finch::Birthday::Read::Reply birthdayReply(birthday);
    Stamped::Command gender(58);
    Stamped::Reply genderReply(gender);
    Stamped::Command hrmax(53);
    Stamped::Reply hrmaxReply(hrmax);
    Stamped::Command hrsit(54);
    Stamped::Reply hrsitReply(hrsit);
    Vo2::Read::Command vo2;
    Vo2::Read::Reply vo2Reply(vo2);
    Stamped::Command activity(226);
    Stamped::Reply activityReply(activity);
    Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(
            this, {Item(height, heightReply), Item(weight, weightReply),
                   Item(birthday, birthdayReply), Item(gender, genderReply),
                   Item(hrmax, hrmaxReply), Item(hrsit, hrsitReply), Item(vo2, vo2Reply),
                   Item(activity, activityReply)});
        Run(*this, transaction);
        ::Orvo::Gannet::Answered(heightReply, weightReply, birthdayReply, genderReply, hrmaxReply,
                                 hrsitReply, vo2Reply, activityReply);
        // What the unit holds goes in as kept copies: a refusal of it is the
        // cause of the connection exception and must still refer to it.
        double const centimeters = heightReply.value();
        settings_.height(
            Detail::Keep(::Orvo::Height::Sample(
                ::Orvo::Height::Metric(static_cast<unsigned int>(centimeters)),
                ::Orvo::Height::Imperial(
                    static_cast<unsigned int>(::Orvo::Height::Centimeters2Inches(centimeters))))),
            heightReply.timestamp());
        settings_.weight(Detail::Keep(::Orvo::Weight::Sample(weightReply.weight())),
                         weightReply.timestamp());
        settings_.birthday(Detail::Keep(birthdayReply.date()), birthdayReply.timestamp());
        settings_.gender(genderReply.value() != 0 ? Female : Male, genderReply.timestamp());
        settings_.hrmax(Detail::Keep(hrmaxReply.value()), hrmaxReply.timestamp());
        settings_.hrsit(Detail::Keep(hrsitReply.value()), hrsitReply.timestamp());
        settings_.vo2max(Detail::Keep(vo2Reply.vo2max()), vo2Reply.timestamp());
        settings_.activity(
            Detail::Keep(static_cast<::Orvo::Activity::Level>(activityReply.value())),
            activityReply.timestamp());
    });
    return settings_;
}

void Monitor::settings(::Orvo::User::Settings const& given) {
    ::Orvo::User::Settings const previous(settings_);
    settings_ = given;
    ::Orvo::Monitor::Lock const lock(*this);
    try {
        Guarded([&] {
            ::Orvo::User::Settings const& now = settings_;
            std::vector<Item> items;
            if (now.birthday().value().value() != previous.birthday().value().value())
                items.push_back(
                    Owned<::Orvo::Finch::Birthday::Write::Command, Acknowledgement>(
                        now.birthday().value().value()));
            Gender const gender = Held(now.gender().value());
            if (gender != Held(previous.gender().value()))
                items.push_back(Owned<Byte, Acknowledgement>(
                    std::uint16_t(59), static_cast<std::uint8_t>(gender), std::uint16_t(58)));
            ::Orvo::Height::Sample const& height = now.height().value().value();
            if (height != previous.height().value().value())
                items.push_back(Owned<Byte, Acknowledgement>(
                    std::uint16_t(52), static_cast<std::uint8_t>(Centimeters(height) % 256),
                    std::uint16_t(51)));
            double const pounds = now.weight().value().value().pounds();
            if (pounds != previous.weight().value().value().pounds())
                items.push_back(
                    Owned<::Orvo::Finch::Weight::Write::Command, Acknowledgement>(pounds));
            unsigned char const hrmax = now.hrmax().value().value();
            if (hrmax != previous.hrmax().value().value())
                items.push_back(Owned<Byte, Acknowledgement>(std::uint16_t(40), hrmax,
                                                             std::uint16_t(53)));
            unsigned char const hrsit = now.hrsit().value().value();
            if (hrsit != previous.hrsit().value().value())
                items.push_back(Owned<Byte, Acknowledgement>(std::uint16_t(55), hrsit,
                                                             std::uint16_t(54)));
            items.push_back(Owned<Byte, Acknowledgement>(
                std::uint16_t(227), static_cast<std::uint8_t>(now.activity().value().value()),
                std::uint16_t(226)));
            ::Orvo::Gannet::Transaction first(this, items);
            Run(*this, first);
            Vo2::Write::Command vo2(now.vo2max().value().value());
            Vo2::Write::Reply vo2Reply(vo2);
            Run(*this, vo2, vo2Reply);
        });
    } catch (...) {
        Detail::Restore(settings_, previous);
        throw;
    }
}

} // namespace User

// ---- power save and beeper

namespace PowerSave {

Monitor::Monitor() : settings_() {}
Monitor::~Monitor() {}

::Orvo::PowerSave::Settings const& Monitor::settings() {
    Read::Command command;
    Read::Reply reply(command);
    Guarded([&] {
        Run(*this, command, reply);
        ::Orvo::Gannet::Answered(reply);
        // Built whole: set one by one, each time would be checked against the
        // other one still cached, and a unit holding them the other way round
        // could never be read.
        settings_ = ::Orvo::PowerSave::Settings(reply.enabled(), reply.off(), reply.on());
    });
    return settings_;
}

void Monitor::settings(::Orvo::PowerSave::Settings const& given) {
    ::Orvo::PowerSave::Settings copy(settings_);
    copy = given;
    Guarded([&] {
        Write::Command write(copy);
        Write::Reply written(write);
        ::Orvo::Finch::TimeOfDay::Read::Command clock;
        ::Orvo::Finch::TimeOfDay::Read::Reply clockReply(clock);
        ::Orvo::Gannet::Transaction transaction(this, {Item(write, written), Item(clock, clockReply)});
        Run(*this, transaction);
        ::Orvo::Gannet::Answered(clockReply);
        // The clock went on while the exchange ran: set it to what it shows
        // now, in whole seconds.
        DateTime const moment(clockReply.time() + static_cast<long long>(transaction.elapsed()));
        ::Orvo::Finch::TimeOfDay::Write::Command set(moment);
        ::Orvo::Finch::TimeOfDay::Write::Reply setReply(set);
        Run(*this, set, setReply);
    });
    settings_ = copy;
}

} // namespace PowerSave

namespace Sound {
Beeper::~Beeper() {}
void Beeper::beep(unsigned char sound) {
    ::Orvo::Finch::Byte::Write::Command command(22, sound);
    ::Orvo::Finch::Byte::Write::Reply reply(command);
    Run(*this, command, reply);
}
} // namespace Sound

} // namespace Heron
} // namespace Orvo
