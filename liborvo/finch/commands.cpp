// The Finch command set: payload layouts, the training-view code tables and
// the conversions of the reminder and autolap values.
#include "liborvo/finch/commands.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/text/box7.h"

#include <algorithm>
#include <map>

namespace Orvo {
namespace Finch {

namespace {
constexpr std::uint32_t All = 0xFFFFFFFFu;

// The offset in a sensor-address reply of the address of `kind` for `bike`;
// -1 for a kind other than 1, 2, 4, 8.
int AddressAt(unsigned int bike, unsigned int kind) {
    // Each kind has a block of three addresses, three bytes apiece, so the blocks start nine
    // apart: bike 2 with kind 4 gives 22 + 6 = 28. The bike is not checked here, and bike 3 with
    // kind 1 would give 13, which is bike 0's kind 2; callers must hold the bike below 3.
    switch (kind) {
    case 1:
        return 4 + 3 * static_cast<int>(bike);
    case 2:
        return 13 + 3 * static_cast<int>(bike);
    case 4:
        return 22 + 3 * static_cast<int>(bike);
    case 8:
        return 31 + 3 * static_cast<int>(bike);
    default:
        return -1;
    }
}

// An unknown kind yields no bit, so the mask in present() comes out zero and the sensor counts as
// absent.
unsigned int Bit(unsigned int kind) {
    switch (kind) {
    case 1:
        return 0x01;
    case 2:
        return 0x02;
    case 4:
        return 0x04;
    case 8:
        return 0x08;
    default:
        return 0;
    }
}
} // namespace

namespace SensorAddresses {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(177, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 45) {}
Reply::~Reply() {}

// Bytes 1 to 3 hold one bit mask per bike. The range test comes first, so a larger bike number
// never reaches the payload.
bool Reply::present(unsigned int bike, unsigned int kind) const {
    return bike < 3 && (payload_[1 + bike] & Bit(kind)) != 0;
}

// Empty for a bike above 2 or an unknown kind. The offset is worked out before the bike is
// checked, which is harmless because it goes unused when the check fails. The last address, bike 2
// with kind 8, ends at byte 39 of the 45.
std::vector<unsigned char> Reply::address(unsigned int bike, unsigned int kind) const {
    int const at = AddressAt(bike, kind);
    if (bike >= 3 || at < 0)
        return {};
    return std::vector<unsigned char>(payload_.begin() + at, payload_.begin() + at + 3);
}
} // namespace Read

namespace Write {
// Starts from what the unit reported and replaces the addresses of one bike, so the other bikes go
// back unchanged. A slot above 2 alters nothing and adds no re-read.
Command::Command(unsigned int slot, Read::Reply const& read, ::Orvo::Equipment::Sensor const& kind1,
                 ::Orvo::Equipment::Sensor const& kind2, ::Orvo::Equipment::Sensor const& kind4,
                 ::Orvo::Equipment::Sensor const& kind8)
    : Followed(192, 41) {
    payload_[0] = 1;
    payload_[1] = 1;
    // Reply bytes 1 to 39 land at 2 to 40 and fill the payload to its end. Everything sits one
    // byte later than in the reply, hence the + 1 on AddressAt() below: bike 1 with kind 2 is at
    // 16 when read and at 17 when written.
    std::copy(read.payload().begin() + 1, read.payload().begin() + 40, payload_.begin() + 2);
    bool changed = false;
    if (slot < 3) {
        ::Orvo::Equipment::Sensor const* sensors[] = {&kind1, &kind2, &kind4, &kind8};
        unsigned int const kinds[] = {1, 2, 4, 8};
        for (int k = 0; k < 4; ++k) {
            // A sensor the unit does not report for this bike keeps the bytes read, whatever the
            // given sensor holds.
            if (!read.present(slot, kinds[k]))
                continue;
            std::vector<unsigned char> address = sensors[k]->address().value();
            // Exactly three bytes are compared and copied: a two-byte address gains a trailing
            // zero, a longer one is cut.
            address.resize(3, 0);
            auto const at = payload_.begin() + AddressAt(slot, kinds[k]) + 1;
            if (!std::equal(address.begin(), address.end(), at)) {
                std::copy(address.begin(), address.end(), at);
                changed = true;
            }
        }
    }
    // The re-read is queued only if an address really differs from the unit's.
    if (changed)
        followers_.push_back(new Read::Command());
}
Command::~Command() {}
} // namespace Write
} // namespace SensorAddresses

namespace Bikechain {
namespace Read {
Command::Command(std::uint16_t code, std::uint8_t bike) : ::Orvo::Finch::Command(code, 1) {
    payload_[0] = bike;
}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return All;
}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 7) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
// The caller supplies both codes; the follower reads back the same bike with `readCode`.
Command::Command(std::uint16_t code, std::uint8_t bike, std::uint16_t value, std::uint16_t readCode)
    : Followed(code, 3) {
    payload_[0] = bike;
    put16(1, value);
    followers_.push_back(new Read::Command(readCode, bike));
}
Command::~Command() {}
} // namespace Write
} // namespace Bikechain

