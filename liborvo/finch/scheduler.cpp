// The family's training programs: the stored amount, the headers and phases
// of each program, and the writes, deletes and links that change them, each
// closed by the finishing command 231; with the cached setup of each slot.
#include "liborvo/finch/scheduler.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/finch/programs.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/system/error.h"
#include "liborvo/text/con7.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace Orvo {
namespace Finch {
namespace Program {

namespace {

using SchedulerItem = ::Orvo::Gannet::Transaction::Item;
using SchedulerSetup = ::Orvo::Exercise::Setup;

// Sizes the cache, bounds the slot numbers to 0 to 34, and goes into the delete command as its
// second argument.
constexpr unsigned int ProgramSlots = 35;
// The phases every header write and delete re-reads, although a program
// holds up to five.
constexpr std::uint32_t PhaseReadBacks = 4;
constexpr std::uint16_t ProgramsFinished = 231;

// The monitor's lock as the model takes it: held until this goes, or taken
// and let go at once.
class ProgramHint {
public:
    // With `pulse` the lock is already free when the constructor returns, so the code after it
    // runs without this lock. Without, the lock lasts until the object goes out of scope, so the
    // object has to be a named local.
    ProgramHint(::Orvo::Monitor::Abstract const& monitor, bool pulse) {
        lock_.emplace(monitor);
        if (pulse)
            lock_.reset();
    }

private:
    // Optional, so that the lock can be let go before the object itself ends.
    std::optional<::Orvo::Monitor::Lock> lock_;
};

::Orvo::Phase::Target ProgramTarget() {
    using ::Orvo::Phase::Guidance;
    // These are the limits of one phase and differ from those of the whole program in Prototype():
    // a phase name may have 15 characters and a program name 14, and the distance ends at 999.991
    // here and at 999.91 there.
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

// Slot 34 passes and 35 throws. The callers do this first, so a slot out of range costs no
// exchange.
void CheckProgramSlot(unsigned int const& index) {
    if (index >= ProgramSlots)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, ProgramSlots));
}

// A failed reply would read as zeros: as no programs, or as a program linked
// to sport 0, which a change must not act on.
void RefuseFailedProgramReply(::Orvo::Gannet::Response const& reply) {
    if (reply.failed())
        throw ::Orvo::Connection::Exception();
}

// C is named by the caller and R follows from the vector, so a command cannot be paired with a
// reply of another type than the vector holds.
template <typename C, typename R, typename... A>
SchedulerItem ProgramPair(std::vector<R const*>& replies, A const&... arguments) {
    auto command = std::make_unique<C>(arguments...);
    auto reply = std::make_unique<R>(*command);
    // The plain pointer is noted before the reply is moved into the item. The move changes the
    // owner and not the object's address, so the pointer stays good while an item owns the reply.
    // Replies stand in the same order as the items.
    replies.push_back(reply.get());
    return SchedulerItem(std::move(command), std::move(reply));
}

// For commands that only change something: no pointer to the acknowledgement is kept, as the
// callers read nothing from it.
template <typename C, typename... A>
SchedulerItem ProgramWrite(A const&... arguments) {
    auto command = std::make_unique<C>(arguments...);
    auto reply = std::make_unique<Acknowledgement>(*command);
    return SchedulerItem(std::move(command), std::move(reply));
}

} // namespace

SchedulerSetup Prototype() {
    // Built on the first call and kept for the life of the program, so every setup starts from the
    // same phase limits.
    static ::Orvo::Phase::Target const target = ProgramTarget();
    std::set<char16_t> const& characters = ::Orvo::Text::Con7().characters();
    // The identifier's limit admits no empty value: three zero bytes, which
    // the header write sends as an identifier never given. The date is the
    // first day allowed, so that a setup made from this one can be assigned
    // before the caller gives it a date.
    return SchedulerSetup(
        Limited<std::vector<unsigned char>>(Limit<unsigned int>(3, 4),
                                            std::vector<unsigned char>(3, 0)),
        Limited<std::u16string>(Limited<std::u16string>::Length(0, 14), characters),
        ::Orvo::Text::Paragraph(5, 14, characters),
        Limited<Date>(Date(2000, 1, 1), Limit<Date>(Date(2000, 1, 1), Date(2100, 1, 1))),
        Limited<Duration>(Limit<Duration>(Duration(), Duration(99u, 59, 59, 1))),
        Limited<::Orvo::Distance::Sample>(Limit<::Orvo::Distance::Sample>(
            ::Orvo::Distance::Sample(0.0), ::Orvo::Distance::Sample(999.91))),
        Optional<bool>(false), ::Orvo::Phase::Program(Limit<unsigned int>(0, 5), 99, target));
}

// Every slot starts as a copy of the prototype. Its type has to be None, because stored()
// recognises an unread slot by that type alone. The reference is kept since erase() and clear()
// fill emptied slots from it.
Scheduler::Scheduler(SchedulerSetup const& prototype, bool pulse)
    : prototype_(prototype), pulse_(pulse), programs_(ProgramSlots, prototype) {}

Scheduler::~Scheduler() {}

unsigned int Scheduler::capacity() {
    // Always 35: erase() adds an entry for the one it drops, and clear() puts in a full new set.
    return static_cast<unsigned int>(programs_.size());
}

// Works in up to three rounds: the amount, then the headers from the first unread slot on, then
// the phases those headers announce. A later round is skipped when the one before leaves nothing
// to ask.
unsigned int Scheduler::stored(bool refuse, bool headers) {
    std::optional<ProgramHint> hint;
    // program() may still hold the monitor's lock when it comes here, so the lock must allow being
    // taken again by the same thread. Without `headers` the lock is left to the caller, as in
    // clear().
    if (headers)
        hint.emplace(*this, pulse_);
    Amount::Read::Command command;
    Amount::Read::Reply reply(command);
    Guarded([&] { Exchange(*this, command, reply); });
    if (reply.failed()) {
        if (refuse)
            RefuseFailedProgramReply(reply);
        // Reached only without `refuse`, as the call above throws for a failed reply.
        return 0;
    }
    unsigned int const amount = reply.amount();
    if (!headers)
        return amount;
    // Only the first unread slot is looked for, and everything from there up to the amount is
    // asked. With slots 0, 1 and 3 cached and 5 programs stored, `first` is 2 and slots 2, 3 and 4
    // are asked, the cached 3 among them. If all 35 are cached, `first` is 35.
    auto const unread =
        std::find_if(programs_.begin(), programs_.end(),
                     [](SchedulerSetup const& s) { return s.type() == SchedulerSetup::None; });
    unsigned int const first = static_cast<unsigned int>(unread - programs_.begin());
    if (first >= amount)
        return amount;
    // The unit is asked for what the slots hold; nothing of it is kept.
    std::vector<SchedulerItem> items;
    std::vector<Header::Read::Reply const*> read;
    for (unsigned int p = first; p < amount; ++p)
        items.push_back(ProgramPair<Header::Read::Command>(read, static_cast<std::uint8_t>(p)));
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
    // The phases need a second transaction, because how many there are is known only once the
    // headers have arrived.
    std::vector<SchedulerItem> phases;
    std::vector<Phase::Read::Reply const*> phaseReplies;
    for (unsigned int p = first; p < amount; ++p) {
        // Replies are counted from the first slot asked: with `first` at 2, slot 4 is read[2].
        Header::Read::Reply const& header = *read[p - first];
        // One failed header costs only its own program's phases; the others are still asked.
        if (header.failed())
            continue;
        for (std::uint32_t q = 0; q < header.phases(); ++q)
            phases.push_back(
                ProgramPair<Phase::Read::Command>(phaseReplies, static_cast<std::uint8_t>(p), q));
    }
    // Programs without phases, as standard and race-pace ones are written, leave nothing to send.
    if (!phases.empty()) {
        ::Orvo::Gannet::Transaction phaseTransaction(this, phases);
        Guarded([&] { Run(*this, phaseTransaction); });
    }
    return amount;
}

unsigned int Scheduler::programs() {
    // A result of 0 may mean no programs or a failed reply. Operations that change the unit
    // therefore call stored() with `refuse` set.
    return stored(false, true);
}

// Asks the unit anew on every call and ignores the cache. The reference is to a member that the
// next call overwrites, so a caller who needs the list longer has to copy it.
std::vector<unsigned int> const& Scheduler::marked() {
    ProgramHint const hint(*this, pulse_);
    Amount::Read::Command command;
    Amount::Read::Reply reply(command);
    Guarded([&] { Exchange(*this, command, reply); });
    // Cleared only after the amount has been exchanged, so an exception up to there leaves the
    // previous list in place.
    marked_.clear();
    unsigned int const amount = reply.amount();
    if (amount == 0)
        return marked_;
    std::vector<SchedulerItem> items;
    std::vector<Header::Read::Reply const*> read;
    for (unsigned int p = 0; p < amount; ++p)
        items.push_back(ProgramPair<Header::Read::Command>(read, static_cast<std::uint8_t>(p)));
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
    for (unsigned int p = 0; p < amount; ++p)
        if (read[p]->marked())
            marked_.push_back(p);
    return marked_;
}

void Scheduler::program(unsigned int index, SchedulerSetup const& setup) {
    CheckProgramSlot(index);
    ProgramHint const hint(*this, pulse_);
    SchedulerSetup& entry = programs_[index];
    // The other slots' headers are asked only when this slot is already cached; for an unread slot
    // the amount alone is fetched.
    unsigned int const amount = stored(true, entry.type() != SchedulerSetup::None);
    // Equal is allowed, since that appends: with 3 programs stored, slot 3 is the next one and 4
    // would leave a gap. A full unit needs no case of its own, as slot 35 was refused above.
    if (index > amount)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, amount));
    std::uint8_t const slot = static_cast<std::uint8_t>(index);

    // A replaced program keeps its link; an appended one has none.
    std::uint8_t sport = Unlinked;
    // The link is taken from the unit, because the header write below sends a sport with every
    // program and would otherwise overwrite it with Unlinked.
    if (index < amount) {
        Header::Read::Command command(slot);
        Header::Read::Reply header(command);
        ::Orvo::Gannet::Transaction transaction(this, command, header);
        // Only a cancellation is caught, and it is passed to handle() together with the
        // transaction's status; any other exception goes straight to the caller, with the cache
        // still untouched.
        try {
            connection().transact(transaction);
            transaction.wait();
        } catch (::Orvo::System::Canceled const& canceled) {
            handle(transaction.status(), canceled);
        }
        RefuseFailedProgramReply(header);
        sport = header.sport();
    }

    // An unread entry takes no kind from the header here: a setup of no
    // program would then leave it a program of the default name and
    // identifier, which the write below would put over the stored one.
    std::uint8_t maximum = 0;
    bool miles = false;
    // Read before the cache changes, so a failure here leaves the old setup in place. `miles` goes
    // into the header and phase writes, `maximum` into the heart-rate limits at the end.
    limits(maximum, miles);

    // From here on the entry is used and not `setup`, so what is sent is what the cache has taken
    // over.
    entry = setup;
    std::vector<SchedulerItem> items;
    switch (entry.type()) {
    case SchedulerSetup::Standard:
    case SchedulerSetup::RacePace:
        // A phase count of 0: neither kind has phases, so the header is the only program data
        // sent.
        items.push_back(ProgramWrite<Header::Write::Command>(slot, amount, sport, std::uint8_t(0),
                                                             PhaseReadBacks, entry, miles));
        break;
    case SchedulerSetup::Interval: {
        ::Orvo::Phase::Program const& phases = *entry.interval();
        // The count goes into the header and into every phase write, so all of them must come from
        // the same setup. Five phases make eight items: the header, five phases, the finishing
        // command and the heart-rate limits.
        unsigned int const count = phases.targets();
        items.push_back(ProgramWrite<Header::Write::Command>(
            slot, amount, sport, static_cast<std::uint8_t>(count), PhaseReadBacks, entry, miles));
        for (unsigned int q = 0; q < count; ++q) {
            ::Orvo::Phase::Loop const& loop = phases.link(q);
            // A phase that loops nowhere sends the largest 32-bit value, 4294967295, with 0
            // repeats. Destination 0 could not stand for this, as it is the number of the first
            // phase.
            std::uint32_t const destination =
                loop.set() ? loop.destination() : std::numeric_limits<std::uint32_t>::max();
            ::Orvo::Phase::Target const& target = phases.target(q);
            items.push_back(ProgramWrite<Phase::Write::Command>(
                slot, count, q, destination, loop.set() ? loop.repeat() : 0u,
                static_cast<std::uint16_t>(phases.visits(q)), target,
                static_cast<std::uint32_t>(target.speed_unit().value()), miles));
        }
        break;
    }
    default:
        return; // no program: nothing to write
    }
    // The finishing command has to follow the header and all phases; the heart-rate limits come
    // after it in the same transaction.
    items.push_back(ProgramWrite<Finalize::Command>(ProgramsFinished));
    items.push_back(ProgramWrite<HRLimits::Write::Command>(maximum));
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
}

