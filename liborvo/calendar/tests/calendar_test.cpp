// Calendar events and the small device interfaces: the event's checking
// setters and all-or-nothing assignment, a calendar monitor's slots, the
// bounds of raw memory transfers against a fake memory that records what
// it is sent, and the single-sport answer of a multisport monitor.
#include "liborvo/calendar/event.h"
#include "liborvo/calendar/monitor.h"
#include "liborvo/display/slot.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/memory/memory.h"
#include "liborvo/monitor/tests/standin.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
namespace O = Orvo;
using O::Date;
using O::Limit;
using O::Limited;
using O::Calendar::Event;

// The model's event: 2000-01-01 up to 2100-01-01, names of up to 8
// characters from A to Z and the space.
Event ModelEvent() {
    return Event(false, Limited<Date>(Date(2010, 5, 1), Limit<Date>(Date(2000, 1, 1), Date(2100, 1, 1))),
                 Limited<std::u16string>(u"RACE", 0u, 8u, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ "));
}

Event Source(bool active, Date const& date, std::u16string const& name) {
    return Event(active, Limited<Date>(date, Limit<Date>(Date(1900, 1, 1), Date(2200, 1, 1))),
                 Limited<std::u16string>(name, 0u, 40u, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"));
}

TEST(CalendarEvent, SettersRefuseWhatTheModelCannotStore) {
    Event event = ModelEvent();
    event.date(Date(2030, 7, 14));
    event.name(u"MARATHON");
    event.active(true);
    EXPECT_EQ(event.date().value(), Date(2030, 7, 14));
    EXPECT_EQ(event.name().value(), u"MARATHON");

    Date const early(1999, 12, 31);
    Thrown const refused = Throws([&] { event.date(early); });
    Abstract const* cause = ExpectRefusalOf(refused.get(), early);
    ExpectOutOfRange(cause, early, Date(2000, 1, 1), Date(2100, 1, 1));
    Date const end(2100, 1, 1);
    EXPECT_NE(Throws([&] { event.date(end); }), nullptr) << "the upper bound is excluded";

    std::u16string const longer = u"MARATHONS";
    std::u16string const lower = u"race";
    EXPECT_NE(ExpectRefusalOf(Throws([&] { event.name(longer); }).get(), longer), nullptr);
    EXPECT_NE(ExpectRefusalOf(Throws([&] { event.name(lower); }).get(), lower), nullptr);
    EXPECT_EQ(event.date().value(), Date(2030, 7, 14));
    EXPECT_EQ(event.name().value(), u"MARATHON");
    EXPECT_TRUE(event.active());
}

TEST(CalendarEvent, AssignmentIsAllOrNothingWithinTheTargetsLimits) {
    struct Case {
        char const* what;
        Event source;
        bool taken;
    };
    Case const cases[] = {
        {"a valid event with another flag", Source(true, Date(2020, 2, 29), u"CITY RUN"), true},
        {"a name longer than the target's", Source(true, Date(2020, 2, 29), u"CITY MARATHON"),
         false},
        {"a character the target lacks", Source(true, Date(2020, 2, 29), u"city"), false},
        {"a date before the target's range", Source(true, Date(1990, 1, 1), u"CITY"), false},
        // The date is taken before the name is refused: both are put back.
        {"a valid date and a refused name", Source(true, Date(2050, 1, 1), u"CITY MARATHON"),
         false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Event target = ModelEvent();
        Thrown e = Throws([&] { target = c.source; });
        if (c.taken) {
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
            EXPECT_TRUE(target.active());
            EXPECT_EQ(target.date().value(), c.source.date().value());
            EXPECT_EQ(target.name().value(), c.source.name().value());
        } else {
            EXPECT_NE(ExpectRefusalOf(e.get(), c.source), nullptr);
            EXPECT_FALSE(target.active());
            EXPECT_EQ(target.date().value(), Date(2010, 5, 1));
            EXPECT_EQ(target.name().value(), u"RACE");
        }
        // Either way the target keeps the model's own limits.
        EXPECT_EQ(target.name().limit().maximum(), 8u);
        EXPECT_EQ(target.date().limit().minimum(), Date(2000, 1, 1));
    }
}

TEST(CalendarEvent, DefaultEventRefusesEveryDateAndName) {
    Event none;
    EXPECT_FALSE(none.active());
    EXPECT_NE(Throws([&] { none.date(Date()); }), nullptr);
    EXPECT_NE(Throws([&] { none.name(u"A"); }), nullptr);
    // Nothing usable on either side: nothing to transfer but the flag.
    Event other;
    other.active(true);
    none = other;
    EXPECT_TRUE(none.active());
}

// A model with one event slot, as the models do it: checked and assigned to
// its own slot first, sent only then.
class FakeCalendar : public Unmounted, public O::Calendar::Monitor {
public:

    unsigned int events() override { return static_cast<unsigned int>(slots_.size()); }
    void event(unsigned int index, Event const& event) override {
        O::Detail::Slot(slots_, index) = event;
        ++sent;
    }
    Event const& event(unsigned int index) override { return O::Detail::Slot(slots_, index); }

    int sent = 0;

private:
    std::vector<Event> slots_{ModelEvent()};
};

TEST(CalendarMonitor, SlotsBeyondTheCountAndRefusedEventsSendNothing) {
    FakeCalendar calendar;
    ASSERT_EQ(calendar.events(), 1u);
    ExpectOutOfRange(Throws([&] { calendar.event(1); }).get(), 1u, 0u, 1u);
    Event const source = Source(true, Date(2020, 2, 29), u"CITY");
    ExpectOutOfRange(Throws([&] { calendar.event(1, source); }).get(), 1u, 0u, 1u);
    Event const refused = Source(true, Date(2020, 2, 29), u"CITY MARATHON");
    EXPECT_NE(ExpectRefusalOf(Throws([&] { calendar.event(0, refused); }).get(), refused), nullptr);
    EXPECT_EQ(calendar.sent, 0);
    calendar.event(0, source);
    EXPECT_EQ(calendar.sent, 1);
    EXPECT_EQ(calendar.event(0).name().value(), u"CITY");
}

// A memory of `size` bytes that moves at most `largest` bytes per
// transfer, the way the models with raw access do, and records each
// transfer it would send.
class FakeMemory {
public:
    FakeMemory(unsigned int size, unsigned int largest) : bytes_(size), largest_(largest) {}

    void write(unsigned int address, std::vector<unsigned char> const& bytes) {
        O::Memory::Detail::Check(address, bytes.size(), static_cast<unsigned int>(bytes_.size()));
        O::Memory::Detail::Split(address, bytes.size(), largest_,
                                 [&](unsigned int at, std::size_t offset, unsigned int count) {
                                     transfers.push_back({at, count});
                                     std::copy_n(bytes.begin() + static_cast<long>(offset), count,
                                                 bytes_.begin() + at);
                                 });
    }
    void read(unsigned int address, std::vector<unsigned char>& bytes) {
        O::Memory::Detail::Check(address, bytes.size(), static_cast<unsigned int>(bytes_.size()));
        O::Memory::Detail::Split(address, bytes.size(), largest_,
                                 [&](unsigned int at, std::size_t offset, unsigned int count) {
                                     transfers.push_back({at, count});
                                     std::copy_n(bytes_.begin() + at, count,
                                                 bytes.begin() + static_cast<long>(offset));
                                 });
    }

    std::vector<std::pair<unsigned int, unsigned int>> transfers;

private:
    std::vector<unsigned char> bytes_;
    unsigned int largest_;
};

TEST(Memory, TransfersOutsideTheMemoryAreRefusedBeforeAnythingIsSent) {
    struct Case {
        unsigned int address;
        unsigned int length;
        unsigned int position; // of the refused argument
        unsigned int value;
        unsigned int minimum, maximum;
    };
    // A memory of 16 bytes.
    Case const cases[] = {
        {16, 1, 0, 16, 0, 16},     // just past the end
        {0xFFFFFFFF, 1, 0, 0xFFFFFFFF, 0, 16},
        {0, 0, 1, 0, 1, 16},       // nothing to move
        {15, 2, 1, 2, 1, 1},       // one byte left
        {4, 13, 1, 13, 1, 12},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << "+" << c.length);
        FakeMemory memory(16, 4);
        std::vector<unsigned char> bytes(c.length, 0xAB);
        for (int direction = 0; direction < 2; ++direction) {
            Thrown e = Throws([&] {
                if (direction == 0)
                    memory.write(c.address, bytes);
                else
                    memory.read(c.address, bytes);
            });
            ExpectOutOfRange(ExpectArgumentAt(e.get(), c.position), c.value, c.minimum, c.maximum);
        }
        EXPECT_TRUE(memory.transfers.empty());
    }
}

TEST(Memory, AnEndThatWrapsPast32BitsIsRefused) {
    // 8 + 0xFFFFFFF8 wraps to 0, inside a memory of 16 bytes.
    Thrown e = Throws([] { O::Memory::Detail::Check(8, 0xFFFFFFF8u, 16); });
    ExpectOutOfRange(ExpectArgumentAt(e.get(), 1), 0xFFFFFFF8u, 1u, 8u);
    // A count beyond 32 bits is reported as the largest one.
    Thrown huge = Throws([] { O::Memory::Detail::Check(0, std::size_t(1) << 33, 16); });
    ExpectOutOfRange(ExpectArgumentAt(huge.get(), 1), std::numeric_limits<unsigned int>::max(), 1u,
                     16u);
}

TEST(Memory, ATransferIsSplitIntoTheLargestPiecesTheDeviceMoves) {
    FakeMemory memory(16, 4);
    std::vector<unsigned char> const written = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    memory.write(6, written);
    using Piece = std::pair<unsigned int, unsigned int>;
    EXPECT_EQ(memory.transfers, (std::vector<Piece>{{6, 4}, {10, 4}, {14, 2}}));
    memory.transfers.clear();
    std::vector<unsigned char> read(10);
    memory.read(6, read);
    EXPECT_EQ(read, written);
    // The whole memory, to its last byte.
    std::vector<unsigned char> all(16);
    EXPECT_EQ(Throws([&] { memory.read(0, all); }), nullptr);
}

// One multisport exercise of two sports and one single-sport exercise.
class FakeMultisport : public Unmounted, public O::Multisport::Monitor {
public:
    FakeMultisport() : list_{&multi_, &single_}, sports_{&swim_, &bike_} {}
    std::vector<O::Exercise::Abstract*> const& exercises() override { return list_; }
    std::vector<O::Exercise::Abstract*> const& sports(O::Exercise::Abstract const& e) override {
        if (&e == &multi_)
            return sports_;
        if (&e == &single_)
            return O::Exercise::Empty<std::vector<O::Exercise::Abstract*>>();
        O::Exercise::Foreign(e);
    }

private:
    Exercise multi_{0}, single_{1}, swim_{0}, bike_{1};
    std::vector<O::Exercise::Abstract*> list_, sports_;
};

TEST(Multisport, ASingleSportExerciseHasNoSports) {
    FakeMultisport monitor;
    O::Exercise::Monitor& list = monitor;
    ASSERT_EQ(list.exercises().size(), 2u);
    EXPECT_EQ(monitor.sports(*list.exercises()[0]).size(), 2u);
    EXPECT_TRUE(monitor.sports(*list.exercises()[1]).empty());
    Exercise foreign(0);
    Thrown const e = Throws([&] { monitor.sports(foreign); });
    auto const* refusal = dynamic_cast<Argument<O::Exercise::Abstract&> const*>(e.get());
    ASSERT_NE(refusal, nullptr) << NameOf(e.get());
    EXPECT_EQ(&refusal->value(), &foreign);
    // Reached from the exercise list by cast, as an application does.
    EXPECT_EQ(dynamic_cast<O::Multisport::Monitor*>(&list), &monitor);
}

} // namespace
