// The watch and logo pages' mounted units and their creator.
#include "corvid/settings/tests/watchlogokit.h"

#include "corvid/presence/hrmlocal.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"

namespace WatchLogoKit {

namespace {

// Gives the page tests a mounted monitor whose clock, logo and product values live in plain
// memory. A registration ties the creator function to a link type and unit type; mountUnit() asks
// the service for that pair and then casts the monitor it gets back to the feature interfaces.
// Logged setters note their name before they touch the value, so a refused write leaves the old
// value standing. Tests may also reach the public members directly, which bypasses the log and the
// read count. Starting values are put in with replace(), since assigning to a holder would be
// checked against its old choices.
class WatchLogoUnit : public O::Gannet::Monitor,
                      public ClockFeature,
                      public LogoFeature,
                      public ProductFeature {
public:
    WatchLogoUnit(O::Gannet::Connection& connection, const O::Gannet::Identity& identity,
                  const O::Optional<std::vector<unsigned char>>& address)
        : connection_(connection),
          identity_(identity),
          address_(address),
          identifier_(u"KIT-WATCH"),
          info_(u"WatchKit", u"Kit watch", u"", 1) {}

    O::Gannet::Connection& connection() const override { return connection_; }
    const O::Gannet::Identity& identity() const override { return identity_; }
    std::uint64_t session() const override { return O::Gannet::Session(identity_); }
    const O::Monitor::Info& info() const override { return info_; }
    const O::Optional<std::vector<unsigned char>>& address() const override { return address_; }
    const O::Optional<std::u16string>& identifier() const override { return identifier_; }

private:
    // Only a reference is kept, so the connection has to outlive the unit; the identity and the
    // address below are the unit's own copies.
    O::Gannet::Connection& connection_;
    const O::Gannet::Identity identity_;
    const O::Optional<std::vector<unsigned char>> address_;
    const O::Optional<std::u16string> identifier_;
    const O::Monitor::Info info_;
};

O::Gannet::Monitor* watchLogoKitMount(O::Gannet::Connection& connection, const O::Gannet::Identity& identity,
                                      O::Optional<std::vector<unsigned char>> address,
                                      const O::Gannet::Bytes&) {
    // Ownership of the new unit passes to the caller with the bare pointer; nothing in this code
    // deletes it.
    return new WatchLogoUnit(connection, identity, address);
}

// Built with the namespace's static objects, and kept beside mountUnit() so that a test which
// links one gets the other.
const O::Gannet::Factory::Registration watchLogoKitRegistration({SyncKit::KitLinkType, kClockFaceLogoUnit},
                                                                &watchLogoKitMount);

O::Limit<O::DateTime> watchLogoKitYears() {
    return O::Limit<O::DateTime>(O::DateTime(2000, 1, 1, 0, 0, 0), O::DateTime(2099, 1, 1, 23, 59, 59));
}

} // namespace

// The order matters: a hook that throws ends the write before it is judged or listed, and a
// refused name never reaches the list. With "dualtime" failing, a page save leaves the list ending
// at "mode".
void WriteLog::note(const std::string& name) {
    if (hook)
        hook(name);
    if (name == failing)
        throw O::Exception::Unsupported<>();
    writes.push_back(name);
}

ClockFeature::ClockFeature() {
    // The members already exist here, as replace() has to destroy a live object before it builds
    // the next one in its place.
    reset();
}

void ClockFeature::reset() {
    replace(mode_, O::Enum<Mode>(Time1, {Time1, Time2}));
    replace(datetime_, O::Limited<O::DateTime>(O::DateTime(2010, 3, 1, 12, 0, 0), watchLogoKitYears()));
    // The first number is the step, half an hour in milliseconds, so the present value is set
    // separately. One hour lies on that grid: (3600000 + 86400000) / 1800000 = 50 steps above the
    // lower limit.
    replace(dualtime_, O::Limited<long long>(1800000, O::Limit<long long>(-86400000, 84600000)));
    dualtime_.value(3600000);
    replace(system_, O::Enum<O::Clock::System>(O::Clock::H24, {O::Clock::H12, O::Clock::H24}));
    replace(firstday_, O::Enum<O::DayOfWeek>(O::Monday, {O::Monday, O::Saturday, O::Sunday}));
    replace(format_, O::Clock::Format(O::Enum<std::u16string>(u"ddmmyy", {u"ddmmyy", u"mmddyy", u"yymmdd"}),
                                      O::Enum<unsigned short>(u'.', {u'.', u'/', u'-'})));
    alarms_ = 1;
    replace(alarm_, O::Clock::Alarm(true, O::Clock::Alarm::Moment(O::Time(7, 30, 0), O::Duration(60000u)),
                                    O::Enum<O::Clock::Alarm::Repeat>(
                                        O::Clock::Alarm::Daily,
                                        {O::Clock::Alarm::Once, O::Clock::Alarm::Daily, O::Clock::Alarm::Workdays})));
}

void ClockFeature::mode(Mode mode) {
    clockLog.note("mode");
    mode_.value(mode);
}

void ClockFeature::datetime(const O::DateTime& datetime) {
    clockLog.note("datetime");
    datetime_.value(datetime);
}

// Counts calls through the interface only; a test that looks at datetime_ itself leaves the count
// alone, so the count shows what the page read.
const O::Limited<O::DateTime>& ClockFeature::datetime() {
    ++dateTimeReads;
    return datetime_;
}

void ClockFeature::dualtime(long long offset) {
    clockLog.note("dualtime");
    dualtime_.value(offset);
}

void ClockFeature::system(O::Clock::System system) {
    clockLog.note("system");
    system_.value(system);
}

void ClockFeature::firstday(O::DayOfWeek day) {
    clockLog.note("firstday");
    firstday_.value(day);
}

void ClockFeature::format(const O::Clock::Format& format) {
    clockLog.note("format");
    format_ = format;
}

void ClockFeature::alarm(unsigned int index, const O::Clock::Alarm& alarm) {
    // The index is checked before the write is noted, so a bad one leaves no log entry. With one
    // alarm only index 0 passes; with alarms_ at 0 every index is refused.
    if (index >= alarms_)
        throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, alarms_));
    clockLog.note("alarm");
    alarm_ = alarm;
}

