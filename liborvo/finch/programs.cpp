// The family's training-program records and their conversions.
#include "liborvo/finch/programs.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/finch/guard.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/text/text.h"
#include "liborvo/text/con7.h"

#include <algorithm>
#include <memory>

namespace Orvo {
namespace Finch {
namespace Program {

namespace {

// What destination() returns for a phase that does not jump. Being the largest 32-bit value, it
// can never be below a phase index, which is the test the phase write uses to find a loop.
constexpr unsigned int ProgramNoLoop = 0xFFFFFFFFu;
// The single-precision value of the mile in kilometres, which the unit uses.
constexpr double ProgramMile = 1.6093440055847168;
// Record offsets of the header's description.
constexpr std::size_t ProgramDescriptionAt = 31;
// One past the last byte, so the description has 107 - 31 = 76 bytes. Five lines of 14 characters,
// four linefeeds and a terminator take 75 of them.
constexpr std::size_t ProgramDescriptionEnd = 107;
constexpr std::size_t ProgramLineWidth = 14;
constexpr std::size_t ProgramLines = 5;

// The result holds two decimal digits, so the value must be 0 to 99: 45 becomes 0x45.
unsigned char ProgramBcd(unsigned int value) {
    return ToBcd(static_cast<unsigned char>(value));
}

// Fraction (in hundredths), seconds, minutes, hours at `bytes`.
Duration ProgramDuration(unsigned char const* bytes) {
    // The bytes run from the smallest unit to the largest, the arguments the other way round. The
    // bytes 50 30 45 01 give 1 hour, 45 minutes, 30 seconds and 500 milliseconds.
    return Duration(static_cast<unsigned int>(FromBcd(bytes[3])),
                    static_cast<unsigned char>(FromBcd(bytes[2])),
                    static_cast<unsigned char>(FromBcd(bytes[1])),
                    static_cast<unsigned short>(FromBcd(bytes[0]) * 10));
}

// The inverse of ProgramDuration; both read the first byte as hundredths.
void PutProgramDuration(Duration const& duration, unsigned char* bytes) {
    // The last digit of the milliseconds is cut: 567 is stored as 56 hundredths and reads back as
    // 560.
    bytes[0] = ProgramBcd(duration.milliseconds() / 10u);
    bytes[1] = ProgramBcd(duration.seconds());
    bytes[2] = ProgramBcd(duration.minutes());
    // There is no byte for days, so they are folded into the hours: 1 day and 2 hours become 26.
    // Two digits end at 99 hours, which is 4 days and 3 hours.
    bytes[3] = ProgramBcd(duration.days() * 24u + duration.hours());
}

::Orvo::Distance::Sample ProgramDistance(std::uint32_t sixteenths) {
    // One kilometre is 16000 units, so 80000 gives 5 km.
    return ::Orvo::Distance::Sample(sixteenths / 16000.0);
}

std::uint16_t ProgramSpeed(::Orvo::Speed::Sample const& speed, bool rounded) {
    // The unit counts 128 steps per km/h: 30 km/h is 3840. At 10.004 km/h the product is 1280.512,
    // which is cut to 1280 or, when rounded, becomes 1281.
    double const scaled = static_cast<double>(speed.kmh()) * 128.0 + (rounded ? 0.5 : 0.0);
    // Converted through 32 bits because turning a double that is too large straight into 16 bits
    // is undefined; this way a value above 65535 keeps its low 16 bits.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(scaled));
}

// Con7 text of `count` bytes at `bytes`, and its capitals in Con5Plus.
void PutProgramNames(std::u16string const& name, unsigned char* con7, unsigned char* con5) {
    Text::Con7().encode(name, con7, 15);
    // Capitalize changes its argument in place, so it works on a copy. Each encoding has a field
    // of 15 bytes.
    std::u16string capitals(name);
    Text::Capitalize(capitals);
    Text::Con5Plus().encode(capitals, con5, 15);
}

} // namespace

// Turns a distance into sixteenths of a metre for the write commands. Metric distances are cut to
// whole units: 5 km gives 80000.
std::uint32_t Sixteenths(::Orvo::Distance::Sample const& distance, bool imperial) {
    if (!imperial)
        return static_cast<std::uint32_t>(distance.kilometers() * 16000.0);
    // Imperial distances are first rounded to a hundredth of a mile, so 3.107 miles counts as
    // 3.11. The result is then converted with the unit's own mile and cut: 5 miles give 128747.52,
    // stored as 128747.
    std::uint32_t const hundredths = static_cast<std::uint32_t>(distance.miles() * 100.0 + 0.5);
    return static_cast<std::uint32_t>(hundredths / 100.0 * ProgramMile * 16000.0);
}

namespace Amount {
namespace Read {
Command::Command() : Marked(200, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 2) {}
Reply::~Reply() {}
} // namespace Read
} // namespace Amount

namespace Header {
namespace Read {
Command::Command(std::uint8_t program) : Marked(234, 1) {
    payload_[0] = program;
}
Command::~Command() {}

Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}

std::vector<unsigned char> Reply::identifier() const {
    // The result has four bytes in every case. An identifier that was written shorter comes back
    // with zeros behind it.
    return std::vector<unsigned char>(payload_.begin(), payload_.begin() + 4);
}

::Orvo::Distance::Sample Reply::distance() const {
    return ProgramDistance(get32(4));
}

Duration Reply::duration() const {
    return ProgramDuration(payload_.data() + 8);
}

Date Reply::date() const {
    // The record has day, month and year in that order, while Date takes the year first. A year
    // byte of 104 means 2024.
    return Date(1920 + payload_[14], payload_[13], payload_[12]);
}

std::u16string Reply::name() const {
    return Text::Con7().decode(payload_.data() + 15, 15);
}

std::u16string Reply::description() const {
    auto const begin = payload_.begin() + ProgramDescriptionAt;
    auto end = payload_.begin() + ProgramDescriptionEnd;
    // The text ends at the first terminator. Without one, find returns the end of the field and
    // all 76 bytes are taken as text.
    end = std::find(begin, end, Text::Con7::Terminator());
    std::u16string text;
    auto piece = begin;
    while (true) {
        auto const stop = std::find(piece, end, Text::Con7::Linefeed());
        // After a trailing linefeed, or with no text at all, piece equals end and the length is 0.
        // Taking the address is still valid then, because the payload goes on past the description
        // with the bytes type() reads.
        std::u16string line =
            Text::Con7().decode(&*piece, static_cast<unsigned int>(stop - piece));
        // Cuts the line to the 14 characters that the write command accepts for one line.
        if (line.size() > ProgramLineWidth)
            line.resize(ProgramLineWidth);
        text += line;
        // Tested only after the line has been added, so the last line is kept and no linefeed
        // follows it.
        if (stop == end)
            break;
        text += Text::Paragraph::Linefeed;
        piece = stop + 1;
    }
    return text;
}

::Orvo::Exercise::Setup::Type Reply::type() const {
    // The race pace bit is looked at first and outweighs the phase count in byte 107. With the bit
    // clear, 3 phases mean Interval and 0 phases mean Standard.
    if ((payload_[108] & 0x01) != 0)
        return ::Orvo::Exercise::Setup::RacePace;
    return payload_[107] > 0 ? ::Orvo::Exercise::Setup::Interval
                             : ::Orvo::Exercise::Setup::Standard;
}
} // namespace Read

namespace Write {
// The 113 bytes are the program number and a record of 112. The payload starts as zeros, so a
// field that the setup's type does not use is sent as zero.
Command::Command(std::uint8_t program, std::uint32_t amount, std::uint8_t sport,
                 std::uint8_t phases, std::uint32_t readBacks,
                 ::Orvo::Exercise::Setup const& setup, bool imperial)
    : Followed(199, 113) {
    // An identifier past four bytes would run into the distance, and more
    // than five lines of fourteen past the description's room: the setup
    // is refused before anything is written.
    std::vector<unsigned char> const& identifier = setup.identifier().value();
    Text::Paragraph const& description = setup.description();
    std::vector<std::u16string> lines;
    description.get(lines);
    // An empty description has no lines and passes this test.
    bool const roomy = std::all_of(lines.begin(), lines.end(), [](std::u16string const& line) {
        return line.size() <= ProgramLineWidth;
    });
    if (identifier.size() > 4 || lines.size() > ProgramLines || !roomy)
        throw Exception::Argument<::Orvo::Exercise::Setup&>(
            const_cast<::Orvo::Exercise::Setup&>(setup), 5);

    // Write offsets are record offsets + 1: byte 0 names the program.
    unsigned char* const record = payload_.data() + 1;
    payload_[0] = program;
    record[30] = sport;
    record[107] = phases;

    // Fewer than four bytes leave zeros behind them, as the payload is already cleared.
    std::copy(identifier.begin(), identifier.end(), record);

    Date const& date = setup.date().value();
    record[12] = static_cast<unsigned char>(date.day());
    record[13] = date.month();
    // The year is kept as one byte, which spans 1920 to 2175; 2024 is stored as 104.
    record[14] = static_cast<unsigned char>(date.year() - 1920);

    Text::Con7().encode(setup.name().value(), record + 15, 15);

    // Each line with its own length as room, so no terminator of its own;
    // a linefeed between lines, the terminator after the last.
    std::size_t at = ProgramDescriptionAt;
    // With no lines the loop below does not run, and this terminator alone makes the description
    // empty. Otherwise the first line overwrites it.
    record[at] = Text::Con7::Terminator();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The lines AB and CD fill offsets 31 to 36: A, B, linefeed, C, D, terminator. Five full
        // lines put the terminator at offset 105, still inside the field.
        Text::Con7().encode(lines[i], record + at, static_cast<unsigned int>(lines[i].size()));
        at += lines[i].size();
        record[at++] = i + 1 < lines.size() ? Text::Con7::Linefeed() : Text::Con7::Terminator();
    }
    if (!description.empty())
        record[108] |= 0x04;

