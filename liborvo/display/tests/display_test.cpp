// Training views: an element takes only its type from another, a view
// assigns pairwise as far as both reach, the settings keep their limit,
// size and pattern; every failing assignment leaves the target as it was.
#include "liborvo/display/element.h"
#include "liborvo/display/settings.h"
#include "liborvo/display/view.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Enum;
using Orvo::Limit;
using Orvo::Point2D;
using Orvo::Size2D;
using Orvo::Display::Element;
using Orvo::Display::Settings;
using Orvo::Display::View;

// The enum names no values but has a fixed 32-bit underlying type, so a cast from any such number
// is well defined.
Element::Type T(unsigned int n) {
    return static_cast<Element::Type>(n);
}

// An element at (x, 0), 10 x 8, allowed types 1 to 4, showing `type`.
Element At(unsigned int x, unsigned int type,
           std::set<Element::Type> allowed = {T(1), T(2), T(3), T(4)}) {
    return Element(Point2D<unsigned int>(x, 0), Size2D<unsigned int>(10, 8),
                   Enum<Element::Type>(T(type), allowed));
}

// A switchable view whose elements show the given types.
View Showing(std::vector<unsigned int> const& types, bool enabled = true) {
    std::vector<Element> elements;
    // Elements sit at x = 0, 10, 20 and so on, which lets a test tell from the position whether
    // the layout was kept.
    for (unsigned int i = 0; i < types.size(); ++i)
        elements.push_back(At(10 * i, types[i]));
    // Both values are allowed whatever `enabled` starts as, so such a view can take either state
    // from another view.
    return View(Enum<bool>(enabled, {false, true}), elements);
}

std::vector<unsigned int> TypesOf(View const& view) {
    std::vector<unsigned int> types;
    for (unsigned int i = 0; i < view.elements(); ++i)
        types.push_back(view.element(i).type().value());
    return types;
}

TEST(DisplayElement, AssignmentTakesTheTypeOnly) {
    Element target = At(0, 1);
    Element const source(Point2D<unsigned int>(40, 20), Size2D<unsigned int>(30, 16),
                         Enum<Element::Type>(T(3), {T(3)}));
    // The source allows only 3 while the target allows 1 to 4. The value crosses over, but the
    // four choices must remain the target's own.
    target = source;
    EXPECT_EQ(target.type().value(), T(3));
    EXPECT_TRUE(target.position() == Point2D<unsigned int>(0, 0));
    EXPECT_TRUE(target.size() == Size2D<unsigned int>(10, 8));
    EXPECT_EQ(target.type().variations().size(), 4u);

    Element const foreign = At(0, 9, {T(9)});
    Thrown e = Throws([&] { target = foreign; });
    // The refusal is a chain, unwrapped from the outside in: first over the whole element, then
    // over its type, and at the bottom the NotFound that carries the value 9.
    auto const* missing = dynamic_cast<NotFound<Element::Type> const*>(
        ExpectRefusalOf(ExpectRefusalOf(e.get(), foreign), foreign.type()));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->value(), T(9));
    EXPECT_EQ(target.type().value(), T(3));

    // Kept in a named variable because the refusal is checked against this very object. Setting a
    // type directly gives one layer less than assigning an element.
    Element::Type const refused = T(7);
    Thrown set = Throws([&] { target.type(refused); });
    EXPECT_NE(dynamic_cast<NotFound<Element::Type> const*>(ExpectRefusalOf(set.get(), refused)),
              nullptr);
}

TEST(DisplayView, ViewOfElementsAloneCannotBeSwitchedOff) {
    // Built from elements alone, the view allows just true. Enabling it again is therefore
    // accepted, while false is refused as a value not found.
    View fixed(std::vector<Element>{At(0, 1)});
    EXPECT_TRUE(fixed.enabled().value());
    fixed.enable(true);
    bool const off = false;
    Thrown e = Throws([&] { fixed.enable(off); });
    EXPECT_NE(dynamic_cast<NotFound<bool> const*>(ExpectRefusalOf(e.get(), off)), nullptr);
    EXPECT_TRUE(fixed.enabled().value());
}

