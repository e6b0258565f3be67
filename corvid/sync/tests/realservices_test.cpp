// Whole runs of the demo Finch and Heron, a Heron with many exercises whose
// hill repeats have phases without a limit and ending by distance or by
// hand, the reserved Ibis and a Dunlin with strength workouts against a web
// service that writes its replies as real services do: a newer version's
// sub-records that reuse the names of fields the client reads (in the reply
// header, in records, beside a list's items, a vendor's too), every member
// it leaves out marked nil as a .NET service writes it (records and lists
// too), UTF-8 under a Latin-1 label in the Content-Type or in the XML
// declaration, and UTF-8 that names no encoding under a single-byte label,
// while the replies hold text beyond ASCII, and the service's version as a
// record in the reply header. Each run ends as the run against the plain
// service, the first time and the second, having asked exactly the same of
// the unit, and the account holds what it holds after the plain runs. A
// whole answer marked nil is no answer: each run ends as under the answer
// left out. Beside a list's items, in an empty list too, what tells no item
// apart (a summary, paging, a "newest" restating an item) is passed over;
// a derived header under its own name, carrying a start no header carries,
// is no answer, and nothing is uploaded again. A time never set, written as
// year 1 as .NET and Go write it, is no time. A time format in every reply
// header is passed over by the clocks that take no 12/24-hour setting, 0
// is none, and what a run sets aside is noted once, as the service sent
// it.
#include "corvid/sync/tests/replyruns.h"

#include "corvid/sync/tests/syncrun.h"
#include "tools/orvod-sim/heron.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace ReplyRunTest;

class RealServices : public ReplyRuns {};

// The demo Finch and Heron, the Heron with many exercises and hill
// repeats, the reserved Ibis and the Dunlin whose workouts are named
// beyond ASCII (indices into unitCases).
const std::vector<int> realServiceUnits{6, 1, 7, 5, 8};

// A newer version's "server-info" with a "version" in the header of every
// reply, a "category" with an "id" and a "name" in every record with a
// name, a "summary" with a "duration" after every list's items, an
// "organizer" with a "name" in the event and a vendor's "v:audit" with a
// "v:id" in every record: passed over, every run ends as the plain one
// (syncUnderReaderForms), none failed at the version phase, the exercises,
// tests, targets and event synced as before.
TEST_F(RealServices, ANewerVersionsSubRecordsArePassedOver) {
    syncUnderReaderForms({
        {"a newer version's sub-records", namedHabits({"sub-records"}), "sub-records",
         realServiceUnits, {}},
    });
    expectShapedOn("sub-records",
                   {"ClientCheckTask", "ProductReadTask", "ExerciseHeadersCheckTask",
                    "ExerciseTargetReadTask", "EventReadTask", "StrengthReadTask",
                    "ReservationReadTask"});
}

// Every member a reply leaves out written as an empty element marked nil
// (a phase's limit where it has none, the ending conditions it does not
// use, a target's phases, the product settings and reminder, the program
// target and the reservation's records the account does not hold, values
// and lists): each reads as left out, so the Down phase of the hill
// repeats reaches the unit without guidance and ended by hand, the Climb
// ended after 2,000 m, and every run ends as the plain one
// (syncUnderReaderForms).
TEST_F(RealServices, NilMembersAreNoValue) {
    syncUnderReaderForms({
        {"every member left out marked nil", namedHabits({"nil-members"}), "nil-members",
         realServiceUnits, {}},
    });
    expectShapedOn("nil-members", {"ClientCheckTask", "ProductReadTask", "ExerciseTargetReadTask",
                                   "EventReadTask", "StrengthReadTask", "ActivitySaveTask",
                                   "ReservationReadTask"});
}

// The service's own version as a record in every reply header, a
// "server-info" holding a "version" with its "major", "minor" and "build":
// a reply's header never carries the client's version, so the record hides
// nothing and is passed over; every run ends as the plain one
// (syncUnderReaderForms), none failed at the version phase.
TEST_F(RealServices, TheServicesVersionRecordInTheReplyHeaderIsPassedOver) {
    syncUnderReaderForms({
        {"the service's version record in every reply header", namedHabits({"server-version"}),
         "server-version", realServiceUnits, {}},
    });
    expectShapedOn("server-version",
                   {"ClientCheckTask", "ProductReadTask", "ExerciseHeadersCheckTask",
                    "ExercisesSaveTask", "ExerciseTargetReadTask", "EventReadTask",
                    "StrengthReadTask", "ReservationReadTask"});
}