    ::Orvo::Exercise::Setup::Type const type = setup.type();
    // Only these two types send a distance; for the others the four bytes stay zero.
    if (type == ::Orvo::Exercise::Setup::RacePace || type == ::Orvo::Exercise::Setup::Interval) {
        Optional<bool> const& racepace = setup.racepace();
        // The optional is tested first, because its value may be read only when it is set.
        if (racepace.valid() && racepace.value())
            record[108] |= 0x01;
        // put32 counts from the start of the payload, so 5 is record offset 4, the place from
        // which Read::Reply::distance() takes it.
        put32(5, Sixteenths(setup.distance().value(), imperial));
    }
    if (type != ::Orvo::Exercise::Setup::None)
        PutProgramDuration(setup.duration().value(), record + 8);

    // The read-backs belong to this command and are deleted by Followed. The header comes first,
    // then as many phases as the caller asked for.
    followers_.push_back(new Read::Command(program));
    for (std::uint32_t q = 0; q < readBacks; ++q)
        followers_.push_back(new Phase::Read::Command(program, q));
    // Programs are numbered from 0, so a program number equal to the amount is one past the last:
    // with 3 programs, writing number 3 adds one. Only then is the amount read again.
    if (program == amount)
        followers_.push_back(new Amount::Read::Command());
}
Command::~Command() {}
} // namespace Write
} // namespace Header

namespace Phase {
namespace Read {
Command::Command(std::uint8_t program, std::uint32_t index) : Marked(235, 2) {
    payload_[0] = program;
    // Phases count from 0 in the library and from 1 on the unit, so index 0 asks for phase 1.
    payload_[1] = static_cast<unsigned char>(index + 1);
}
Command::~Command() {}

Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}

Duration Reply::duration() const {
    // Duration and distance share the first four bytes of the record. Which of them is meant
    // depends on kind(), so a caller has to look there first.
    return ProgramDuration(payload_.data());
}

::Orvo::Distance::Sample Reply::distance() const {
    return ProgramDistance(get32(0));
}

unsigned int Reply::kind() const {
    // Byte 10 holds the end condition in bits 0 and 1 and the guidance in bits 2 to 4. The byte
    // 0x25 has 1 in both, which is a phase that ends after a duration and is guided by heart rate,
    // kind 17 in Apply.
    unsigned int const limit = payload_[10] & 0x03;
    unsigned int const guidance = (payload_[10] >> 2) & 0x07;
    unsigned int const end = limit == 1 ? ::Orvo::Phase::Target::AfterDuration
                             : limit == 2 ? ::Orvo::Phase::Target::AfterDistance
                                          : ::Orvo::Phase::Target::ByHand;
    // Guidance values 5 to 7 leave this at 0. The result is then the bare end condition, for which
    // Apply has no case.
    unsigned int guide = 0;
    switch (guidance) {
    case 0:
        guide = ::Orvo::Phase::Target::Unguided;
        break;
    case 1:
        guide = ::Orvo::Phase::Target::ByHeartrate;
        break;
    case 2:
        guide = ::Orvo::Phase::Target::BySportzone;
        break;
    // The write command uses 3 for speed and 4 for pace. Both limits are stored as speeds, so
    // reading treats them alike.
    case 3:
    case 4:
        guide = ::Orvo::Phase::Target::BySpeed;
        break;
    default:
        break;
    }
    return end + guide;
}

unsigned int Reply::repeat() const {
    // The byte holds the count less one: 2 means 3 repeats. 255 wraps round to 0, which stands for
    // no loop.
    return (payload_[11] + 1u) % 256u;
}

unsigned int Reply::destination() const {
    unsigned char const next = payload_[12];
    // The byte counts phases from 1, so 3 means index 2. Both 0 and 255 mean that there is no
    // jump.
    return next == 0 || next == 255 ? ProgramNoLoop : next - 1u;
}

std::u16string Reply::name() const {
    // Reads the Con7 copy of the name. The capitals that the write command puts at offset 13 are
    // not read back.
    return Text::Con7().decode(payload_.data() + 28, 15);
}
} // namespace Read

namespace Write {
Command::Command(std::uint8_t program, std::uint32_t phases, std::uint32_t index,
                 std::uint32_t destination, std::uint32_t repeat, std::uint16_t visits,
                 ::Orvo::Phase::Target const& target, std::uint32_t speedUnit, bool imperial)
    : Followed(206, 46) {
    using Target = ::Orvo::Phase::Target;
    // The record follows the program and phase numbers. put16 and put32 count from the payload
    // instead, so their offsets are 2 higher than the record's: put32(2) writes record offset 0.
    unsigned char* const record = payload_.data() + 2;
    payload_[0] = program;
    payload_[1] = static_cast<unsigned char>(index + 1);

    // Numbers here count from 1. In a program of 3 phases, a loop from index 2 to index 0 stores
    // 1, the plain step from index 0 stores 2, and the last phase without a loop stores 255. The
    // jump back is tested first, since the last phase may loop too.
    std::uint32_t next;
    if (destination < index)
        next = destination + 1;
    else if (index + 1 == phases)
        next = repeat != 0 ? index + 1 : 255;
    else
        next = index + 2;
    record[12] = static_cast<unsigned char>(next);
    // A repeat of 0 wraps to 255, the value that repeat() turns back into 0.
    record[11] = static_cast<unsigned char>(repeat - 1);

    unsigned int limit = 0;
    // The type has the end condition in its upper four bits and the guidance in its lower four. An
    // end by hand falls to the default and keeps limit 0.
    switch (target.type() & 0xF0) {
    case Target::AfterDuration:
        limit = 1;
        // A duration that is not usable leaves the four bytes at zero.
        if (target.duration().usable())
            PutProgramDuration(target.duration().value(), record);
        break;
    case Target::AfterDistance:
        limit = 2;
        if (target.distance().usable())
            put32(2, Sixteenths(target.distance().value(), imperial));
        break;
    default:
        break;
    }

    unsigned int guidance = 0;
    // In each guided case the maximum goes in front of the minimum, at record offsets 4 and 6. An
    // unguided phase leaves both words at zero.
    switch (target.type() & 0x0F) {
    case Target::ByHeartrate:
        guidance = 1;
        put16(6, target.heartrate().limit().maximum().bpm());
        put16(8, target.heartrate().limit().minimum().bpm());
        break;
    case Target::BySportzone:
        guidance = 2;
        // Zones count from 0 in the library and from 1 on the unit: zone 2 is sent as 3. Apply
        // takes the 1 off again.
        put16(6, (target.sportzone().limit().maximum() + 1) & 0xFFFF);
        put16(8, (target.sportzone().limit().minimum() + 1) & 0xFFFF);
        break;
    case Target::BySpeed:
        // Pace is kept a little longer on the unit: it rounds, speed cuts.
        guidance = speedUnit != 0 ? 4 : 3;
        put16(6, ProgramSpeed(target.velocity().limit().maximum(), speedUnit != 0));
        put16(8, ProgramSpeed(target.velocity().limit().minimum(), speedUnit != 0));
        break;
    default:
        break;
    }
    // The layout that kind() takes apart. A phase ending after a distance and guided by sport zone
    // gives 2 + 4 * 2 + 32 = 42; kind() ignores the 32.
    record[10] = static_cast<unsigned char>(limit + 4 * guidance + 32);
    put16(10, visits);
    PutProgramNames(target.name().value(), record + 28, record + 13);

    followers_.push_back(new Read::Command(program, index));
}
Command::~Command() {}
} // namespace Write
} // namespace Phase