TEST(DisplayView, IndexOutsideTheElementsIsRefused) {
    View view = Showing({1, 2});
    // Index 2 equals the count and is the first one refused. The reported range names the count as
    // its upper end, so it reads 0 to 2.
    ExpectOutOfRange(Throws([&] { view.element(2); }).get(), 2u, 0u, 2u);
    ExpectOutOfRange(Throws([&] { view.element(5, At(0, 1)); }).get(), 5u, 0u, 2u);
    // The element passed in sits at x = 99, but just its type 4 may arrive; the place keeps x =
    // 10.
    view.element(1, At(99, 4));
    EXPECT_EQ(TypesOf(view), (std::vector<unsigned int>{1, 4}));
    EXPECT_EQ(view.element(1).position().x(), 10u) << "the layout stays";
}

TEST(DisplayView, AssignmentGoesAsFarAsBothViewsReach) {
    struct Case {
        std::vector<unsigned int> target, source, expected;
    } const cases[] = {
        {{1, 1, 1, 1}, {2, 3, 4}, {2, 3, 4, 1}},
        {{1, 1}, {2, 3, 4}, {2, 3}},
        {{1, 2}, {}, {1, 2}},
    };
    // With {1, 1} taking from {2, 3, 4}, two places are common, so the 4 is dropped and no element
    // is added. `enabled` must turn false in each case, even where the source has no elements and
    // no type is copied.
    for (Case const& c : cases) {
        View target = Showing(c.target, true);
        target = Showing(c.source, false);
        EXPECT_EQ(TypesOf(target), c.expected);
        EXPECT_FALSE(target.enabled().value());
    }
}

TEST(DisplayView, FailedAssignmentPutsTheElementsBack) {
    View target = Showing({1, 1, 1});
    // The second element's type is foreign to the target.
    View const badType(Enum<bool>(false, {false, true}), {At(0, 2), At(10, 9, {T(9)}), At(20, 3)});
    // The first element has already taken type 2 when the second refuses 9, so finding {1, 1, 1}
    // afterwards shows that the earlier step was undone as well.
    Thrown e = Throws([&] { target = badType; });
    EXPECT_NE(dynamic_cast<Argument<Element&> const*>(ExpectRefusalOf(e.get(), badType)), nullptr);
    EXPECT_EQ(TypesOf(target), (std::vector<unsigned int>{1, 1, 1}));
    EXPECT_TRUE(target.enabled().value());

    // Every element is taken, then `enabled` is refused.
    View fixed(std::vector<Element>{At(0, 1), At(10, 1)});
    // The types 2 and 3 are allowed in both places, so the failure can come only from `enabled`,
    // which is assigned after them.
    View const switchedOff = Showing({2, 3}, false);
    Thrown off = Throws([&] { fixed = switchedOff; });
    EXPECT_NE(ExpectRefusalOf(off.get(), switchedOff), nullptr);
    EXPECT_EQ(TypesOf(fixed), (std::vector<unsigned int>{1, 1}));
}

// The pattern has two elements of type 1, so a view reading {1, 1} in the tests below is an
// untouched pattern copy.
Settings Three(unsigned int minimum = 1, unsigned int maximum = 3) {
    return Settings(Size2D<unsigned int>(128, 64), Limit<unsigned int>(minimum, maximum),
                    Showing({1, 1}));
}

TEST(DisplaySettings, ConstructorStartsWithTheMinimumOfPatternCopies) {
    Settings settings = Three(2, 4);
    EXPECT_EQ(settings.views(), 2u);
    EXPECT_EQ(settings.limit().minimum(), 2u);
    EXPECT_EQ(settings.limit().maximum(), 4u);
    EXPECT_TRUE(settings.size() == Size2D<unsigned int>(128, 64));
    EXPECT_EQ(TypesOf(settings.view(1)), (std::vector<unsigned int>{1, 1}));
    ExpectOutOfRange(Throws([&] { settings.view(2); }).get(), 2u, 0u, 2u);

    Settings none;
    EXPECT_EQ(none.views(), 0u);
    // A default limit runs from 0 to 0, so asking for no views is accepted and 1 is already too
    // many.
    none.views(0);
    ExpectOutOfRange(Throws([&] { none.views(1); }).get(), 1u, 0u, 0u);
}

