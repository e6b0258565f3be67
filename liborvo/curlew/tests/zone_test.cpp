// The family's heart-rate zone: with and without an effect, and copies that
// live and die on their own through the zone base.
#include "liborvo/curlew/zone.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <memory>

namespace O = Orvo;

namespace {

O::Limit<O::Heartrate::Sample> CurlewLimit(unsigned char lower, unsigned char upper) {
    return O::Limit<O::Heartrate::Sample>(O::Heartrate::Sample(lower, 0.5f),
                                          O::Heartrate::Sample(upper, 0.9f));
}

} // namespace

TEST(CurlewZone, AnEffectIsKeptOnlyWhenGivenAndCopiesStandAlone) {
    O::Curlew::Zone const plain(O::Duration(60000u), CurlewLimit(100, 150));
    EXPECT_FALSE(plain.effect().valid());
    EXPECT_EQ(plain.inside(), O::Duration(60000u));
    EXPECT_FALSE(plain.base().valid());

    auto original = std::make_unique<O::Curlew::Zone>(O::Duration(120000u), CurlewLimit(151, 190),
                                                      O::Heartrate::Zone::Second);
    std::unique_ptr<O::Zone::Base> copy = std::make_unique<O::Curlew::Zone>(*original);
    original.reset();
    auto const& kept = dynamic_cast<O::Curlew::Zone const&>(*copy);
    EXPECT_EQ(kept.inside(), O::Duration(120000u));
    EXPECT_EQ(kept.limit().minimum().bpm(), 151);
    EXPECT_EQ(kept.limit().maximum().bpm(), 190);
    EXPECT_EQ(kept.limit().maximum().percent().value(), 0.9f);
    EXPECT_EQ(kept.effect().value(), O::Heartrate::Zone::Second);

    // Assignment copies the time and limits; a zone without an effect
    // cannot take one, and stays as it was.
    O::Curlew::Zone target(O::Duration(1u), CurlewLimit(1, 2), O::Heartrate::Zone::First);
    target = kept;
    EXPECT_EQ(target.inside(), O::Duration(120000u));
    EXPECT_EQ(target.effect().value(), O::Heartrate::Zone::Second);
    O::Curlew::Zone without(O::Duration(1u), CurlewLimit(1, 2));
    EXPECT_THROW(without = kept, O::Exception::Abstract);
    EXPECT_EQ(without.inside(), O::Duration(1u));
    EXPECT_EQ(without.limit().maximum().bpm(), 2);
}
