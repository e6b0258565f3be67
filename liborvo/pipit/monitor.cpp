// The Pipit monitor: its creator and registration, the unit, the logo, the
// user settings, the activity records, the exercise list with the
// per-exercise values, and the production record.
#include "liborvo/pipit/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/constants/constants.h"
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/curlew/features.h"
#include "liborvo/finch/guard.h"
#include "liborvo/net/order.h"
#include "liborvo/pipit/messages.h"
#include "liborvo/system/exception_templates.h"

#include <cstring>

namespace Orvo {
namespace Pipit {

namespace {

namespace C = ::Orvo::Curlew;

::Orvo::Gannet::Factory::Registration const
    pipitRegistration({Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

// The empty values the Pipit answers with for what it does not record,
// built when the library loads.
bool const PipitEmpties = [] {
    ::Orvo::Exercise::Empty<::Orvo::Distance::Collection>();
    ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
    ::Orvo::Exercise::Empty<Optional<float>>();
    // The value itself carries nothing; it gives the constant an initialiser, and so makes the
    // lambda run at load.
    return true;
}();

} // namespace

// The connection is kept as a plain pointer and not deleted here, so it has to outlive the
// monitor. The settings start from the Pipit's constants, so there is something to return and to
// replace before the unit has been read.
Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : identity_(identity), info_(u"Pipit", u"Orvo Pipit", u"", identification.release()),
      connection_(&connection), exercises_(identification.count()),
      production_(C::Production::Model::Pipit), records_(), logo_(),
      settings_(C::HeldSettings(Constants::Pipit::User())), read_(), lock_(), refused_() {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    // The address argument is dropped, in keeping with address(), which answers with the shared
    // empty value. The caller receives a bare pointer and with it the duty to delete the monitor.
    return new Monitor(connection, identity, ::Orvo::Petrel::Identification(identification));
}

// ---- the unit

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

// The base is named explicitly because a plain state() would call this override again without end.
long long Monitor::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Monitor::session() const {
    // The identity's first bytes are copied rather than read through a cast pointer, which could
    // break alignment and aliasing rules. They arrive in network order and are turned to the
    // host's.
    unsigned long long raw;
    std::memcpy(&raw, identity_.data(), sizeof raw);
    return ::Orvo::Net::ToHost(raw);
}

::Orvo::Monitor::Info const& Monitor::info() const {
    return info_;
}

Optional<std::vector<unsigned char>> const& Monitor::address() const {
    return ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
}

Optional<std::u16string> const& Monitor::identifier() const {
    return production_.identifier(*this);
}

::Orvo::Gannet::Identity const& Monitor::identity() const {
    return identity_;
}

// ---- logo

void Monitor::logo(Bitmap const& logo) {
    C::WriteLogo(*this, logo, logo_);
    C::ConfirmLogo(*this);
}

Bitmap const& Monitor::logo() {
    return C::ReadLogo(*this, logo_);
}

void Monitor::lock(Lock lock) {
    // The exception holds a reference, so the refused value is first stored in a member: a
    // reference to the parameter would dangle once the call unwinds. lock_ is not touched, and the
    // getter goes on answering as before.
    refused_ = lock;
    throw Exception::Argument<Lock&>(refused_, 0);
}

Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    return lock_;
}

// ---- user settings

::Orvo::User::Settings const& Monitor::settings() {
    ::Orvo::Finch::Guarded([this] {
        // The reply is assigned only after the exchange has returned, so a failed exchange leaves
        // settings_ as it was.
        C::User::Read::Command command;
        User::Read::Reply reply(command);
        C::Exchange(*this, command, reply);
        C::AssignPerson(reply, read_, settings_);
    });
    return settings_;
}

// The lambda ignores its argument and builds the command from settings_, so it relies on Replace
// having stored the new settings there before calling it. When the exchange throws, the earlier
// settings have to be back in place, as the monitor test checks.
void Monitor::settings(::Orvo::User::Settings const& settings) {
    ::Orvo::Finch::Replace(settings_, settings, [this](::Orvo::User::Settings const&) {
        User::Write::Command command(settings_);
        User::Write::Reply reply(command);
        C::Exchange(*this, command, reply);
    });
}

// ---- activity records

std::vector<::Orvo::Activity::Record> const& Monitor::records() {
    // An empty list doubles as the mark for "not read yet": a unit without any days is asked again
    // on each call, while a list with records is returned as it stands.
    if (!records_.empty())
        return records_;
    try {
        ::Orvo::Finch::Guarded([this] {
            Activity::Command command;
            Activity::Reply reply(command);
            C::Exchange(*this, command, reply);
            records_.reserve(reply.count());
            for (unsigned int k = 0; k < reply.count(); ++k)
                records_.emplace_back(Optional<unsigned int>(), reply.date(k), Optional<Time>(),
                                      reply.duration(k), Optional<Duration>(),
                                      C::Kilocalories(reply.energy(k)), Optional<unsigned int>(),
                                      Optional<::Orvo::Activity::Record::Zones>());
        });
    } catch (...) {
        // A bad date in a later record throws after earlier ones were added. Without this the next
        // call would find a list that is not empty and return the partial one as complete.
        records_.clear();
        throw;
    }
    return records_;
}

unsigned int Monitor::steps(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).steps();
}

void Monitor::reset(unsigned char) {}

// ---- exercises

std::vector<::Orvo::Exercise::Abstract*> const& Monitor::exercises() {
    // The two template arguments name the reply to decode and the exercise to build from it; own()
    // looks for that same exercise type.
    return exercises_.list<File::Reply, ::Orvo::Pipit::Exercise>(*this);
}

::Orvo::Pipit::Exercise& Monitor::own(::Orvo::Exercise::Abstract const& exercise) {
    // The list is brought up to date first, so that find() searches the current exercises. This
    // can run exchanges, and their errors reach the callers of each operation that goes through
    // here.
    exercises();
    return exercises_.find<::Orvo::Pipit::Exercise>(exercise);
}

// The reference points into the exercise object itself, so it is good only as long as the monitor
// keeps that exercise; the same holds for the zones and the consumption.
Optional<::Orvo::Distance::Sample> const&
Monitor::distance(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).distance();
}

::Orvo::Distance::Collection const& Monitor::samples(::Orvo::Exercise::Abstract const&) {
    return ::Orvo::Exercise::Empty<::Orvo::Distance::Collection>();
}

std::vector<::Orvo::Zone::Base*> const& Monitor::zones(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).zones();
}

::Orvo::Consumption::Sample const&
Monitor::consumption(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).consumption();
}

Optional<float> const& Monitor::fat(::Orvo::Exercise::Abstract const& exercise) {
    // Called for its check alone: an exercise that is not this monitor's own is refused even
    // though the answer is the same empty value for the others.
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<float>>();
}

// ---- production

::Orvo::Production::Data const& Monitor::data() {
    return production_.data(*this);
}

} // namespace Pipit
} // namespace Orvo
