// The Plover's and the Avocet's recorders and the Avocet's altimeter against
// the simulator's Plover emulator: each answers from its own model's records
// only, the feedback count needs no unit, and the altitude samples are
// there whichever operation comes first.
#include "liborvo/plover/tests/mounted.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/avocetfile.h"
#include "tools/orvod-sim/egretfile.h"

#include <functional>
#include <string>

namespace ef = orvodsim::egretfile;
namespace af = orvodsim::avocetfile;

namespace {

using RecorderCall = std::function<void(O::Monitor::Abstract&, O::Exercise::Abstract&)>;

// Every recorder operation that takes an exercise, by the interface that
// offers it; the altimeter's only where the monitor has one.
std::vector<std::pair<std::string, RecorderCall>> RecorderCalls(bool altimeter) {
    // Each call casts the monitor by reference, so a monitor without the interface throws
    // std::bad_cast instead of returning null. The refusal test catches only the argument
    // exception, so a bad cast there would end that test as a failure rather than pass for a
    // refusal. The string beside each call names it in failure messages.
    std::vector<std::pair<std::string, RecorderCall>> calls = {
        {"running index", [](auto& m, auto& e) { dynamic_cast<O::Running::Monitor&>(m).index(e); }},
        {"stride", [](auto& m, auto& e) { dynamic_cast<O::Running::Monitor&>(m).stride(e); }},
        {"zones", [](auto& m, auto& e) { dynamic_cast<O::Zone::Monitor&>(m).zones(e); }},
        {"birthday", [](auto& m, auto& e) { dynamic_cast<O::User::Recorder&>(m).birthday(e); }},
        {"gender", [](auto& m, auto& e) { dynamic_cast<O::User::Recorder&>(m).gender(e); }},
        {"weight", [](auto& m, auto& e) { dynamic_cast<O::User::Recorder&>(m).weight(e); }},
        {"height", [](auto& m, auto& e) { dynamic_cast<O::User::Recorder&>(m).height(e); }},
        {"hrmax", [](auto& m, auto& e) { dynamic_cast<O::User::Recorder&>(m).hrmax(e); }},
        {"hrsit", [](auto& m, auto& e) { dynamic_cast<O::User::Recorder&>(m).hrsit(e); }},
        {"vo2max", [](auto& m, auto& e) { dynamic_cast<O::User::Recorder&>(m).vo2max(e); }},
        {"feedback", [](auto& m, auto& e) { dynamic_cast<O::Feedback::Recorder&>(m).feedback(e); }},
        {"limits", [](auto& m, auto& e) { dynamic_cast<O::Feedback::Recorder&>(m).limits(e); }},
        {"inzone", [](auto& m, auto& e) { dynamic_cast<O::Feedback::Recorder&>(m).inzone(e); }},
        {"durations",
         [](auto& m, auto& e) { dynamic_cast<O::Feedback::Recorder&>(m).durations(e); }},
    };
    // Added on request only: on a monitor without an altimeter these casts would throw
    // std::bad_cast before any exercise was looked at.
    if (altimeter) {
        calls.push_back(
            {"altitude", [](auto& m, auto& e) { dynamic_cast<O::Altitude::Altimeter&>(m).altitude(e); }});
        calls.push_back(
            {"samples", [](auto& m, auto& e) { dynamic_cast<O::Altitude::Altimeter&>(m).samples(e); }});
        calls.push_back(
            {"ascent", [](auto& m, auto& e) { dynamic_cast<O::Altitude::Altimeter&>(m).ascent(e); }});
        calls.push_back(
            {"descent", [](auto& m, auto& e) { dynamic_cast<O::Altitude::Altimeter&>(m).descent(e); }});
        calls.push_back(
            {"incline", [](auto& m, auto& e) { dynamic_cast<O::Altitude::Altimeter&>(m).incline(e); }});
        calls.push_back(
            {"decline", [](auto& m, auto& e) { dynamic_cast<O::Altitude::Altimeter&>(m).decline(e); }});
    }
    return calls;
}

// The values differ from the Avocet file's on purpose for the checks: feedback 11 against 7 and
// maximum heart rate 187 against 183, so an answer taken from the wrong model's record shows up as
// a wrong number.
orvodsim::Bytes RecorderPloverFile() {
    ef::Header h;
    h.start = {2022, 6, 1, 7, 0, 0};
    h.duration.minutes = 30;
    h.feedback = 11;
    h.hrmax = 187;
    return ef::write(h);
}

orvodsim::Bytes RecorderAvocetFile() {
    af::Header h;
    h.start = {2022, 6, 1, 8, 0, 0};
    h.duration.minutes = 30;
    h.feedback = 7;
    h.hrmax = 183;
    return af::write(h);
}

class PloverRecorders : public PloverMounted {};

} // namespace