namespace Display {
namespace {
using Table = std::map<unsigned int, unsigned char>;

// Maps an element type to the unit's code, with a separate table for each position in a view: type
// 1 is 14 at position 0 but 2 at position 1. Within a table no code occurs twice, which Decode()
// relies on, and none is 0, which leaves 0 free to mean "no match". Positions above 3 get the
// empty table.
Table const& Codes(unsigned int position) {
    static Table const tables[4] = {
        {{1, 14}, {4, 13}, {6, 10}, {7, 11}, {9, 8}, {11, 5}, {14, 3}, {15, 17}, {18, 2},
         {19, 1}, {20, 9}, {23, 4}, {24, 6}, {25, 7}, {26, 12}, {27, 15}, {28, 16}},
        {{1, 2}, {4, 3}, {10, 4}, {11, 10}, {12, 5}, {14, 1}, {15, 11}, {16, 12}, {17, 9},
         {25, 8}, {27, 6}, {28, 7}, {29, 13}, {30, 14}},
        {{6, 1}, {7, 2}, {8, 6}, {14, 3}, {15, 4}, {16, 5}, {24, 7}},
        {{20, 1}},
    };
    static Table const none;
    return position < 4 ? tables[position] : none;
}

// 255 in a view's first element ends the list of views; no table uses it as a code.
constexpr unsigned char Terminator[4] = {255, 0, 0, 0};

// Three leading bytes, one per bike, then 36 bytes per bike: eight views and room for a
// terminator, four elements each. Bike 1, view 2, element 3 is 3 + 36 + 8 + 3 = 50. The highest
// offset, for bike 2, view 8, element 3, is 110, the last byte of the 111-byte write.
std::size_t At(unsigned int bike, unsigned int view, unsigned int element) {
    return 3 + 36 * bike + 4 * view + element;
}
} // namespace

unsigned char Encode(unsigned int position, unsigned int type) {
    Table const& table = Codes(position);
    auto const found = table.find(type);
    return found == table.end() ? 0 : found->second;
}

// Searches the table backwards by value. A code the position does not know, 255 included, gives 0.
unsigned int Decode(unsigned int position, unsigned char code) {
    for (auto const& entry : Codes(position))
        if (entry.second == code)
            return entry.first;
    return 0;
}

namespace Read {
Command::Command() : ::Orvo::Finch::Command(161, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 116) {}
Reply::~Reply() {}

// Counts up to the terminator or to eight views. A bike whose first view is already the terminator
// still reports one view.
unsigned int Reply::views(unsigned int bike) const {
    unsigned int view = 0;
    while (view < 8 && payload_[At(bike, view, 0)] != 255)
        ++view;
    return std::max(view, 1u);
}

unsigned char Reply::code(unsigned int bike, unsigned int view, unsigned int element) const {
    return payload_[At(bike, view, element)];
}

unsigned int Reply::type(unsigned int bike, unsigned int view, unsigned int element) const {
    return Decode(element, code(bike, view, element));
}
} // namespace Read

namespace Write {
Command::Command(unsigned int slot, Read::Reply const& read,
                 ::Orvo::Display::Settings const& settings)
    : Followed(162, 111) {
    // The reply is 116 bytes long; its first 111 have the layout of the write, so the same At()
    // serves both and unedited bikes keep their views.
    std::copy_n(read.payload().begin(), 111, payload_.begin());
    bool changed = false;
    if (slot < 3) {
        unsigned int const views = std::min(settings.views(), 8u);
        // A changed count needs its own check: dropping trailing views changes no element code, so
        // the loop below would not notice it.
        if (views != read.views(slot)) {
            payload_[slot] = 1;
            changed = true;
        }
        // The ninth view of each bike is made a terminator, which closes a list of eight full
        // views. This alone does not count as a change.
        for (unsigned int bike = 0; bike < 3; ++bike)
            std::copy_n(Terminator, 4, payload_.begin() + At(bike, 8, 0));
        for (unsigned int v = 0; v < views; ++v) {
            ::Orvo::Display::View const& view = settings.view(v);
            // Elements beyond those the view has keep the bytes read from the unit. A type unknown
            // at its position is written as 0.
            for (unsigned int e = 0; e < std::min(view.elements(), 4u); ++e) {
                unsigned char const code = Encode(e, view.element(e).type().value());
                if (payload_[At(slot, v, e)] != code) {
                    payload_[At(slot, v, e)] = code;
                    payload_[slot] = 1;
                    changed = true;
                }
            }
        }
        // Closes a shorter list right after its last view. With eight views the terminator is
        // already in place from the loop over the bikes.
        if (views < 8)
            std::copy_n(Terminator, 4, payload_.begin() + At(slot, views, 0));
    }
    if (changed)
        followers_.push_back(new Read::Command());
}
Command::~Command() {}
} // namespace Write
} // namespace Display

