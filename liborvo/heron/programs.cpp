// The Heron training programs: the stored amount, the headers and phases of
// each program, and the writes, deletes and links that change them, each
// closed by the finishing command 231; with the cached setup of each slot.
#include "liborvo/heron/programs.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/generic.h"
#include "liborvo/heron/commands.h"
#include "liborvo/heron/features.h"
#include "liborvo/heron/programcodec.h"
#include "liborvo/heron/sportcodec.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/system/error.h"
#include "liborvo/text/con7.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Orvo {
namespace Heron {
namespace Exercise {

namespace {

using Item = ::Orvo::Gannet::Transaction::Item;
using Setup = ::Orvo::Exercise::Setup;

constexpr unsigned int ProgramSlots = 35;
// The phases every header write and delete re-reads, although a program
// holds up to five.
constexpr std::uint32_t PhaseReadBacks = 4;
constexpr std::uint16_t Finish = 231;
constexpr std::uint16_t MaximumHeartrate = 53;
constexpr std::uint16_t Imperial = 47;

::Orvo::Phase::Target BuildTarget() {
    using ::Orvo::Phase::Guidance;
    std::set<char16_t> const& characters = ::Orvo::Text::Con7().characters();
    ::Orvo::Phase::Target target(
        Limited<std::u16string>(Limited<std::u16string>::Length(0, 15), characters),
        Guidance<::Orvo::Heartrate::Sample>(Limit<::Orvo::Heartrate::Sample>(
            ::Orvo::Heartrate::Sample(30), ::Orvo::Heartrate::Sample(240))),
        Guidance<::Orvo::Speed::Sample>(Limit<::Orvo::Speed::Sample>(
            ::Orvo::Speed::Sample(0.0f), ::Orvo::Speed::Sample(128.0f))),
        Guidance<unsigned int>(Limit<unsigned int>(0, 5)),
        Limited<Duration>(Limit<Duration>(Duration(), Duration(99u, 59, 59, 0))),
        Limited<::Orvo::Distance::Sample>(Limit<::Orvo::Distance::Sample>(
            ::Orvo::Distance::Sample(0.0), ::Orvo::Distance::Sample(999.991))),
        Enum<::Orvo::Sport::Speed::Unit>(
            ::Orvo::Sport::Speed::AsSpeed,
            {::Orvo::Sport::Speed::AsSpeed, ::Orvo::Sport::Speed::AsPace}));
    target.set(Limit<unsigned int>(1, 2));
    return target;
}

Setup BuildSetup() {
    static ::Orvo::Phase::Target const target = BuildTarget();
    std::set<char16_t> const& characters = ::Orvo::Text::Con7().characters();
    // The identifier's limit admits no empty value: three zero bytes, which
    // the header write sends as an identifier never given.
    return Setup(Limited<std::vector<unsigned char>>(Limit<unsigned int>(3, 4),
                                                     std::vector<unsigned char>(3, 0)),
                 Limited<std::u16string>(Limited<std::u16string>::Length(0, 14), characters),
                 ::Orvo::Text::Paragraph(5, 14, characters),
                 // Dated at the first day allowed, so that a setup made from this one
        // can be assigned before the caller gives it a date.
        Limited<Date>(Date(2000, 1, 1), Limit<Date>(Date(2000, 1, 1), Date(2100, 1, 1))),
                 Limited<Duration>(Limit<Duration>(Duration(), Duration(99u, 59, 59, 1))),
                 Limited<::Orvo::Distance::Sample>(Limit<::Orvo::Distance::Sample>(
                     ::Orvo::Distance::Sample(0.0), ::Orvo::Distance::Sample(999.91))),
                 Optional<bool>(false),
                 ::Orvo::Phase::Program(Limit<unsigned int>(0, 5), 99, target));
}

void CheckSlot(unsigned int index) {
    if (index >= ProgramSlots)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, ProgramSlots));
}

// A failed reply would read as zeros: as no programs, or as a program linked
// to sport 0, which a change must not act on.
void Refuse(::Orvo::Gannet::Response const& reply) {
    if (reply.failed())
        throw ::Orvo::Connection::Exception();
}

template <typename C, typename R, typename... A>
Item Pair(std::vector<R const*>& replies, A const&... arguments) {
    auto command = std::make_unique<C>(arguments...);
    auto reply = std::make_unique<R>(*command);
    replies.push_back(reply.get());
    return Item(std::move(command), std::move(reply));
}

} // namespace

namespace Amount = ::Orvo::Heron::Program::Amount::Read;
namespace Header = ::Orvo::Heron::Program::Header;
namespace Phase = ::Orvo::Heron::Program::Phase;

