// The alarm, power-save and calendar records of the models after the Finch.
#include "liborvo/finch/records.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/text/con7.h"

#include <algorithm>

namespace Orvo {
namespace Finch {

namespace {
// Takes the hour first although the records store the minute before it, so callers pass the higher
// offset first. Bytes 0x07 and 0x30 give 07:30; the seconds are 0 as the records hold none.
Time RecordBcdTime(unsigned char hour, unsigned char minute) {
    return Time(static_cast<unsigned char>(FromBcd(hour)),
                static_cast<unsigned char>(FromBcd(minute)), 0);
}

unsigned char RecordBcd(unsigned int value) {
    return ToBcd(static_cast<unsigned char>(value));
}
} // namespace

namespace Alarm {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(68, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 13) {}
Reply::~Reply() {}
Time Reply::time() const {
    return RecordBcdTime(payload_[7], payload_[6]);
}
} // namespace Read

namespace Write {
namespace {
// The active check comes first, so an alarm that is off sends 0 whatever its repeat, and the
// repeat is not kept in the code.
std::uint8_t AlarmCode(::Orvo::Clock::Alarm const& alarm) {
    if (!alarm.active())
        return 0;
    switch (alarm.repeat().value()) {
    case ::Orvo::Clock::Alarm::Once:
        return 1;
    case ::Orvo::Clock::Alarm::Daily:
        return 3;
    case ::Orvo::Clock::Alarm::Workdays:
        return 2;
    default:
        return 0;
    }
}
} // namespace

// The three bytes written do not follow the read record's offsets: the minute goes to 1 and the
// hour to 2, where the read has them at 6 and 7. The time is sent even for code 0.
Command::Command(::Orvo::Clock::Alarm const& alarm) : ::Orvo::Finch::Command(69, 3) {
    Time const& at = alarm.moment().value();
    payload_[0] = AlarmCode(alarm);
    payload_[1] = RecordBcd(at.minute());
    payload_[2] = RecordBcd(at.hour());
}
Command::~Command() {}
} // namespace Write
} // namespace Alarm

namespace PowerSave {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(201, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 7) {}
Reply::~Reply() {}
Time Reply::lcd_off_time() const {
    return RecordBcdTime(payload_[4], payload_[3]);
}
Time Reply::lcd_on_time() const {
    return RecordBcdTime(payload_[6], payload_[5]);
}
} // namespace Read
namespace Write {
Command::Command(::Orvo::PowerSave::Settings const& settings) : Followed(202, 7) {
    // Both times are written whether or not the switch is on, so turning it off still sends them.
    payload_[2] = settings.lcd_onoff_enabled() ? 1 : 0;
    payload_[3] = RecordBcd(settings.lcd_off_time().minute());
    payload_[4] = RecordBcd(settings.lcd_off_time().hour());
    payload_[5] = RecordBcd(settings.lcd_on_time().minute());
    payload_[6] = RecordBcd(settings.lcd_on_time().hour());
    followers_.push_back(new Read::Command());
}
Command::~Command() {}
} // namespace Write
} // namespace PowerSave

namespace Calendar {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(174, 0) {}
Command::~Command() {}
// The cap at 19, the record's length, keeps the scan in assign inside the payload: a presence of
// 25 becomes 19. Until assign runs, the record counts as having no event.
Reply::Reply(::Orvo::Petrel::Command const& command, std::size_t presence)
    : ::Orvo::Finch::Reply(command, 19), presence_(std::min<std::size_t>(presence, 19)),
      defined_(false) {}
Reply::~Reply() {}
void Reply::assign(unsigned char const* payload) {
    ::Orvo::Finch::Reply::assign(payload);
    // The base must have filled the payload before this scan. With a presence of 10 only the name
    // bytes count, so a record with a date but ten zero name bytes is undefined.
    auto const end = payload_.begin() + static_cast<std::ptrdiff_t>(presence_);
    defined_ = std::any_of(payload_.begin(), end, [](unsigned char b) { return b != 0; });
}
Date Reply::date() const {
    // An all-zero record would otherwise ask for day 0 of month 0, which Date refuses.
    if (!defined_)
        return Date();
    return Date(1920 + payload_[12], payload_[11], payload_[10]);
}
std::u16string Reply::name() const {
    if (!defined_)
        return std::u16string();
    return Text::Con7().decode(payload_.data(), NameSize);
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Calendar::Event const& event) : ::Orvo::Finch::Command(173, 14) {
    Text::Con7().encode(event.name().value(), payload_.data(), NameSize);
    Date const& date = event.date().value();
    payload_[10] = static_cast<unsigned char>(date.day());
    payload_[11] = static_cast<unsigned char>(date.month());
    // Inverse of the read's date: 2024 is stored as 104, and one byte spans 1920 to 2175.
    payload_[12] = static_cast<unsigned char>(date.year() - 1920);
    payload_[13] = event.active() ? 1 : 0;
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Calendar

} // namespace Finch
} // namespace Orvo
