// The Plover and Avocet exercise list: the count read, the header scan and
// the reconciliation by start time.
#include "liborvo/plover/listing.h"

#include <algorithm>
#include <memory>

namespace Orvo {
namespace Plover {
namespace Exercise {

// Keeps a vector of owned records in step with the unit's files, where a null slot means a header
// still to be read. An update reads state and count, scans if the state has moved, fits the length
// to the count, fills the null slots and stamps last. The scan only decides whether records are
// dropped. Records leaving the list move to retired_, so one vector or the other owns each until
// the destructor frees both.
Listing::Unit::~Unit() {}

Listing::Listing(std::size_t slots) : slots_(slots, nullptr), retired_(), stamp_(0) {}

Listing::~Listing() {
    for (Exercised* record : slots_)
        delete record;
    for (Exercised* record : retired_)
        delete record;
}

std::vector<Exercised*> const& Listing::update(Unit& unit) {
    // Read before the count and the headers: if the unit changes during the listing, the older
    // value is stamped and the next listing scans.
    std::uint64_t const state = unit.state();
    unsigned int const count = unit.count();
    if (stamp_ != 0 && stamp_ != state)
        scan(unit, count);
    resize(count);
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i])
            slots_[i] = unit.record(static_cast<unsigned int>(i));
    stamp_ = state;
    return slots_;
}

void Listing::scan(Unit& unit, unsigned int count) {
    std::vector<DateTime> starts;
    starts.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Scanned records serve only for their start times and are freed at once; matching slots
        // keep their pointers.
        std::unique_ptr<Exercised> const scanned(unit.record(i));
        starts.push_back(scanned->start());
    }
    auto const scannedStart = [&starts](Exercised const* record) {
        return std::find(starts.begin(), starts.end(), record->start()) != starts.end();
    };
    std::size_t const held = slots_.size();
    // Held A, B and scanned A, C: C matches no slot, so drop runs and retires slot 1 alone.
    if (count == held) {
        bool const same = std::all_of(starts.begin(), starts.end(), [this](DateTime const& start) {
            return std::any_of(slots_.begin(), slots_.end(), [&start](Exercised const* record) {
                return record && record->start() == start;
            });
        });
        if (!same)
            drop(starts);
    } else if (count > held) {
        // Held A, B and scanned A, B, C: nothing is dropped, and update reads slot 2 only.
        bool const kept = std::all_of(slots_.begin(), slots_.end(), [&](Exercised const* record) {
            return record && scannedStart(record);
        });
        if (!kept)
            drop(starts);
    } else {
        drop(starts);
    }
}

void Listing::drop(std::vector<DateTime> const& starts) {
    // Compares by position. Held A, B, C and scanned B, C: slots 0 and 1 are retired and read
    // again, and resize retires slot 2.
    for (std::size_t k = 0; k < slots_.size() && k < starts.size(); ++k) {
        if (slots_[k] && !(slots_[k]->start() == starts[k])) {
            retired_.push_back(slots_[k]);
            slots_[k] = nullptr;
        }
    }
}

void Listing::resize(std::size_t count) {
    while (slots_.size() > count) {
        if (slots_.back())
            retired_.push_back(slots_.back());
        slots_.pop_back();
    }
    slots_.resize(count, nullptr);
}

} // namespace Exercise
} // namespace Plover
} // namespace Orvo
