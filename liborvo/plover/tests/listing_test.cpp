// The exercise list against a scripted unit: which exchanges a listing
// makes, which slots a changed state value makes it read again, what leaves
// the list and what a failure leaves behind.
#include "liborvo/plover/listing.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Orvo;
using Plover::Exercise::Exercised;
using Plover::Exercise::Listing;

class ListedRecord : public Exercised {
public:
    ListedRecord(unsigned int index, DateTime start) : index_(index), start_(start) {}
    unsigned int index() const override { return index_; }
    std::vector<unsigned char> const& identifier() const override { return identifier_; }
    Optional<std::u16string> const& name() const override { return name_; }
    DateTime const& start() const override { return start_; }
    Duration const& duration() const override { return duration_; }

private:
    unsigned int index_;
    DateTime start_;
    std::vector<unsigned char> identifier_;
    Optional<std::u16string> name_;
    Duration duration_;
};

struct ListingFailure : std::runtime_error {
    ListingFailure() : std::runtime_error("exchange failed") {}
};

// The unit's files by start hour; every exchange is written down as "count"
// or "header <file>".
class ScriptedUnit : public Listing::Unit {
public:
    std::uint64_t value = 5;
    std::vector<int> files;
    std::vector<std::string> log;
    int failCount = 0;   // the next count exchanges that fail
    int failHeader = -1; // the file whose header read fails

    std::uint64_t state() override { return value; }
    unsigned int count() override {
        log.push_back("count");
        if (failCount > 0) {
            --failCount;
            throw ListingFailure();
        }
        return static_cast<unsigned int>(files.size());
    }
    Exercised* record(unsigned int file) override {
        log.push_back("header " + std::to_string(file));
        if (static_cast<int>(file) == failHeader)
            throw ListingFailure();
        return new ListedRecord(file, DateTime(Date(2023, 5, 1), Time(files.at(file), 0, 0)));
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

using Log = std::vector<std::string>;

std::vector<int> ListedHours(std::vector<Exercised*> const& slots) {
    std::vector<int> hours;
    for (Exercised const* e : slots)
        hours.push_back(e ? e->start().hour() : -1);
    return hours;
}

TEST(PloverListing, FirstListingReadsEverySlotWithoutScanning) {
    ScriptedUnit unit;
    unit.files = {6, 7, 8};
    Listing listing(5);
    EXPECT_EQ(ListedHours(listing.update(unit)), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(unit.take(), (Log{"count", "header 0", "header 1", "header 2"}));
    EXPECT_EQ(listing.stamp(), 5u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(listing.slots()[i]->index(), i);

    // Unchanged state, unchanged count: the count alone.
    Exercised* const held = listing.slots()[1];
    listing.update(unit);
    EXPECT_EQ(unit.take(), Log{"count"});
    EXPECT_EQ(listing.slots()[1], held);
}

TEST(PloverListing, ChangedStateScansAndReadsWhatChanged) {
    struct Case {
        char const* what;
        std::vector<int> before, after;
        Log exchanges;
        std::vector<bool> kept; // per slot of the old list still in place
    } const cases[] = {
        {"one file more",
         {6, 7},
         {6, 7, 9},
         {"count", "header 0", "header 1", "header 2", "header 2"},
         {true, true}},
        {"replaced files, same count",
         {6, 7, 8},
         {6, 10, 11},
         {"count", "header 0", "header 1", "header 2", "header 1", "header 2"},
         {true, false, false}},
        {"same files", {6, 7}, {6, 7}, {"count", "header 0", "header 1"}, {true, true}},
        {"fewer files",
         {6, 7, 8},
         {6, 9},
         {"count", "header 0", "header 1", "header 1"},
         {true, false}},
        {"first deleted, one recorded",
         {6, 7},
         {7, 8, 9},
         {"count", "header 0", "header 1", "header 2", "header 0", "header 1", "header 2"},
         {false, false}},
    };
    for (Case const& c : cases) {
        ScriptedUnit unit;
        unit.files = c.before;
        Listing listing(c.before.size());
        std::vector<Exercised*> const old = listing.update(unit);
        unit.take();
        unit.files = c.after;
        unit.value = 6;
        std::vector<Exercised*> const& now = listing.update(unit);
        EXPECT_EQ(unit.take(), c.exchanges) << c.what;
        EXPECT_EQ(ListedHours(now), c.after) << c.what;
        for (std::size_t k = 0; k < c.kept.size(); ++k)
            EXPECT_EQ(k < now.size() && now[k] == old[k], c.kept[k]) << c.what << " " << k;
        // Records that left the list stay readable for a caller that holds them.
        for (Exercised const* e : old)
            EXPECT_GE(e->start().hour(), 6) << c.what;
        EXPECT_EQ(listing.stamp(), 6u) << c.what;
    }
}

TEST(PloverListing, NoScanWithoutAStampOrAChange) {
    ScriptedUnit unit;
    unit.value = 0;
    unit.files = {6, 7};
    Listing listing(2);
    listing.update(unit);
    EXPECT_EQ(listing.stamp(), 0u);
    unit.take();
    // A stamp of 0 never scans: the count alone resizes the list.
    unit.files = {8, 9, 10};
    unit.value = 3;
    EXPECT_EQ(ListedHours(listing.update(unit)), (std::vector<int>{6, 7, 10}));
    EXPECT_EQ(unit.take(), (Log{"count", "header 2"}));
    // The same state value with another count: resized, nothing compared.
    unit.files = {8};
    EXPECT_EQ(ListedHours(listing.update(unit)), (std::vector<int>{6}));
    EXPECT_EQ(unit.take(), (Log{"count"}));
}

TEST(PloverListing, FailuresKeepBuiltRecordsAndTheStamp) {
    ScriptedUnit unit;
    unit.files = {6, 7, 8};
    Listing listing(3);
    unit.failHeader = 1;
    EXPECT_THROW(listing.update(unit), ListingFailure);
    EXPECT_EQ(ListedHours(listing.slots()), (std::vector<int>{6, -1, -1}));
    EXPECT_EQ(listing.stamp(), 0u);
    Exercised* const first = listing.slots()[0];
    unit.failHeader = -1;
    unit.take();
    listing.update(unit);
    EXPECT_EQ(unit.take(), (Log{"count", "header 1", "header 2"}));
    EXPECT_EQ(listing.slots()[0], first);

    // A failed count read changes nothing and leaves the stamp, so the next
    // listing still scans for the new state value.
    unit.value = 9;
    unit.failCount = 1;
    EXPECT_THROW(listing.update(unit), ListingFailure);
    EXPECT_EQ(ListedHours(listing.slots()), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(listing.stamp(), 5u);
    unit.take();
    listing.update(unit);
    EXPECT_EQ(unit.take(), (Log{"count", "header 0", "header 1", "header 2"}));
    EXPECT_EQ(listing.stamp(), 9u);
}

} // namespace
