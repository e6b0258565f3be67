// The Heron features: the exchange guard, user settings, power save and the
// beeper.
#include "liborvo/heron/features.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/common.h"
#include "liborvo/finch/features.h"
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

::Orvo::User::Settings const& Monitor::Prototype() {
    return ::Orvo::Finch::Common::UserTemplate();
}

Monitor::Monitor() : settings_(Prototype()) {}
Monitor::~Monitor() {}

::Orvo::User::Settings const& Monitor::settings() {
    ::Orvo::Finch::Common::ReadUser(*this, settings_);
    return settings_;
}

void Monitor::settings(::Orvo::User::Settings const& given) {
    ::Orvo::Finch::Common::WriteUser(*this, settings_, given, false);
}

} // namespace User

// ---- power save and beeper

namespace PowerSave {

Monitor::Monitor() : settings_() {}
Monitor::~Monitor() {}

::Orvo::PowerSave::Settings const& Monitor::settings() {
    ::Orvo::Finch::Common::ReadPowerSave(*this, settings_);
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
    ::Orvo::Finch::Common::Beep(*this, sound);
}
} // namespace Sound

} // namespace Heron
} // namespace Orvo
