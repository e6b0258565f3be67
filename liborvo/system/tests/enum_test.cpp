// Enumerated values: membership of the allowed set, the value kept on
// refusal, and the assignment convention shared with Limited.
#include "liborvo/system/calendar.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Enum;

// T is taken from the expected value and must match the exception's type exactly. That is why
// callers write 2u or build a std::u16string instead of passing a literal.
template <typename T>
void ExpectNotFound(Abstract const* e, T const& value) {
    auto const* missing = dynamic_cast<NotFound<T> const*>(e);
    ASSERT_NE(missing, nullptr) << NameOf(e);
    EXPECT_EQ(missing->value(), value);
}

TEST(Enum, BuiltFromTheSetAloneHoldsTheUncheckedDefault) {
    Enum<unsigned int> mode(std::set<unsigned int>{1, 3});
    EXPECT_TRUE(mode.usable());
    // 0 isn't in the set {1, 3}. The constructor that takes the set alone doesn't check the
    // default, so a value can be held that the setter would refuse.
    EXPECT_EQ(mode.value(), 0u);
    EXPECT_EQ(mode.variations(), (std::set<unsigned int>{1, 3}));

    ExpectNotFound(Throws([&] { mode.value(2); }).get(), 2u);
    EXPECT_EQ(mode.value(), 0u);
    mode.value(3);
    EXPECT_EQ(mode.value(), 3u);
}

TEST(Enum, ConstructorRefusesAValueOutsideTheSet) {
    ExpectNotFound(Throws([] { Enum<unsigned int>(2, {1, 3}); }).get(), 2u);
    Enum<unsigned int> one(1, {1, 3});
    EXPECT_EQ(one.value(), 1u);
    // The default value is refused like any other when given explicitly.
    Enum<bool> yes(std::set<bool>{true});
    EXPECT_FALSE(yes.value());
    // Setting false is refused even though false is the value already held: the setter looks at
    // the set and not at the current value.
    ExpectNotFound(Throws([&] { yes.value(false); }).get(), false);
}

TEST(Enum, EmptySetAcceptsNothing) {
    Enum<Orvo::DayOfWeek> none;
    Enum<Orvo::DayOfWeek> empty(std::set<Orvo::DayOfWeek>{});
    for (Enum<Orvo::DayOfWeek>* e : {&none, &empty}) {
        EXPECT_FALSE(e->usable());
        ExpectNotFound(Throws([&] { e->value(Orvo::Monday); }).get(), Orvo::Monday);
    }
    // Neither assignment may throw, although Monday, the default that both hold, was refused by
    // the setter just above.
    none = empty;
    OrvoTest::AssignToItself(empty);
    EXPECT_EQ(none.value(), Orvo::Monday);
}

TEST(Enum, TextsCompareExactly) {
    Enum<std::u16string> language(u"en", {u"de", u"en", u"fi"});
    // Upper and lower case count as different, so EN isn't found next to en.
    ExpectNotFound(Throws([&] { language.value(u"EN"); }).get(), std::u16string(u"EN"));
    EXPECT_EQ(language.value(), u"en");
    language.value(u"fi");
    EXPECT_EQ(language.value(), u"fi");
}

TEST(Enum, AssignmentFromValueRefersToTheOperand) {
    Enum<unsigned short> delimiter(u'.', {u'.', u'-', u'/'});
    // A named variable, so the operand still exists when the exception that refers to it is
    // examined.
    unsigned short const refused = u':';
    Thrown e = Throws([&] { delimiter = refused; });
    ExpectNotFound(ExpectRefusalOf(e.get(), refused), refused);
    EXPECT_EQ(delimiter.value(), u'.');
    // The literal is a char16_t; the cast gives it the exact value type of the Enum.
    delimiter = static_cast<unsigned short>(u'/');
    EXPECT_EQ(delimiter.value(), u'/');
}

TEST(Enum, AssignmentBetweenEnumsUsesTheTargetsSet) {
    // 3 is valid for the source but missing from the target's set {1, 2}, so the assignment is
    // refused and the target keeps 2. The 1 further down is in both sets and goes through.
    Enum<unsigned int> const source(3, {1, 3});
    Enum<unsigned int> target(2, {1, 2});
    Thrown e = Throws([&] { target = source; });
    ExpectNotFound(ExpectRefusalOf(e.get(), source), 3u);
    EXPECT_EQ(target.value(), 2u);

    Enum<unsigned int> const one(1, {1, 3});
    target = one;
    EXPECT_EQ(target.value(), 1u);
    EXPECT_EQ(target.variations(), (std::set<unsigned int>{1, 2})) << "the set is never copied";

    // Assigning to itself must neither throw nor lose the value.
    OrvoTest::AssignToItself(target);
    EXPECT_EQ(target.value(), 1u);
}

} // namespace
