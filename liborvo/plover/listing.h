// The exercise list of a Plover or an Avocet: slot i stands for file i of
// the unit. Every listing asks the unit how many files it holds; when the
// monitor's state value has changed since the last listing, it reads every
// file's header again and matches the records it holds by start time, so
// that files deleted or replaced on the unit are read again. The two models
// differ only in how a header is read and which record it makes, which the
// caller supplies.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Plover {
namespace Exercise {

using Exercised = ::Orvo::Exercise::Abstract;

class ORVO_EXPORT Listing {
public:
    // What a listing asks of the unit; each call is one exchange and throws
    // what the exchange throws.
    class ORVO_EXPORT Unit {
    public:
        virtual ~Unit();
        // The monitor's current state value.
        virtual std::uint64_t state() = 0;
        // The number of exercise files on the unit now.
        virtual unsigned int count() = 0;
        // A new record from the header of `file`, owned by the caller.
        virtual Exercised* record(unsigned int file) = 0;
    };

    // `slots` empty slots.
    explicit Listing(std::size_t slots);
    Listing(Listing const&) = delete;
    Listing& operator=(Listing const&) = delete;
    ~Listing();

    // Brings the list up to date. A failure passes on as thrown; the records
    // built so far stay (a caller may hold them), the failing slot stays
    // empty and the stamp keeps its value, so that the next listing scans
    // again when it would have scanned now.
    std::vector<Exercised*> const& update(Unit& unit);

    std::vector<Exercised*> const& slots() const noexcept { return slots_; }
    // The state value read at the start of the last successful listing; 0
    // before the first, and 0 means that no scan is due.
    std::uint64_t stamp() const noexcept { return stamp_; }

private:
    void scan(Unit& unit, unsigned int count);
    void drop(std::vector<DateTime> const& starts);
    void resize(std::size_t count);

    std::vector<Exercised*> slots_;
    // Records that left the list: a caller may still hold them from an
    // earlier listing, so they live as long as the list.
    std::vector<Exercised*> retired_;
    std::uint64_t stamp_;
};

} // namespace Exercise
} // namespace Plover
} // namespace Orvo
