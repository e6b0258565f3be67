// The Heron sport record and icon codec.
#include "liborvo/heron/sportcodec.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/finch/generic.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/text/text.h"
#include "liborvo/text/con7.h"

#include <algorithm>

namespace Orvo {
namespace Heron {

namespace {

// The sensor types the record places on the icon, and where.
constexpr unsigned int Placed[] = {0, 2, 4, 5, 6};

// The cast keeps only the low byte, so callers have to hand in a number that two BCD digits can
// hold, 0 to 99.
unsigned char SportBcd(unsigned int value) {
    return ToBcd(static_cast<unsigned char>(value));
}

// The leftmost column with a set pixel, or none.
int LeftEdge(::Orvo::Logo::Monochrome const& icon) {
    // Columns are the outer loop, so the first set pixel met is in the leftmost used column
    // whatever its row. An icon without set pixels, or without columns, falls through to -1.
    for (unsigned int x = 0; x < icon.width(); ++x)
        for (unsigned int y = 0; y < icon.height(); ++y)
            if (icon.pixel(x, y))
                return static_cast<int>(x);
    return -1;
}

int RightEdge(::Orvo::Logo::Monochrome const& icon) {
    // The test comes before the decrement, so x runs from width - 1 down to 0 and the unsigned
    // counter never indexes with a wrapped value; a width of 0 skips the loop.
    for (unsigned int x = icon.width(); x-- > 0;)
        for (unsigned int y = 0; y < icon.height(); ++y)
            if (icon.pixel(x, y))
                return static_cast<int>(x);
    return -1;
}

// The display element type of a record's element code.
unsigned int ElementType(unsigned char code) {
    // Codes 1, 2 and 9 to 22 equal their element type, while 4 to 8 lie one above it: code 4 is
    // type 3 and code 8 is type 7. Code 3 and anything past 22 have no type and read as 0.
    if (code == 1 || code == 2 || (code >= 9 && code <= 22))
        return code;
    if (code >= 4 && code <= 8)
        return code - 1u;
    return 0;
}

// `text` without its first " 2".
std::u16string WithoutTwo(std::u16string text) {
    // Only the first match goes, and a name without one comes back unchanged: "Bike 2" becomes
    // "Bike".
    std::size_t const at = text.find(u" 2");
    if (at != std::u16string::npos)
        text.erase(at, 2);
    return text;
}

} // namespace

namespace Sport {
namespace Read {

Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}

// Lifts the upper length bound, so a unit that sends a longer record is still accepted; the
// constructor sets only the least length.
std::uint32_t Reply::maximum() const {
    return 0xFFFFFFFFu;
}

std::u16string Reply::name() const {
    return ::Orvo::Finch::SportRecord::Name(payload_.data());
}

::Orvo::Sport::Type Reply::type() const {
    return ::Orvo::Finch::SportRecord::Type(payload_[68]);
}

::Orvo::Sport::Equipment Reply::equipment() const {
    return ::Orvo::Finch::SportRecord::Equipment(payload_[66]);
}

// The word counts 1/128 km/h and both bounds are exclusive. Words 26 to 383 are taken as they are,
// while 25 (0.195) and 384 (3.0) both give 0.5. The write command relies on this when it compares
// tolerances.
float Reply::tolerance() const {
    float const t = static_cast<float>(get16(30) / 128.0);
    return t > 0.2f && t < 3.0f ? t : 0.5f;
}

// The test covers the whole reminder block, bytes 46 to 65, not just the ten name bytes, so a
// reminder with values but a blank name still goes through the decoder.
std::u16string Reply::reminderName() const {
    if (std::all_of(payload_.begin() + 46, payload_.begin() + 66,
                    [](unsigned char b) { return b == 0; }))
        return std::u16string();
    return Text::Con7().decode(payload_.data() + 52, 10);
}

::Orvo::Reminder::Target::Type Reply::reminderType() const {
    switch (payload_[65]) {
    case 1:
        return ::Orvo::Reminder::Target::ByConsumption;
    case 2:
        return ::Orvo::Reminder::Target::ByDistance;
    default:
        return ::Orvo::Reminder::Target::ByDuration;
    }
}

// Hours, minutes and seconds are stored last to first as BCD in bytes 64, 63 and 62: 0x01, 0x30,
// 0x00 is one and a half hours. The comparison with 1000 is in milliseconds.
Duration Reply::reminderDuration() const {
    Duration const duration(static_cast<unsigned int>(FromBcd(payload_[64])),
                            static_cast<unsigned char>(FromBcd(payload_[63])),
                            static_cast<unsigned char>(FromBcd(payload_[62])), 0);
    return static_cast<long long>(duration) < 1000 ? Duration(1, 0, 0, 0) : duration;
}

// Byte 47 holds the hundreds and byte 46 the two digits below, both BCD: 0x02 and 0x50 make 250
// kcal, returned as 250000 calories.
unsigned int Reply::reminderCalories() const {
    if (get16(46) == 0)
        return 100000;
    return (FromBcd(payload_[47]) * 100u + FromBcd(payload_[46])) * 1000u;
}

::Orvo::Distance::Sample Reply::reminderDistance(std::uint32_t unit) const {
    // The result is in kilometres whichever unit is stored: 62 is 6.2 km, or about 9.98 km when
    // the unit is 1. Zero is caught before the conversion, so its default does not depend on the
    // unit.
    std::uint16_t const tenths = get16(48);
    if (tenths == 0)
        return ::Orvo::Distance::Sample(0.1);
    double const value = tenths / 10.0;
    return ::Orvo::Distance::Sample(unit == 1 ? ::Orvo::Distance::Miles2Kilometers(value) : value);
}

::Orvo::Distance::Sample Reply::autolapDistance() const {
    return ::Orvo::Finch::SportRecord::Autolap(get32(152), 99.9f);
}

::Orvo::Product::Autolap::State Reply::autolapState() const {
    return payload_[197] == 1 ? ::Orvo::Product::Autolap::On : ::Orvo::Product::Autolap::Off;
}

float Reply::calibration() const {
    return ::Orvo::Finch::SportRecord::Calibration(get16(234));
}

::Orvo::Sport::Show Reply::shown() const {
    return payload_[161] != 0 ? ::Orvo::Sport::Shown : ::Orvo::Sport::Hidden;
}

::Orvo::Sport::Speed::Unit Reply::speedUnit() const {
    return static_cast<::Orvo::Sport::Speed::Unit>(payload_[185] == 1 ? 1 : 0);
}

::Orvo::Sport::PulseTap Reply::pulsetap() const {
    // Codes outside 1 to 5 fall back to 0, so the cast never sees an arbitrary byte from the unit.
    unsigned char const code = payload_[191];
    return static_cast<::Orvo::Sport::PulseTap>(code >= 1 && code <= 5 ? code : 0);
}

// Each view takes 8 bytes from offset 70: a 16-bit word that is nonzero when the view is shown,
// then its element codes. View 2 has its word at 86 and its first code at 88, which is where
// element() looks.
bool Reply::shown(unsigned int view) const {
    return get16(70 + 8 * view) > 0;
}

::Orvo::Display::Element::Type Reply::element(unsigned int view, unsigned int position) const {
    return static_cast<::Orvo::Display::Element::Type>(
        ElementType(payload_[72 + 8 * view + position]));
}

std::vector<unsigned char> Reply::views() const {
    return std::vector<unsigned char>(payload_.begin() + 70, payload_.begin() + 118);
}

// Only a byte of exactly 1 counts as switched on. Heart rate and GPS together give 17.
unsigned int Reply::sensorFlags() const {
    return (payload_[137] == 1 ? 1u : 0u) + (payload_[167] == 1 ? 16u : 0u) +
           (payload_[173] == 1 ? 32u : 0u);
}

::Orvo::Sport::Icon::Sensors Reply::sensors(unsigned int slot, unsigned int width) const {
    return ::Orvo::Finch::SportRecord::Marks(payload_.data(), slot, width);
}

::Orvo::Sport::Sensor::State Reply::State(unsigned char code) {
    return ::Orvo::Finch::SportRecord::State(code);
}

} // namespace Read

namespace Write {

// The 71 payload bytes are the slot byte and record bytes 0 to 69. A user sport takes its type,
// name and sensor marks from the profile, while a preset keeps most of these from the unit's
// record. Reminder, speed lock and equipment follow the profile in both cases.
Command::Command(std::uint8_t slot, std::uint32_t count, Read::Reply const& original,
                 ::Orvo::Sport::Profile const& profile, std::uint32_t unit)
    : Followed(204, 71) {
    // Write offsets are record offsets + 1: byte 0 names the slot.
    unsigned char* const record = payload_.data() + 1;
    unsigned char const* const before = original.record();
    payload_[0] = slot;
    ::Orvo::Sport::Type const type = profile.type().value();
    // Equipment has a meaning for cycling alone here; any other type writes 0, whatever the
    // profile holds.
    record[66] = type == ::Orvo::Sport::Cycling
                     ? static_cast<unsigned char>(profile.equipment().value())
                     : 0;
    auto const names = [&](std::u16string const& name) {
        // The name is stored twice, as given in bytes 0 to 14 and in capitals in 15 to 29. The
        // capitals need a copy because Capitalize changes its argument in place.
        Text::Con7().encode(name, record, 15);
        std::u16string capitals(name);
        Text::Capitalize(capitals);
        Text::Con5Plus().encode(capitals, record + 15, 15);
    };
    if (!profile.preset()) {
        record[68] = type == ::Orvo::Sport::Running    ? 0
                     : type == ::Orvo::Sport::Cycling  ? 1
                     : type == ::Orvo::Sport::Swimming ? 2
                                                       : 3;
        names(profile.name().value());
        // The cast gives null for a missing bitmap or one of another kind. The margin is then 0
        // and the marks keep their x.
        auto const* const icon =
            dynamic_cast<::Orvo::Logo::Monochrome const*>(profile.icon().bitmap());
        int const edge = icon ? LeftEdge(*icon) : -1;
        // The stored icon loses its empty left columns, so the marks have to move left by as many.
        // With the first set pixel in column 5, a mark at x 20 is written as 15.
        unsigned int const margin = edge < 0 ? 0u : static_cast<unsigned int>(edge);
        for (auto const& sensor : profile.icon().sensors()) {
            unsigned int const k = sensor.first;
            // The sensor type picks the byte pair, so types without a place must be skipped: type
            // 6 uses bytes 44 and 45, and a 7 would overwrite the reminder calories at 46.
            if (std::find(std::begin(Placed), std::end(Placed), k) == std::end(Placed))
                continue;
            record[32 + 2 * k] = static_cast<unsigned char>(sensor.second.x() - margin);
            record[33 + 2 * k] = static_cast<unsigned char>(sensor.second.y());
        }
    } else {
        record[68] = before[68];
        record[69] = before[69];
        // Slot 2 is the one preset whose name is written from the profile; the others send back
        // both stored forms of the name byte for byte.
        if (slot == 2)
            names(WithoutTwo(profile.name().value()));
        else
            std::copy_n(before, 30, record);
        for (unsigned int k : Placed) {
            record[32 + 2 * k] = before[32 + 2 * k];
            record[33 + 2 * k] = before[33 + 2 * k];
        }
    }

    ::Orvo::Reminder::Target const& reminder = profile.reminder(0);
    // Only the first reminder has room in the record. Without a target just the name field is
    // written, as an empty text, and none of the reminder values.
    if (reminder.type() == ::Orvo::Reminder::Target::NoTarget) {
        Text::Con7().encode(std::u16string(), record + 52, 10);
    } else {
        record[65] = reminder.type() == ::Orvo::Reminder::Target::ByDistance      ? 2
                     : reminder.type() == ::Orvo::Reminder::Target::ByConsumption ? 1
                                                                                  : 0;
        Text::Con7().encode(reminder.name().value(), record + 52, 10);
        if (reminder.consumption().usable()) {
            // Whole kilocalories only, the rest is cut off: 250900 calories give 250, written as
            // 0x50 in byte 46 and 0x02 in byte 47, the order reminderCalories() reads.
            unsigned int const kcal = reminder.consumption().value().calories() / 1000u;
            record[46] = SportBcd(kcal % 100u);
            record[47] = SportBcd(kcal / 100u);
        }
        if (reminder.distance().usable()) {
            ::Orvo::Distance::Sample const& distance = reminder.distance().value();
            double const value = unit == 1 ? distance.miles() : distance.kilometers();
            // put16 counts from the start of the payload, hence the 1 for the slot byte. Tenths
            // are cut, not rounded: 5.25 is sent as 52.
            put16(1 + 48, static_cast<std::uint32_t>(value * 10.0) & 0xFFFF);
        }
        record[51] = reminder.active() ? 1 : 0;
        if (reminder.duration().usable()) {
            Duration const& duration = reminder.duration().value();
            // The record has no day field, so days are folded into the hours: 1 day and 2 hours
            // become 26.
            record[64] = SportBcd(duration.days() * 24u + duration.hours());
            record[63] = SportBcd(duration.minutes());
            record[62] = SportBcd(duration.seconds());
        }
        record[50] = reminder.repeat() ? 1 : 0;
    }

    ::Orvo::Sport::SpeedLock const& lock = profile.speedlock().value();
    float const tolerance = lock.tolerance().value().kmh();
    // An unchanged tolerance sends back the unit's own word. A word outside the accepted range
    // decodes as 0.5, and encoding that again would replace it with 64. A changed value is rounded
    // to the nearest 1/128: 0.7 gives 90.
    if (tolerance == original.tolerance())
        std::copy_n(before + 30, 2, record + 30);
    else
        put16(1 + 30,
              static_cast<std::uint32_t>(static_cast<double>(tolerance) * 128.0 + 0.5) & 0xFFFF);
    record[67] = lock.enabled() ? 1 : 0;

    followers_.push_back(new Read::Command(slot));
    followers_.push_back(new Calibration::Read::Command(slot));
    if (slot == count)
        followers_.push_back(new ::Orvo::Finch::Byte::Read::Command(SportCount));
}
Command::~Command() {}

} // namespace Write

} // namespace Sport

namespace Icon {
namespace Read {
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Icon::Read::Reply(command) {}
Reply::~Reply() {}

std::vector<bool> Reply::pixels() const {
    unsigned int const w = payload_[0];
    unsigned int const h = payload_[1];
    // Both sizes must be checked before bitmap() renders from them; a width of 0 or 62 is refused
    // here.
    if (w < 1 || w > Width || h != Height)
        throw ::Orvo::Petrel::Corrupted(code());
    return bitmap();
}
} // namespace Read

namespace Write {
// 347 bytes hold the slot, width and height, then 43 rows of 8 bytes, which is what 61 columns
// need.
Command::Command(std::uint8_t slot, ::Orvo::Logo::Monochrome const& icon) : Followed(213, 347) {
    // The blank picture is refused first, so the right edge below exists and is not left of this
    // one.
    int const left = LeftEdge(icon);
    if (left < 0)
        throw Exception::Argument<::Orvo::Logo::Monochrome&>(
            const_cast<::Orvo::Logo::Monochrome&>(icon));
    int const right = RightEdge(icon);
    // For a picture 61 columns wide this is right - left + 1. With edges 10 and 50 it is 51 plus
    // (51 - 61); the second term wraps as unsigned and the sum wraps back to 41.
    unsigned int const w = (Width - static_cast<unsigned int>(left)) +
                           (static_cast<unsigned int>(right) + 1 - icon.width());
    // Rows start on a byte boundary, so 41 columns take 6 bytes.
    unsigned int const row = (w + 7) / 8;
    payload_[0] = slot;
    payload_[1] = static_cast<unsigned char>(w);
    payload_[2] = Height;
    for (unsigned int r = 0; r < Height; ++r) {
        // Record row 0 is the bottom of the picture, y 42, and the last one is y 0.
        unsigned int const y = Height - 1 - r;
        for (unsigned int column = 0; column < w; ++column) {
            std::size_t const at = 3 + r * row + column / 8;
            // A picture wider than the unit's would not fit the record.
            if (at >= payload_.size())
                throw Exception::Argument<::Orvo::Logo::Monochrome&>(
                    const_cast<::Orvo::Logo::Monochrome&>(icon));
            // Bits are only ever set, most significant first. With 6-byte rows, column 9 of record
            // row 1 is bit 0x40 of payload byte 10.
            if (icon.pixel(static_cast<unsigned int>(left) + column, y))
                payload_[at] |= static_cast<unsigned char>(0x80 >> (column % 8));
        }
    }
    followers_.push_back(new Read::Command(slot));
}
Command::~Command() {}
} // namespace Write
} // namespace Icon

} // namespace Heron
} // namespace Orvo
