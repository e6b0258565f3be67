// The emulated Heron's sport slots and the program headers the sport
// trainer reads.
#include "tools/orvod-sim/heron_sports.h"

#include <algorithm>

namespace orvodsim {

namespace {

// Answers numbered requests against sport records and icons held in memory, two arrays that share
// one slot index. The constructor fills the first five slots through preset and icon; the rest
// start as zeros. A caller asks handles whether a code belongs here, then respond checks payload
// size and slot before it touches a record. It returns data for a read, empty bytes for an
// accepted write and no value for a refusal. The SportBytes table drives both methods.
constexpr std::uint16_t SportRead = 203, SportWrite = 204, SportDelete = 225;
constexpr std::uint16_t IconRead = 212, IconWrite = 213;
constexpr std::uint16_t CalibrationRead = 230, CalibrationWrite = 215;
constexpr std::uint16_t AutolapWrite = 124, DisplayWrite = 162, Finalize = 232;
constexpr std::uint16_t Count = 247, DistanceUnit = 47;

// Per-sport one-byte writes and the record byte each one sets.
struct SportByte {
    std::uint16_t code;
    std::size_t at;
};
// A row {122, 197} makes code 122 set byte 197 of the addressed record. A new row is both
// recognised and answered without further code, provided its offset is below RecordSize and the
// switch in respond does not already take its code.
constexpr SportByte SportBytes[] = {{122, 197}, {154, 191}, {156, 179}, {217, 137},
                                    {219, 161}, {220, 167}, {221, 173}, {222, 185}};

// Low byte first: 1000 is 0x03E8 and is stored as E8 03.
void sportPut16(Bytes& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// The low word goes first, so 16000 becomes 80 3E 00 00.
void sportPut32(Bytes& bytes, std::size_t at, unsigned value) {
    sportPut16(bytes, at, value & 0xFFFF);
    sportPut16(bytes, at + 2, value >> 16);
}

// A view's shown word and four element codes.
void view(Bytes& record, unsigned v, bool shown, std::initializer_list<std::uint8_t> codes) {
    // Each view takes 8 bytes from 70 on, so view 5 occupies 110-117. The word and four codes use
    // six of them; the last two keep what the record held.
    std::size_t const at = 70 + 8 * v;
    sportPut16(record, at, shown ? 1 : 0);
    std::copy(codes.begin(), codes.end(), record.begin() + static_cast<long>(at) + 2);
}

Bytes preset(std::string const& name, std::uint8_t type, bool gps, bool stride) {
    Bytes record(HeronSports::RecordSize, 0);
    Bytes const named = HeronSports::text(name, 15);
    std::copy(named.begin(), named.end(), record.begin());
    sportPut16(record, 30, 64);      // 0.5 km/h
    record[32] = 2;             // a sensor mark of type 0
    record[33] = 30;
    record[66] = type == 1 ? 1 : 0; // a cycling sport names a bike
    record[68] = type;
    record[69] = static_cast<std::uint8_t>(0x10 + type);
    view(record, 0, true, {7, 8, 5, 1});
    view(record, 1, true, {9, 10, 11, 4});
    // Hidden views still carry element codes; only their shown word is 0.
    for (unsigned v = 2; v < 6; ++v)
        view(record, v, false, {1, 2, 4, 5});
    record[137] = 1;
    record[167] = gps ? 1 : 0;
    record[173] = stride ? 1 : 0;
    sportPut32(record, 152, 16000); // 1 km
    record[161] = 1;
    record[179] = 2;
    sportPut16(record, 234, 1000);
    return record;
}

// An empty payload gives 0xFF, which lies outside the 15 slots, so respond can call this before it
// has checked the size.
std::uint8_t slotOf(Bytes const& payload) {
    return payload.empty() ? 0xFF : payload[0];
}

} // namespace

// Both arrays must keep exactly Slots entries, because respond checks a slot against Slots and not
// against their sizes. The five presets match the starting value of count.
HeronSports::HeronSports() : records(Slots, Bytes(RecordSize, 0)), icons(Slots, Bytes(IconSize, 0)) {
    records[0] = preset("Running", 0, true, true);
    records[1] = preset("Cycling", 1, true, false);
    records[2] = preset("Cycling 2", 1, true, false);
    records[3] = preset("Swimming", 2, false, false);
    records[4] = preset("Other sport", 3, true, false);
    char const* const pictograms[] = {"running", "cycling", "cycling", "swimming", "other"};
    for (unsigned s = 0; s < 5; ++s)
        icons[s] = icon(sportPictogram(pictograms[s]));
}

Bytes HeronSports::text(std::string const& text, std::size_t size) {
    Bytes bytes;
    for (char c : text) {
        if (bytes.size() == size)
            break;
        // "Ab7" becomes 22 43 07. Any character outside the letters and digits, punctuation
        // included, turns into the space code.
        if (c >= 'A' && c <= 'Z')
            bytes.push_back(static_cast<std::uint8_t>(0x22 + (c - 'A')));
        else if (c >= 'a' && c <= 'z')
            bytes.push_back(static_cast<std::uint8_t>(0x42 + (c - 'a')));
        else if (c >= '0' && c <= '9')
            bytes.push_back(static_cast<std::uint8_t>(c - '0'));
        else
            bytes.push_back(0x0F); // space
    }
    // The end byte is added only when there is room. "Cycling 2" in 15 bytes is nine codes, FF,
    // then five zeros, while a text of 15 characters or more has no end byte.
    if (bytes.size() < size)
        bytes.push_back(0xFF);
    bytes.resize(size, 0);
    return bytes;
}

Bytes HeronSports::icon(Pictogram const& pictogram) {
    // Starting with left beyond any column and right at 0 leaves left > right when no pixel is
    // set, which the check below relies on.
    unsigned left = Pictogram::MaxWidth, right = 0;
    for (unsigned y = 0; y < Pictogram::Height; ++y)
        for (unsigned x = 0; x < pictogram.width; ++x)
            if (pictogram.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    Bytes image(IconSize, 0);
    if (left > right) // no ink: an empty record
        return image;
    // Rows are rounded up to whole bytes: 43 columns need 6. With 43 rows, the 344 bytes after the
    // two size bytes hold rows of up to 8 bytes, or 64 columns.
    unsigned const width = right - left + 1, row = (width + 7) / 8;
    image[0] = static_cast<std::uint8_t>(width);
    image[1] = static_cast<std::uint8_t>(Pictogram::Height);
    // Row 0 of the record reads the picture's last row. Column 10 lands in the second byte of its
    // row as 0x80 >> 2, or 0x20.
    for (unsigned r = 0; r < Pictogram::Height; ++r)
        for (unsigned column = 0; column < width; ++column)
            if (pictogram.pixel(left + column, Pictogram::Height - 1 - r))
                image[2 + r * row + column / 8] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
    return image;
}

// Looks at the code alone, so respond may still refuse the payload. A case added to the switch in
// respond has to be listed here too.
bool HeronSports::handles(std::uint16_t code) const {
    switch (code) {
    case SportRead:
    case SportWrite:
    case SportDelete:
    case IconRead:
    case IconWrite:
    case CalibrationRead:
    case CalibrationWrite:
    case AutolapWrite:
    case DisplayWrite:
    case Finalize:
    case Count:
    case DistanceUnit:
        return true;
    default:
        return std::any_of(std::begin(SportBytes), std::end(SportBytes),
                           [code](SportByte const& b) { return b.code == code; });
    }
}

std::optional<Bytes> HeronSports::respond(std::uint16_t code, Bytes const& payload) {
    std::uint8_t const slot = slotOf(payload);
    bool const inSlots = slot < Slots;
    switch (code) {
    case Count:
        if (!payload.empty())
            return std::nullopt;
        return Bytes{static_cast<std::uint8_t>(count)};
    case DistanceUnit: // with a change stamp that says never changed
        if (!payload.empty())
            return std::nullopt;
        return Bytes{distanceUnit, 0, 0, 0, 0, 0};
    case SportRead: {
        if (payload.size() != 1 || !inSlots)
            return std::nullopt;
        // Works on a copy, so the extra bytes never lengthen the stored record.
        Bytes record = records[slot];
        record.resize(RecordSize + trailing, 0);
        return record;
    }
    case SportWrite:
        // Slots fill without gaps: with count at 5, slot 5 appends a sport and slot 6 is refused
        // until then. The inSlots test stops growth at 15.
        if (payload.size() != 71 || !inSlots || slot > count)
            return std::nullopt;
        // Replaces bytes 0-69 only; the views and later settings keep their values.
        std::copy(payload.begin() + 1, payload.end(), records[slot].begin());
        if (slot == count)
            ++count;
        return Bytes();
    case SportDelete:
        // Presets stay; later sports move down one slot.
        if (payload.size() != 1 || slot < 5 || slot >= count)
            return std::nullopt;
        // A blank entry is pushed for each one erased, which keeps both arrays at Slots entries
        // and every icon beside its record.
        records.erase(records.begin() + slot);
        records.push_back(Bytes(RecordSize, 0));
        icons.erase(icons.begin() + slot);
        icons.push_back(Bytes(IconSize, 0));
        --count;
        return Bytes();
    case IconRead:
        if (payload.size() != 1 || !inSlots)
            return std::nullopt;
        return icons[slot];
    case IconWrite:
        // Not tied to count, so an icon can be stored before its sport exists.
        if (payload.size() != 1 + IconSize || !inSlots)
            return std::nullopt;
        std::copy(payload.begin() + 1, payload.end(), icons[slot].begin());
        return Bytes();
    case CalibrationRead: {
        if (payload.size() != 1 || !inSlots)
            return std::nullopt;
        Bytes reply(15, 0);
        reply[0] = slot;
        std::copy_n(records[slot].begin() + 234, 2, reply.begin() + 1);
        return reply;
    }
    case CalibrationWrite: // the second factor, then the first, which the record keeps
        if (payload.size() != 5 || !inSlots)
            return std::nullopt;
        // Payload bytes 1-2 are accepted but not stored; bytes 3-4 are what CalibrationRead
        // returns.
        std::copy_n(payload.begin() + 3, 2, records[slot].begin() + 234);
        return Bytes();
    case AutolapWrite:
        if (payload.size() != 5 || !inSlots)
            return std::nullopt;
        std::copy_n(payload.begin() + 1, 4, records[slot].begin() + 152);
        return Bytes();
    case DisplayWrite:
        if (payload.size() != 49 || !inSlots)
            return std::nullopt;
        // All six views are replaced at once: 6 times 8 bytes, 70-117.
        std::copy_n(payload.begin() + 1, 48, records[slot].begin() + 70);
        return Bytes();
    case Finalize:
        if (!payload.empty())
            return std::nullopt;
        ++finalized;
        return Bytes();
    default:
        break;
    }
    // Reached only by codes the switch did not take. Code 217 with payload {3, 1} sets byte 137 of
    // slot 3 to 1; the value itself is not range-checked.
    for (SportByte const& b : SportBytes) {
        if (b.code != code)
            continue;
        if (payload.size() != 2 || !inSlots)
            return std::nullopt;
        records[slot][b.at] = payload[1];
        return Bytes();
    }
    // An unknown code looks the same as a refusal here, so only handles can tell them apart.
    return std::nullopt;
}

} // namespace orvodsim