namespace Reminder {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(97, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 31) {}
Reply::~Reply() {}

// The unit stores both distances in tenths: miles at byte 4 for `units` 1, kilometres at byte 0
// for any other value.
double Reply::distance(unsigned int units) const {
    return (units == 1 ? get32(4) : get32(0)) / 10.0;
}

// Hours, minutes and seconds are stored in reverse order as BCD: 0x30, 0x45, 0x01 from byte 21 is
// 1:45:30.
Duration Reply::duration() const {
    return Duration(static_cast<unsigned int>(FromBcd(payload_[23])),
                    static_cast<unsigned char>(FromBcd(payload_[22])),
                    static_cast<unsigned char>(FromBcd(payload_[21])), 0);
}

// An all-zero record is a reminder without a name, so it is not passed to the decoder.
std::u16string Reply::name() const {
    if (std::all_of(payload_.begin(), payload_.end(), [](unsigned char b) { return b == 0; }))
        return {};
    return Text::Box7().decode(payload_.data() + 13, 8);
}
} // namespace Read

namespace Write {
namespace {
// Tenths, rounded to the nearest for values that are not negative.
std::uint32_t Rounded(double value) {
    return static_cast<std::uint32_t>(value * 10 + 0.5);
}
} // namespace

// Fills the common fields first, then the one limit that the type selects. Byte 12 tells the unit
// which: 1 time, 2 consumption, 3 distance.
Command::Command(::Orvo::Reminder::Target const& target, DateTime const& stamp, unsigned int units)
    : ::Orvo::Finch::Command(98, 31) {
    Text::Box7().encode(target.name().value(), payload_.data() + 13, 8);
    payload_[24] = 1;
    payload_[25] = target.active() ? 1 : 0;
    Stamp(stamp, payload_.data() + 26);
    switch (target.type()) {
    case ::Orvo::Reminder::Target::ByDistance: {
        payload_[12] = 3;
        ::Orvo::Distance::Sample const& distance = target.distance().value();
        // The chosen unit is rounded first and the other is derived from the rounded figure, so
        // that the two fields agree. 5.04 km becomes 50 tenths, and the miles come from 5.0 km:
        // 3.107, stored as 31. Any `units` other than 0 or 1 sets neither field.
        if (units == 0) {
            std::uint32_t const km = Rounded(distance.kilometers());
            put32(0, km);
            put32(4, Rounded(::Orvo::Distance::Sample(km / 10.0).miles()));
        } else if (units == 1) {
            std::uint32_t const miles = Rounded(distance.miles());
            put32(4, miles);
            ::Orvo::Distance::Sample back;
            back.miles(miles / 10.0);
            put32(0, Rounded(back.kilometers()));
        }
        break;
    }
    case ::Orvo::Reminder::Target::ByConsumption:
        payload_[12] = 2;
        put32(8, target.consumption().value().calories() / 1000);
        break;
    default: {
        payload_[12] = 1;
        auto const& limit = target.duration().limit();
        // The time is taken only if its limit spans a real range; otherwise the three time bytes
        // are not set.
        if (limit.minimum() < limit.maximum()) {
            Duration const& duration = target.duration().value();
            payload_[21] = ToBcd(duration.seconds());
            payload_[22] = ToBcd(duration.minutes());
            // There is no field for days, so they are folded into the hours: 1 day 2 hours is sent
            // as 26.
            payload_[23] = ToBcd(static_cast<unsigned char>(duration.days() * 24 + duration.hours()));
        }
        break;
    }
    }
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Reminder

namespace Autolap {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(123, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 13) {}
Reply::~Reply() {}

// Thousandths, read as signed: a field of all one bits is -0.001, not over four million.
double Reply::kilometers() const {
    return static_cast<std::int32_t>(get32(0)) / 1000.0;
}

// Above 62.1 miles the result is held to 99.9 km, about 62.07 miles; 100 km, stored as 62.137,
// therefore reads as 62.07.
double Reply::miles() const {
    double const miles = static_cast<std::int32_t>(get32(4)) / 1000.0;
    return miles > 62.1 ? ::Orvo::Distance::Sample(99.9).miles() : miles;
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Distance::Sample const& distance) : ::Orvo::Finch::Command(124, 8) {
    put32(0, static_cast<std::uint32_t>(distance.kilometers() * 1000));
    // The miles field does not go below 100 thousandths: 0.1 km is 0.062 miles but is sent as 0.1.
    // The kilometres have no such floor, and both fields are truncated, not rounded.
    put32(4, static_cast<std::uint32_t>(std::max(distance.miles() * 1000, 100.0)));
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Autolap

namespace TimeDateFormat {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(45, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 9) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
Command::Command(bool twelve) : ::Orvo::Finch::Command(46, 4) {
    payload_[0] = twelve ? 1 : 0;
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace TimeDateFormat

namespace Logo {
namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 48) {}
Reply::~Reply() {}

// Unpacks one byte per column into a row-by-row bitmap. Columns run right to left in the payload,
// so x = 0 is in byte `Width` and the rightmost column in byte 1; bit r is row r.
std::vector<bool> Reply::pixels() const {
    std::vector<bool> pixels(Rows * Width, false);
    for (unsigned int r = 0; r < Rows; ++r)
        for (unsigned int x = 0; x < Width; ++x)
            pixels[r * Width + x] = (payload_[1 + (Width - 1 - x)] >> r) & 1;
    return pixels;
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Logo::Monochrome const& logo) : ::Orvo::Finch::Command(9, 48) {
    // The exception takes a non-const reference, hence the cast.
    if (logo.width() > Width || logo.height() > 8)
        throw Exception::Argument<::Orvo::Logo::Monochrome&>(
            const_cast<::Orvo::Logo::Monochrome&>(logo));
    payload_[0] = Width;
    // A logo up to 8 high is accepted, but rows from `Rows` on are dropped.
    unsigned int const rows = std::min(logo.height(), Rows);
    // The inverse of pixels(). A logo narrower than `Width` fills the left columns, and no bit is
    // set for the rest.
    for (unsigned int x = 0; x < logo.width(); ++x)
        for (unsigned int r = 0; r < rows; ++r)
            if (logo.pixel(x, r))
                payload_[1 + (Width - 1 - x)] |= static_cast<unsigned char>(1u << r);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Logo

namespace Production {
namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}

// The length is checked before the base class takes the bytes, so a reply of another size is
// refused as corrupted and serial() can rely on its fixed offsets.
void Reply::assign(unsigned char const* payload) {
    if (length() != Length)
        throw ::Orvo::Petrel::Corrupted(code());
    ::Orvo::Finch::Reply::assign(payload);
}

// Seven bytes, 7 to 13.
std::vector<unsigned char> Reply::serial() const {
    return std::vector<unsigned char>(payload_.begin() + 7, payload_.begin() + 14);
}
} // namespace Read
} // namespace Production

} // namespace Finch
} // namespace Orvo
