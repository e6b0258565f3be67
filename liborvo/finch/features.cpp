// The Finch capabilities not built yet: every operation refuses.
#include "liborvo/finch/features.h"

#include "liborvo/system/exception_templates.h"

namespace Orvo {
namespace Finch {

namespace {
[[noreturn]] void Refuse() {
    throw Exception::Unsupported<>();
}
} // namespace

void Pending::Beeper::beep(unsigned char) {
    Refuse();
}

void Pending::Logo::logo(Bitmap const&) {
    Refuse();
}

Bitmap const& Pending::Logo::logo() {
    Refuse();
}

void Pending::Logo::lock(::Orvo::Logo::Monitor::Lock) {
    Refuse();
}

Enum<::Orvo::Logo::Monitor::Lock> const& Pending::Logo::lock() {
    Refuse();
}

std::vector<::Orvo::Exercise::Abstract*> const& Pending::Exercises::exercises() {
    Refuse();
}

::Orvo::Focus::Collection const& Pending::Focus::focuses(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Focus::Base const& Pending::Focus::focus(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Consumption::Sample const& Pending::Consumption::consumption(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Optional<float> const& Pending::Consumption::fat(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Optional<::Orvo::Speed::Sensor> const& Pending::Speed::sensor(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Range<Optional<::Orvo::Speed::Sample>> const& Pending::Speed::speed(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Speed::Collection const& Pending::Speed::samples(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Optional<::Orvo::Pace::Sensor> const& Pending::Pace::sensor(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Range<Optional<::Orvo::Pace::Sample>> const& Pending::Pace::pace(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Pace::Collection const& Pending::Pace::samples(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Circuit::Collection const& Pending::Circuit::laps(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Circuit::Collection const& Pending::Circuit::autolaps(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Range<Optional<::Orvo::Heartrate::Sample>> const& Pending::Heartrate::heartrate(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Heartrate::Collection const& Pending::Heartrate::samples(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Heartrate::Series const& Pending::Heartrate::series(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Optional<::Orvo::Distance::Sample> const& Pending::Distance::distance(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Distance::Collection const& Pending::Distance::samples(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Range<Optional<unsigned char>> const& Pending::Cadence::cadence(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Cadence::Collection const& Pending::Cadence::samples(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Range<Optional<::Orvo::Altitude::Sample>> const& Pending::Altitude::altitude(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Altitude::Collection const& Pending::Altitude::samples(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Optional<::Orvo::Altitude::Sample> const& Pending::Altitude::ascent(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Optional<::Orvo::Altitude::Sample> const& Pending::Altitude::descent(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Optional<float> const& Pending::Altitude::incline(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Optional<float> const& Pending::Altitude::decline(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Range<Optional<::Orvo::Temperature::Sample>> const& Pending::Temperature::temperature(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Temperature::Collection const& Pending::Temperature::samples(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Range<Optional<unsigned int>> const& Pending::Power::power(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Power::Collection const& Pending::Power::samples(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

::Orvo::Reminder::Collection const& Pending::Reminder::results(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

unsigned int Pending::Reminder::reminders() {
    Refuse();
}

void Pending::Reminder::reminder(unsigned int, ::Orvo::Reminder::Target const&) {
    Refuse();
}

::Orvo::Reminder::Target Pending::Reminder::reminder(unsigned int) {
    Refuse();
}

unsigned int Equipment::Monitor::capacity() {
    Refuse();
}

unsigned int Equipment::Monitor::limit() {
    Refuse();
}

unsigned int Equipment::Monitor::profiles() {
    Refuse();
}

void Equipment::Monitor::profile(unsigned int, ::Orvo::Equipment::Profile const&) {
    Refuse();
}

::Orvo::Equipment::Profile const& Equipment::Monitor::profile(unsigned int) {
    Refuse();
}

bool Equipment::Monitor::selectable() {
    Refuse();
}

unsigned int Equipment::Monitor::current() {
    Refuse();
}

void Equipment::Monitor::current(unsigned int) {
    Refuse();
}

Optional<std::u16string> const& Equipment::Monitor::equipment(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Equipment::Monitor::~Monitor() {}

} // namespace Finch
} // namespace Orvo