// UTF-8 bytes under "charset=ISO-8859-1" in the Content-Type while the
// declaration says UTF-8, and under "charset=utf-8" while the declaration
// says ISO-8859-1: the bytes are UTF-8, so both read as UTF-8, the event
// "Köln-Marathon Straße", the target and workout names beyond ASCII
// reaching the units as in the plain runs (syncUnderReaderForms; the
// declaration's form for the other units in ReplyDialects).
TEST_F(RealServices, UtfEightBytesUnderALatinOneLabelAreReadAsUtfEight) {
    syncUnderReaderForms({
        {"ISO-8859-1 in the Content-Type", namedHabits({"charset-header-latin1"}),
         "charset-header-latin1", realServiceUnits, {}},
        {"ISO-8859-1 in the declaration", namedHabits({"charset-disagrees"}),
         "charset-disagrees", {6, 7, 8}, {}},
    });
    for (const char* habit : {"charset-header-latin1", "charset-disagrees"})
        expectShapedOn(habit, {"ExerciseTargetReadTask", "EventReadTask", "StrengthReadTask"});
}

// UTF-8 whose document names no encoding (no XML declaration, or one that
// names none) under "charset=ISO-8859-1", "windows-1252" or "ISO-8859-15",
// a container's default: by XML's rule such a document names UTF-8, so
// the bytes decide between the two labels and read as UTF-8. The event
// "Köln-Marathon Straße", the targets, phases and workouts named beyond
// ASCII and the race planned in CJK reach the units as in the plain runs
// (syncUnderReaderForms).
TEST_F(RealServices, UtfEightThatNamesNoEncodingUnderASingleByteLabelIsReadAsUtfEight) {
    std::vector<int> withCjk = realServiceUnits;
    withCjk.push_back(9);
    syncUnderReaderForms({
        {"no declaration under ISO-8859-1", namedHabits({"undeclared-utf8=missing"}),
         "undeclared-utf8", withCjk, {}},
        {"a declaration without an encoding under windows-1252",
         namedHabits({"undeclared-utf8=bare", "undeclared-utf8-label=windows-1252"}),
         "undeclared-utf8", withCjk, {}},
        {"no declaration under ISO-8859-15",
         namedHabits({"undeclared-utf8=missing", "undeclared-utf8-label=ISO-8859-15"}),
         "undeclared-utf8", {7, 8, 9}, {}},
    });
    expectShapedOn("undeclared-utf8",
                   {"ExerciseTargetReadTask", "EventReadTask", "StrengthReadTask"});
}

// A time never set, where the plain reply leaves it out, written as a .NET
// contract's DateTime and Go's time.Time write it: year 1 without a zone
// and with "Z", as the watch time of every reply header (these accounts
// set none), as the change time of the user a new account holds (never
// changed) and as the time of each target planned without one (the hill
// repeats' "Rowing", all three of a new account). No unit holds such a
// time: no clock is set, the user counts as never changed and each target
// reaches the unit without a day, so every run ends as the plain one
// (syncUnderReaderForms), having asked the same of the unit.
TEST_F(RealServices, YearOneTimesAreNoTime) {
    accountAdds = [](SoapServer::Server& service, const QString& email) {
        service.setUser(email, "<units>IMPERIAL</units><gender>FEMALE</gender>"
                               "<activity-level>HIGH</activity-level><hr-max>180</hr-max>"
                               "<birthday>1985-03-04</birthday>");
    };
    // The demo Finch, Heron, Siskin and Dunlin, the Heron with many
    // exercises, and with hill repeats (indices into unitCases).
    const std::vector<int> units{6, 1, 3, 4, 0, 7};
    syncUnderReaderForms({
        {"year 1 as .NET writes it", namedHabits({"zero-times=dotnet"}), "zero-times", units, {}},
        {"year 1 as Go writes it", namedHabits({"zero-times=go"}), "zero-times", units, {}},
    });
    expectShapedOn("zero-times", {"ClientCheckTask", "UserReadTask", "ExerciseTargetReadTask"});
}