TEST(DisplaySettings, CountWithinTheLimitBothEndsIncluded) {
    Settings settings = Three(1, 3);
    // Marks the first view with types the pattern does not have, so that it can be recognised
    // after the resizing below.
    settings.view(0, Showing({4, 4}));
    struct Case {
        unsigned int count;
        bool accepted;
    } const cases[] = {{0, false}, {3, true}, {4, false}, {1, true}, {2, true}};
    // The cases share one object and their order matters: the count goes from 1 to 3, back to 1,
    // then to 2, and the refused 0 and 4 leave it at 1 and 3.
    for (Case const& c : cases) {
        unsigned int const before = settings.views();
        Thrown e = Throws([&] { settings.views(c.count); });
        if (c.accepted) {
            EXPECT_EQ(e, nullptr) << c.count;
            EXPECT_EQ(settings.views(), c.count);
        } else {
            ExpectOutOfRange(e.get(), c.count, 1u, 3u);
            EXPECT_EQ(settings.views(), before);
        }
    }
    // The first view kept its own types through shrinking and growing; the
    // added ones are pattern copies.
    EXPECT_EQ(TypesOf(settings.view(0)), (std::vector<unsigned int>{4, 4}));
    // This place was filled at count 3, removed at count 1 and filled again at count 2.
    EXPECT_EQ(TypesOf(settings.view(1)), (std::vector<unsigned int>{1, 1}));
}

TEST(DisplaySettings, AssignmentTakesTheViewsAndKeepsTheLayout) {
    Settings target = Three(1, 3);
    Settings source(Size2D<unsigned int>(96, 32), Limit<unsigned int>(0, 5), Showing({3}));
    // The source's minimum is 0, so it starts empty and needs this call before view 2 can be set.
    source.views(3);
    source.view(2, Showing({4}));
    target = source;
    EXPECT_EQ(target.views(), 3u);
    EXPECT_TRUE(target.size() == Size2D<unsigned int>(128, 64));
    EXPECT_EQ(target.limit().maximum(), 3u);
    // Views of the source have one element and those of the target two. The first type is taken
    // and the second stays at the pattern's 1, giving {3, 1}.
    EXPECT_EQ(TypesOf(target.view(0)), (std::vector<unsigned int>{3, 1}));
    EXPECT_EQ(TypesOf(target.view(2)), (std::vector<unsigned int>{4, 1}));
    // Views added afterwards still come from the target's own pattern.
    Settings wider = Three(1, 4);
    wider = source;
    // The maximum of 4 leaves room for one view more than the source has; that fourth view comes
    // from the pattern, not from the source.
    wider.views(4);
    EXPECT_EQ(TypesOf(wider.view(3)), (std::vector<unsigned int>{1, 1}));
}

TEST(DisplaySettings, FailedAssignmentPutsTheViewsBack) {
    // Minimum and maximum are both 5, so this source has five views, more than the target's limit
    // of 3 allows.
    Settings five(Size2D<unsigned int>(128, 64), Limit<unsigned int>(5, 5), Showing({2, 2}));
    // Three views; the last shows a type foreign to the target.
    std::set<Element::Type> const wide = {T(1), T(2), T(3), T(4), T(9)};
    View const pattern(Enum<bool>(true, {false, true}), {At(0, 2, wide), At(10, 2, wide)});
    Settings refusesView(Size2D<unsigned int>(128, 64), Limit<unsigned int>(3, 3), pattern);
    // The pattern's elements allow 9 as well, so this source accepts the view that the target will
    // refuse.
    refusesView.view(2, View(Enum<bool>(true, {true}), {At(0, 9, {T(9)}), At(10, 9, {T(9)})}));
    // The two sources fail at different points. Five views are refused at the count, before
    // anything changes. With the other, the target has grown to three views and taken {2, 2} in
    // the first two when the third refuses 9. Both must end with the single {4, 4} view.
    for (Settings const* source : {&five, &refusesView}) {
        Settings target = Three(1, 3);
        target.view(0, Showing({4, 4}));
        Thrown e = Throws([&] { target = *source; });
        EXPECT_NE(ExpectRefusalOf(e.get(), *source), nullptr);
        EXPECT_EQ(target.views(), 1u);
        EXPECT_EQ(TypesOf(target.view(0)), (std::vector<unsigned int>{4, 4}));
    }
}

} // namespace