// Both monitors are asked before the log is looked at, so a message from either one fails the last
// check.
TEST_F(PloverRecorders, TheFeedbackCountIs18OnBothWithoutTouchingTheUnit) {
    O::Feedback::Recorder& p = plover(3);
    O::Feedback::Recorder& a = avocet(2);
    EXPECT_EQ(p.feedbacks(), 18u);
    EXPECT_EQ(a.feedbacks(), 18u);
    EXPECT_TRUE(unit->log().empty());
}

// Where addresses are compared, the recorder must hand out the very member of the record that
// member() finds, so a copy with equal contents would fail. Feedback and maximum heart rate are
// compared by value, against the numbers put into the file.
TEST_F(PloverRecorders, EachModelsRecordersAnswerFromItsOwnRecords) {
    unit->setFiles({RecorderPloverFile()});
    O::Plover::Monitor& p = plover(1);
    O::Exercise::Abstract& run = *static_cast<O::Exercise::Monitor&>(p).exercises().at(0);
    O::Egret::Exercise::Sub& ploverRecord = p.member(run);
    O::Feedback::Recorder& ploverFeedback = p;
    EXPECT_EQ(ploverFeedback.feedback(run), 11u);
    EXPECT_EQ(&ploverFeedback.limits(run), &ploverRecord.zoneLimits());
    EXPECT_EQ(&ploverFeedback.inzone(run), &ploverRecord.zoneTimes());
    EXPECT_TRUE(ploverFeedback.durations(run).empty());
    O::User::Recorder& ploverUser = p;
    EXPECT_EQ(ploverUser.hrmax(run), O::Optional<unsigned int>(187u));
    EXPECT_EQ(&static_cast<O::Zone::Monitor&>(p).zones(run), &ploverRecord.zones());

    // The Avocet's files have their own header size, so a new unit has to be in place before
    // avocet() mounts it. The Plover's monitor and record are not used from here on.
    unit = std::make_shared<PloverDevice>(af::HeaderSize);
    unit->setFiles({RecorderAvocetFile()});
    O::Avocet::Monitor& a = avocet(1);
    O::Exercise::Abstract& climb = *static_cast<O::Exercise::Monitor&>(a).exercises().at(0);
    O::Avocet::Exercise::Sub& avocetRecord = a.member(climb);
    O::Feedback::Recorder& avocetFeedback = a;
    EXPECT_EQ(avocetFeedback.feedback(climb), 7u);
    EXPECT_EQ(&avocetFeedback.limits(climb), &avocetRecord.feedbackLimits());
    EXPECT_EQ(&avocetFeedback.inzone(climb), &avocetRecord.feedbackInside());
    EXPECT_TRUE(avocetFeedback.durations(climb).empty());
    O::User::Recorder& avocetUser = a;
    EXPECT_EQ(avocetUser.hrmax(climb), O::Optional<unsigned int>(183u));
    EXPECT_EQ(&avocetUser.weight(climb), &avocetRecord.weight());
    EXPECT_EQ(&static_cast<O::Running::Monitor&>(a).stride(climb), &avocetRecord.stride());
    EXPECT_EQ(&static_cast<O::Zone::Monitor&>(a).zones(climb), &avocetRecord.zones());
}