namespace Delete {
Command::Command(std::uint8_t program, std::uint32_t bound, std::uint32_t readBacks)
    : Followed(233, 1) {
    payload_[0] = program;
    // A number at or past the bound gets no read-backs, and the command goes out with an empty
    // list.
    if (program >= bound)
        return;
    followers_.push_back(new Amount::Read::Command());
    // The counter is wider than the 8-bit program number, so the loop also ends for a bound of
    // 256. Deleting program 2 with a bound of 4 and 5 phase reads queues the amount and then 2 *
    // (1 + 5) = 12 reads.
    for (std::uint32_t r = program; r < bound; ++r) {
        followers_.push_back(new Header::Read::Command(static_cast<std::uint8_t>(r)));
        for (std::uint32_t q = 0; q < readBacks; ++q)
            followers_.push_back(new Phase::Read::Command(static_cast<std::uint8_t>(r), q));
    }
}
Command::~Command() {}
} // namespace Delete

namespace Link {
Command::Command(std::uint8_t program, std::uint8_t sport) : Followed(256, 2) {
    payload_[0] = program;
    payload_[1] = sport;
    // The header is read back because it carries the program's sport.
    followers_.push_back(new Header::Read::Command(program));
}
Command::~Command() {}
} // namespace Link

void Apply(Phase::Read::Reply const& phase, unsigned int index, ::Orvo::Phase::Program& program) {
    using ::Orvo::Heartrate::Sample;
    // What the unit holds goes in as kept copies: a refusal of it leaves
    // this call and must still refer to it when caught.
    using Detail::Keep;
    ::Orvo::Phase::Target target(program.target(index));
    target.name(Keep(phase.name()));
    // Without a repeat there is no loop to link, and the destination is not looked at.
    if (phase.repeat() != 0)
        program.link(index, Keep(::Orvo::Phase::Loop(phase.destination(), phase.repeat())));

    // Heart rates sit in the low byte of their word.
    Limit<Sample> const& heartrate = Keep(Limit<Sample>(
        Sample(static_cast<unsigned char>(phase.lower() & 0xFF)),
        Sample(static_cast<unsigned char>(phase.upper() & 0xFF))));
    // All three limits are made from the same two words before the kind is known, and the switch
    // picks one. Words of 3 and 5 mean zones 2 to 4. A word of 0 wraps to the largest unsigned
    // value, which only the zone kinds would use.
    Limit<unsigned int> const& zones = Keep(Limit<unsigned int>(phase.lower() - 1u, phase.upper() - 1u));
    // The inverse of ProgramSpeed: a word of 3840 gives 30 km/h.
    Limit<::Orvo::Speed::Sample> const& speed =
        Keep(Limit<::Orvo::Speed::Sample>(::Orvo::Speed::Sample(phase.lower() / 128.0f),
                                          ::Orvo::Speed::Sample(phase.upper() / 128.0f)));
    // Kinds 17 to 24 end after a duration, 33 to 40 after a distance and 65 to 72 by hand. Within
    // each group the order is heart rate, zone, speed and no guidance. The duration or distance is
    // decoded only inside its case, because the same bytes would be misread as the other.
    switch (phase.kind()) {
    case 17:
        target.set(heartrate, Keep(phase.duration()));
        break;
    case 18:
        target.set(zones, Keep(phase.duration()));
        break;
    case 20:
        target.set(speed, Keep(phase.duration()));
        break;
    case 24:
        target.set(Keep(phase.duration()));
        break;
    case 33:
        target.set(heartrate, Keep(phase.distance()));
        break;
    case 34:
        target.set(zones, Keep(phase.distance()));
        break;
    case 36:
        target.set(speed, Keep(phase.distance()));
        break;
    case 40:
        target.set(Keep(phase.distance()));
        break;
    case 65:
        target.set(heartrate);
        break;
    case 66:
        target.set(zones);
        break;
    case 68:
        target.set(speed);
        break;
    case 72:
        target.free();
        break;
    // For an unknown kind the target keeps its limits and takes only the new name.
    default:
        break;
    }
    // The changes were made on a copy, so a value refused above leaves the program's own target as
    // it was.
    program.target(index, target);
}