SchedulerSetup const& Scheduler::program(unsigned int index) {
    CheckProgramSlot(index);
    std::optional<ProgramHint> whole;
    // Held over both the amount and the header read, so that the two belong together. In pulse
    // mode nothing is held, and each step gives its own hint.
    if (!pulse_)
        whole.emplace(*this, false);
    unsigned int const amount = programs();
    SchedulerSetup& entry = programs_[index];
    // Such a slot holds no program to read. The entry is returned as it stands.
    if (index >= amount)
        return entry;
    // The object lives only for this statement, which is enough because a pulse lets the lock go
    // at once.
    if (pulse_)
        ProgramHint const pulse(*this, true);
    // Runs on every call, even for a slot already cached, so a program changed on the unit shows
    // up. Load stands under the same guard as the exchange that supplies its header.
    Guarded([&] {
        Header::Read::Command command(static_cast<std::uint8_t>(index));
        Header::Read::Reply header(command);
        Exchange(*this, command, header);
        Load(*this, static_cast<std::uint8_t>(index), header, entry);
    });
    // The reference points into the cache. erase() and clear() replace the whole vector, so it
    // must not be used after either of them.
    return entry;
}

void Scheduler::erase(unsigned int index) {
    CheckProgramSlot(index);
    unsigned int const amount = stored(true, true);
    // Erasing an empty slot is silently nothing to do, whereas link() throws for one.
    if (index >= amount)
        return;
    std::vector<SchedulerItem> const items{
        ProgramWrite<Delete::Command>(static_cast<std::uint8_t>(index), ProgramSlots,
                                      PhaseReadBacks),
        ProgramWrite<Finalize::Command>(ProgramsFinished)};
    ::Orvo::Gannet::Transaction transaction(this, items);
    // Sent before the cache is touched: if this throws, the cache still shows the programs as they
    // were.
    Guarded([&] { Run(*this, transaction); });
    // The unit moved the later programs down; so does the cache. The entries
    // are copied, not assigned: an unread entry assigns nothing over a read
    // one.
    std::vector<SchedulerSetup> moved;
    moved.reserve(ProgramSlots);
    // Erasing slot 1 keeps entry 0, moves 2 to 1, 3 to 2 and so on up to 34 to 33.
    for (unsigned int p = 0; p < ProgramSlots; ++p)
        if (p != index)
            moved.push_back(programs_[p]);
    // Fills the last slot as unread and brings the size back to 35.
    moved.push_back(prototype_);
    programs_.swap(moved);
}

