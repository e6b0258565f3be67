// A lap composed straight from its values is the lap composed from ready
// parts: the same class for every combination of parts, with the same
// values, present and absent statistics alike.
#include "liborvo/exercise/compose.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

using namespace Orvo;

// Values compared by what `key` reads of them (a pace by its duration).
auto const SameValue = [](auto const& v) { return v; };

// Validity is compared first, and the fatal check leaves this helper on a mismatch, so neither
// side is dereferenced unless both hold a value. Two absent optionals count as equal.
template <typename T, typename Key = decltype(SameValue)>
void ExpectSameOptional(Optional<T> const& a, Optional<T> const& b, Key key = SameValue) {
    ASSERT_EQ(a.valid(), b.valid());
    if (a.valid()) {
        EXPECT_TRUE(key(*a) == key(*b));
    }
}

// Applies the same key to the current value and to the three range statistics, so a type needs
// only one rule for what makes two of its samples equal.
template <typename T, typename Key = decltype(SameValue)>
void ExpectSameReading(Essential<T> const& a, Essential<T> const& b, Key key = SameValue) {
    EXPECT_TRUE(key(a.value()) == key(b.value()));
    ExpectSameOptional(a.range().minimum(), b.range().minimum(), key);
    ExpectSameOptional(a.range().average(), b.range().average(), key);
    ExpectSameOptional(a.range().maximum(), b.range().maximum(), key);
}

// A part must be present in both laps or in neither. Past the assertion a non-null `ka` implies a
// non-null `kb`, so `check` can take both by reference; when the part is absent from both, it does
// not run.
template <typename Kind, typename Check>
void ExpectSameKind(Circuit::Lap const& a, Circuit::Lap const& b, Check check) {
    auto const* ka = dynamic_cast<Kind const*>(&a);
    auto const* kb = dynamic_cast<Kind const*>(&b);
    ASSERT_EQ(ka != nullptr, kb != nullptr) << typeid(Kind).name();
    if (ka)
        check(*ka, *kb);
}

} // namespace

TEST(ComposeLap, FromValuesAsFromReadyParts) {
    Circuit::Lap const base(3, DateTime(Date(2024, 6, 1), Time(10, 5, 7)),
                            Cumulative<Duration>(Duration(60000u), Duration(240000u)));
    // Leaving one statistic empty beside two filled ones sends both the absent and the present
    // case through ExpectSameOptional.
    Essential<Heartrate::Sample> const heartrate(
        Heartrate::Sample(151), Optional<Heartrate::Sample>(), Heartrate::Sample(143),
        Heartrate::Sample(172));
    Essential<Speed::Sample> const speed(Speed::Sample(12.5f), Optional<Speed::Sample>(),
                                         Speed::Sample(11.25f), Speed::Sample(19.0f));
    // The pace belongs to the speed above: 3600 s / 12.5 km/h is 288 s per kilometre, or 288000
    // ms.
    Pace::Sample const pace(Duration(288000u), Duration(463000u));
    Essential<Pace::Sample> const paces(pace, Optional<Pace::Sample>(), pace,
                                        Optional<Pace::Sample>());
    Essential<unsigned char> const cadence(88, Optional<unsigned char>(), 86, 97);
    Location::Sample const location(24.941, 60.171, 7, 1);
    Cumulative<Distance::Sample> const distance(Distance::Sample(1.02), Distance::Sample(4.4));

    // Stride travels inside the distance lap and has no bit in `parts`, so it needs its own loop:
    // 2 * 32 gives 64 laps to compare.
    for (bool const stride : {false, true}) {
        Distance::Lap const distanceLap =
            stride ? Distance::Lap(distance, Length::Sample(131.0)) : Distance::Lap(distance);
        // Counts through every setting of five bits, from 0 with none set to 31 with all set.
        for (unsigned int parts = 0; parts < 32; ++parts) {
            SCOPED_TRACE(parts);
            SCOPED_TRACE(stride);
            // The caller owns the lap that ComposeLap returns. Both calls take the same ready
            // `distanceLap`; the other parts are bare values here and wrapped laps in the second
            // call.
            std::unique_ptr<Circuit::Lap> const fromValues(Exercise::ComposeLap(
                base, parts, heartrate, speed, paces, distanceLap, cadence, location));
            std::unique_ptr<Circuit::Lap> const fromParts(Exercise::ComposeLap(
                base, parts, Heartrate::Lap(heartrate), Speed::Lap(speed), Pace::Lap(paces),
                distanceLap, Cadence::Lap(cadence), Location::Lap(location)));
            // Through a reference to a polymorphic lap, typeid yields the dynamic class, so this
            // compares the composed classes themselves and not just the bases they share.
            Circuit::Lap const& built = *fromValues;
            Circuit::Lap const& ready = *fromParts;
            ASSERT_TRUE(typeid(built) == typeid(ready));
            // These are held against the base lap, not against `fromParts`, so an error common to
            // both ways of composing would still show.
            EXPECT_EQ(fromValues->index(), 3u);
            EXPECT_TRUE(fromValues->start() == base.start());
            EXPECT_TRUE(fromValues->duration().value() == base.duration().value());
            EXPECT_TRUE(fromValues->duration().cumulative() == base.duration().cumulative());
            ExpectSameKind<Heartrate::Lap>(*fromValues, *fromParts, [](auto const& a, auto const& b) {
                ExpectSameReading(a.heartrate(), b.heartrate());
            });
            ExpectSameKind<Speed::Lap>(*fromValues, *fromParts, [](auto const& a, auto const& b) {
                ExpectSameReading(a.speed(), b.speed());
            });
            ExpectSameKind<Pace::Lap>(*fromValues, *fromParts, [](auto const& a, auto const& b) {
                ExpectSameReading(a.pace(), b.pace(),
                                  [](Pace::Sample const& v) { return v.perkm(); });
            });
            ExpectSameKind<Distance::Lap>(*fromValues, *fromParts, [&](auto const& a, auto const& b) {
                // Exact equality is meant: 1.02 has to come back as the very same double, with no
                // rounding on the way.
                EXPECT_EQ(a.distance().value().kilometers(), 1.02);
                EXPECT_EQ(a.distance().cumulative().kilometers(),
                          b.distance().cumulative().kilometers());
                // Ties presence to the loop's flag, because two laps that both lost their stride
                // would still agree with each other. A failure leaves only this lambda, and the
                // remaining kinds are still checked.
                ASSERT_EQ(a.stride().valid(), stride);
                ExpectSameOptional(a.stride(), b.stride());
            });
            ExpectSameKind<Cadence::Lap>(*fromValues, *fromParts, [](auto const& a, auto const& b) {
                ExpectSameReading(a.cadence(), b.cadence());
            });
            ExpectSameKind<Location::Lap>(*fromValues, *fromParts, [](auto const& a, auto const& b) {
                EXPECT_EQ(a.location().longitude(), b.location().longitude());
                EXPECT_EQ(a.location().latitude(), b.location().latitude());
                ExpectSameOptional(a.location().satellites(), b.location().satellites());
                ExpectSameOptional(a.location().fix(), b.location().fix());
            });
        }
    }
}