Setup const& Scheduler::Default() {
    static Setup const setup = BuildSetup();
    return setup;
}

Scheduler::Scheduler() : programs_(ProgramSlots, Default()) {}

Scheduler::~Scheduler() {}

unsigned int Scheduler::capacity() {
    return static_cast<unsigned int>(programs_.size());
}

unsigned int Scheduler::stored(bool refuse, bool headers) {
    ::Orvo::Monitor::Lock const lock(*this);
    Amount::Command command;
    Amount::Reply reply(command);
    Guarded([&] { Run(*this, command, reply); });
    if (reply.failed()) {
        if (refuse)
            Refuse(reply);
        return 0;
    }
    unsigned int const amount = reply.amount();
    if (!headers)
        return amount;
    auto const unread = std::find_if(programs_.begin(), programs_.end(),
                                     [](Setup const& s) { return s.type() == Setup::None; });
    unsigned int const first = static_cast<unsigned int>(unread - programs_.begin());
    if (first >= amount)
        return amount;
    // The unit is asked for what the slots hold; nothing of it is kept.
    std::vector<Item> items;
    std::vector<Header::Read::Reply const*> read;
    for (unsigned int p = first; p < amount; ++p)
        items.push_back(Pair<Header::Read::Command>(read, static_cast<std::uint8_t>(p)));
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
    std::vector<Item> phases;
    std::vector<Phase::Read::Reply const*> phaseReplies;
    for (unsigned int p = first; p < amount; ++p) {
        Header::Read::Reply const& header = *read[p - first];
        if (header.failed())
            continue;
        for (std::uint32_t q = 0; q < header.phases(); ++q)
            phases.push_back(
                Pair<Phase::Read::Command>(phaseReplies, static_cast<std::uint8_t>(p), q));
    }
    if (!phases.empty()) {
        ::Orvo::Gannet::Transaction phaseTransaction(this, phases);
        Guarded([&] { Run(*this, phaseTransaction); });
    }
    return amount;
}

unsigned int Scheduler::programs() {
    return stored(false, true);
}

std::vector<unsigned int> const& Scheduler::marked() {
    ::Orvo::Monitor::Lock const lock(*this);
    Amount::Command command;
    Amount::Reply reply(command);
    Guarded([&] { Run(*this, command, reply); });
    marked_.clear();
    unsigned int const amount = reply.amount();
    if (amount == 0)
        return marked_;
    std::vector<Item> items;
    std::vector<Header::Read::Reply const*> read;
    for (unsigned int p = 0; p < amount; ++p)
        items.push_back(Pair<Header::Read::Command>(read, static_cast<std::uint8_t>(p)));
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
    for (unsigned int p = 0; p < amount; ++p)
        if (read[p]->marked())
            marked_.push_back(p);
    return marked_;
}

void Scheduler::program(unsigned int index, Setup const& setup) {
    CheckSlot(index);
    ::Orvo::Monitor::Lock const lock(*this);
    Setup& entry = programs_[index];
    unsigned int const amount = stored(true, entry.type() != Setup::None);
    if (index > amount)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, amount));
    std::uint8_t const slot = static_cast<std::uint8_t>(index);

    // A replaced program keeps its link; an appended one has none.
    std::uint8_t sport = ::Orvo::Heron::Program::Unlinked;
    if (index < amount) {
        Header::Read::Command command(slot);
        Header::Read::Reply header(command);
        ::Orvo::Gannet::Transaction transaction(this, command, header);
        try {
            connection().transact(transaction);
            transaction.wait();
        } catch (::Orvo::System::Canceled const& canceled) {
            handle(transaction.status(), canceled);
        }
        Refuse(header);
        sport = header.sport();
    }

    TimestampedByte::Read::Command hrmax(MaximumHeartrate);
    TimestampedByte::Read::Reply hrmaxReply(hrmax);
    ::Orvo::Finch::TimestampedByte::Read::Command imperial(Imperial, 0);
    ::Orvo::Finch::TimestampedByte::Read::Reply imperialReply(imperial);
    ::Orvo::Heron::Sport::Read::Command sportRead(0);
    ::Orvo::Heron::Sport::Read::Reply sportReply(sportRead);
    ::Orvo::Gannet::Transaction settings(
        this,
        {Item(hrmax, hrmaxReply), Item(imperial, imperialReply), Item(sportRead, sportReply)});
    Guarded([&] { Run(*this, settings); });

    entry = setup;
    bool const miles = imperialReply.enabled();
    std::vector<Item> items;
    switch (entry.type()) {
    case Setup::Standard:
    case Setup::RacePace:
        items.push_back(Owned<Header::Write::Command, Header::Write::Reply>(
            slot, amount, sport, std::uint8_t(0), PhaseReadBacks, entry, miles));
        break;
    case Setup::Interval: {
        ::Orvo::Phase::Program const& phases = *entry.interval();
        unsigned int const count = phases.targets();
        items.push_back(Owned<Header::Write::Command, Header::Write::Reply>(
            slot, amount, sport, static_cast<std::uint8_t>(count), PhaseReadBacks, entry, miles));
        for (unsigned int q = 0; q < count; ++q) {
            ::Orvo::Phase::Loop const& loop = phases.link(q);
            std::uint32_t const destination =
                loop.set() ? loop.destination() : std::numeric_limits<unsigned int>::max();
            ::Orvo::Phase::Target const& target = phases.target(q);
            items.push_back(Owned<Phase::Write::Command, Phase::Write::Reply>(
                slot, count, q, destination, loop.set() ? loop.repeat() : 0u,
                static_cast<std::uint16_t>(phases.visits(q)), target,
                static_cast<std::uint32_t>(target.speed_unit().value()), miles));
        }
        break;
    }
    default:
        return; // no program: nothing to write
    }
    items.push_back(Owned<Finalize::Command, Finalize::Reply>(Finish));
    items.push_back(Owned<HRLimits::Write::Command, HRLimits::Write::Reply>(hrmaxReply.value()));
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
}

