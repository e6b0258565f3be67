// Zones and zone targets: the plain heart-rate zone with its time inside,
// the cardio zone's two kinds over one shared time inside, and targets built
// from zones alone.
#include "liborvo/cardio/zone.h"
#include "liborvo/zone/zone.h"

#include <gtest/gtest.h>

namespace O = Orvo;
using O::Heartrate::Sample;

namespace {

// Wraps two plain numbers as a heart-rate range, lower bound first.
O::Limit<Sample> Bpm(int low, int high) {
    return O::Limit<Sample>(Sample(low), Sample(high));
}

} // namespace

TEST(Zone, PlainZoneKeepsItsTimeInside) {
    O::Zone::Zone const zone(O::Duration(90000u), Bpm(120, 140));
    EXPECT_EQ(static_cast<long long>(zone.inside()), 90000);
    EXPECT_EQ(zone.limit().minimum().bpm(), 120);
    // A plain zone is built from a time and a limit alone, so its effect stays unset.
    EXPECT_FALSE(zone.effect().valid());
    O::Zone::Zone copy(zone);
    EXPECT_EQ(static_cast<long long>(copy.inside()), 90000);
    O::Zone::Zone assigned;
    // The assignment operator is written by hand and names just the heart-rate base, so this
    // checks that the time inside travels with it.
    assigned = zone;
    EXPECT_EQ(static_cast<long long>(assigned.inside()), 90000);
    EXPECT_EQ(assigned.limit().maximum().bpm(), 140);
}

TEST(Zone, TargetsAndTheirBounds) {
    std::vector<O::Zone::Zone> const zones = {O::Zone::Zone(O::Duration(), Bpm(100, 120)),
                                              O::Zone::Zone(O::Duration(), Bpm(120, 140)),
                                              O::Zone::Zone(O::Duration(), Bpm(140, 160))};
    O::Zone::ZoneTarget const fromZones(zones);
    // The zones span 100 to 160, but a target built from zones alone does not derive its bounds
    // from them.
    EXPECT_EQ(fromZones.min().bpm(), 0);
    EXPECT_EQ(fromZones.max().bpm(), 0);
    ASSERT_EQ(fromZones.zones().size(), 3u);
    EXPECT_EQ(fromZones.zones()[2].limit().maximum().bpm(), 160);

    // A lower bound above the upper one is accepted as given.
    O::Zone::ZoneTarget target(Sample(150), Sample(100), {});
    EXPECT_EQ(target.min().bpm(), 150);
    // Assignment replaces the bounds along with the zones, so the 150 becomes 0 here.
    target = fromZones;
    EXPECT_EQ(target.zones().size(), 3u);
    target.min(Sample(90));
    target.zones({});
    EXPECT_EQ(target.min().bpm(), 90);
    EXPECT_TRUE(target.zones().empty());
    EXPECT_TRUE(O::Zone::ZoneTarget().zones().empty());
}

TEST(Zone, CardioZoneIsBothKindsOverOneTimeInside) {
    O::Consumption::Sample energy;
    energy.calories(500);
    O::Cardio::Zone const cardio(O::Duration(60000u), Bpm(110, 130), O::Heartrate::Zone::Second,
                                 energy);
    // The conversion compiles because the cardio zone has a single Base; with one per kind it
    // would be ambiguous.
    O::Zone::Base const* const base = &cardio;
    auto const* heartrate = dynamic_cast<O::Heartrate::Zone const*>(base);
    auto const* consumption = dynamic_cast<O::Consumption::Zone const*>(base);
    ASSERT_NE(heartrate, nullptr);
    ASSERT_NE(consumption, nullptr);
    // Equal addresses, not just equal values, prove that the two kinds share one time.
    EXPECT_EQ(&heartrate->inside(), &consumption->inside());
    EXPECT_EQ(static_cast<long long>(heartrate->inside()), 60000);
    EXPECT_EQ(*heartrate->effect(), O::Heartrate::Zone::Second);
    // 500 calories come back as 2093 whole joules, about 4.186 for each calorie.
    EXPECT_EQ(consumption->consumption().joules(), 2093u);

    O::Cardio::Zone copy(cardio);
    // Set once through the copy, the new time must show through both kinds.
    copy.inside(O::Duration(1u));
    EXPECT_EQ(static_cast<long long>(static_cast<O::Heartrate::Zone&>(copy).inside()), 1);
    EXPECT_EQ(static_cast<long long>(static_cast<O::Consumption::Zone&>(copy).inside()), 1);
    EXPECT_EQ(copy.limit().minimum().bpm(), 110);
    EXPECT_FALSE(O::Cardio::Zone(O::Duration(), Bpm(1, 2), energy).effect().valid());
    // A cardio zone is a heart-rate zone but not a Zone::Zone, so a cast to the plain type tells
    // the two apart.
    EXPECT_EQ(dynamic_cast<O::Zone::Zone const*>(base), nullptr);
}
