// The Linnet monitor: its creator and registration, the unit, the exercise
// list and the per-exercise values, the fitness tests, the logo, the user
// settings, and the usage and production records.
#include "liborvo/linnet/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/constants/constants.h"
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/curlew/features.h"
#include "liborvo/curlew/settings.h"
#include "liborvo/finch/guard.h"
#include "liborvo/linnet/messages.h"
#include "liborvo/net/order.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/restore.h"

#include <cstring>

namespace Orvo {
namespace Linnet {

namespace {

namespace C = ::Orvo::Curlew;

::Orvo::Gannet::Factory::Registration const registration({Monitor::LinkType, Monitor::MonitorType},
                                                         &Monitor::create);

// The empty values the Linnet answers with for what it does not record,
// built when the library loads.
bool const LinnetEmpties = [] {
    ::Orvo::Exercise::Empty<::Orvo::Heartrate::Collection>();
    ::Orvo::Exercise::Empty<::Orvo::Heartrate::Series>();
    ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
    ::Orvo::Exercise::Empty<Optional<Date>>();
    ::Orvo::Exercise::Empty<Optional<Gender>>();
    ::Orvo::Exercise::Empty<Optional<::Orvo::Weight::Sample>>();
    ::Orvo::Exercise::Empty<Optional<::Orvo::Height::Sample>>();
    ::Orvo::Exercise::Empty<Optional<unsigned int>>();
    // The value itself means nothing. It gives the constant an initializer, and that is what runs
    // the lambda at load time.
    return true;
}();

} // namespace

// Only the connection's address is kept, so the connection must outlive the monitor. The number of
// exercise entries is fixed here from the identification, and settings_ starts out bound to the
// Linnet's limits, which later reads and writes of the settings go through.
Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : identity_(identity), info_(u"Linnet", u"Orvo Linnet", u"", identification.release()),
      connection_(&connection), exercises_(identification.count()),
      production_(C::Production::Model::Linnet), tests_(), logo_(), lock_(), refused_(),
      settings_(C::HeldSettings(Constants::Linnet::User())), read_(), counters_() {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    // The parsed identification is a temporary that lasts until the constructor returns, so the
    // monitor must take what it needs from it there. The new monitor is handed out as a raw
    // pointer and nothing here keeps it.
    return new Monitor(connection, identity, ::Orvo::Petrel::Identification(identification));
}

// ---- the unit

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

// The qualified call reaches the base's version; an unqualified one would come back here and never
// end.
long long Monitor::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Monitor::session() const {
    // The session number is the leading bytes of the identity, as many as raw holds, put into host
    // order. The identity must be at least that long.
    unsigned long long raw;
    // Copying the bytes avoids reading them through a cast pointer, which could break alignment
    // and aliasing rules.
    std::memcpy(&raw, identity_.data(), sizeof raw);
    return ::Orvo::Net::ToHost(raw);
}

::Orvo::Monitor::Info const& Monitor::info() const {
    return info_;
}

// Callers get a reference, so the empty value has to be a lasting shared object and not a local
// one.
Optional<std::vector<unsigned char>> const& Monitor::address() const {
    return ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
}

// This const method may still read from the unit and store the result, which is why production_ is
// mutable.
Optional<std::u16string> const& Monitor::identifier() const {
    return production_.identifier(*this);
}

::Orvo::Gannet::Identity const& Monitor::identity() const {
    return identity_;
}

// ---- exercises

std::vector<::Orvo::Exercise::Abstract*> const& Monitor::exercises() {
    return exercises_.list<File::Reply, ::Orvo::Linnet::Exercise>(*this);
}

::Orvo::Linnet::Exercise& Monitor::own(::Orvo::Exercise::Abstract const& exercise) {
    // Listing comes first so that find() searches entries that are already built. It also means
    // that a failed read throws here, before the exercise is checked, and that a plain getter can
    // cause exchanges with the unit.
    exercises();
    return exercises_.find<::Orvo::Linnet::Exercise>(exercise);
}

// The result refers into the exercise held by exercises_, so it lasts no longer than that exercise
// does.
Range<Optional<::Orvo::Heartrate::Sample>> const&
Monitor::heartrate(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).heartrate().range();
}

::Orvo::Heartrate::Collection const& Monitor::samples(::Orvo::Exercise::Abstract const& exercise) {
    // Called only for its check: a foreign exercise is refused even though the answer is the same
    // for every exercise.
    own(exercise);
    return ::Orvo::Exercise::Empty<::Orvo::Heartrate::Collection>();
}

::Orvo::Heartrate::Series const& Monitor::series(::Orvo::Exercise::Abstract const&) {
    return ::Orvo::Exercise::Empty<::Orvo::Heartrate::Series>();
}

::Orvo::Consumption::Sample const&
Monitor::consumption(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).consumption();
}

