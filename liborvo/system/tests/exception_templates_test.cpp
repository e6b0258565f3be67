// The value-carrying exceptions: what they hold, how they clone, their names.
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TemplatesTest {
// A copyable class from outside the library, used as the value type of OutOfRange, Limit and
// Argument. It shows how a user's class appears in a name and what a reference to one keeps.
class Sample {
public:
    explicit Sample(int v = 0) : v(v) {}
    bool operator<(Sample const& o) const { return v < o.v; }
    int v;
};
// The deleted copy makes any attempt to store a Process by value a compile error, so
// Exists<Process> has to refer to the object. Declaring that constructor removes the implicit
// default one, hence the line that brings it back.
class Process {
public:
    Process() = default;
    Process(Process const&) = delete;
};
} // namespace TemplatesTest

namespace TemplatesCases {

using namespace Orvo::Exception;
using TemplatesTest::Sample;

// Clone returns a raw pointer that the caller must delete; wrapping it here gives the tests that
// ownership at once.
std::unique_ptr<Abstract> cloneOf(Abstract const& e) {
    return std::unique_ptr<Abstract>(Clone(e));
}

// The reference points into the object that p owns and is good only while p lives. Calls such as
// as<E>(cloneOf(x)).value() work because the temporary lasts to the end of the full expression.
template <typename E>
E const& as(std::unique_ptr<Abstract> const& p) {
    E const* e = dynamic_cast<E const*>(p.get());
    EXPECT_NE(e, nullptr) << "clone has the source's class";
    return *e;
}

TEST(ExceptionTemplates, NamesOfInstances) {
    struct Case {
        std::unique_ptr<Abstract> e;
        char const* text;
    };
    // The texts are compared letter by letter, so the spelling is part of the contract: char16_t
    // reads as unsigned short, long long as __int64, and nested templates close with a space
    // between the brackets.
    Case cases[] = {
        // The seven the program catches by exact class.
        {std::make_unique<OutOfRange<unsigned int>>(1u, Orvo::Limit<unsigned int>()),
         "class Orvo::Exception::OutOfRange<unsigned int>"},
        {std::make_unique<OutOfRange<unsigned char>>(1, Orvo::Limit<unsigned char>()),
         "class Orvo::Exception::OutOfRange<unsigned char>"},
        {std::make_unique<Unsupported<char>>('x'), "class Orvo::Exception::Unsupported<char>"},
        {std::make_unique<Unsupported<char16_t>>(u'x'),
         "class Orvo::Exception::Unsupported<unsigned short>"},
        {std::make_unique<OutOfRange<Sample>>(Sample(), Orvo::Limit<Sample>()),
         "class Orvo::Exception::OutOfRange<class TemplatesTest::Sample>"},
        // Others over core and standard types.
        {std::make_unique<Argument<long long>>(5), "class Orvo::Exception::Argument<__int64>"},
        {std::make_unique<Indivisible<long long>>(7, 5),
         "class Orvo::Exception::Indivisible<__int64>"},
        {std::make_unique<NotFound<std::vector<unsigned char>>>(std::vector<unsigned char>{}),
         "class Orvo::Exception::NotFound<class std::vector<unsigned char,class "
         "std::allocator<unsigned char> > >"},
        {std::make_unique<Argument<std::string>>("x"),
         "class Orvo::Exception::Argument<class std::basic_string<char,struct "
         "std::char_traits<char>,class std::allocator<char> > >"},
        {std::make_unique<Exists<unsigned int>>(3u), "class Orvo::Exception::Exists<unsigned int>"},
        {std::make_unique<Conflict<int>>(3), "class Orvo::Exception::Conflict<int>"},
        {std::make_unique<Argument<char>>('c'), "class Orvo::Exception::Argument<char>"},
    };
    // Taken by reference because a case owns its exception through unique_ptr and cannot be
    // copied.
    for (auto& c : cases) {
        EXPECT_STREQ(c.e->name(), c.text);
        EXPECT_STREQ(cloneOf(*c.e)->name(), c.text) << "the clone has the same class";
    }
}

TEST(ExceptionTemplates, OutOfRangeClonesValueLimitAndCause) {
    OutOfRange<unsigned char> plain(200, Orvo::Limit<unsigned char>(0, 100));
    // The Timeout is a temporary that dies with this statement, so the cause read in the loop is
    // already the exception's own clone.
    OutOfRange<unsigned char> caused(200, Orvo::Limit<unsigned char>(0, 100), Timeout());
    for (OutOfRange<unsigned char> const* source : {&plain, &caused}) {
        auto copy = cloneOf(*source);
        auto const& c = as<OutOfRange<unsigned char>>(copy);
        EXPECT_EQ(c.value(), 200);
        EXPECT_EQ(c.limit().minimum(), 0);
        EXPECT_EQ(c.limit().maximum(), 100);
        // Compares whether a cause is present, not which one: plain must clone to no cause and
        // caused to some cause. The addresses themselves have to differ, as checked below.
        ASSERT_EQ(c.cause() == nullptr, source->cause() == nullptr);
        if (c.cause()) {
            EXPECT_NE(c.cause(), source->cause());
            EXPECT_STREQ(c.cause()->name(), "class Orvo::Exception::Timeout");
        }
    }
}

TEST(ExceptionTemplates, OutOfRangeTakesALimitOfConstantBounds) {
    // The limit's bounds are const while the exception is over plain unsigned short. The
    // constructor has to accept this other Limit type and carry over 1 and 32, so a constant table
    // of limits can be used directly.
    static Orvo::Limit<unsigned short const> const days(1, 32);
    OutOfRange<unsigned short> e(40, days);
    EXPECT_EQ(e.limit().minimum(), 1);
    EXPECT_EQ(e.limit().maximum(), 32);
}

TEST(ExceptionTemplates, ArgumentPositionAndCause) {
    Argument<unsigned int> alone(9u);
    // Position 0 is also what an argument without a position reports, so the number alone does not
    // tell "first" from "not given".
    EXPECT_EQ(alone.position(), 0u);
    EXPECT_EQ(alone.cause(), nullptr);
    EXPECT_EQ(alone.value(), 9u);

    Access why;
    Argument<unsigned int> withCause(9u, why);
    EXPECT_EQ(withCause.position(), 0u);
    ASSERT_NE(withCause.cause(), nullptr);
    EXPECT_NE(withCause.cause(), &why) << "the cause is a clone";

    // The order is value, position, cause. Value and position are both unsigned int, so the
    // compiler would not notice a swap; the different numbers 9 and 3 make it visible.
    Argument<unsigned int> placed(9u, 3u, why);
    auto copy = cloneOf(placed);
    EXPECT_EQ(as<Argument<unsigned int>>(copy).position(), 3u);
    EXPECT_EQ(as<Argument<unsigned int>>(copy).value(), 9u);
    EXPECT_STREQ(copy->cause()->name(), "class Orvo::Exception::Access");
}

TEST(ExceptionTemplates, ReferenceArgumentRefersToTheSameObject) {
    Sample operand(4);
    // Over a reference type the exception keeps the operand's identity, and so does its clone. The
    // operand must therefore outlive both, unlike the plain values in the next test.
    Argument<Sample&> e(operand, 2u);
    auto copy = cloneOf(e);
    EXPECT_EQ(&as<Argument<Sample&>>(copy).value(), &operand);
    EXPECT_EQ(as<Argument<Sample&>>(copy).position(), 2u);
}

TEST(ExceptionTemplates, PlainValuesAreOwnCopies) {
    std::unique_ptr<Abstract> kept;
    {
        std::string text = "192.168.1.300";
        unsigned int destination = 17;
        kept = cloneOf(Argument<std::string>(text, Exists<unsigned int>(destination)));
        // Both sources are overwritten and then go out of scope. An exception that had kept a
        // reference would show the new text, or 0 instead of 17; one that kept its own copy shows
        // the old values.
        text.assign("overwritten");
        destination = 0;
    }
    EXPECT_EQ(as<Argument<std::string>>(kept).value(), "192.168.1.300");
    EXPECT_EQ(dynamic_cast<Exists<unsigned int> const&>(*kept->cause()).value(), 17u);
}

TEST(ExceptionTemplates, PointersAndExistingObjectsAreNotCopied) {
    char const* text = "abc";
    Argument<char const*> pointer(text);
    // EXPECT_EQ on two char pointers compares addresses, not text. The clone carries the same
    // pointer, so the characters must stay alive as long as it is used.
    EXPECT_EQ(as<Argument<char const*>>(cloneOf(pointer)).value(), text);

    TemplatesTest::Process running;
    // Exists over unsigned int kept its own 17 above; over a class it refers to the object. The
    // clone leads back to running itself.
    Exists<TemplatesTest::Process> exists(running);
    EXPECT_EQ(&as<Exists<TemplatesTest::Process>>(cloneOf(exists)).value(), &running);
}

TEST(ExceptionTemplates, IndivisibleKeepsValueAndDivisor) {
    // The source is a temporary, gone before the checks. The pair is a real case: 7 divided by 5
    // leaves 2.
    auto copy = cloneOf(Indivisible<long long>(7, 5));
    EXPECT_EQ(as<Indivisible<long long>>(copy).value(), 7);
    EXPECT_EQ(as<Indivisible<long long>>(copy).divisor(), 5);
}

TEST(ExceptionTemplates, SingleValueKindsCloneValueAndCause) {
    // The argument is a temporary that lives until the calling statement ends, long enough to
    // compare both cause addresses; the returned clone outlives it.
    auto cloneWithCause = [](Abstract const& e) {
        auto copy = cloneOf(e);
        EXPECT_NE(copy->cause(), e.cause());
        // A missing cause becomes an empty text, so the comparison fails with a message instead of
        // reading through null.
        EXPECT_STREQ(copy->cause() ? copy->cause()->name() : "",
                     "class Orvo::Exception::Cancelled");
        return copy;
    };
    auto n = cloneWithCause(NotFound<std::u16string>(u"ab", Cancelled()));
    EXPECT_EQ(as<NotFound<std::u16string>>(n).value(), u"ab");
    auto u = cloneWithCause(Unsupported<bool>(true, Cancelled()));
    EXPECT_TRUE(as<Unsupported<bool>>(u).value());
    auto c = cloneWithCause(Conflict<unsigned int>(12u, Cancelled()));
    EXPECT_EQ(as<Conflict<unsigned int>>(c).value(), 12u);
}

TEST(ExceptionTemplates, ChainOfThreeClonesAndDeletesIndependently) {
    // All three links are temporaries, each cloned into the one around it; Clone then lifts the
    // finished chain to the heap. The braces 0 and 100 build the Limit.
    std::unique_ptr<Abstract> source(
        Clone(Argument<void>(1, OutOfRange<unsigned char>(200, {0, 100}, Access()))));
    std::unique_ptr<Abstract> copy = cloneOf(*source);
    // Walks from the outermost exception to the null that ends the chain. The semicolon after each
    // name makes a missing or extra link change the text.
    auto names = [](Abstract const& top) {
        std::string all;
        for (Abstract const* e = &top; e; e = e->cause())
            all += std::string(e->name()) + ";";
        return all;
    };
    std::string const expected = "class Orvo::Exception::Argument<void>;"
                                 "class Orvo::Exception::OutOfRange<unsigned char>;"
                                 "class Orvo::Exception::Access;";
    // Compares the innermost links, since a clone that copied just the top levels would share this
    // one.
    EXPECT_NE(copy->cause()->cause(), source->cause()->cause());
    // Deletion is tried in both orders: here the copy goes first and the source must stay whole,
    // then a fresh clone must survive its source. A link owned by both chains would break one of
    // the two.
    copy.reset();
    EXPECT_EQ(names(*source), expected);
    copy = cloneOf(*source);
    source.reset();
    EXPECT_EQ(names(*copy), expected);
    EXPECT_EQ(dynamic_cast<OutOfRange<unsigned char> const&>(*copy->cause()).value(), 200);
}

TEST(ExceptionTemplates, CopyConstructorMakesTheSourceTheCause) {
    NotFound<int> source(5);
    // The source has no cause, so the copy's chain is source and then null. Catching by value
    // copies too and would lengthen a chain in the same way; catching by reference avoids it.
    NotFound<int> copy(source);
    EXPECT_EQ(copy.value(), 5);
    ASSERT_NE(copy.cause(), nullptr);
    EXPECT_STREQ(copy.cause()->name(), "class Orvo::Exception::NotFound<int>");
    EXPECT_EQ(copy.cause()->cause(), nullptr);
}

} // namespace TemplatesCases
