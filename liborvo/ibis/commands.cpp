// The Ibis's commands and replies.
#include "liborvo/ibis/commands.h"

#include "liborvo/curlew/records.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limit.h"
#include "liborvo/text/ascii85.h"
#include "liborvo/text/box5.h"

#include <algorithm>
#include <cstring>

namespace Orvo {
namespace Ibis {

namespace {

// The date and the BCD hour and minute (and second, where kept) of the
// unit's clock and program records.
DateTime IbisMoment(unsigned char const* date, unsigned char hour, unsigned char minute,
                    unsigned char second) {
    // The date bytes are day, month and years since 2000 in plain binary; only the time is BCD.
    // Bytes 14, 3, 24 with hour 0x09 and minute 0x45 give 14 March 2024, 09:45. Records without
    // seconds pass 0.
    return DateTime(2000 + date[2], date[1], date[0], static_cast<unsigned char>(FromBcd(hour)),
                    static_cast<unsigned char>(FromBcd(minute)),
                    static_cast<unsigned char>(FromBcd(second)));
}

// The reverse of IbisMoment for the date. The year keeps only its low byte: 2024 becomes 24, and a
// year outside 2000 to 2255 wraps and reads back as another one.
void PutIbisDate(DateTime const& moment, unsigned char* date) {
    date[0] = static_cast<unsigned char>(moment.day());
    date[1] = moment.month();
    date[2] = static_cast<unsigned char>((moment.year() - 2000) & 0xFF);
}

} // namespace

// ---- user name

namespace User_name {

std::u16string const& Characters() {
    static std::u16string const characters =
        u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-%/*()+.:? ~#!$&,<"
        u"\u00BF\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C7\u00C8\u00C9\u00CA\u00CC\u00CD"
        u"\u00D1\u00D3\u00D5\u00D6\u00D8\u00DA\u00DC\u00DF\u00E0\u00E1\u00E2\u00E3\u00E4"
        u"\u00E5\u00E7\u00E8\u00E9\u00EA\u00EC\u00ED\u00F1\u00F3\u00F5\u00F6\u00F8\u00FA"
        u"\u00FC";
    return characters;
}

namespace Read {
Command::Command() : ::Orvo::Finch::Command(32, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
std::u16string Reply::name() const {
    return Text::Box5().decode(payload_.data(), Length);
}
} // namespace Read

namespace Write {
// The length is checked first, then the characters, and only then is anything encoded. Length
// counts UTF-16 units. A character outside the set is reported by the exception, the first one if
// there are several.
Command::Command(std::u16string const& name) : ::Orvo::Finch::Command(31, Length) {
    if (name.size() > Length)
        throw Exception::OutOfRange<unsigned int>(static_cast<unsigned int>(name.size()),
                                                  Limit<unsigned int>(0, Length));
    std::u16string const& allowed = Characters();
    for (char16_t const c : name)
        if (allowed.find(c) == std::u16string::npos)
            throw Exception::Unsupported<unsigned short>(static_cast<unsigned short>(c));
    // The set's own mark for the empty text is not what the unit keeps for
    // no name: ten zero bytes.
    if (!name.empty())
        Text::Box5().encode(name, payload_.data(), Length);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write
} // namespace User_name

// ---- user identifier

namespace User_identifier {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(188, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
Command::Command(std::vector<unsigned char> const& identifier)
    : ::Orvo::Finch::Command(187, Length) {
    // Unlike the user name, a long identifier does not throw: bytes beyond Length are dropped, and
    // a short one leaves the rest of the payload zero.
    std::copy_n(identifier.begin(), std::min<std::size_t>(identifier.size(), Length),
                payload_.begin());
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write
} // namespace User_identifier

// ---- group label

namespace Word {
namespace Read {
Command::Command(std::uint16_t code) : ::Orvo::Finch::Command(code, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 2) {}
Reply::~Reply() {}
std::u16string Reply::label() const {
    // Adding 55 turns 10 into A, 11 into B and so on. The second byte follows as a decimal number
    // without leading zeros: 12 and 34 give C34, 10 and 7 give A7.
    std::u16string label(1, static_cast<char16_t>(payload_[0] + 55));
    for (char const digit : std::to_string(payload_[1]))
        label.push_back(static_cast<char16_t>(digit));
    return label;
}
} // namespace Read

namespace Write {
Command::Command(std::u16string const& label) : ::Orvo::Finch::Followed(LabelWrite, 2) {
    // Turns a label back into two bytes: C34 gives 67 - 55 = 12 and 10 * 3 + 4 = 34, while A7
    // takes the branch for two characters and gives 10 and 7. Characters after the third are
    // ignored, and an empty label leaves both bytes zero.
    auto const digit = [&label](std::size_t at) { return static_cast<int>(label[at]) - 48; };
    if (!label.empty())
        payload_[0] = static_cast<unsigned char>((label[0] - 55) & 0xFF);
    if (label.size() >= 3)
        payload_[1] = static_cast<unsigned char>((10 * digit(1) + digit(2)) & 0xFF);
    else if (label.size() == 2)
        payload_[1] = static_cast<unsigned char>(digit(1) & 0xFF);
    // This read needs a command code, so it is built here and not by ReadBack, which is called
    // without arguments.
    followers_.push_back(new Read::Command(LabelRead));
}
Command::~Command() {}
} // namespace Write
} // namespace Word

namespace Label {
namespace Read {
Command::Command() : Word::Read::Command(Word::LabelRead) {}
Command::~Command() {}
} // namespace Read
} // namespace Label

// ---- addressed bytes

namespace Byte {

::Orvo::Product::Face::Mode FaceMode(std::uint8_t byte) {
    // Only 1 and 2 have a mode of their own; the rest, 0 included, shows the label. FaceByte
    // mirrors this, so a byte of 7 that is read and written back becomes 0.
    switch (byte) {
    case 1:
        return ::Orvo::Product::Face::ShowDate;
    case 2:
        return ::Orvo::Product::Face::ShowUserName;
    default:
        return ::Orvo::Product::Face::ShowLabel;
    }
}

std::uint8_t FaceByte(std::uint32_t mode) {
    switch (mode) {
    case ::Orvo::Product::Face::ShowDate:
        return 1;
    case ::Orvo::Product::Face::ShowUserName:
        return 2;
    default:
        return 0;
    }
}

::Orvo::Activity::Goal Goal(std::uint8_t byte) {
    switch (byte) {
    case 2:
        return ::Orvo::Activity::Goal90;
    case 4:
        return ::Orvo::Activity::Goal120;
    default:
        return ::Orvo::Activity::Goal60;
    }
}

namespace Read {
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Byte::Read::Reply(command) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
Command::Command(std::uint16_t address, std::uint8_t value)
    : ::Orvo::Finch::Byte::Write::Command(address, value) {}
Command::Command(std::uint16_t address, std::uint8_t value, std::uint16_t readBack)
    : ::Orvo::Finch::Byte::Write::Command(address, value,
                                          ::Orvo::Finch::Byte::Write::Untimed{readBack}) {}
// The face is written at one address and read back from another, so it needs the constructor that
// takes a readBack address.
Command::Command(::Orvo::Product::Face::Mode mode)
    : Command(Address::FaceWrite, FaceByte(mode), Address::FaceRead) {}
Command::~Command() {}
} // namespace Write
} // namespace Byte

// ---- clock

namespace Clock {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(73, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
DateTime Reply::datetime() const {
    return IbisMoment(payload_.data(), payload_[5], payload_[4], payload_[3]);
}
} // namespace Read

namespace Write {
Command::Command(Read::Reply const& read, DateTime const& datetime)
    : ::Orvo::Finch::Command(23, Length) {
    // The write sends the whole record, so the 12-hour flag is carried over from the reply;
    // setting the time alone would otherwise change the format.
    put(datetime, read.twelveHour());
}
Command::Command(Read::Reply const& read, std::uint32_t milliseconds, ::Orvo::Clock::System system)
    : ::Orvo::Finch::Command(23, Length) {
    // Here the format changes and the time is carried on from the reading: 10:00:58 with 3000
    // milliseconds becomes 10:01:01. The sum is made on the DateTime, before the BCD conversion,
    // so that minutes, hours and days carry.
    put(DateTime(read.datetime() + static_cast<long long>(milliseconds)),
        system == ::Orvo::Clock::H12);
}
Command::~Command() {}
void Command::put(DateTime const& datetime, bool twelveHour) {
    PutIbisDate(datetime, payload_.data());
    payload_[3] = ToBcd(datetime.second());
    payload_[4] = ToBcd(datetime.minute());
    payload_[5] = ToBcd(datetime.hour());
    payload_[6] = twelveHour ? 1 : 0;
}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Clock

// ---- preferences

namespace Preferences {

std::vector<std::u16string> const& Languages() {
    // The position in this list is the byte the unit stores, so the order must not change: de is
    // 0, en is 1, sv is 7. Reading an unknown byte and writing an unknown language both fall back
    // to entry 1.
    static std::vector<std::u16string> const languages{u"de", u"en", u"es", u"fr",
                                                       u"it", u"pt", u"fi", u"sv"};
    return languages;
}

namespace Read {
Command::Command() : ::Orvo::Finch::Command(74, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 3) {}
Reply::~Reply() {}
std::u16string const& Reply::language() const {
    std::vector<std::u16string> const& languages = Languages();
    return payload_[2] < languages.size() ? languages[payload_[2]] : languages[1];
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Product::Settings const& settings) : ::Orvo::Finch::Command(24, 3) {
    using ::Orvo::Product::Face;
    Optional<::Orvo::Product::Keylock> const& keylock = settings.keylock().value();
    Optional<Face> const& face = settings.face().value();
    Optional<::Orvo::Product::Buttons> const& buttons = settings.buttons().value();
    // A bit is set only if its setting is there and asks for it, so a missing keylock leaves 0x01
    // and 0x20 clear. A locked state with units other than 0 gives 0x02 | 0x10 = 0x12.
    unsigned char flags = 0;
    if (keylock.valid() && keylock.value().type().value() != 0)
        flags |= 0x01;
    if (settings.state().value().value() == ::Orvo::Product::Settings::Locked)
        flags |= 0x02;
    // This bit works the other way round: it is set when consumption is present but not active. A
    // missing face, or one without consumption, leaves it clear, just as active consumption does.
    if (face.valid() && face.value().present(Face::Consumption) &&
        !face.value().active(Face::Consumption))
        flags |= 0x04;
    if (settings.units().value().value() != 0)
        flags |= 0x10;
    if (keylock.valid() && keylock.value().state().value() != 0)
        flags |= 0x20;
    payload_[0] = flags;
    payload_[1] =
        buttons.valid() && buttons.value().sound().valid() && buttons.value().sound().value() ? 1
                                                                                              : 0;
    std::vector<std::u16string> const& languages = Languages();
    auto const found =
        std::find(languages.begin(), languages.end(), settings.language().value().value());
    payload_[2] =
        found == languages.end() ? 1 : static_cast<unsigned char>(found - languages.begin());
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Preferences

// ---- activity program and day results

namespace Activity {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(193, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 5) {}
Reply::~Reply() {}
DateTime Reply::start() const {
    // Three zero bytes mean that no start is set. This must be tested first, as IbisMoment would
    // try to build a date from day 0 and month 0.
    if (payload_[0] == 0 && payload_[1] == 0 && payload_[2] == 0)
        return DateTime();
    return IbisMoment(payload_.data(), payload_[4], payload_[3], 0);
}
} // namespace Read

namespace Write {
Command::Command(DateTime const& start, bool off) : ::Orvo::Finch::Command(189, 5) {
    // A payload left at zero switches the program off; start() reads those zeros back as no start.
    if (off)
        return;
    PutIbisDate(start, payload_.data());
    payload_[3] = ToBcd(start.minute());
    payload_[4] = ToBcd(start.hour());
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write

namespace Result {
Reply::Reply(PetrelCommand const& command)
    : ::Orvo::Finch::Reply(command, 1 + Records * RecordLength) {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    return 3;
}
std::uint32_t Reply::maximum() const {
    return size();
}
// The length is held against the count byte before the base class stores anything, so the
// accessors work on a payload that has passed the check.
void Reply::assign(unsigned char const* payload) {
    ::Orvo::Curlew::CheckRecords(length(), payload[0], RecordLength);
    ::Orvo::Finch::Reply::assign(payload);
}
unsigned int Reply::count() const noexcept {
    // The count byte can say up to 255, but the payload has room for Records entries. The cap
    // keeps record() inside it.
    return std::min<unsigned int>(payload_[0], Records);
}
unsigned char const* Reply::record(unsigned int day) const {
    // The range check for all the day accessors: each turns the null into an empty date, 0 or an
    // empty duration, so a caller may ask for a day that is not there.
    if (day >= count())
        return nullptr;
    return payload_.data() + 1 + day * RecordLength;
}
Date Reply::date(unsigned int day) const {
    unsigned char const* const at = record(day);
    return at ? ::Orvo::Curlew::RecordDate(at) : Date();
}
unsigned int Reply::kilocalories(unsigned int day) const {
    unsigned char const* const at = record(day);
    // Low byte first: 0x2C and 0x01 give 300. A record holds the date in bytes 0 to 2,
    // kilocalories in 3 and 4, steps in 5 and 6, active time in 7 to 9, then three bytes for each
    // zone.
    return at ? static_cast<unsigned int>(at[3] | at[4] << 8) : 0;
}
unsigned int Reply::steps(unsigned int day) const {
    unsigned char const* const at = record(day);
    return at ? static_cast<unsigned int>(at[5] | at[6] << 8) : 0;
}
Duration Reply::active(unsigned int day) const {
    unsigned char const* const at = record(day);
    return at ? ::Orvo::Curlew::BcdDuration(at + 7) : Duration();
}
Duration Reply::zone(unsigned int day, unsigned int zone) const {
    unsigned char const* const at = record(day);
    return at && zone < Zones ? ::Orvo::Curlew::BcdDuration(at + 10 + 3 * zone) : Duration();
}
Duration Reply::total(unsigned int day) const {
    long long sum = 0;
    // The total comes from the zones and not from the active time. The loop variable hides the
    // method of the same name, hence this->.
    for (unsigned int zone = 0; zone < Zones; ++zone)
        sum += static_cast<long long>(this->zone(day, zone));
    return Duration(sum);
}
} // namespace Result
} // namespace Activity

// ---- user physical data

namespace User {
namespace Write {
Command::Command(::Orvo::User::Settings const& settings)
    : ::Orvo::Curlew::User::Person::Write::Command(settings) {}
Command::~Command() {}
Requests const& Command::followers() const {
    // Two reads follow this write: the user data, then the face byte. The list holds plain
    // pointers, so both objects are static like the list itself, and all commands of this class
    // hand out the same two.
    static Read::Command user;
    static Byte::Read::Command face(Byte::Address::FaceRead);
    static Requests const list{&user, &face};
    return list;
}
} // namespace Write
} // namespace User

// ---- exercise files

namespace File {
Command::Command(std::uint8_t file, bool data) : ::Orvo::Finch::Command(6, 2) {
    payload_[0] = file;
    // The byte is 1 when only the header is wanted. The reply takes the same choice from the
    // command and sets its maximum length by it.
    payload_[1] = data ? 0 : 1;
}
Command::~Command() {}

Reply::Reply(Command const& command)
    : ::Orvo::Curlew::File::Reply(command, Header), data_(command.wanted()), samples_() {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    return 2 + Header;
}
std::uint32_t Reply::maximum() const {
    return 2 + (data_ ? Largest : Header);
}
void Reply::assign(unsigned char const* payload) {
    ::Orvo::Finch::Reply::assign(payload);
    // The base class keeps only the header; the bytes from Header up to length() go to samples_. A
    // file that ends with its header leaves samples_ empty.
    if (data_)
        samples_.assign(payload + Header, payload + length());
}
unsigned int Reply::index() const {
    return payload_[0];
}
Date Reply::date() const {
    return ::Orvo::Curlew::RecordDate(payload_.data() + 6);
}
Time Reply::time() const {
    return ::Orvo::Curlew::BcdTime(payload_.data() + 9);
}
Duration Reply::duration() const {
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 3);
}

namespace {
constexpr long long IbisInterval = 30000;

bool IbisMarker(unsigned char byte) {
    // 0 and 255 are taken by the markers, which leaves 1 to 254 for values, or 0.125 to 31.75
    // after scaling.
    return byte == 0 || byte == 255;
}

::Orvo::Activity::State IbisState(unsigned char marker) {
    return marker == 0 ? ::Orvo::Activity::Awake : ::Orvo::Activity::Asleep;
}
} // namespace

// Returns the values and fills states_ on the way. A marker follows the value in whose interval
// its state begins. Bytes 8, 0, 16, 24, 255, 32 with a start at 23:00 give the values 1, 2, 3 and
// 4, awake at 23:00:00 and asleep at 23:01:00.
std::vector<::Orvo::Met::Sample> Reply::decode() {
    std::vector<::Orvo::Met::Sample> mets;
    // Cleared before the early return, so a second call does not add to old states and a reply
    // without samples shows none.
    states_.clear();
    std::size_t const m = samples_.size();
    if (!data_ || m < 2)
        return mets;
    mets.reserve(m);
    Time const begins = time();
    DateTime const start(date(), begins);
    long long offset = 0;
    auto const mark = [&](unsigned char marker) {
        states_.emplace(DateTime(start + offset), IbisState(marker));
    };
    if (IbisMarker(samples_[1]))
        mark(samples_[1]);
    // A file that starts after midnight: the first value belongs to the
    // interval before the one the markers start in.
    if (begins > Time())
        offset += IbisInterval;
    mets.emplace_back(samples_[0] * 0.125f);
    bool pending = false;
    // Where the next awake and asleep marker lie from a position on, m for
    // none; each is looked for again only once the reading has passed it.
    unsigned char const* const bytes = samples_.data();
    std::size_t awake = 0, asleep = 0;
    // A position not yet passed is returned without a search. Since m is never below from, a
    // marker that does not occur is looked for only once; otherwise a file full of one marker
    // would be scanned to its end for the other again and again.
    auto const next = [&](std::size_t& at, int marker, std::size_t from) {
        if (at < from) {
            void const* const found = std::memchr(bytes + from, marker, m - from);
            at = found ? static_cast<std::size_t>(static_cast<unsigned char const*>(found) - bytes)
                       : m;
        }
        return at;
    };
    for (std::size_t i = 2; i < m; ++i) {
        // The values up to the one before the next marker are read as a
        // run: none of them nor the byte after it is a marker.
        if (!pending) {
            std::size_t const marker = std::min(next(awake, 0, i), next(asleep, 255, i));
            // The value right before the marker stays out of the run, because the code below must
            // record the marker at that value's time. With i at 4 and the next marker at 10 the
            // run is 4 to 8; with the marker at i or i + 1 there is no run.
            std::size_t const end = marker < m ? marker - 1 : m;
            if (end > i) {
                std::size_t const had = mets.size();
                mets.resize(had + (end - i));
                ::Orvo::Met::Sample* out = mets.data() + had;
                for (std::size_t j = i; j < end; ++j)
                    *out++ = ::Orvo::Met::Sample(bytes[j] * 0.125f);
                offset += static_cast<long long>(end - i) * IbisInterval;
                i = end;
                // With no marker left the run ends at m, and going on would read past the samples.
                // Otherwise i is now the value before the marker, which is handled in this same
                // turn.
                if (i == m)
                    break;
            }
        }
        if (i + 1 < m && IbisMarker(samples_[i + 1])) {
            // Recorded before offset moves on, so the state gets the start of the value's interval
            // and not its end.
            mark(samples_[i + 1]);
            pending = true;
        }
        if (IbisMarker(samples_[i]))
            continue;
        mets.emplace_back(samples_[i] * 0.125f);
        if (pending) {
            pending = false;
            ++i;
        }
        offset += IbisInterval;
    }
    return mets;
}
} // namespace File

// ---- production record

namespace Production {
namespace Read {
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
void Reply::assign(unsigned char const* payload) {
    // Only the exact length is accepted, as identifier() reads fixed positions, and the check
    // comes before the bytes are stored.
    if (length() != Length)
        throw ::Orvo::Petrel::Corrupted(code());
    ::Orvo::Finch::Reply::assign(payload);
}
std::u16string Reply::identifier() const {
    // Ten bytes are turned into text: 0x01, the model code low byte first, and bytes 7 to 13 of
    // the reply, which exactly fill positions 3 to 9.
    unsigned char record[10] = {0x01, static_cast<unsigned char>(ModelCode & 0xFF),
                                static_cast<unsigned char>(ModelCode >> 8)};
    std::copy(payload_.begin() + 7, payload_.begin() + 14, record + 3);
    return Text::Ascii85().decode(record, sizeof record);
}
} // namespace Read
} // namespace Production

} // namespace Ibis

} // namespace Orvo
