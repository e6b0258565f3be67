// Phase targets, loops and programs: the kinds the setters give and the
// refusals that leave a target as it was, the loop rules of a program with
// the visit counts they make, resizing, and the assignments that keep this
// target's or program's own limits.
#include "liborvo/phase/program.h"
#include "liborvo/phase/target.h"
#include "liborvo/phase/tests/phases.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Duration;
using Orvo::Limit;
using Orvo::Phase::Loop;
using Orvo::Phase::Program;
using Orvo::Phase::Target;
using Bpm = Orvo::Heartrate::Sample;
using Km = Orvo::Distance::Sample;
namespace Unit = Orvo::Sport::Speed;

// Every field a refusal must leave alone.
void ExpectSame(Target const& a, Target const& b) {
    // Compares the kind and the current values. The outer bounds are left out, since neither the
    // setters nor assignment move them.
    EXPECT_EQ(a.type(), b.type());
    EXPECT_EQ(a.name().value(), b.name().value());
    EXPECT_EQ(a.heartrate().limit().minimum(), b.heartrate().limit().minimum());
    EXPECT_EQ(a.heartrate().limit().maximum(), b.heartrate().limit().maximum());
    EXPECT_EQ(a.velocity().limit().minimum(), b.velocity().limit().minimum());
    EXPECT_EQ(a.velocity().limit().maximum(), b.velocity().limit().maximum());
    EXPECT_EQ(a.sportzone().limit().minimum(), b.sportzone().limit().minimum());
    EXPECT_EQ(a.sportzone().limit().maximum(), b.sportzone().limit().maximum());
    EXPECT_EQ(a.duration().value(), b.duration().value());
    EXPECT_EQ(a.distance().value(), b.distance().value());
    EXPECT_EQ(a.speed_unit().value(), b.speed_unit().value());
}

TEST(PhaseTarget, SettersGiveTheTwelveKinds) {
    Limit<unsigned int> const zones(2, 3);
    struct Case {
        unsigned char type;
        std::function<void(Target&)> set;
    };
    // Four guidances times three ends. The low digit is the guidance and the high digit the end:
    // 0x21 is ByHeartrate 0x01 with AfterDistance 0x20, and 0x48 is Unguided 0x08 with ByHand
    // 0x40.
    Case const cases[] = {
        {0x18, [](Target& t) { t.set(Seconds(60)); }},
        {0x28, [](Target& t) { t.set(Km(1.0)); }},
        {0x41, [](Target& t) { t.set(Pulse(120, 140)); }},
        {0x42, [&](Target& t) { t.set(zones); }},
        {0x44, [](Target& t) { t.set(Pace(8.f, 12.f)); }},
        {0x11, [](Target& t) { t.set(Pulse(120, 140), Seconds(60)); }},
        {0x12, [&](Target& t) { t.set(zones, Seconds(60)); }},
        {0x14, [](Target& t) { t.set(Pace(8.f, 12.f), Seconds(60)); }},
        {0x21, [](Target& t) { t.set(Pulse(120, 140), Km(1.0)); }},
        {0x22, [&](Target& t) { t.set(zones, Km(1.0)); }},
        {0x24, [](Target& t) { t.set(Pace(8.f, 12.f), Km(1.0)); }},
        {0x48, [](Target& t) { t.free(); }},
    };
    for (Case const& c : cases) {
        // The cast to int makes the stream print a number; an unsigned char would come out as a
        // character.
        SCOPED_TRACE(testing::Message() << std::hex << int(c.type));
        Target t = PhaseTemplate();
        // The template already has kind 0x48, so without this step the free() case would pass even
        // if free() did nothing.
        t.set(Seconds(5));
        c.set(t);
        EXPECT_EQ(t.type(), c.type);
    }
    Target t = PhaseTemplate();
    t.set(Pulse(120, 140), Km(2.0));
    EXPECT_EQ(t.heartrate().limit().minimum().bpm(), 120);
    EXPECT_EQ(t.distance().value(), Km(2.0));
    t.set(Unit::AsPace);
    EXPECT_EQ(t.speed_unit().value(), Unit::AsPace);
    EXPECT_EQ(t.type(), 0x21) << "the unit alone leaves the kind";
}