// The whole answer marked nil, as a .NET service writes a null answer, to
// a request the service processed: the exercise check's, the target
// read's, an exercise save's. It is no answer, exactly as the answer left
// out of the body (syncUnderReaderForms, each run ending as the run under
// the left-out answer): the check and the read go once more and the run
// fails honestly, nothing uploaded again as though the service held
// nothing and no target written from an empty list; the save goes to its
// check, which finds it held, and the run ends as the plain one.
TEST_F(RealServices, ANilAnswerIsNoAnswerAsOneLeftOut) {
    const auto on = [](const char* form, const char* word) { return namedHabits({form, word}); };
    syncUnderReaderForms({
        {"the exercise check's answer left out",
         on("whole-answer=left-out", "whole-answer-on=ExerciseHeadersCheckTask"),
         "whole-answer", {}, {6, 1, 0, 7, 8}},
        {"the exercise check's answer marked nil",
         on("whole-answer=nil", "whole-answer-on=ExerciseHeadersCheckTask"), "whole-answer", {},
         {6, 1, 0, 7, 8}, "the exercise check's answer left out"},
        {"the target read's answer left out",
         on("whole-answer=left-out", "whole-answer-on=ExerciseTargetReadTask"), "whole-answer",
         {}, {1, 7}},
        {"the target read's answer marked nil",
         on("whole-answer=nil", "whole-answer-on=ExerciseTargetReadTask"), "whole-answer", {},
         {1, 7}, "the target read's answer left out"},
        {"an exercise save's answer left out",
         on("whole-answer=left-out", "whole-answer-on=ExercisesSaveTask"), "whole-answer",
         {6, 1, 0, 8}, {}},
        {"an exercise save's answer marked nil",
         on("whole-answer=nil", "whole-answer-on=ExercisesSaveTask"), "whole-answer",
         {6, 1, 0, 8}, {}, "an exercise save's answer left out"},
    });
    expectShapedOn("whole-answer",
                   {"ExerciseHeadersCheckTask", "ExerciseTargetReadTask", "ExercisesSaveTask"});
}

// What newer services write beside a list's items that tells none of them
// apart: a "summary" holding a "duration" after the items of every list,
// empty lists too (the exercise check of every unit on its new account,
// the target read of an account that plans none), paging that holds
// nothing but its index ('<page index="1" of="1"/>') after the numbered
// items, and a "newest" restating the last item's id and start (its date,
// its name). Each is passed over: the demo units, the Heron with many
// exercises and the demo Heron of an account that plans no target end
// each run as the plain one (syncUnderReaderForms), every exercise
// uploaded once and every target as before.
TEST_F(RealServices, WhatStandsBesideAListsItemsAndTellsNoneApartIsPassedOver) {
    const std::vector<int> units{6, 1, 3, 4, 5, 0, planningNone};
    syncUnderReaderForms({
        {"a summary after every list's items, empty lists too", namedHabits({"list-summary"}),
         "list-summary", units, {}},
        {"paging holding nothing but an index after every list's numbered items",
         namedHabits({"list-paging"}), "list-paging", units, {}},
        {"a newest restating every list's last item", namedHabits({"newest"}), "newest", units,
         {}},
    });
    expectShapedOn("list-summary", {"ExerciseHeadersCheckTask", "ExercisesSaveTask",
                                    "ExerciseTargetReadTask", "TestsCheckTask",
                                    "ActivitySaveTask", "StrengthReadTask"});
    for (const char* habit : {"list-paging", "newest"})
        expectShapedOn(habit, {"ExerciseHeadersCheckTask", "ExercisesSaveTask",
                               "ExerciseTargetReadTask", "TestsCheckTask", "ActivitySaveTask",
                               "StrengthReadTask"});
}

// A newer version's derived header under its own name: the exercise
// check's headers without their index, the last as a manual entry,
// "manual-exercise-header" holding only its id and start, beside the
// others (the Herons, the Dunlin) or alone (the Finch, which holds one
// exercise). Its start is one no header the client knows carries: the
// check is no answer, never a list without that exercise, so the run
// fails and nothing is uploaded again; the account holds each exercise
// once (syncUnderReaderForms, expectNothingHeldTwice).
TEST_F(RealServices, ADerivedHeaderUnderItsOwnNameIsNoAnswer) {
    syncUnderReaderForms({
        {"the exercise check's last header as a derived class's", namedHabits({"derived-header"}),
         "derived-header", {}, {6, 1, 4, 0}},
    });
    expectShapedOn("derived-header", {"ExerciseHeadersCheckTask"});
}

// The demo Siskin and Dunlin and a Wren, whose clocks take no 12/24-hour
// setting (indices into unitCases).
const std::vector<int> clocksWithoutHours{3, 4, wrenUnit};

// A time format in every reply header: the user's 24 or 12, or the 0 a
// code-first service writes for an int nobody set. The clocks of the demo
// Siskin and Dunlin and of a Wren take no 12/24-hour setting: the format is
// passed over and every run ends as the plain one, having written the same
// to the unit (syncUnderReaderForms). 0 is no format: the demo Heron gets
// no 12/24-hour write either.
TEST_F(RealServices, ATimeFormatAClockCannotTakeOrZeroIsPassedOver) {
    std::vector<int> withHeron = clocksWithoutHours;
    withHeron.push_back(1);
    syncUnderReaderForms({
        {"24 in every reply header", namedHabits({"time-format=24"}), "time-format",
         clocksWithoutHours, {}},
        {"12 in every reply header", namedHabits({"time-format=12"}), "time-format",
         clocksWithoutHours, {}},
        {"0 in every reply header", namedHabits({"time-format=0"}), "time-format", withHeron,
         {}},
    });
    expectShapedOn("time-format", {"ClientCheckTask", "ProductReadTask", "UserReadTask",
                                   "ExerciseHeadersCheckTask"});
}