Optional<float> const& Monitor::fat(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).fat();
}

std::vector<::Orvo::Zone::Base*> const& Monitor::zones(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).zones();
}

namespace {
// What the Linnet records of the user with an exercise: the maximum heart
// rate alone.
template <typename T>
T const& Unrecorded() {
    // The types asked for below are also listed in LinnetEmpties. A getter added with a new type
    // needs its entry there too, or its empty value is not among those built at load time.
    return ::Orvo::Exercise::Empty<T>();
}
} // namespace

Optional<Date> const& Monitor::birthday(::Orvo::Exercise::Abstract const& exercise) {
    // As in samples(), the result is dropped and only the refusal matters. The other unrecorded
    // values below follow the same pattern.
    own(exercise);
    return Unrecorded<Optional<Date>>();
}

Optional<Gender> const& Monitor::gender(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return Unrecorded<Optional<Gender>>();
}

Optional<::Orvo::Weight::Sample> const&
Monitor::weight(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return Unrecorded<Optional<::Orvo::Weight::Sample>>();
}

Optional<::Orvo::Height::Sample> const&
Monitor::height(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return Unrecorded<Optional<::Orvo::Height::Sample>>();
}

// The one value about the user that comes from the record, so it is taken from the exercise
// itself.
Optional<unsigned int> const& Monitor::hrmax(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).hrmax();
}

Optional<unsigned int> const& Monitor::hrsit(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return Unrecorded<Optional<unsigned int>>();
}

Optional<unsigned int> const& Monitor::vo2max(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return Unrecorded<Optional<unsigned int>>();
}

// ---- fitness tests

std::vector<::Orvo::Aptrix::Test> const& Monitor::tests() {
    return C::ReadTests<Aptrix::Reply>(*this, tests_);
}

// ---- logo

void Monitor::logo(Bitmap const& logo) {
    C::WriteLogo(*this, logo, logo_);
    // Reached only when the write did not throw, so a refused or failed logo is never followed by
    // the debug exchange.
    C::ConfirmLogo(*this);
}

Bitmap const& Monitor::logo() {
    return C::ReadLogo(*this, logo_);
}

void Monitor::lock(Lock lock) {
    // The exception holds a reference to the refused value. The parameter is gone by the time a
    // handler looks at it, so the value is first put in a member. A later refusal overwrites it,
    // and an earlier exception still held would then show the new value.
    refused_ = lock;
    throw Exception::Argument<Lock&>(refused_, 0);
}

// Since every lock value is refused, lock_ keeps the state the constructor gave it.
Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    return lock_;
}

// ---- user settings

::Orvo::User::Settings const& Monitor::settings() {
    ::Orvo::Finch::Guarded([this] {
        C::User::Read::Command command;
        C::User::Read::Reply reply(command);
        C::Exchange(*this, command, reply);
        // Assigning inside the guarded call lets a value refused by the limits surface as the
        // connection exception, just as a failed exchange does.
        C::Assign(reply, read_, settings_);
    });
    // Reached only when both the exchange and the assignment succeeded; otherwise the exception
    // has already left the method.
    return settings_;
}

void Monitor::settings(::Orvo::User::Settings const& settings) {
    ::Orvo::Finch::Replace(settings_, settings, [this](::Orvo::User::Settings const&) {
        // The command is built from settings_ and not from the lambda's argument, so it depends on
        // Replace having put the new values there before calling it.
        C::User::Write::Command command(settings_);
        C::User::Write::Reply reply(command);
        C::Exchange(*this, command, reply);
    });
}

// ---- usage and production

::Orvo::Usage::Counters const& Monitor::counters() {
    Usage::Command command;
    Usage::Reply reply(command);
    C::Exchange(*this, command, reply);
    // The counters are replaced only after the exchange succeeded, so a failure leaves the earlier
    // object in place. A success destroys that object, and references returned by earlier calls
    // become invalid.
    counters_ = std::make_unique<::Orvo::Usage::Counters>();
    return *counters_;
}

::Orvo::Production::Data const& Monitor::data() {
    // Uses the same keeper as identifier(), so both answers come from one production record.
    return production_.data(*this);
}

} // namespace Linnet
} // namespace Orvo
