// The Egret's own commands and replies.
#include "liborvo/egret/commands.h"

namespace Orvo {
namespace Egret {

namespace Production {
namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command) : Full(command) {}
Reply::~Reply() {}
} // namespace Read
} // namespace Production

namespace Calendar {
namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command)
    : ::Orvo::Finch::Calendar::Read::Reply(command, Presence) {}
Reply::~Reply() {}
} // namespace Read
} // namespace Calendar

namespace TimestampedByte {
namespace Read {
Command::Command(std::uint16_t address) : ::Orvo::Finch::TimestampedByte::Read::Command(address, 0) {}
Command::~Command() {}
} // namespace Read
} // namespace TimestampedByte

namespace Sport {
namespace Read {
// The shift in later_ reaches the fields through at(), which adds it to offsets from 145 on: with
// 10 extra bytes hr() reads byte 155, while type() still reads byte 68. An offset used without
// at() must therefore lie below 145.
Record::Record(::Orvo::Petrel::Command const& command, std::uint32_t length, std::size_t later)
    : ::Orvo::Finch::Reply(command, length), later_(later) {}
Record::~Record() {}

std::uint32_t Record::maximum() const {
    // Sets no upper limit, so an answer longer than the record is not refused for its length.
    return 0xFFFFFFFFu;
}

std::u16string Record::name() const {
    return ::Orvo::Finch::SportRecord::Name(payload_.data());
}

::Orvo::Sport::Type Record::type() const {
    return ::Orvo::Finch::SportRecord::Type(payload_[68]);
}

::Orvo::Sport::Speed::Unit Record::speed_unit() const {
    // Only 1 means pace; every other byte, an unexpected one too, reads as speed.
    return payload_[at(193)] == 1 ? ::Orvo::Sport::Speed::AsPace : ::Orvo::Sport::Speed::AsSpeed;
}

::Orvo::Sport::Equipment Record::equipment() const {
    return ::Orvo::Finch::SportRecord::Equipment(payload_[66]);
}

::Orvo::Sport::Show Record::in_start_list() const {
    return payload_[at(169)] != 0 ? ::Orvo::Sport::Shown : ::Orvo::Sport::Hidden;
}

::Orvo::Sport::Sensor::State Record::hr() const {
    return ::Orvo::Finch::SportRecord::State(payload_[at(145)]);
}

::Orvo::Sport::Sensor::State Record::gps() const {
    return ::Orvo::Finch::SportRecord::State(payload_[at(175)]);
}

::Orvo::Sport::Sensor::State Record::stride() const {
    return ::Orvo::Finch::SportRecord::State(payload_[at(181)]);
}

float Record::calibration() const {
    return ::Orvo::Finch::SportRecord::Calibration(static_cast<std::uint16_t>(get16(at(242))));
}

::Orvo::Product::Autolap::State Record::autolap() const {
    return payload_[at(205)] == 1 ? ::Orvo::Product::Autolap::On : ::Orvo::Product::Autolap::Off;
}

::Orvo::Distance::Sample Record::distance() const {
    return ::Orvo::Finch::SportRecord::Autolap(get32(at(160)), 99.941f);
}

::Orvo::Sport::Icon::Sensors Record::sensors(unsigned int sport, unsigned int width) const {
    return ::Orvo::Finch::SportRecord::Marks(payload_.data(), sport, width);
}

Reply::Reply(::Orvo::Petrel::Command const& command) : Record(command, Length, 0) {}
Reply::~Reply() {}
} // namespace Read
} // namespace Sport

namespace Autolap {
namespace Write {
// A kilometre is 16000 sixteenths of a metre, so 5 km gives 80000; the cast drops any fraction.
std::uint32_t Command::Sixteenths(::Orvo::Distance::Sample const& distance) {
    double const km = distance.kilometers();
    // The value put in lies below the threshold: 99.92 km passes as it is, at about 1598720, but
    // 99.95 km becomes 1598400, which is 99.9 km.
    if (km > 99.941)
        return 1598400u;
    // 0.05 km, and 0 too, become 1600, which is 0.1 km.
    if (km < 0.1)
        return 1600u;
    return static_cast<std::uint32_t>(km * 16000.0);
}

// The sport's byte and the four of the distance make up the 5 bytes of payload.
Command::Command(std::uint8_t sport, ::Orvo::Distance::Sample const& distance)
    : Followed(124, 5) {
    payload_[0] = sport;
    put32(1, Sixteenths(distance));
    // This has to name the sport written above, so that the record read back is the one just
    // changed.
    followers_.push_back(new Sport::Read::Command(sport));
}
Command::~Command() {}
} // namespace Write
} // namespace Autolap

} // namespace Egret
} // namespace Orvo
