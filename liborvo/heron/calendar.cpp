// The Heron calendar event.
#include "liborvo/heron/calendar.h"

#include "liborvo/heron/exchange.h"
#include "liborvo/heron/features.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/restore.h"
#include "liborvo/text/con7.h"

#include <algorithm>

namespace Orvo {
namespace Heron {
namespace Calendar {

namespace {
constexpr unsigned int NameSize = 10;

void Check(unsigned int index, unsigned int count) {
    if (index >= count)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, count));
}
} // namespace

namespace Read {
Command::Command() : ::Orvo::Finch::Command(174, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 19) {}
Reply::~Reply() {}
bool Reply::present() const {
    return std::any_of(payload_.begin(), payload_.begin() + 13,
                       [](unsigned char b) { return b != 0; });
}
Date Reply::date() const {
    return Date(1920 + payload_[12], payload_[11], payload_[10]);
}
std::u16string Reply::name() const {
    return Text::Con7().decode(payload_.data(), NameSize);
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Calendar::Event const& event) : ::Orvo::Finch::Command(173, 14) {
    Text::Con7().encode(event.name().value(), payload_.data(), NameSize);
    Date const& date = event.date().value();
    payload_[10] = static_cast<unsigned char>(date.day());
    payload_[11] = date.month();
    payload_[12] = static_cast<unsigned char>(date.year() - 1920);
    payload_[13] = event.active() ? 1 : 0;
}
Command::~Command() {}
::Orvo::Finch::Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write

::Orvo::Calendar::Event const& Monitor::Prototype() {
    static ::Orvo::Calendar::Event const prototype(
        false, Limited<Date>(Date(), Limit<Date>(Date(1920, 1, 1), Date(2100, 1, 1))),
        Limited<std::u16string>(Limited<std::u16string>::Length(0, NameSize),
                                Text::Con7().characters()));
    return prototype;
}

Monitor::Monitor() : event_(Prototype()) {}
Monitor::~Monitor() {}

unsigned int Monitor::events() {
    return 1;
}

void Monitor::event(unsigned int index, ::Orvo::Calendar::Event const& event) {
    Check(index, events());
    ::Orvo::Calendar::Event const previous(event_);
    event_ = event;
    try {
        Guarded([&] {
            Write::Command command(event_);
            Write::Reply reply(command);
            Run(*this, command, reply);
        });
    } catch (...) {
        Detail::Restore(event_, previous);
        throw;
    }
}

::Orvo::Calendar::Event const& Monitor::event(unsigned int index) {
    Check(index, events());
    Guarded([&] {
        Read::Command command;
        Read::Reply reply(command);
        Run(*this, command, reply);
        ::Orvo::Gannet::Answered(reply);
        event_.active(reply.active());
        // A unit without an event keeps zeros, which form no date.
        if (reply.present()) {
            // Kept copies: a refusal of what the unit holds is the cause of
            // the connection exception and must still refer to it.
            event_.date(Detail::Keep(reply.date()));
            event_.name(Detail::Keep(reply.name()));
        } else {
            event_.date(Date());
            event_.name(std::u16string());
        }
    });
    return event_;
}

} // namespace Calendar
} // namespace Heron
} // namespace Orvo