// The demo Heron, kept on the 24-hour clock, given 12 in every reply
// header: its clock is set to the 12-hour clock and nothing else differs.
// Each run ends as the plain one (the same end, results and holdings) and
// asks the unit what the plain run asked, and the hour system's write
// besides.
TEST_F(RealServices, TwelveSetsTheHeronsTwelveHourClockAndNothingElse) {
    const UnitCase heron = unitCases()[1];
    const std::string twelveHours = "78 01";
    std::vector<Sent> plain;
    HRMLocal* unit = mount(heron);
    ASSERT_NE(unit, nullptr);
    const QString plainEmail = preparedAccount(heron);
    for (int round = 0; round < 2; ++round)
        plain.push_back(sentRun(unit, heron, plainEmail));
    unit = mount(heron);
    ASSERT_NE(unit, nullptr);
    const QString email = preparedAccount(heron);
    const int shapedBefore = server.repliesShaped(QStringLiteral("time-format"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first run" : "second run");
        const int shapedBeforeRun = server.repliesShaped(QStringLiteral("time-format"));
        server.setConnectionHabits(namedHabits({"time-format=12"}));
        const Sent got = sentRun(unit, heron, email);
        server.setConnectionHabits(Habits{});
        expectSame(got.run, plain[round].run);
        UnitRequests others;
        std::size_t hourWrites = 0;
        for (const std::string& request : got.unit) {
            if (request.compare(0, 3, "78 ") == 0) {
                EXPECT_EQ(request, twelveHours);
                ++hourWrites;
            } else {
                others.push_back(request);
            }
        }
        EXPECT_EQ(others, plain[round].unit);
        // Each reply header sets it.
        EXPECT_EQ(int(hourWrites), server.repliesShaped(QStringLiteral("time-format")) -
                                       shapedBeforeRun);
        EXPECT_GT(hourWrites, 0u);
    }
    const auto& device = dynamic_cast<const orvodsim::HeronDevice&>(this->device());
    EXPECT_EQ(device.store().value(77), orvodsim::Bytes{1});
    EXPECT_GT(server.repliesShaped(QStringLiteral("time-format")), shapedBefore);
}

// What the service sends in every reply and a run sets aside is noted once
// a run, quoting what the service sent: a watch time never set, as .NET and
// Go write it, and a time format that the demo Dunlin's clock does not
// take. Each of two runs notes each once.
TEST_F(RealServices, AValueSetAsideIsNotedOnceARunAsTheServiceSentIt) {
    const UnitCase dunlin = unitCases()[4];
    HRMLocal* unit = mount(dunlin);
    ASSERT_NE(unit, nullptr);
    const QString email = preparedAccount(dunlin);
    const struct {
        const char* habit;
        const char* sent;
    } forms[] = {{"zero-times=dotnet", "0001-01-01T00:00:00"},
                 {"zero-times=go", "0001-01-01T00:00:00Z"}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.habit);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first run" : "second run");
            const int zeroTimesBefore = server.repliesShaped(QStringLiteral("zero-times"));
            const int formatsBefore = server.repliesShaped(QStringLiteral("time-format"));
            server.setConnectionHabits(namedHabits({form.habit, "time-format=24"}));
            const SyncRunTest::LogWatch log;
            const SyncRunTest::PhaseRun ran = runAll(unit);
            server.setConnectionHabits(Habits{});
            EXPECT_NE(ran.run->processState(), Corvid::PROCESS_FAILED);
            // Many replies carried both.
            EXPECT_GT(server.repliesShaped(QStringLiteral("zero-times")), zeroTimesBefore + 1);
            EXPECT_GT(server.repliesShaped(QStringLiteral("time-format")), formatsBefore + 1);
            const QString added = log.added();
            EXPECT_EQ(added.count(QStringLiteral("NOTE! The service's watch time is '")), 1)
                << added.toStdString();
            EXPECT_EQ(added.count(QStringLiteral("NOTE! The service's watch time is '%0', no time "
                                                 "the training computer can hold: the training "
                                                 "computer's clock is not set.")
                                      .arg(QLatin1String(form.sent))),
                      1);
            EXPECT_EQ(added.count(QStringLiteral("NOTE! The service's time format is '24', a "
                                                 "setting the training computer's clock does not "
                                                 "take: the training computer's 12/24-hour clock "
                                                 "is not set.")),
                      1);
        }
    }
}

} // namespace