void Load(::Orvo::Gannet::Monitor const& monitor, std::uint8_t program,
          Header::Read::Reply const& header, ::Orvo::Exercise::Setup& setup) {
    using Detail::Keep;
    setup.identifier(Keep(header.identifier()));
    setup.name(Keep(header.name()));
    // The description is changed on a copy and then set as a whole.
    Text::Paragraph description(setup.description());
    description.text(Keep(header.description()));
    setup.description(description);
    setup.date(Keep(header.date()));
    switch (header.type()) {
    case ::Orvo::Exercise::Setup::Standard:
        setup.standard(Keep(header.duration()));
        break;
    case ::Orvo::Exercise::Setup::RacePace:
        setup.racepace(Keep(header.duration()), Keep(header.distance()));
        break;
    case ::Orvo::Exercise::Setup::Interval: {
        ::Orvo::Phase::Program interval(setup.interval().value());
        // Apply links a phase only when the unit reports a repeat, so loops left over from the
        // setup's earlier program would stay unless they were removed first.
        interval.unlink();
        interval.targets(header.phases());
        // Commands and replies are allocated one by one, so their addresses hold while the vectors
        // grow. The items refer to them until the transaction is over.
        std::vector<std::unique_ptr<Phase::Read::Command>> commands;
        std::vector<std::unique_ptr<Phase::Read::Reply>> replies;
        std::vector<::Orvo::Gannet::Transaction::Item> items;
        for (unsigned int q = 0; q < interval.targets(); ++q) {
            commands.push_back(std::make_unique<Phase::Read::Command>(program, q));
            replies.push_back(std::make_unique<Phase::Read::Reply>(*commands.back()));
            items.emplace_back(*commands.back(), *replies.back());
        }
        ::Orvo::Gannet::Transaction transaction(
            const_cast<::Orvo::Gannet::Monitor*>(&monitor), items);
        Run(monitor, transaction);
        // Phases are applied only after the whole transaction has run, and each reply is found by
        // the index it was asked for.
        for (unsigned int q = 0; q < interval.targets(); ++q)
            Apply(*replies[q], q, interval);
        // The setup gets its new interval program at the very end. If reading or applying a phase
        // fails, the old one is still there, though identifier, name, description and date have
        // already been replaced.
        setup.interval(interval, Keep(header.duration()), Keep(header.distance()));
        break;
    }
    default:
        break;
    }
}