void Scheduler::clear() {
    ProgramHint const hint(*this, pulse_);
    // The headers are not asked for, since the whole cache is thrown away below.
    unsigned int const amount = stored(true, false);
    // The last program first; only the first delete re-reads what moved.
    std::vector<SchedulerItem> items;
    // `m` is one above the slot, so the unsigned counter can stop at 0 without wrapping. With 3
    // programs the deletes go to slots 2, 1 and 0, with 35, 0 and 0 as second argument.
    for (unsigned int m = amount; m > 0; --m)
        items.push_back(ProgramWrite<Delete::Command>(
            static_cast<std::uint8_t>(m - 1), m == amount ? ProgramSlots : 0u, PhaseReadBacks));
    // With no programs stored this is the only command sent.
    items.push_back(ProgramWrite<Finalize::Command>(ProgramsFinished));
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
    // A new vector is swapped in for the reason given in erase(): assigning the prototype would
    // leave the read entries as they were.
    std::vector<SchedulerSetup>(ProgramSlots, prototype_).swap(programs_);
}

void Scheduler::link(unsigned int index, unsigned int sport) {
    unsigned int const amount = stored(true, true);
    if (index >= amount)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, amount));
    // The trainer is another base of the same complete object. The pointer form of the cast gives
    // null for a model without one, which is reported as unsupported.
    auto* const trainer = dynamic_cast<::Orvo::Sport::Trainer*>(this);
    if (!trainer)
        throw Exception::Unsupported<>();
    unsigned int const sports = trainer->profiles();
    if (sport >= sports)
        throw Exception::OutOfRange<unsigned int>(sport, Limit<unsigned int>(0, sports));
    // The cache needs no update, as linked() reads the sport from the unit each time.
    std::vector<SchedulerItem> const items{
        ProgramWrite<Link::Command>(static_cast<std::uint8_t>(index),
                                    static_cast<std::uint8_t>(sport)),
        ProgramWrite<Finalize::Command>(ProgramsFinished)};
    ::Orvo::Gannet::Transaction transaction(this, items);
    Guarded([&] { Run(*this, transaction); });
}

unsigned int Scheduler::linked(unsigned int index) {
    CheckProgramSlot(index);
    // Also taken when the amount reply failed, because programs() then counts 0.
    if (index >= programs())
        return Unlinked;
    Header::Read::Command command(static_cast<std::uint8_t>(index));
    Header::Read::Reply header(command);
    Guarded([&] { Exchange(*this, command, header); });
    return header.sport();
}

} // namespace Program
} // namespace Finch
} // namespace Orvo
