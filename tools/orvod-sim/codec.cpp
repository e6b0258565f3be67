// The simulator's frame encoder and decoder. Every offset below is written
// out on purpose instead of being shared with any other frame code.
#include "tools/orvod-sim/codec.h"

#include <stdexcept>

namespace orvodsim {

namespace {

// Turns bridge frames into bytes and back. Each encoder allocates a zeroed header of the kind's
// fixed size, fills numbers in big-endian at literal offsets, then appends the variable parts in
// the order of their length fields. The reader goes the other way: the leading bytes give the
// kind, the kind gives the header size, and the header's lengths say how much more to read. An
// exchange is read record by record instead of as one payload. The only state a read carries along
// is a byte budget, spent before each variable-size buffer is allocated.
constexpr std::size_t kRecordHeader = 25;

// Indexed by the Control code, so the order must follow that enum. Each size covers the type byte,
// the code byte and the fixed fields: Detach is 2 + 16 for the identity + 4 for the length = 22.
std::size_t const kControlHeaders[] = {6, 14, 10, 40, 22, 36, 22, 28};

// The kind must be one that headerSize knows, because byte 0 is written into the buffer it sizes.
// Bytes an encoder doesn't fill stay zero, which is how absent fields are sent.
Bytes header(Kind kind) {
    Bytes out(headerSize(kind), 0);
    out[0] = static_cast<std::uint8_t>(kind.type);
    if (kind.type == Type::Control || kind.type == Type::Hint)
        out[1] = kind.code;
    return out;
}

Kind control(Control code) {
    return Kind{Type::Control, static_cast<std::uint8_t>(code)};
}

void putIdentity(Bytes& out, std::size_t offset, Identity const& identity) {
    std::copy(identity.begin(), identity.end(), out.begin() + offset);
}

// Length of a text or byte field that must fit a length field of `width` bytes.
std::uint64_t fitting(std::size_t size, std::size_t width) {
    // The guard on the width keeps the shift below 64 bits, where it would be undefined. With
    // width 2 a size of 65535 passes and 65536 throws, instead of being cut to 0 by putBig.
    if (width < 8 && size >= (std::uint64_t{1} << (8 * width)))
        throw std::length_error("field too long for its length field");
    return size;
}

void append(Bytes& out, Bytes const& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}
void append(Bytes& out, std::string const& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Fills nine bytes: a four-byte year, then one byte each for month, day, hour, minute and second.
// Without a time they stay zero, and bit 0 of timestampFlags is what tells the receiver so.
void putTimestamp(Bytes& out, std::size_t offset, std::optional<Timestamp> const& touched) {
    if (!touched)
        return;
    putBig(out, offset, static_cast<std::uint32_t>(touched->year), 4);
    out[offset + 4] = touched->month;
    out[offset + 5] = touched->day;
    out[offset + 6] = touched->hour;
    out[offset + 7] = touched->minute;
    out[offset + 8] = touched->second;
}

std::uint8_t timestampFlags(std::optional<Timestamp> const& touched, bool unmodified) {
    return static_cast<std::uint8_t>((touched ? 1 : 0) | (unmodified ? 2 : 0));
}

// Appends the 25-byte record header, the message, then each follower behind its own four-byte
// length. The message length sits in the header at offset 9, ahead of the two limits. A 3-byte
// message with one 2-byte follower takes 25 + 3 + 4 + 2 = 34 bytes.
void appendRecord(Bytes& out, Record const& record) {
    Bytes head(kRecordHeader, 0);
    head[0] = record.flags;
    putBig(head, 1, record.primary, 4);
    putBig(head, 5, record.secondary, 4);
    putBig(head, 9, fitting(record.message.size(), 4), 4);
    putBig(head, 13, record.minimum, 4);
    putBig(head, 17, record.maximum, 4);
    putBig(head, 21, fitting(record.followers.size(), 4), 4);
    append(out, head);
    append(out, record.message);
    for (Bytes const& follower : record.followers) {
        Bytes length(4, 0);
        putBig(length, 0, fitting(follower.size(), 4), 4);
        append(out, length);
        append(out, follower);
    }
}

// Does no bounds check: the header must already have the full size of its kind.
std::uint64_t field(Bytes const& bytes, std::size_t offset, std::size_t width) {
    return getBig(bytes.data() + offset, width);
}

// Payload length of a non-exchange frame, from its header's length fields.
std::uint64_t payloadLength(Kind kind, Bytes const& h) {
    switch (kind.type) {
    case Type::Failure:
        return field(h, 3, 2) + field(h, 5, 2);
    case Type::Authentication:
        return field(h, 17, 2) + field(h, 19, 2) + field(h, 21, 2);
    case Type::Hint:
    // An exchange states a record count, not a byte length; readFrame walks its records itself.
    case Type::Exchange:
        return 0;
    case Type::Control:
        break;
    }
    switch (static_cast<Control>(kind.code)) {
    case Control::Available:
        return field(h, 10, 2) + field(h, 12, 2);
    case Control::Attach:
        return field(h, 2, 2) + field(h, 28, 4);
    case Control::Detach:
        return field(h, 18, 4);
    case Control::Appear:
        return field(h, 11, 2) + field(h, 13, 2) + field(h, 15, 2) + field(h, 22, 2) +
               field(h, 24, 2);
    case Control::Disappear:
        return field(h, 10, 2);
    default:
        return 0;
    }
}

// Counts `size` bytes of a frame against its `budget`; false, with the
// reason in `error`, when they do not fit.
bool spendFrameBudget(std::uint64_t& budget, std::uint64_t size, std::string& error,
                      char const* what) {
    // Compared before subtracting, since the unsigned budget would otherwise wrap to a huge value.
    // A refused size leaves the budget as it was.
    if (size > budget) {
        error = std::string(what) + " length " + std::to_string(size) + " exceeds the limit";
        return false;
    }
    budget -= size;
    return true;
}

// Reads `size` bytes into `out`, counted against the frame's `budget`.
bool readBounded(ReadExact const& read, Bytes& out, std::uint64_t size, std::uint64_t& budget,
                 std::string& error, char const* what) {
    if (!spendFrameBudget(budget, size, error, what))
        return false;
    out.resize(static_cast<std::size_t>(size));
    return size == 0 || read(out.data(), out.size());
}

} // namespace

Identity makeIdentity(std::uint64_t session, Key const& key) {
    Identity identity{};
    // The shift runs from 56 down to 0, putting the highest byte first: session 1 gives seven zero
    // bytes and then 1. sessionOf reverses this.
    for (int i = 0; i < 8; ++i)
        identity[i] = static_cast<std::uint8_t>(session >> (56 - 8 * i));
    std::copy(key.begin(), key.end(), identity.begin() + 8);
    return identity;
}

std::uint64_t sessionOf(Identity const& identity) {
    return getBig(identity.data(), 8);
}

// Zero doubles as the mark of an undefined code, which readFrame turns into Invalid.
// Authentication and exchange frames carry no code, so theirs is ignored here.
std::size_t headerSize(Kind kind) {
    switch (kind.type) {
    case Type::Failure:
        // One type byte, a two-byte code and two two-byte lengths.
        return kind.code == 0 ? 7 : 0;
    case Type::Control:
        return kind.code < 8 ? kControlHeaders[kind.code] : 0;
    case Type::Authentication:
        return 24;
    case Type::Exchange:
        return 29;
    case Type::Hint:
        return kind.code < 2 ? 19 : 0;
    }
    return 0;
}

// Writes into bytes that must already exist; it doesn't grow `out`. Bits of the value above
// `width` bytes are dropped, which is why lengths go through `fitting` first. With width 2, 0x1234
// becomes 0x12, 0x34.
void putBig(Bytes& out, std::size_t offset, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        out[offset + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
}

std::uint64_t getBig(std::uint8_t const* data, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | data[i];
    return value;
}

Bytes encodeHandshake(std::uint32_t version) {
    Bytes out = header(control(Control::Handshake));
    putBig(out, 2, version, 4);
    return out;
}

// Bytes 1 and 2, the failure code, stay zero: code 0 is the only failure code that headerSize
// gives a size.
Bytes encodeReserved(std::string const& unit, std::string const& resource) {
    Bytes out = header(Kind{Type::Failure, 0});
    putBig(out, 3, fitting(unit.size(), 2), 2);
    putBig(out, 5, fitting(resource.size(), 2), 2);
    append(out, unit);
    append(out, resource);
    return out;
}

Bytes encodeAvailable(Channel const& channel) {
    Bytes out = header(control(Control::Available));
    putBig(out, 2, channel.session, 8);
    putBig(out, 10, fitting(channel.trademark.size(), 2), 2);
    putBig(out, 12, fitting(channel.resource.size(), 2), 2);
    append(out, channel.trademark);
    append(out, channel.resource);
    return out;
}

Bytes encodeUnavailable(std::uint64_t session) {
    Bytes out = header(control(Control::Unavailable));
    putBig(out, 2, session, 8);
    return out;
}

Bytes encodeAttach(Mount const& mount) {
    Bytes out = header(control(Control::Attach));
    Identity const identity = mount.identity();
    putBig(out, 2, fitting(mount.address.size(), 2), 2);
    putBig(out, 4, mount.linkType, 4);
    // This frame splits the identity: the session goes to bytes 8 to 15 and the key to 20 to 27,
    // with the monitor type between them. The other frames that carry an identity keep its 16
    // bytes together, so putIdentity doesn't fit here.
    std::copy(identity.begin(), identity.begin() + 8, out.begin() + 8);
    putBig(out, 16, mount.monitorType, 4);
    std::copy(identity.begin() + 8, identity.end(), out.begin() + 20);
    putBig(out, 28, fitting(mount.identification.size(), 4), 4);
    putBig(out, 32, mount.state, 8);
    append(out, mount.address);
    append(out, mount.identification);
    return out;
}

Bytes encodeDetach(Identity const& identity, Bytes const& payload) {
    Bytes out = header(control(Control::Detach));
    putIdentity(out, 2, identity);
    putBig(out, 18, fitting(payload.size(), 4), 4);
    append(out, payload);
    return out;
}

Bytes encodeAppear(Unit const& unit) {
    Bytes out = header(control(Control::Appear));
    // An absent model and an empty one give the same frame, both with length 0.
    std::string const model = unit.model.value_or(std::string());
    out[2] = unit.schema;
    putBig(out, 3, unit.session, 8);
    putBig(out, 11, fitting(unit.address.size(), 2), 2);
    putBig(out, 13, fitting(model.size(), 2), 2);
    putBig(out, 15, fitting(unit.identifier.size(), 2), 2);
    out[17] = unit.signal;
    putBig(out, 18, unit.displayMinimum, 2);
    putBig(out, 20, unit.displayMaximum, 2);
    putBig(out, 22, fitting(unit.characters.size(), 2), 2);
    putBig(out, 24, fitting(unit.prefix.size(), 2), 2);
    out[26] = timestampFlags(unit.touched, unit.unmodified);
    putTimestamp(out, 27, unit.touched);
    // Nothing separates the five parts in the payload, so this order must match that of their
    // length fields at 11, 13, 15, 22 and 24.
    append(out, unit.address);
    append(out, model);
    append(out, unit.identifier);
    append(out, unit.characters);
    append(out, unit.prefix);
    return out;
}

Bytes encodeDisappear(Departure const& departure) {
    Bytes out = header(control(Control::Disappear));
    putBig(out, 2, departure.session, 8);
    putBig(out, 10, fitting(departure.address.size(), 2), 2);
    out[12] = timestampFlags(departure.touched, departure.unmodified);
    putTimestamp(out, 13, departure.touched);
    append(out, departure.address);
    return out;
}

Bytes encodeState(Identity const& identity, std::int8_t indication,
                  std::optional<std::uint64_t> state) {
    Bytes out = header(control(Control::State));
    putIdentity(out, 2, identity);
    out[18] = static_cast<std::uint8_t>(indication);
    // The flag is what tells a state of 0 from no state, as both leave zeros at offset 20.
    out[19] = state ? 1 : 0;
    putBig(out, 20, state.value_or(0), 8);
    return out;
}

Bytes encodeAuthenticate(Authentication const& a) {
    Bytes out = header(Kind{Type::Authentication, 0});
    putBig(out, 1, a.id, 8);
    putBig(out, 9, a.session, 8);
    putBig(out, 17, fitting(a.address.size(), 2), 2);
    putBig(out, 19, fitting(a.code.size(), 2), 2);
    putBig(out, 21, fitting(a.password.size(), 2), 2);
    out[23] = a.result;
    append(out, a.address);
    append(out, a.code);
    append(out, a.password);
    return out;
}

Bytes encodeExchange(Exchange const& exchange, std::optional<std::uint32_t> count) {
    Bytes out = header(Kind{Type::Exchange, 0});
    putBig(out, 1, exchange.id, 8);
    putIdentity(out, 9, exchange.identity);
    // An override is written unchecked and doesn't alter the records appended below. A count above
    // the real number makes a reader wait for records that don't follow.
    putBig(out, 25, count ? *count : fitting(exchange.records.size(), 4), 4);
    for (Record const& record : exchange.records)
        appendRecord(out, record);
    return out;
}

Bytes encodeHint(Hint hint, Identity const& identity, std::int8_t delta) {
    Bytes out = header(Kind{Type::Hint, static_cast<std::uint8_t>(hint)});
    putIdentity(out, 2, identity);
    out[18] = static_cast<std::uint8_t>(delta);
    return out;
}

// Names a single field even where several add up to the payload length. For Attach it is the
// four-byte identification length, not the two-byte address length.
LengthField payloadLengthField(Kind kind) {
    switch (kind.type) {
    case Type::Failure:
        return {3, 2};
    case Type::Authentication:
        return {21, 2}; // the password text
    case Type::Exchange:
        return {25, 4}; // the record count; the simulator prefers the first record's L
    case Type::Hint:
        return {};
    case Type::Control:
        break;
    }
    switch (static_cast<Control>(kind.code)) {
    case Control::Available:
        return {10, 2};
    case Control::Attach:
        return {28, 4};
    case Control::Detach:
        return {18, 4};
    case Control::Appear:
        return {11, 2};
    case Control::Disappear:
        return {10, 2};
    default:
        return {};
    }
}

ReadResult readFrame(ReadExact const& read, Frame& frame, std::string& error) {
    // Clears what an earlier call left behind. After Closed or Invalid the frame may be partly
    // filled, so use it only when the result is Frame.
    frame = Frame{};
    error.clear();
    std::uint8_t lead[3] = {};
    if (!read(lead, 1))
        return ReadResult::Closed;
    // Checked before the cast, so only defined types reach the switches below. This relies on Hint
    // being the highest value.
    if (lead[0] > static_cast<std::uint8_t>(Type::Hint)) {
        error = "invalid message type " + std::to_string(lead[0]);
        return ReadResult::Invalid;
    }
    frame.kind.type = static_cast<Type>(lead[0]);
    std::size_t have = 1;
    if (frame.kind.type == Type::Control || frame.kind.type == Type::Hint) {
        if (!read(lead + 1, 1))
            return ReadResult::Closed;
        frame.kind.code = lead[1];
        have = 2;
    } else if (frame.kind.type == Type::Failure) {
        if (!read(lead + 1, 2))
            return ReadResult::Closed;
        // A failure code other than 0 has no header size: refused below.
        frame.kind.code = (lead[1] != 0 || lead[2] != 0) ? 0xFF : 0;
        have = 3;
    }
    std::size_t const size = headerSize(frame.kind);
    if (size == 0) {
        error = "invalid code in a frame of type " + std::to_string(lead[0]);
        return ReadResult::Invalid;
    }
    // The bytes read so far stay at the front and only the rest is fetched, so offsets in `header`
    // count from the type byte. Every defined header is longer than the at most three bytes
    // already read.
    frame.header.assign(lead, lead + have);
    frame.header.resize(size);
    if (!read(frame.header.data() + have, size - have))
        return ReadResult::Closed;
    Bytes const& h = frame.header;
    // One budget for the whole frame: parts that are each small enough still can't exceed the
    // limit together.
    std::uint64_t budget = kMaxPayload;

    if (frame.kind.type == Type::Exchange) {
        frame.exchange.id = field(h, 1, 8);
        std::copy(h.begin() + 9, h.begin() + 25, frame.exchange.identity.begin());
        std::uint64_t const count = field(h, 25, 4);
        if (count > kMaxRecords) {
            error = "record count " + std::to_string(count) + " exceeds the limit";
            return ReadResult::Invalid;
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint8_t head[kRecordHeader];
            // The fixed part is charged too, so records with empty messages also use up the
            // budget.
            if (!spendFrameBudget(budget, kRecordHeader, error, "record"))
                return ReadResult::Invalid;
            if (!read(head, kRecordHeader))
                return ReadResult::Closed;
            Record record;
            record.flags = head[0];
            record.primary = static_cast<std::uint32_t>(getBig(head + 1, 4));
            record.secondary = static_cast<std::uint32_t>(getBig(head + 5, 4));
            record.minimum = static_cast<std::uint32_t>(getBig(head + 13, 4));
            record.maximum = static_cast<std::uint32_t>(getBig(head + 17, 4));
            std::uint64_t const followers = getBig(head + 21, 4);
            if (followers > kMaxFollowers) {
                error = "follow-up count " + std::to_string(followers) + " exceeds the limit";
                return ReadResult::Invalid;
            }
            // The message length comes from offset 9, but the message itself follows the whole
            // 25-byte head, so it is read only after the other fields are taken.
            if (!readBounded(read, record.message, getBig(head + 9, 4), budget, error, "message")) {
                return error.empty() ? ReadResult::Closed : ReadResult::Invalid;
            }
            for (std::uint64_t f = 0; f < followers; ++f) {
                std::uint8_t length[4];
                if (!spendFrameBudget(budget, sizeof length, error, "follow-up"))
                    return ReadResult::Invalid;
                if (!read(length, 4))
                    return ReadResult::Closed;
                Bytes follower;
                if (!readBounded(read, follower, getBig(length, 4), budget, error, "follow-up"))
                    return error.empty() ? ReadResult::Closed : ReadResult::Invalid;
                record.followers.push_back(std::move(follower));
            }
            frame.exchange.records.push_back(std::move(record));
        }
        return ReadResult::Frame;
    }

    // Kinds without a payload get length 0 here and pass without touching the stream.
    if (!readBounded(read, frame.payload, payloadLength(frame.kind, h), budget, error, "payload"))
        return error.empty() ? ReadResult::Closed : ReadResult::Invalid;

    if (frame.kind.type == Type::Authentication) {
        Authentication& a = frame.authentication;
        a.id = field(h, 1, 8);
        a.session = field(h, 9, 8);
        std::size_t const address = field(h, 17, 2), code = field(h, 19, 2);
        auto at = frame.payload.begin();
        a.address.assign(at, at + address);
        a.code.assign(at + address, at + address + code);
        // The password takes whatever is left, which equals its own length because the payload was
        // sized as the sum of all three. Lengths 6, 4 and 3 give bytes 0 to 5, 6 to 9 and 10 to
        // 12.
        a.password.assign(at + address + code, frame.payload.end());
        a.result = h[23];
    }
    return ReadResult::Frame;
}

std::string hex(Bytes const& bytes, char separator) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A separator of '\0' counts as none and gives an unbroken run of digits.
        if (i > 0 && separator)
            out += separator;
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Pairs digits into bytes, holding the first of each pair in `high`, where -1 means none is
// waiting because 0 is a valid digit. Empty text succeeds with no bytes. On failure `out` keeps
// the bytes parsed up to that point.
bool parseHex(std::string const& text, Bytes& out) {
    out.clear();
    int high = -1;
    for (char c : text) {
        // Colons are skipped wherever they stand, even inside a pair: "a:b" parses as the single
        // byte 0xAB.
        if (c == ':')
            continue;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    // A digit still waiting means an odd number of digits, which is refused.
    return high < 0;
}

} // namespace orvodsim
