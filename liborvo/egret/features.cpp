// The Egret features: the user and product settings, the clock, calendar,
// power save, beeper and raw memory, the logo, the fitness tests and the
// bikes.
#include "liborvo/egret/features.h"

#include "liborvo/constants/constants.h"
#include "liborvo/egret/commands.h"
#include "liborvo/finch/common.h"
#include "liborvo/finch/features.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/system/exception.h"

namespace Orvo {
namespace Egret {

::Orvo::User::Settings const& User::Monitor::Prototype() {
    return ::Orvo::Finch::Common::UserTemplate();
}

// The cache starts from the template's limits and starting values, not the unit's data; filled_
// stays false so that the first write is a full one.
User::Monitor::Monitor() : settings_(Prototype()), filled_(false) {}
User::Monitor::~Monitor() {}

void User::Monitor::settings(::Orvo::User::Settings const& given) {
    // Until the cache holds the unit's values, a field that equals its
    // starting value may still differ on the unit: send every one.
    ::Orvo::Finch::Common::WriteUser(*this, settings_, given, !filled_);
    // Reached only when the write returned normally. If a first write throws, the flag stays false
    // and the next attempt again sends every field.
    filled_ = true;
}

::Orvo::User::Settings const& User::Monitor::settings() {
    ::Orvo::Finch::Common::ReadUser(*this, settings_);
    // From here a write may send only the differences, since the cache now mirrors the unit.
    filled_ = true;
    return settings_;
}

Sound::Beeper::Beeper() {}
Sound::Beeper::~Beeper() {}
void Sound::Beeper::beep(unsigned char sound) {
    ::Orvo::Finch::Common::Beep(*this, sound);
}

Equipment::Monitor::Monitor() {}
Equipment::Monitor::~Monitor() {}

namespace {
// One day in milliseconds: 24 * 60 * 60 * 1000 = 86,400,000. It bounds the second time on both
// sides.
constexpr long long EgretDay = 86400000;
} // namespace

Clock::Watch::Watch()
    : ::Orvo::Finch::Common::Watch(Profile{Limit<long long>(-EgretDay, EgretDay), true}) {}
Clock::Watch::~Watch() {}

namespace {
constexpr std::uint16_t EgretLockRead = 63;
constexpr std::uint16_t EgretLockSet = 60;
constexpr std::uint16_t EgretLockClear = 61;

// The lock byte, read with no change time.
std::uint8_t EgretLockByte(::Orvo::Gannet::Monitor& monitor) {
    ::Orvo::Finch::Byte::Read::Command command(EgretLockRead);
    ::Orvo::Finch::Byte::Read::Reply reply(command);
    ::Orvo::Finch::Answer(monitor, command, reply);
    // Returned by value, so the result outlives the local reply.
    return reply.value();
}

// Callers of lock() receive a reference, so both answers are function-local statics rather than
// temporaries. Neither is ever altered: a reference kept from an earlier call still shows the
// state read then, even after the lock has changed.
Enum<::Orvo::Logo::Monitor::Lock> const& EgretLockValue(bool locked) {
    using Lock = ::Orvo::Logo::Monitor::Lock;
    static Enum<Lock> const lockedValue(Logo::Monitor::Locked,
                                        {Logo::Monitor::Unlocked, Logo::Monitor::Locked});
    static Enum<Lock> const unlockedValue(Logo::Monitor::Unlocked,
                                          {Logo::Monitor::Unlocked, Logo::Monitor::Locked});
    return locked ? lockedValue : unlockedValue;
}

::Orvo::Finch::Common::Languages const& EgretLanguages() {
    // The order matters: a code's position is the index the unit stores, from da at 0 to sv at 10,
    // so sorting or inserting would change what a stored byte means. The trailing 2, the position
    // of en, stands for a language beyond the list.
    static ::Orvo::Finch::Common::Languages const languages{
        {u"da", u"de", u"en", u"es", u"fr", u"it", u"nl", u"no", u"pt", u"fi", u"sv"}, 2};
    return languages;
}
} // namespace

Logo::Monitor::Monitor() : logo_() {}
Logo::Monitor::~Monitor() {}

// The bitmap's type is checked before anything is exchanged, then the lock is read afresh from the
// unit, and only then is the picture sent.
void Logo::Monitor::logo(::Orvo::Bitmap const& logo) {
    ::Orvo::Logo::Monochrome const& picture = ::Orvo::Finch::Common::Monochrome(logo);
    if (EgretLockByte(*this) == 1)
        throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(logo), 0);
    ::Orvo::Finch::Common::SendLogo(*this, logo, picture);
    // Dropped only after the send succeeded, so that the old picture is not served again; a
    // refused or failed send throws earlier and keeps it. References from an earlier logo() end
    // here.
    logo_.reset();
}

::Orvo::Bitmap const& Logo::Monitor::logo() {
    return ::Orvo::Finch::Common::ReadLogo(*this, logo_);
}

void Logo::Monitor::lock(Lock lock) {
    // Locked sends command 60 with value 1; any other value sends 61 with value 0. Both carry id
    // 63, the one EgretLockByte reads.
    bool const locking = lock == Locked;
    ::Orvo::Finch::Byte::Write::Command command(locking ? EgretLockSet : EgretLockClear,
                                                std::uint8_t(locking ? 1 : 0),
                                                ::Orvo::Finch::Byte::Write::Untimed{EgretLockRead});
    ::Orvo::Finch::Byte::Write::Reply reply(command);
    ::Orvo::Finch::Answer(*this, command, reply);
}

Enum<Logo::Monitor::Lock> const& Logo::Monitor::lock() {
    // Asks the unit on each call. Only the byte 1 means locked, the same test that logo() applies
    // before sending; any other byte reports unlocked.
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

::Orvo::Finch::Common::Languages const& Product::Monitor::Menu() {
    return EgretLanguages();
}

Product::Monitor::Monitor()
    : settings_(Prototype()), sensors_(::Orvo::Finch::Common::SensorTemplate()) {}
Product::Monitor::~Monitor() {}

void Product::Monitor::settings(::Orvo::Product::Settings const& given) {
    ::Orvo::Finch::Common::WriteProduct(*this, settings_, given, EgretLanguages());
}

::Orvo::Product::Settings const& Product::Monitor::settings() {
    ::Orvo::Finch::Common::ReadProduct(*this, settings_, EgretLanguages());
    // Refers to the monitor's own cache, so a later read or write changes what the caller sees;
    // copy it to keep a snapshot.
    return settings_;
}

Product::Monitor::Sensors const& Product::Monitor::sensors() {
    ::Orvo::Finch::Common::ReadSensors(*this, sensors_);
    return sensors_;
}

Memory::Eeprom::Eeprom() {}
Memory::Eeprom::~Eeprom() {}
// The upper bounds of the Egret's byte limits are the chunk lengths.
void Memory::Eeprom::read(unsigned int address, std::vector<unsigned char>& bytes) {
    ::Orvo::Finch::Common::ReadMemory(*this, address, bytes,
                                      ::Orvo::Constants::Egret::Bytes()[1].maximum());
}
void Memory::Eeprom::write(unsigned int address, std::vector<unsigned char> const& bytes) {
    ::Orvo::Finch::Common::WriteMemory(*this, address, bytes,
                                       ::Orvo::Constants::Egret::Bytes()[0].maximum());
}

Calendar::Monitor::Monitor() : ::Orvo::Finch::Common::Events(Egret::Calendar::Read::Reply::Presence) {}
Calendar::Monitor::~Monitor() {}

Aptrix::Tester::Tester() : tests_() {}
Aptrix::Tester::~Tester() {}
std::vector<::Orvo::Aptrix::Test> const& Aptrix::Tester::tests() {
    ::Orvo::Finch::Common::FetchTests(*this, tests_);
    // The list belongs to the tester and is handed to FetchTests again on the next call, so
    // references into it should not be kept across calls.
    return tests_;
}

PowerSave::Monitor::Monitor() : settings_() {}
PowerSave::Monitor::~Monitor() {}

// Works on a copy so that settings_ is untouched if the assignment, the command or the exchange
// throws.
void PowerSave::Monitor::settings(::Orvo::PowerSave::Settings const& given) {
    ::Orvo::PowerSave::Settings copy(settings_);
    copy = given;
    Egret::PowerSave::Write::Command command(copy);
    Egret::PowerSave::Write::Reply reply(command);
    ::Orvo::Finch::Answer(*this, command, reply);
    // The commit point: the unit has accepted the schedule by now.
    settings_ = copy;
}

::Orvo::PowerSave::Settings const& PowerSave::Monitor::settings() {
    ::Orvo::Finch::Common::ReadPowerSave(*this, settings_);
    return settings_;
}

} // namespace Egret
} // namespace Orvo