TEST(PhaseTarget, RefusedSettersChangeNothing) {
    // This duration and the distance below equal the upper ends of the template, 36000 s and 100
    // km, and the cases expect them refused: for these two the upper end is exclusive, while a
    // guidance accepts both of its ends.
    Duration const tooLong = Seconds(36000);
    Km const tooFar(100.0);
    // Pulse 20 lies below 30, while 140 fits. The next two ranges likewise break one end each:
    // speed 70 above 60, and zone 0 below 1.
    Limit<Bpm> const low = Pulse(20, 140);
    Limit<Orvo::Speed::Sample> const fast = Pace(1.f, 70.f);
    Limit<unsigned int> const zones(0, 3);
    Unit::Unit const pace = Unit::AsPace;
    std::u16string const longName = u"NINECHARS";
    struct Case {
        char const* what;
        std::function<void(Target&)> set;
        // Checks the refusal and returns its cause.
        std::function<Abstract const*(Abstract const*)> refusal;
    };
    // The inner lambda keeps a reference to the operand, so only objects that outlive the cases
    // may be passed, such as the constants above; a temporary would be gone before the check runs.
    auto of = [](auto const& operand) {
        return [&operand](Abstract const* e) { return ExpectRefusalOf(e, operand); };
    };
    Case const cases[] = {
        {"duration", [&](Target& t) { t.set(tooLong); }, of(tooLong)},
        {"distance", [&](Target& t) { t.set(tooFar); }, of(tooFar)},
        {"heart rate", [&](Target& t) { t.set(low); }, of(low)},
        {"speed", [&](Target& t) { t.set(fast); }, of(fast)},
        {"sport zone", [&](Target& t) { t.set(zones); }, of(zones)},
        {"heart rate before the duration", [&](Target& t) { t.set(low, Seconds(60)); }, of(low)},
        // The guidance was taken, then put back.
        {"duration after the heart rate", [&](Target& t) { t.set(Pulse(120, 140), tooLong); },
         of(tooLong)},
        {"distance after the speed", [&](Target& t) { t.set(Pace(8.f, 12.f), tooFar); },
         of(tooFar)},
        {"distance after the zones", [&](Target& t) { t.set(Limit<unsigned int>(2, 3), tooFar); },
         of(tooFar)},
        {"unit", [&](Target& t) { t.set(pace); }, of(pace)},
        {"name", [&](Target& t) { t.name(longName); }, of(longName)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The wide template offers both units and would accept AsPace, so the unit case needs the
        // narrow one. Comparing with a std::string compares the text, not the pointers.
        Target t = PhaseTemplate(c.what == std::string("unit"));
        // 100..110 fits the wide and the narrow template alike. It also differs from the ranges
        // that the two-part cases try, such as 120..140, so a guidance that is not put back shows
        // up in ExpectSame.
        t.set(Pulse(100, 110), Seconds(30));
        Target const before(t);
        Thrown e = Throws([&] { c.set(t); });
        EXPECT_NE(c.refusal(e.get()), nullptr) << "a refusal carries its cause";
        ExpectSame(t, before);
    }
    // The guidance reports the end that leaves its bounds.
    Target t = PhaseTemplate();
    // The temporary that owns the exception lives until the end of the full expression, so the
    // pointer from get() stays valid through both checks.
    ExpectOutOfRange(ExpectRefusalOf(Throws([&] { t.set(low); }).get(), low), Bpm(20), Bpm(30),
                     Bpm(240));
}

TEST(PhaseTarget, AssignmentTakesWhatTheKindNamesWithinItsOwnBounds) {
    Target source = PhaseTemplate();
    source.set(Pulse(120, 140), Seconds(90));
    source.name(u"RUN");

    // The speed range and distance are not named by the kind, so a value
    // this target's bounds would refuse does not travel.
    Target narrow = PhaseTemplate(true);
    // Kind 0x11 takes the heart rate and the duration; 120..140 lies within this target's 100 to
    // 150, so both are accepted.
    narrow = source;
    EXPECT_EQ(narrow.type(), 0x11);
    EXPECT_EQ(narrow.name().value(), u"RUN");
    EXPECT_EQ(narrow.heartrate().limit().maximum().bpm(), 140);
    EXPECT_EQ(narrow.heartrate().bounds().minimum().bpm(), 100) << "the bounds stay";
    EXPECT_EQ(narrow.duration().value(), Seconds(90));

    // A named guidance outside this target's bounds: nothing changes.
    source.set(Pulse(90, 140), Seconds(90));
    Target const before(narrow);
    Thrown e = Throws([&] { narrow = source; });
    EXPECT_NE(ExpectRefusalOf(e.get(), source), nullptr);
    ExpectSame(narrow, before);

    // A speed unit this target does not offer is refused before the rest.
    Target paced = PhaseTemplate();
    paced.set(Unit::AsPace);
    paced.set(Km(3.0));
    // The name is assigned before the unit, so RUN has to be put back after this refusal. The
    // distance of 3 km, though named by the kind, is not reached.
    Thrown unit = Throws([&] { narrow = paced; });
    EXPECT_NE(ExpectRefusalOf(unit.get(), paced), nullptr);
    ExpectSame(narrow, before);

    // An unset target does not overwrite a set one.
    Target const unset;
    // Called without Throws because an unset source is ignored, not refused: the assignment
    // returns normally.
    narrow = unset;
    ExpectSame(narrow, before);
}

TEST(PhaseLoop, RepeatZeroIsUnset) {
    Thrown e = Throws([] { Loop(1, 0); });
    auto const* unsupported = dynamic_cast<Unsupported<unsigned int> const*>(e.get());
    ASSERT_NE(unsupported, nullptr) << NameOf(e.get());
    EXPECT_EQ(unsupported->value(), 0u);
    EXPECT_FALSE(Loop::Void().set());
    // One shared object stands for the unset loop, so later tests can recognise a phase without a
    // loop by address.
    EXPECT_EQ(&Loop::Void(), &Loop::Void());
    // A repeat of 1 counts as set, although the phases then run just once; 0 is the value that
    // means no loop.
    EXPECT_TRUE(Loop(0, 1).set());
}

// A program starts with the minimum number of phases, here one, and is then grown to four. The
// repeat is the highest one a loop may ask for, not a loop of its own.
Program Four(unsigned int repeat = 9) {
    Program p(Limit<unsigned int>(1, 6), repeat, PhaseTemplate());
    p.targets(4);
    return p;
}

std::vector<unsigned int> Visits(Program const& p) {
    std::vector<unsigned int> v;
    for (unsigned int i = 0; i < p.targets(); ++i)
        v.push_back(p.visits(i));
    return v;
}

using Counts = std::vector<unsigned int>;

TEST(PhaseProgram, VisitsMultiplyThroughNestedLoops) {
    Program p = Four();
    EXPECT_EQ(Visits(p), Counts({1, 1, 1, 1}));
    // The loop sits at its last phase and names its first: after phase 2 the program returns to
    // phase 1, so phases 1 and 2 run three times.
    p.link(2, Loop(1, 3));
    EXPECT_EQ(Visits(p), Counts({1, 3, 3, 1}));
    // This loop encloses the first, so the repeats multiply: phases 1 and 2 run 2 x 3 = 6 times,
    // phases 0 and 3 twice.
    p.link(3, Loop(0, 2));
    EXPECT_EQ(Visits(p), Counts({2, 6, 6, 2}));
    // A loop back to its own phase repeats that phase alone.
    p.link(3, Loop(3, 4));
    // A phase holds one loop, so the new one at phase 3 replaces the loop back to 0 and its factor
    // of 2 is gone from the other phases.
    EXPECT_EQ(Visits(p), Counts({1, 3, 3, 4}));
    // Repeat 0 removes the loop; the phase then reports the shared unset one.
    p.link(2, Loop());
    EXPECT_EQ(&p.link(2), &Loop::Void());
    EXPECT_EQ(Visits(p), Counts({1, 1, 1, 4}));
    // Called while phase 3 still has its loop of 4, so the ones that follow show that it was
    // removed.
    p.unlink();
    EXPECT_EQ(Visits(p), Counts({1, 1, 1, 1}));
    EXPECT_EQ(&p.link(3), &Loop::Void());
}

TEST(PhaseProgram, LinkChecksInOrder) {
    struct Case {
        char const* what;
        unsigned int index;
        Loop loop;
        // Argument<Loop &> over OutOfRange (value, bound) or, bound 0 and
        // `exists`, over Exists.
        unsigned int value, bound;
        bool exists;
    };
    // The order is destination, repeat, direction, then destination taken. Cases with two faults
    // fix it: Loop(4, 10) reports destination 4, not repeat 10, and Loop(2, 10) at phase 1 reports
    // the repeat, not the direction. A forward loop is measured against its own index: destination
    // 2 at phase 1 gives bound 1.
    Case const cases[] = {
        {"destination beyond the phases", 3, Loop(4, 2), 4, 4, false},
        {"destination beyond, repeat too large", 3, Loop(4, 10), 4, 4, false},
        {"repeat above the maximum", 3, Loop(2, 10), 10, 9, false},
        {"repeat above the maximum, forward", 1, Loop(2, 10), 10, 9, false},
        {"forward", 1, Loop(2, 2), 2, 1, false},
        {"forward, destination taken", 0, Loop(1, 2), 1, 0, false},
        {"destination taken", 3, Loop(1, 2), 1, 0, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Program p = Four();
        // Takes destination 1 in advance, for the cases that expect it to be in use.
        p.link(2, Loop(1, 3));
        Thrown e = Throws([&] { p.link(c.index, c.loop); });
        auto const* argument = dynamic_cast<Argument<Loop&> const*>(e.get());
        ASSERT_NE(argument, nullptr) << NameOf(e.get());
        // The refusal refers to the caller's own loop, hence the comparison by address. Positions
        // count from 0, so the loop, second parameter of link, is 1.
        EXPECT_EQ(&argument->value(), &c.loop);
        EXPECT_EQ(argument->position(), 1u);
        if (c.exists) {
            auto const* exists = dynamic_cast<Exists<unsigned int> const*>(argument->cause());
            ASSERT_NE(exists, nullptr) << NameOf(argument->cause());
            EXPECT_EQ(exists->value(), c.value);
        } else {
            ExpectOutOfRange(argument->cause(), c.value, 0u, c.bound);
        }
        EXPECT_EQ(Visits(p), Counts({1, 3, 3, 1})) << "nothing changed";
    }
    // The phase index itself is refused directly.
    Program p = Four();
    // The upper bound reported for an index is the number of phases and is itself excluded: with
    // four phases, 3 is the last index and 4 is refused.
    ExpectOutOfRange(Throws([&] { p.link(4, Loop(0, 1)); }).get(), 4u, 0u, 4u);
    ExpectOutOfRange(Throws([&] { p.link(4); }).get(), 4u, 0u, 4u);
    ExpectOutOfRange(Throws([&] { p.visits(4); }).get(), 4u, 0u, 4u);
    ExpectOutOfRange(Throws([&] { p.target(4); }).get(), 4u, 0u, 4u);
    // Replacing the loop of the same phase keeps its destination free.
    p.link(2, Loop(1, 3));
    p.link(2, Loop(1, 2));
    EXPECT_EQ(Visits(p), Counts({1, 2, 2, 1}));
    // The maximum repeat itself is accepted.
    p.link(3, Loop(3, 9));
    EXPECT_EQ(p.visits(3), 9u);
}

TEST(PhaseProgram, VisitCountsStayWithinWhatTheyCanCount) {
    // Ten phases and five loops of 99, each inside the one before: the
    // middle phases would run 99^5 times, beyond 2^32.
    Program p(Limit<unsigned int>(10, 10), 99, PhaseTemplate());
    // Links 9 to 0, 8 to 1, 7 to 2 and 6 to 3. Phase 4 lies inside all four loops and runs 99^4 =
    // 96059601 times, phase 0 inside the outermost alone.
    for (unsigned int k = 0; k < 4; ++k)
        p.link(9 - k, Loop(k, 99));
    EXPECT_EQ(p.visits(4), 96059601u);
    EXPECT_EQ(p.visits(0), 99u);
    struct Case {
        unsigned int repeat;
        bool linked;
        unsigned int middle; // the visits of phases 4 and 5 afterwards
    } const cases[] = {
        {99, false, 96059601u},
        {45, false, 96059601u},
        // 44 x 99^4 is the most below 2^32.
        {44, true, 4226622444u},
        {2, true, 192119202u},
    };
    // The cases share one program and depend on their order: the two refusals must leave 96059601
    // in place, 44 is then linked, and 2 replaces it, giving 2 x 96059601 = 192119202 rather than
    // a further multiple.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.repeat);
        Loop const innermost(4, c.repeat);
        Thrown e = Throws([&] { p.link(5, innermost); });
        if (c.linked) {
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
        } else {
            auto const* argument = dynamic_cast<Argument<Loop&> const*>(e.get());
            ASSERT_NE(argument, nullptr) << NameOf(e.get());
            EXPECT_EQ(&argument->value(), &innermost);
            EXPECT_EQ(argument->position(), 1u);
            // The bound is what the enclosing loops leave free, not the program's maximum of 99:
            // 2^32 / 99^4 is about 44.7, so 45 would give 4322682045 and overflow 32 bits.
            ExpectOutOfRange(argument->cause(), c.repeat, 0u, 44u);
        }
        EXPECT_EQ(p.visits(4), c.middle);
        EXPECT_EQ(p.visits(5), c.middle);
        // Phase 2 lies inside three loops but outside the innermost, so its 99^3 = 970299 must not
        // move in any case.
        EXPECT_EQ(p.visits(2), 970299u);
    }
    // The same loops in another order meet the same ceiling.
    Program q(Limit<unsigned int>(10, 10), 99, PhaseTemplate());
    // Built from the inside out: 5 to 4 first, then 6 to 3, 7 to 2 and 8 to 1, which brings phase
    // 4 to 99^4 before the outermost loop is tried.
    q.link(5, Loop(4, 99));
    for (unsigned int k = 1; k < 4; ++k)
        q.link(5 + k, Loop(4 - k, 99));
    // Phases 0 and 9 themselves would run just 99 times; the refusal comes from phases 4 and 5
    // inside. A check of the linked phase's own count would miss it.
    EXPECT_NE(Throws([&] { q.link(9, Loop(0, 99)); }), nullptr);
    EXPECT_EQ(q.visits(0), 1u);
    q.link(9, Loop(0, 44));
    EXPECT_EQ(q.visits(4), 4226622444u);
}

TEST(PhaseProgram, ResizingStaysWithinTheLimit) {
    // A template that is not set cannot make phases.
    Target const unset;
    Thrown e = Throws([&] { Program(Limit<unsigned int>(1, 6), 9, unset); });
    auto const* argument = dynamic_cast<Argument<Target&> const*>(e.get());
    ASSERT_NE(argument, nullptr) << NameOf(e.get());
    EXPECT_EQ(&argument->value(), &unset);

    Program p(Limit<unsigned int>(2, 6), 9, PhaseTemplate());
    EXPECT_EQ(p.targets(), 2u) << "as many phases as the minimum";
    EXPECT_EQ(p.target(1).type(), 0x48);
    // Both ends of the limit are allowed sizes, so 7 and 1 are the nearest refused ones on either
    // side of 2 to 6.
    ExpectOutOfRange(Throws([&] { p.targets(7); }).get(), 7u, 2u, 6u);
    ExpectOutOfRange(Throws([&] { p.targets(1); }).get(), 1u, 2u, 6u);
    p.targets(6);
    EXPECT_EQ(p.targets(), 6u) << "the maximum itself is accepted";
    p.link(5, Loop(5, 2));
    p.link(4, Loop(3, 3));
    p.link(2, Loop(0, 2));
    // Phases 0 to 2 run twice, 3 and 4 three times, and 5 twice by its loop to itself. The loops
    // lie side by side, so nothing multiplies.
    EXPECT_EQ(Visits(p), Counts({2, 2, 2, 3, 3, 2}));
    // Shrinking drops the loops of the phases that go.
    p.targets(4);
    // Phase 3 stays, but falls back to 1: the loop that repeated it belonged to phase 4, which is
    // gone.
    EXPECT_EQ(Visits(p), Counts({2, 2, 2, 1}));
    p.targets(6);
    // Growing again must not bring back the loops that phases 4 and 5 had before.
    EXPECT_EQ(&p.link(4), &Loop::Void());
    EXPECT_EQ(&p.link(5), &Loop::Void());
    EXPECT_EQ(Visits(p), Counts({2, 2, 2, 1, 1, 1}));
    EXPECT_EQ(p.target(5).type(), 0x48) << "grown by copies of the template";
    // The loop back to 0 sat at phase 2, which goes, so phases 0 and 1 drop from 2 visits to 1.
    p.targets(2);
    EXPECT_EQ(Visits(p), Counts({1, 1})) << "a loop at the last phase left goes too";
    p.targets(2);
    EXPECT_EQ(p.targets(), 2u);

    // A phase is set by target assignment within the template's bounds.
    Program narrow(Limit<unsigned int>(2, 6), 9, PhaseTemplate(true));
    Target phase = PhaseTemplate();
    phase.set(Pulse(120, 130), Seconds(60));
    narrow.target(1, phase);
    EXPECT_EQ(narrow.target(1).type(), 0x11);
    // The phase accepts 30 because its own bounds include it; the program's template starts at 100
    // and refuses it. Phase 1 must keep kind 0x11 and 120 from the accepted assignment.
    phase.set(Pulse(30, 130));
    EXPECT_NE(ExpectRefusalOf(Throws([&] { narrow.target(1, phase); }).get(), phase), nullptr);
    EXPECT_EQ(narrow.target(1).type(), 0x11);
    EXPECT_EQ(narrow.target(1).heartrate().limit().minimum().bpm(), 120);
    ExpectOutOfRange(Throws([&] { narrow.target(2, phase); }).get(), 2u, 0u, 2u);
}

TEST(PhaseProgram, AssignmentKeepsThisProgramsLimitsAndIsAllOrNothing) {
    Program source(Limit<unsigned int>(1, 8), 20, PhaseTemplate());
    source.targets(5);
    Target phase = PhaseTemplate();
    phase.set(Pulse(120, 130), Seconds(60));
    source.target(4, phase);
    source.link(4, Loop(2, 3));
    source.link(1, Loop(0, 2));

    Program p = Four();
    // A loop the source does not have. If it survived the assignment, phase 3 would run 2 x 3 = 6
    // times instead of 3.
    p.link(3, Loop(3, 2));
    // Accepted because the contents fit p's own limits: five phases within 6, and repeats 3 and 2
    // within 9, although the source itself allows 8 phases and a repeat of 20.
    p = source;
    EXPECT_EQ(p.targets(), 5u);
    EXPECT_EQ(p.limit().maximum(), 6u) << "the limit stays";
    EXPECT_EQ(p.repeat(), 9u) << "the maximum repeat stays";
    EXPECT_EQ(p.target(4).type(), 0x11);
    EXPECT_EQ(Visits(p), Counts({2, 2, 3, 3, 3}));

    struct Case {
        char const* what;
        std::function<void(Program&)> spoil;
    };
    // Each change is valid for the source but not for the program assigned to: 7 phases fit 8 but
    // not 6, a repeat of 15 fits 20 but not 9, and 30..240 fits the wide template but not 100 to
    // 150.
    Case const cases[] = {
        {"too many phases", [](Program& s) { s.targets(7); }},
        {"a repeat above this maximum", [](Program& s) { s.link(3, Loop(3, 15)); }},
        {"a phase outside this template's bounds",
         [](Program& s) {
             Target wild = PhaseTemplate();
             wild.set(Pulse(30, 240));
             s.target(0, wild);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Spoils a copy, so each case starts from the same source and has one reason to be
        // refused; the source's own 120..130 fits the narrow template.
        Program other(source);
        c.spoil(other);
        // This program's template is the narrow one.
        Program q(Limit<unsigned int>(1, 6), 9, PhaseTemplate(true));
        // Three phases and a loop from 2 to 1 differ from the source's size and loops, so a partly
        // taken assignment would show in the size, the kind of phase 2 or the visits.
        q.targets(3);
        q.link(2, Loop(1, 2));
        Thrown e = Throws([&] { q = other; });
        EXPECT_NE(ExpectRefusalOf(e.get(), other), nullptr);
        EXPECT_EQ(q.targets(), 3u);
        EXPECT_EQ(q.target(2).type(), 0x48);
        EXPECT_EQ(Visits(q), Counts({1, 2, 2}));
    }
}

} // namespace