const O::Clock::Alarm& ClockFeature::alarm(unsigned int index) {
    if (index >= alarms_)
        throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, alarms_));
    return alarm_;
}

void LogoFeature::logo(const O::Bitmap& logo) {
    logoLog.note("logo");
    // The cast to a reference throws std::bad_cast for a bitmap of another kind; by then the write
    // is already in the log, but logo_ is unchanged.
    logo_ = dynamic_cast<const O::Logo::Monochrome&>(logo);
}

ProductFeature::ProductFeature()
    : settings_(O::Limited<std::u16string>(),
                O::Timestamped<O::Optional<O::Product::Face>>(O::Optional<O::Product::Face>(O::Product::Face(
                    O::Enum<O::Product::Face::Mode>(O::Product::Face::ShowDate,
                                                    {O::Product::Face::ShowDate, O::Product::Face::ShowLogo,
                                                     static_cast<O::Product::Face::Mode>(6),
                                                     static_cast<O::Product::Face::Mode>(9)}))))) {}

void ProductFeature::settings(const O::Product::Settings& settings) {
    productLog.note("settings");
    settings_ = settings;
}

Unit mountUnit(SyncKit::Service& service, std::uint64_t session, bool bare) {
    // Only the low eight bits of the session reach the number and the last byte, so sessions 1 and
    // 257 would share both.
    orvodsim::Mount mount = SyncKit::kitMount(
        session, static_cast<std::uint8_t>(session),
        bare ? SyncKit::KitBare : static_cast<SyncKit::KitMonitorType>(kClockFaceLogoUnit), "WatchKit",
        {0x0e, static_cast<std::uint8_t>(session)});
    HRMLocal* handle = service.mount(mount);
    Unit unit;
    if (!handle)
        return unit;
    unit.monitor = handle->monitor();
    // These casts go sideways from the monitor to interfaces it may not have. A bare unit
    // therefore keeps its monitor and gets null features, and callers have to check the one they
    // need.
    unit.clock = dynamic_cast<ClockFeature*>(unit.monitor);
    unit.logo = dynamic_cast<LogoFeature*>(unit.monitor);
    unit.product = dynamic_cast<ProductFeature*>(unit.monitor);
    return unit;
}

} // namespace WatchLogoKit