// Sorts program numbers by sport: programs 0, 1 and 2 with sports 1, 0 and 1 give lists[0] = {1}
// and lists[1] = {0, 2}. The caller sets the number of lists, and a sport beyond them is left out.
// One lock spans both exchanges, so that the amount and the headers belong together.
void group(::Orvo::Gannet::Monitor& monitor, std::vector<std::vector<unsigned int>>& lists) {
    ::Orvo::Monitor::Lock const lock(monitor);
    Amount::Read::Command amountCommand;
    Amount::Read::Reply amount(amountCommand);
    Guarded([&] { Exchange(monitor, amountCommand, amount); });
    std::vector<std::unique_ptr<Header::Read::Command>> commands;
    std::vector<std::unique_ptr<Header::Read::Reply>> headers;
    std::vector<::Orvo::Gannet::Transaction::Item> items;
    for (unsigned int k = 0; k < amount.amount(); ++k) {
        commands.push_back(std::make_unique<Header::Read::Command>(static_cast<std::uint8_t>(k)));
        headers.push_back(std::make_unique<Header::Read::Reply>(*commands.back()));
        items.emplace_back(*commands.back(), *headers.back());
    }
    Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(&monitor, items);
        Run(monitor, transaction);
    });
    // The old contents go only after both exchanges have succeeded, so a failure leaves the
    // caller's lists untouched.
    for (auto& list : lists)
        list.clear();
    // A header the service marks failed holds zeros, not sport 0.
    for (unsigned int k = 0; k < headers.size(); ++k)
        if (!headers[k]->failed() && headers[k]->sport() < lists.size())
            lists[headers[k]->sport()].push_back(k);
}

} // namespace Program
} // namespace Finch
} // namespace Orvo
