// Laps made of several kinds: one shared common part built from the first
// argument, kinds found by dynamic cast, deletion through the common part,
// and clean-up when a kind's copy fails.
#include "liborvo/system/essential.h"
#include "liborvo/system/period.h"
#include "liborvo/system/polymorphic.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace PolymorphicTest {

using Orvo::Cumulative;
using Orvo::DateTime;
using Orvo::Duration;

// Counts parts, not objects: a lone SpeedLap adds two, one for itself and one for its Lap. Common
// is built before the tests run and counts as well, which is why the tests that check the count
// first set it to zero.
int alive = 0;

// Stand-ins for the common lap and its kinds, built the way the device data
// model builds them: each kind derives virtually from the common lap and its
// copy constructor copies only the kind's own fields.
class Lap : public Orvo::Period {
public:
    // The kinds' ordinary constructors do not name Lap, so a kind built alone gets its common part
    // from here, with index 0.
    Lap() : index_(0) { ++alive; }
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration)
        : Period(start, duration), index_(index) {
        ++alive;
    }
    Lap(Lap const& other) : Period(other), index_(other.index_) { ++alive; }
    ~Lap() override { --alive; }
    unsigned int index() const { return index_; }

private:
    unsigned int index_;
};

// Virtual derivation gives an object made of several kinds a single Lap. It also means that the
// way from a Lap down to a kind is dynamic_cast, as static_cast is not allowed down from a virtual
// base.
class HeartrateLap : public virtual Lap {
public:
    explicit HeartrateLap(Orvo::Essential<unsigned int> const& rate) : rate_(rate) { ++alive; }
    // Lap(other) runs only when a HeartrateLap is the complete object. When it is a part of a
    // larger class, the most derived constructor builds the virtual base and this initializer is
    // skipped.
    HeartrateLap(HeartrateLap const& other) : Lap(other), rate_(other.rate_) { ++alive; }
    ~HeartrateLap() override { --alive; }
    Orvo::Essential<unsigned int> const& heartrate() const { return rate_; }

private:
    Orvo::Essential<unsigned int> rate_;
};

class SpeedLap : public virtual Lap {
public:
    explicit SpeedLap(float speed) : speed_(speed) { ++alive; }
    SpeedLap(SpeedLap const& other) : Lap(other), speed_(other.speed_) { ++alive; }
    ~SpeedLap() override { --alive; }
    float speed() const { return speed_; }

private:
    float speed_;
};

class CadenceLap : public virtual Lap {
public:
    explicit CadenceLap(unsigned char cadence, bool failCopy = false)
        : cadence_(cadence), failCopy_(failCopy) {
        ++alive;
    }
    CadenceLap(CadenceLap const& other)
        : Lap(other), cadence_(other.cadence_), failCopy_(other.failCopy_) {
        // Throws before the count is raised. The destructor does not run for an object whose
        // constructor failed, so counting first would leave alive one too high.
        if (failCopy_)
            throw std::bad_alloc();
        ++alive;
    }
    ~CadenceLap() override { --alive; }
    unsigned char cadence() const { return cadence_; }

private:
    unsigned char cadence_;
    bool failCopy_;
};

// No test builds this kind; it is the target of a cast that must fail. It does not count itself in
// alive.
class PowerLap : public virtual Lap {
public:
    ~PowerLap() override {}
};

} // namespace PolymorphicTest

