// The Linnet monitor: its creator and registration, the unit, the exercise
// list and the per-exercise values, the fitness tests, the logo, the user
// settings, and the usage and production records.
#include "liborvo/linnet/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/constants/constants.h"
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exchange.h"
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
    return true;
}();

// The held settings before the first read: the Linnet's limits, each field
// at its first allowed value (the birthday at 1970-01-01), no change times.
::Orvo::User::Settings LinnetSettings() {
    Constants::UserLimits const& limits = Constants::Linnet::User();
    std::set<::Orvo::Activity::Level> levels;
    for (unsigned int level : *limits.activityLevels)
        levels.insert(static_cast<::Orvo::Activity::Level>(level));
    return ::Orvo::User::Settings(
        Limited<Date>(Date(), limits.birthday), Optional<Gender>(Male),
        Limited<::Orvo::Weight::Sample>(limits.weight.minimum(), limits.weight),
        Limited<::Orvo::Height::Sample>(limits.height.minimum(), limits.height),
        Limited<unsigned char>(0, *limits.maximumHeartrate),
        Limited<unsigned char>(0, *limits.sittingHeartrate),
        Limited<unsigned char>(0, *limits.vo2max),
        Enum<::Orvo::Activity::Level>(::Orvo::Activity::Low, levels));
}

} // namespace

Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : identity_(identity), info_(u"Linnet", u"Orvo Linnet", u"", identification.release()),
      connection_(&connection), exercises_(identification.count()),
      production_(C::Production::Model::Linnet), tests_(), logo_(), lock_(), refused_(),
      settings_(LinnetSettings()), read_(), counters_() {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    return new Monitor(connection, identity, ::Orvo::Petrel::Identification(identification));
}

// ---- the unit

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

long long Monitor::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Monitor::session() const {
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

// ---- exercises

std::vector<::Orvo::Exercise::Abstract*> const& Monitor::exercises() {
    return exercises_.list<File::Reply, ::Orvo::Linnet::Exercise>(*this);
}

::Orvo::Linnet::Exercise& Monitor::own(::Orvo::Exercise::Abstract const& exercise) {
    exercises();
    return exercises_.find<::Orvo::Linnet::Exercise>(exercise);
}

Range<Optional<::Orvo::Heartrate::Sample>> const&
Monitor::heartrate(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).heartrate().range();
}

::Orvo::Heartrate::Collection const& Monitor::samples(::Orvo::Exercise::Abstract const& exercise) {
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
    return ::Orvo::Exercise::Empty<T>();
}
} // namespace

Optional<Date> const& Monitor::birthday(::Orvo::Exercise::Abstract const& exercise) {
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
    if (!tests_.empty())
        return tests_;
    try {
        ::Orvo::Finch::Guarded([this] {
            C::Aptrix::Command command;
            Aptrix::Reply reply(command);
            C::Exchange(*this, command, reply);
            for (unsigned int k = 0; k < reply.count(); ++k)
                tests_.emplace_back(DateTime(reply.date(k), reply.time(k)), reply.index(k));
        });
    } catch (...) {
        tests_.clear();
        throw;
    }
    return tests_;
}

// ---- logo

void Monitor::logo(Bitmap const& logo) {
    auto const* const monochrome = dynamic_cast<::Orvo::Logo::Monochrome const*>(&logo);
    if (!monochrome)
        throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(logo), 0);
    std::unique_ptr<C::Logo::Write::Command> command;
    try {
        command = std::make_unique<C::Logo::Write::Command>(*monochrome);
    } catch (Exception::Argument<::Orvo::Logo::Monochrome&> const& refused) {
        throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(logo), 0, refused);
    }
    C::Logo::Write::Reply reply(*command);
    C::Exchange(*this, *command, reply);
    logo_.reset();
    // The unit is told to take the new logo; what it answers changes
    // nothing, since the logo has been written.
    try {
        ::Orvo::Petrel::Debug::Command debug(0, ::Orvo::Petrel::Bytes());
        ::Orvo::Petrel::Debug::Reply answer(debug, 0, 0xFFFFFFFFu);
        C::Exchange(*this, debug, answer);
    } catch (Exception::Abstract const&) {
    }
}

Bitmap const& Monitor::logo() {
    C::Logo::Read::Command command;
    C::Logo::Read::Reply reply(command);
    C::Exchange(*this, command, reply);
    logo_.reset();
    auto held = std::make_unique<::Orvo::Logo::Monochrome>(reply.width(), C::Logo::Rows);
    std::vector<bool> const pixels = reply.pixels();
    for (unsigned int y = 0; y < C::Logo::Rows; ++y)
        for (unsigned int x = 0; x < reply.width(); ++x)
            if (pixels[static_cast<std::size_t>(y) * reply.width() + x])
                held->pixel(x, y, true);
    logo_ = std::move(held);
    return *logo_;
}

void Monitor::lock(Lock lock) {
    refused_ = lock;
    throw Exception::Argument<Lock&>(refused_, 0);
}

Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    return lock_;
}

// ---- user settings

::Orvo::User::Settings const& Monitor::settings() {
    ::Orvo::Finch::Guarded([this] {
        C::User::Read::Command command;
        C::User::Read::Reply reply(command);
        C::Exchange(*this, command, reply);
        read_.birthday = reply.birthday();
        settings_.birthday(read_.birthday);
        read_.gender = static_cast<Gender>(reply.gender());
        settings_.gender(read_.gender);
        read_.weight = ::Orvo::Weight::Sample(reply.weight());
        settings_.weight(read_.weight);
        double const centimeters = reply.height();
        read_.height =
            ::Orvo::Height::Sample(::Orvo::Height::Metric(static_cast<unsigned int>(centimeters)),
                                   ::Orvo::Height::Imperial(static_cast<unsigned int>(
                                       ::Orvo::Height::Centimeters2Inches(centimeters))));
        settings_.height(read_.height);
        read_.hrmax = reply.hrmax();
        settings_.hrmax(read_.hrmax);
        read_.hrsit = reply.hrsit();
        settings_.hrsit(read_.hrsit);
        read_.vo2max = reply.vo2max();
        settings_.vo2max(read_.vo2max);
        read_.activity = static_cast<::Orvo::Activity::Level>(reply.activity());
        settings_.activity(read_.activity);
    });
    return settings_;
}

void Monitor::settings(::Orvo::User::Settings const& settings) {
    ::Orvo::Finch::Replace(settings_, settings, [this](::Orvo::User::Settings const&) {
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
    counters_ = std::make_unique<::Orvo::Usage::Counters>();
    return *counters_;
}

::Orvo::Production::Data const& Monitor::data() {
    return production_.data(*this);
}

} // namespace Linnet
} // namespace Orvo
