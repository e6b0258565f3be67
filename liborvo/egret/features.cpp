// The Egret features: the user and product settings, the logo and the
// fitness tests, and those not served yet, whose operations refuse.
#include "liborvo/egret/features.h"

#include "liborvo/finch/common.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/system/exception.h"


namespace Orvo {
namespace Egret {

namespace {
[[noreturn]] void EgretNotYet() {
    throw ::Orvo::Exception::Unsupported<void>();
}
} // namespace

::Orvo::User::Settings const& User::Monitor::Prototype() {
    return ::Orvo::Finch::Common::UserTemplate();
}

User::Monitor::Monitor() : settings_(Prototype()), filled_(false) {}
User::Monitor::~Monitor() {}

void User::Monitor::settings(::Orvo::User::Settings const& given) {
    // Until the cache holds the unit's values, a field that equals its
    // starting value may still differ on the unit: send every one.
    ::Orvo::Finch::Common::WriteUser(*this, settings_, given, !filled_);
    filled_ = true;
}

::Orvo::User::Settings const& User::Monitor::settings() {
    ::Orvo::Finch::Common::ReadUser(*this, settings_);
    filled_ = true;
    return settings_;
}

Sport::Trainer::Trainer() {}
Sport::Trainer::~Trainer() {}
unsigned int Sport::Trainer::capacity() {
    EgretNotYet();
}
unsigned int Sport::Trainer::profiles() {
    EgretNotYet();
}
unsigned int Sport::Trainer::presets() {
    EgretNotYet();
}
void Sport::Trainer::profile(unsigned int, ::Orvo::Sport::Profile const&) {
    EgretNotYet();
}
::Orvo::Sport::Profile const& Sport::Trainer::profile(unsigned int) {
    EgretNotYet();
}
void Sport::Trainer::erase(unsigned int) {
    EgretNotYet();
}
void Sport::Trainer::clear() {
    EgretNotYet();
}
::Orvo::Sport::Icon const& Sport::Trainer::icon(unsigned int) {
    EgretNotYet();
}

Sound::Beeper::Beeper() {}
Sound::Beeper::~Beeper() {}
void Sound::Beeper::beep(unsigned char) {
    EgretNotYet();
}

Equipment::Monitor::Monitor() {}
Equipment::Monitor::~Monitor() {}
unsigned int Equipment::Monitor::capacity() {
    EgretNotYet();
}
unsigned int Equipment::Monitor::limit() {
    EgretNotYet();
}
unsigned int Equipment::Monitor::profiles() {
    EgretNotYet();
}
void Equipment::Monitor::profile(unsigned int, ::Orvo::Equipment::Profile const&) {
    EgretNotYet();
}
::Orvo::Equipment::Profile const& Equipment::Monitor::profile(unsigned int) {
    EgretNotYet();
}
bool Equipment::Monitor::selectable() {
    EgretNotYet();
}
unsigned int Equipment::Monitor::current() {
    EgretNotYet();
}
void Equipment::Monitor::current(unsigned int) {
    EgretNotYet();
}
Optional<std::u16string> const& Equipment::Monitor::equipment(Exercise::Exercised const&) {
    EgretNotYet();
}

Clock::Watch::Watch() {}
Clock::Watch::~Watch() {}
void Clock::Watch::mode(Mode) {
    EgretNotYet();
}
Enum<Clock::Watch::Mode> const& Clock::Watch::mode() {
    EgretNotYet();
}
void Clock::Watch::datetime(DateTime const&) {
    EgretNotYet();
}
Limited<DateTime> const& Clock::Watch::datetime() {
    EgretNotYet();
}
void Clock::Watch::dualtime(long long) {
    EgretNotYet();
}
Limited<long long> const& Clock::Watch::dualtime() {
    EgretNotYet();
}
void Clock::Watch::system(::Orvo::Clock::System) {
    EgretNotYet();
}
Enum<::Orvo::Clock::System> const& Clock::Watch::system() {
    EgretNotYet();
}
void Clock::Watch::firstday(DayOfWeek) {
    EgretNotYet();
}
Enum<DayOfWeek> const& Clock::Watch::firstday() {
    EgretNotYet();
}
void Clock::Watch::format(::Orvo::Clock::Format const&) {
    EgretNotYet();
}
::Orvo::Clock::Format const& Clock::Watch::format() {
    EgretNotYet();
}
unsigned int Clock::Watch::alarms() {
    EgretNotYet();
}
void Clock::Watch::alarm(unsigned int, ::Orvo::Clock::Alarm const&) {
    EgretNotYet();
}
::Orvo::Clock::Alarm const& Clock::Watch::alarm(unsigned int) {
    EgretNotYet();
}

namespace {
constexpr std::uint16_t EgretLockRead = 63;
constexpr std::uint16_t EgretLockSet = 60;
constexpr std::uint16_t EgretLockClear = 61;

// The lock byte, read with no change time.
std::uint8_t EgretLockByte(::Orvo::Gannet::Monitor& monitor) {
    ::Orvo::Finch::Byte::Read::Command command(EgretLockRead);
    ::Orvo::Finch::Byte::Read::Reply reply(command);
    ::Orvo::Finch::Answer(monitor, command, reply);
    return reply.value();
}

Enum<::Orvo::Logo::Monitor::Lock> const& EgretLockValue(bool locked) {
    using Lock = ::Orvo::Logo::Monitor::Lock;
    static Enum<Lock> const lockedValue(Logo::Monitor::Locked,
                                        {Logo::Monitor::Unlocked, Logo::Monitor::Locked});
    static Enum<Lock> const unlockedValue(Logo::Monitor::Unlocked,
                                          {Logo::Monitor::Unlocked, Logo::Monitor::Locked});
    return locked ? lockedValue : unlockedValue;
}

::Orvo::Finch::Common::Languages const& EgretLanguages() {
    static ::Orvo::Finch::Common::Languages const languages{
        {u"da", u"de", u"en", u"es", u"fr", u"it", u"nl", u"no", u"pt", u"fi", u"sv"}, 2};
    return languages;
}
} // namespace

Logo::Monitor::Monitor() : logo_() {}
Logo::Monitor::~Monitor() {}

void Logo::Monitor::logo(::Orvo::Bitmap const& logo) {
    ::Orvo::Logo::Monochrome const& picture = ::Orvo::Finch::Common::Monochrome(logo);
    if (EgretLockByte(*this) == 1)
        throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(logo), 0);
    ::Orvo::Finch::Common::SendLogo(*this, logo, picture);
    logo_.reset();
}

::Orvo::Bitmap const& Logo::Monitor::logo() {
    return ::Orvo::Finch::Common::ReadLogo(*this, logo_);
}

void Logo::Monitor::lock(Lock lock) {
    bool const locking = lock == Locked;
    ::Orvo::Finch::Byte::Write::Command command(locking ? EgretLockSet : EgretLockClear,
                                                std::uint8_t(locking ? 1 : 0),
                                                ::Orvo::Finch::Byte::Write::Untimed{EgretLockRead});
    ::Orvo::Finch::Byte::Write::Reply reply(command);
    ::Orvo::Finch::Answer(*this, command, reply);
}

Enum<Logo::Monitor::Lock> const& Logo::Monitor::lock() {
    return EgretLockValue(EgretLockByte(*this) == 1);
}

::Orvo::Product::Settings const& Product::Monitor::Prototype() {
    static ::Orvo::Product::Settings const prototype =
        ::Orvo::Finch::Common::ProductTemplate(EgretLanguages());
    return prototype;
}

std::vector<std::u16string> const& Product::Monitor::Languages() {
    return EgretLanguages().codes;
}

Product::Monitor::Monitor()
    : settings_(Prototype()), sensors_(::Orvo::Finch::Common::SensorTemplate()) {}
Product::Monitor::~Monitor() {}

void Product::Monitor::settings(::Orvo::Product::Settings const& given) {
    ::Orvo::Finch::Common::WriteProduct(*this, settings_, given, EgretLanguages());
}

::Orvo::Product::Settings const& Product::Monitor::settings() {
    ::Orvo::Finch::Common::ReadProduct(*this, settings_, EgretLanguages());
    return settings_;
}

Product::Monitor::Sensors const& Product::Monitor::sensors() {
    ::Orvo::Finch::Common::ReadSensors(*this, sensors_);
    return sensors_;
}

Memory::Eeprom::Eeprom() {}
Memory::Eeprom::~Eeprom() {}
void Memory::Eeprom::read(unsigned int, std::vector<unsigned char>&) {
    EgretNotYet();
}
void Memory::Eeprom::write(unsigned int, std::vector<unsigned char> const&) {
    EgretNotYet();
}

Calendar::Monitor::Monitor() {}
Calendar::Monitor::~Monitor() {}
unsigned int Calendar::Monitor::events() {
    EgretNotYet();
}
void Calendar::Monitor::event(unsigned int, ::Orvo::Calendar::Event const&) {
    EgretNotYet();
}
::Orvo::Calendar::Event const& Calendar::Monitor::event(unsigned int) {
    EgretNotYet();
}

Aptrix::Tester::Tester() : tests_() {}
Aptrix::Tester::~Tester() {}
std::vector<::Orvo::Aptrix::Test> const& Aptrix::Tester::tests() {
    ::Orvo::Finch::Common::FetchTests(*this, tests_);
    return tests_;
}

PowerSave::Monitor::Monitor() {}
PowerSave::Monitor::~Monitor() {}
void PowerSave::Monitor::settings(::Orvo::PowerSave::Settings const&) {
    EgretNotYet();
}
::Orvo::PowerSave::Settings const& PowerSave::Monitor::settings() {
    EgretNotYet();
}

} // namespace Egret
} // namespace Orvo