// Each monitor is handed an exercise it did not list, and each recorder operation has to refuse it
// by an argument exception that carries that same exercise, without downloading a file from either
// unit.
TEST_F(PloverRecorders, RecordersRefuseAnExerciseOfTheOtherModelOrOfNoList) {
    unit->setFiles({RecorderPloverFile()});
    // Kept because the fixture's unit is replaced below: the Plover's log is still cleared and
    // counted for each call.
    std::shared_ptr<PloverDevice> const ploverUnit = unit;
    O::Plover::Monitor& p = plover(1);
    O::Exercise::Abstract& ploverRun = *static_cast<O::Exercise::Monitor&>(p).exercises().at(0);
    unit = std::make_shared<PloverDevice>(af::HeaderSize);
    unit->setFiles({RecorderAvocetFile()});
    O::Avocet::Monitor& a = avocet(1);
    O::Exercise::Abstract& avocetClimb = *static_cast<O::Exercise::Monitor&>(a).exercises().at(0);
    // Built straight from the same bytes as the listed climb, so its type and contents are right
    // and only its place in the monitor's list is missing. A check by type alone would let it
    // through.
    O::Avocet::Exercise::Sub loose(RecorderAvocetFile(), 0);
    struct Case {
        O::Monitor::Abstract* monitor;
        O::Exercise::Abstract* exercise;
        bool altimeter;
        char const* what;
    } const cases[] = {
        {&a, &ploverRun, true, "a Plover exercise on the Avocet"},
        {&p, &avocetClimb, false, "an Avocet exercise on the Plover"},
        {&a, &loose, true, "an Avocet record of no list"},
    };
    for (Case const& c : cases)
        for (auto const& call : RecorderCalls(c.altimeter)) {
            // Both logs are cleared before each call, as the count below adds up the two units and
            // a message left by an earlier call would be blamed on this one.
            unit->clearLog();
            ploverUnit->clearLog();
            try {
                call.second(*c.monitor, *c.exercise);
                // Reached only when the call returns normally. An exception of another type is not
                // caught here and ends the whole test, leaving the remaining calls untried.
                ADD_FAILURE() << c.what << ": " << call.first << " took it";
            } catch (O::Exception::Argument<O::Exercise::Abstract&> const& refused) {
                // Compares addresses: the exception has to refer to the exercise that was passed
                // in, not to a copy or to another record.
                EXPECT_EQ(&refused.value(), c.exercise) << c.what << ": " << call.first;
                EXPECT_EQ(refused.position(), 0u);
            }
            // Only the listing's count read, never a download.
            EXPECT_EQ(unit->count(178) + ploverUnit->count(178), 0u) << c.what << ": " << call.first;
        }
}

// The two files hold 30 and 20 samples, so a size also tells which exercise was decoded. Message
// 178 stands for the download, and its count shows whether a file was fetched again.
TEST_F(PloverRecorders, TheAltimetersSamplesDecodeTheFileOnceWhicheverComesFirst) {
    unit = std::make_shared<PloverDevice>(af::HeaderSize);
    unit->setFiles({af::example(30, 1), af::example(20, 0)});
    O::Avocet::Monitor& a = avocet(2);
    std::vector<O::Exercise::Abstract*> const listed = static_cast<O::Exercise::Monitor&>(a).exercises();
    O::Altitude::Altimeter& altimeter = a;
    O::Heartrate::Monitor& rates = a;

    // The header's values need no download.
    O::Avocet::Exercise::Sub& first = a.member(*listed[0]);
    // Drops the traffic of mounting and listing, so the counts of 178 below belong to the
    // altimeter and the heart rate alone.
    unit->clearLog();
    EXPECT_EQ(&altimeter.altitude(*listed[0]), &first.altitude());
    EXPECT_EQ(&altimeter.ascent(*listed[0]), &first.ascent());
    EXPECT_EQ(&altimeter.descent(*listed[0]), &first.descent());
    EXPECT_FALSE(altimeter.incline(*listed[0]).valid());
    EXPECT_FALSE(altimeter.decline(*listed[0]).valid());
    EXPECT_EQ(unit->count(178), 0u);
    // A null pointer means the record has not been decoded yet. This has to be checked before the
    // first samples() call, which fills it.
    EXPECT_EQ(first.altitudeSamples(), nullptr);

    // The altimeter first: it decodes, and the heart rate finds it done.
    O::Altitude::Collection const& heights = altimeter.samples(*listed[0]);
    EXPECT_EQ(heights.size(), 30u);
    // The altimeter returns the collection the record itself keeps, so its address also proves
    // that the later call reuses it.
    EXPECT_EQ(&heights, first.altitudeSamples());
    EXPECT_EQ(rates.samples(*listed[0]).size(), 30u);
    EXPECT_EQ(&altimeter.samples(*listed[0]), &heights);
    // Three sample calls, two for heights and one for heart rates, share one download.
    EXPECT_EQ(unit->count(178), 1u) << "decoded twice";

    // A sample operation first: the altimeter finds it done.
    unit->clearLog();
    // The second exercise is still undecoded at this point, which is what lets the heart rate come
    // first here. Using the first exercise again would give a count of 0 and prove nothing about
    // the order.
    EXPECT_EQ(rates.samples(*listed[1]).size(), 20u);
    EXPECT_EQ(altimeter.samples(*listed[1]).size(), 20u);
    EXPECT_EQ(unit->count(178), 1u) << "decoded twice";
}
