// The exceptions over the calendar, duration, limited and enumerated values:
// their readable names, and that each is caught by its exact class.
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/limited.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvo::Exception;
using Orvo::Date;
using Orvo::DateTime;
using Orvo::Duration;
using Orvo::Enum;
using Orvo::Limit;
using Orvo::Limited;
using Orvo::Optional;

TEST(ValueNames, WindowsSpellingOfTheInstances) {
    // Argument<T&> refers to its operand, so these are named objects that outlive the cases below
    // rather than temporaries.
    Limited<Date> date;
    Limited<std::vector<unsigned char>> bytes;
    Enum<std::u16string> language;
    Enum<Orvo::DayOfWeek> day;
    Optional<Orvo::Time> time;
    struct Case {
        // Held by the base class, so name() has to find the exact class by itself. A plain array
        // suits the move-only pointers, which could not be copied out of an initializer list.
        std::unique_ptr<Abstract> e;
        char const* text;
    };
    // The expected texts carry the `class`, `struct` and `enum` keywords, a space between closing
    // brackets, default template arguments written out, and char16_t spelled as unsigned short.
    // Names that a compiler on Linux produces look different, so these cannot be replaced by
    // typeid names.
    Case cases[] = {
        {std::make_unique<OutOfRange<DateTime>>(DateTime(), Limit<DateTime>()),
         "class Orvo::Exception::OutOfRange<class Orvo::DateTime>"},
        {std::make_unique<OutOfRange<Duration>>(Duration(), Limit<Duration>()),
         "class Orvo::Exception::OutOfRange<class Orvo::Duration>"},
        {std::make_unique<NotFound<Orvo::DayOfWeek>>(Orvo::Monday),
         "class Orvo::Exception::NotFound<enum Orvo::DayOfWeek>"},
        {std::make_unique<Conflict<Duration>>(Duration()),
         "class Orvo::Exception::Conflict<class Orvo::Duration>"},
        {std::make_unique<Unsupported<Orvo::Time>>(Orvo::Time()),
         "class Orvo::Exception::Unsupported<class Orvo::Time>"},
        {std::make_unique<Argument<Limited<Date>&>>(date),
         "class Orvo::Exception::Argument<class Orvo::Limited<class Orvo::Date> &>"},
        {std::make_unique<Argument<Limited<std::vector<unsigned char>>&>>(bytes),
         "class Orvo::Exception::Argument<class Orvo::Limited<class std::vector<unsigned "
         "char,class std::allocator<unsigned char> > > &>"},
        {std::make_unique<Argument<Enum<std::u16string>&>>(language),
         "class Orvo::Exception::Argument<class Orvo::Enum<class std::basic_string<unsigned "
         "short,struct std::char_traits<unsigned short>,class std::allocator<unsigned short> > > "
         "&>"},
        {std::make_unique<Argument<Enum<Orvo::DayOfWeek>&>>(day),
         "class Orvo::Exception::Argument<class Orvo::Enum<enum Orvo::DayOfWeek> &>"},
        {std::make_unique<Argument<Optional<Orvo::Time>&>>(time),
         "class Orvo::Exception::Argument<class Orvo::Optional<class Orvo::Time> &>"},
    };
    for (Case const& c : cases)
        EXPECT_STREQ(c.e->name(), c.text);
}

// Whether the refusal is raised by the library's code (the calendar) or by
// the holder's code compiled into the program, the program's handler for the
// exact class catches it.
TEST(ValueNames, RefusalsAreCaughtByTheirExactClass) {
    // The limit ends on 1 January 2099 at 23:59:59, so the first moment of 2100 lies beyond it.
    Limited<DateTime> clock(
        DateTime(2013, 1, 1, 0, 0, 0),
        Limit<DateTime>(DateTime(2000, 1, 1, 0, 0, 0), DateTime(2099, 1, 1, 23, 59, 59)));
    DateTime const late(2100, 1, 1, 0, 0, 0);
    try {
        clock = late;
        // Reached when nothing was thrown. FAIL() returns from the test without throwing, so the
        // handler below cannot catch it, and an exception of any other class escapes the handler
        // and fails the test too.
        FAIL() << "2100 is beyond the clock's limit";
    } catch (Argument<DateTime&> const& e) {
        // The refusal refers to the caller's own object, not to a copy, which is why `late` is a
        // named constant.
        EXPECT_EQ(&e.value(), &late);
        EXPECT_NE(dynamic_cast<OutOfRange<DateTime> const*>(e.cause()), nullptr);
    }
    try {
        Date(2013, 2, 29);
        FAIL() << "2013 is not a leap year";
    } catch (Argument<void> const& e) {
        // Positions count from 0, so 2 is the day: 29 is out of range for February 2013. The
        // argument is identified by position alone, and the cause has the type unsigned short.
        EXPECT_EQ(e.position(), 2u);
        EXPECT_NE(dynamic_cast<OutOfRange<unsigned short> const*>(e.cause()), nullptr);
    }
    Duration second(1000u);
    try {
        // 1000 - 1001 would be -1, which a duration cannot hold. The operand is a literal, so it
        // is refused as Argument<long long>, by value and not by reference.
        second -= 1001LL;
        FAIL() << "a duration is never negative";
    } catch (Argument<long long> const& e) {
        EXPECT_NE(dynamic_cast<OutOfRange<long long> const*>(e.cause()), nullptr);
    }
}

} // namespace
