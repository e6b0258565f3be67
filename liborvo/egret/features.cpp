// The Egret features not served yet: each operation refuses.
#include "liborvo/egret/features.h"

#include "liborvo/system/exception.h"

namespace Orvo {
namespace Egret {

namespace {
[[noreturn]] void EgretNotYet() {
    throw ::Orvo::Exception::Unsupported<void>();
}
} // namespace

User::Monitor::Monitor() {}
User::Monitor::~Monitor() {}
void User::Monitor::settings(::Orvo::User::Settings const&) {
    EgretNotYet();
}
::Orvo::User::Settings const& User::Monitor::settings() {
    EgretNotYet();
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

Logo::Monitor::Monitor() {}
Logo::Monitor::~Monitor() {}
void Logo::Monitor::logo(::Orvo::Bitmap const&) {
    EgretNotYet();
}
::Orvo::Bitmap const& Logo::Monitor::logo() {
    EgretNotYet();
}
void Logo::Monitor::lock(Lock) {
    EgretNotYet();
}
Enum<Logo::Monitor::Lock> const& Logo::Monitor::lock() {
    EgretNotYet();
}

Product::Monitor::Monitor() {}
Product::Monitor::~Monitor() {}
void Product::Monitor::settings(::Orvo::Product::Settings const&) {
    EgretNotYet();
}
::Orvo::Product::Settings const& Product::Monitor::settings() {
    EgretNotYet();
}
Product::Monitor::Sensors const& Product::Monitor::sensors() {
    EgretNotYet();
}

Memory::Eeprom::Eeprom() {}
Memory::Eeprom::~Eeprom() {}
void Memory::Eeprom::read(unsigned int, std::vector<unsigned char>&) {
    EgretNotYet();
}
void Memory::Eeprom::write(unsigned int, std::vector<unsigned char> const&) {
    EgretNotYet();
}

Exercise::Scheduler::Scheduler() {}
Exercise::Scheduler::~Scheduler() {}
unsigned int Exercise::Scheduler::capacity() {
    EgretNotYet();
}
unsigned int Exercise::Scheduler::programs() {
    EgretNotYet();
}
std::vector<unsigned int> const& Exercise::Scheduler::marked() {
    EgretNotYet();
}
void Exercise::Scheduler::program(unsigned int, ::Orvo::Exercise::Setup const&) {
    EgretNotYet();
}
::Orvo::Exercise::Setup const& Exercise::Scheduler::program(unsigned int) {
    EgretNotYet();
}
void Exercise::Scheduler::erase(unsigned int) {
    EgretNotYet();
}
void Exercise::Scheduler::clear() {
    EgretNotYet();
}
void Exercise::Scheduler::link(unsigned int, unsigned int) {
    EgretNotYet();
}
unsigned int Exercise::Scheduler::linked(unsigned int) {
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

Aptrix::Tester::Tester() {}
Aptrix::Tester::~Tester() {}
std::vector<::Orvo::Aptrix::Test> const& Aptrix::Tester::tests() {
    EgretNotYet();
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