Setup const& Scheduler::program(unsigned int index) {
    CheckSlot(index);
    ::Orvo::Monitor::Lock const lock(*this);
    unsigned int const amount = programs();
    Setup& entry = programs_[index];
    if (index >= amount)
        return entry;
    Guarded([&] {
        Header::Read::Command command(static_cast<std::uint8_t>(index));
        Header::Read::Reply header(command);
        Run(*this, command, header);
        ::Orvo::Heron::Program::Load(*this, static_cast<std::uint8_t>(index), header, entry);
    });
    return entry;
}

void Scheduler::erase(unsigned int index) {
    CheckSlot(index);
    unsigned int const amount = stored(true, true);
    if (index >= amount)
        return;
    std::vector<Item> const items{
        Owned<::Orvo::Heron::Program::Delete::Command, ::Orvo::Heron::Program::Delete::Reply>(
            static_cast<std::uint8_t>(index), ProgramSlots, PhaseReadBacks),
        Owned<Finalize::Command, Finalize::Reply>(Finish)};
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
    // The unit moved the later programs down; so does the cache. The entries
    // are copied, not assigned: an unread entry assigns nothing over a read
    // one.
    std::vector<Setup> moved;
    moved.reserve(ProgramSlots);
    for (unsigned int p = 0; p < ProgramSlots; ++p)
        if (p != index)
            moved.push_back(programs_[p]);
    moved.push_back(Default());
    programs_.swap(moved);
}

void Scheduler::clear() {
    ::Orvo::Monitor::Lock const lock(*this);
    unsigned int const amount = stored(true, false);
    // The last program first; only the first delete re-reads what moved.
    std::vector<Item> items;
    for (unsigned int m = amount; m > 0; --m)
        items.push_back(
            Owned<::Orvo::Heron::Program::Delete::Command, ::Orvo::Heron::Program::Delete::Reply>(
                static_cast<std::uint8_t>(m - 1), m == amount ? ProgramSlots : 0u, PhaseReadBacks));
    items.push_back(Owned<Finalize::Command, Finalize::Reply>(Finish));
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
    std::vector<Setup>(ProgramSlots, Default()).swap(programs_);
}

void Scheduler::link(unsigned int index, unsigned int sport) {
    unsigned int const amount = stored(true, true);
    if (index >= amount)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, amount));
    auto* const trainer = dynamic_cast<::Orvo::Sport::Trainer*>(this);
    if (!trainer)
        throw Exception::Unsupported<>();
    unsigned int const sports = trainer->profiles();
    if (sport >= sports)
        throw Exception::OutOfRange<unsigned int>(sport, Limit<unsigned int>(0, sports));
    std::vector<Item> const items{
        Owned<::Orvo::Heron::Program::Link::Command, ::Orvo::Heron::Program::Link::Reply>(
            static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(sport)),
        Owned<Finalize::Command, Finalize::Reply>(Finish)};
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
}

unsigned int Scheduler::linked(unsigned int index) {
    CheckSlot(index);
    if (index >= programs())
        return ::Orvo::Heron::Program::Unlinked;
    Header::Read::Command command(static_cast<std::uint8_t>(index));
    Header::Read::Reply header(command);
    Guarded([&] { Run(*this, command, header); });
    return header.sport();
}

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