namespace {

using namespace PolymorphicTest;
using Orvo::Polymorphic;

Lap const Common(3, DateTime(2013, 2, 26, 16, 11, 10),
                 Cumulative<Duration>(Duration(60u, 0), Duration(180u, 0)));

Orvo::Essential<unsigned int> PolymorphicRate(unsigned int value) {
    using Stat = Orvo::Optional<unsigned int>;
    // The range's minimum is left empty and its maximum is value + 10, so 150 gives 160. The value
    // must be at least 10, because value - 10 is unsigned and would wrap.
    return Orvo::Essential<unsigned int>(value, Orvo::Range<Stat>(Stat(), value - 10, value + 10));
}

TEST(Polymorphic, KindsAreFoundByDynamicCast) {
    alive = 0;
    {
        // The HeartrateLap argument is a temporary that dies at the end of this statement; from
        // then on only the new object's parts are counted.
        std::unique_ptr<Lap> heart(
            new Polymorphic<Lap, HeartrateLap>(Common, HeartrateLap(PolymorphicRate(150))));
        EXPECT_EQ(dynamic_cast<SpeedLap*>(heart.get()), nullptr);
        auto* rate = dynamic_cast<HeartrateLap*>(heart.get());
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->heartrate().value(), 150u);
        EXPECT_EQ(*rate->heartrate().range().maximum(), 160u);
        EXPECT_FALSE(rate->heartrate().range().minimum().valid());
    }
    EXPECT_EQ(alive, 0) << "deleting through the common lap destroys every part";
}

TEST(Polymorphic, OneCommonPartFromTheFirstArgument) {
    // The kind arguments carry common parts of their own, which are not read.
    HeartrateLap rate(PolymorphicRate(140));
    SpeedLap speed(12.5f);
    CadenceLap cadence(90);
    // Held as a Period, one level above Lap, so the object is deleted through that base too, which
    // works because Period's destructor is virtual.
    std::unique_ptr<Orvo::Period> lap(
        new Polymorphic<Lap, HeartrateLap, SpeedLap, CadenceLap>(Common, rate, speed, cadence));
    Lap const* common = dynamic_cast<Lap const*>(lap.get());
    ASSERT_NE(common, nullptr);
    // The kind arguments were built alone and have index 0, so the 3 can only come from Common.
    EXPECT_EQ(common->index(), 3u);
    EXPECT_TRUE(common->start() == Common.start());
    EXPECT_TRUE(common->duration().cumulative() == Duration(180u, 0));
    // Every kind reaches the one common part.
    EXPECT_EQ(&static_cast<Lap const&>(*dynamic_cast<SpeedLap const*>(common)), common);
    EXPECT_EQ(&static_cast<Lap const&>(*dynamic_cast<CadenceLap const*>(common)), common);
    EXPECT_EQ(dynamic_cast<SpeedLap const*>(common)->speed(), 12.5f);
    EXPECT_EQ(dynamic_cast<CadenceLap const*>(common)->cadence(), 90);
    EXPECT_EQ(dynamic_cast<PowerLap const*>(common), nullptr);
}

TEST(Polymorphic, SameKindsInAnotherOrderAnswerTheSame) {
    std::unique_ptr<Lap> a(
        new Polymorphic<Lap, SpeedLap, CadenceLap>(Common, SpeedLap(1.0f), CadenceLap(80)));
    std::unique_ptr<Lap> b(
        new Polymorphic<Lap, CadenceLap, SpeedLap>(Common, CadenceLap(80), SpeedLap(1.0f)));
    for (Lap* lap : {a.get(), b.get()}) {
        EXPECT_NE(dynamic_cast<SpeedLap*>(lap), nullptr);
        EXPECT_NE(dynamic_cast<CadenceLap*>(lap), nullptr);
        EXPECT_EQ(dynamic_cast<HeartrateLap*>(lap), nullptr);
    }
}

TEST(Polymorphic, AFailingKindLeavesNothingBehind) {
    alive = 0;
    {
        HeartrateLap rate(PolymorphicRate(140));
        SpeedLap speed(3.0f);
        // Building this object does not throw; only copying it does, so the failure falls inside
        // the construction of Three.
        CadenceLap failing(90, true);
        // Three kinds, each with a Lap of its own, make six here. Parts that Three counted before
        // the throw must be counted down again to get back to six.
        int const before = alive;
        using Three = Polymorphic<Lap, HeartrateLap, SpeedLap, CadenceLap>;
        EXPECT_THROW(new Three(Common, rate, speed, failing), std::bad_alloc);
        EXPECT_EQ(alive, before) << "the kinds and the common part already built are destroyed";
    }
    EXPECT_EQ(alive, 0);
}

} // namespace
