// The training-program records of the models after the Finch: the commands that read, write, delete
// and link a stored program's header and phases, their replies with the
// decoders of both records, and the conversions between those records and
// an Orvo::Exercise::Setup with its interval phases.
//
// Program numbers on the wire are 0-based bytes, phase numbers 1-based. A
// write carries the reads of what it changed; the delete carries the reads
// of every program that moves down.
#pragma once

#include "liborvo/exercise/setup.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/finch/message.h"
#include "liborvo/phase/program.h"
#include "liborvo/phase/target.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Finch {
namespace Program {

// The header record's sport byte for a program linked to no sport.
constexpr std::uint8_t Unlinked = 4;

// A distance in the records' unit, sixteenths of a metre. With `imperial`
// the miles are first rounded to hundredths, as the unit shows them.
ORVO_EXPORT std::uint32_t Sixteenths(::Orvo::Distance::Sample const& distance, bool imperial);

namespace Amount {
namespace Read {
class ORVO_EXPORT Command : public Marked {
public:
    Command();
    ~Command() override;
};
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // How many programs the unit holds.
    std::uint8_t amount() const { return payload_[0]; }
};
} // namespace Read
} // namespace Amount

namespace Header {
namespace Read {
class ORVO_EXPORT Command : public Marked {
public:
    explicit Command(std::uint8_t program);
    ~Command() override;
};
// The 112-byte header record.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 112;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    std::vector<unsigned char> identifier() const;
    ::Orvo::Distance::Sample distance() const;
    // What the calendar types throw for fields that form no duration or date.
    Duration duration() const;
    Date date() const;
    std::u16string name() const;
    std::uint8_t sport() const { return payload_[30]; }
    // The lines, each cut to 14 characters, joined by Paragraph::Linefeed.
    std::u16string description() const;
    std::uint8_t phases() const { return payload_[107]; }
    // Exercise::Setup::Type: race pace by the flag, else interval when the
    // program has phases, else standard.
    ::Orvo::Exercise::Setup::Type type() const;
    // The mark the unit sets on some programs.
    bool marked() const { return (payload_[108] & 0x02) != 0; }
};
} // namespace Read

namespace Write {
// Program `program` as `setup` describes it, linked to `sport`, with
// `phases` phases. Read-backs: the header, `readBacks` phases, and the
// amount when the program is appended (`program` equals `amount`).
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint8_t program, std::uint32_t amount, std::uint8_t sport, std::uint8_t phases,
            std::uint32_t readBacks, ::Orvo::Exercise::Setup const& setup, bool imperial);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Header

namespace Phase {
namespace Read {
// Phase `index` (0-based) of the program.
class ORVO_EXPORT Command : public Marked {
public:
    Command(std::uint8_t program, std::uint32_t index);
    ~Command() override;
};
// The 44-byte phase record.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 44;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    Duration duration() const;
    ::Orvo::Distance::Sample distance() const;
    std::uint16_t upper() const { return get16(4); }
    std::uint16_t lower() const { return get16(6); }
    // The Phase::Target type the kind byte names: end and guidance bits.
    unsigned int kind() const;
    // How often the loop that ends here runs; 0 for no loop.
    unsigned int repeat() const;
    // The phase the loop goes back to, or the largest unsigned int.
    unsigned int destination() const;
    std::u16string name() const;
};
} // namespace Read

namespace Write {
// Phase `index` of a program of `phases` phases. `destination` is the
// phase a loop ending here goes back to (the largest unsigned int for no
// loop) and `repeat` how often it runs; `visits` how often the phase runs
// in all. A non-zero `speedUnit` writes a speed guidance as pace.
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint8_t program, std::uint32_t phases, std::uint32_t index,
            std::uint32_t destination, std::uint32_t repeat, std::uint16_t visits,
            ::Orvo::Phase::Target const& target, std::uint32_t speedUnit, bool imperial);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Phase

namespace Delete {
// Deletes the program; the later ones move down. Up to `bound` (exclusive)
// every program from this one on is read back, each with `readBacks`
// phases, after the amount.
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint8_t program, std::uint32_t bound, std::uint32_t readBacks);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Delete

namespace Link {
// Links the program to the sport slot; read-back: the header.
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint8_t program, std::uint8_t sport);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Link

// Phase `index` of `program` as the record describes it: its name, the loop
// that ends it (Phase::Program::link refuses what it does not allow), its
// end and its guidance. A kind the record cannot name leaves the phase's
// end and guidance as they were.
ORVO_EXPORT void Apply(Phase::Read::Reply const& phase, unsigned int index,
                       ::Orvo::Phase::Program& program);

// Applies a header to the cached setup of its program: identifier, name,
// description, date, then the kind of program. For an interval program the
// phases are read from `monitor` in one exchange and applied to a copy of
// the setup's program without its loops. What the setup, its program or a
// phase refuses is thrown unchanged; an exchange fails as Run fails.
ORVO_EXPORT void Load(::Orvo::Gannet::Monitor const& monitor, std::uint8_t program,
                      Header::Read::Reply const& header, ::Orvo::Exercise::Setup& setup);

// Lists each stored program's index under the sport it is linked to, in
// the order the unit keeps them: `lists` holds one list a sport and is
// emptied first; a program linked to a sport past its end, or whose header
// the service marks failed, is in none. Reads
// the amount and then every header, holding the monitor's lock for both; a
// failed exchange leaves as a connection exception, the lists untouched.
ORVO_EXPORT void group(::Orvo::Gannet::Monitor& monitor,
                       std::vector<std::vector<unsigned int>>& lists);

} // namespace Program
} // namespace Finch
} // namespace Orvo
