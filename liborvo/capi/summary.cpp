// The C entries over what a unit summed up: its weekly summaries with their
// results and targets, and its daily activity records. Weeks and records
// are handed out by the address of the list's element, so they live as long
// as the list the monitor keeps.
#include "liborvo/summary/summary.h"
#include "liborvo/activity/activity.h"
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"

#include <vector>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using SummaryWeeks = std::vector<O::Summary::Week>;
using SummaryZoneTimes = std::vector<O::Duration>;
using ActivityRecords = std::vector<O::Activity::Record>;

// Dereferences at once, without a null check. The getters below call it and its two siblings from
// inside `write`, which SummaryRead runs after it has tested the handle.
O::Summary::Week const& WeekOf(const void* handle) {
    return *static_cast<O::Summary::Week const*>(handle);
}

O::Summary::Data const& SummaryDataOf(const void* handle) {
    return *static_cast<O::Summary::Data const*>(handle);
}

O::Activity::Record const& ActivityRecordOf(const void* handle) {
    return *static_cast<O::Activity::Record const*>(handle);
}

// A getter's shape: both pointers or code 1; then `write` fills the output.
template <typename Out, typename Write>
bool SummaryRead(const void* object, Out* out, Write write) noexcept {
    // This test must come before `write`, whose lambdas dereference the handle they captured. On
    // refusal the output is left untouched. With noexcept and no try, an exception from `write`
    // would end the process and not unwind into the C caller.
    if (!object || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    write(*out);
    return true;
}

} // namespace

extern "C" {

unsigned int OrvoGetWeekSummaryCollectionSize(const void* weeks) {
    return Cap::ListSize<SummaryWeeks>(weeks);
}

// The lambda turns each week into its address inside the vector, which is the handle the week
// getters cast back; no week is copied here.
unsigned int OrvoIterateWeekSummaryCollection(const void* weeks, OrvoWeekSummaryCallback callback,
                                              void* user) {
    return Cap::IterateList<SummaryWeeks>(weeks, callback, user,
                                          [](O::Summary::Week const& w) { return &w; });
}

unsigned int OrvoGetSummaryDataZoneCollectionSize(const void* zones) {
    return Cap::ListSize<SummaryZoneTimes>(zones);
}

// Has its own loop because a zone time isn't handed out by address: each O::Duration is first
// converted to the C struct. Returns how many times the callback accepted; a null list or callback
// gives 0 and sets no error code.
unsigned int OrvoIterateSummaryDataZoneCollection(const void* zones,
                                                  OrvoSummaryZoneCallback callback, void* user) {
    unsigned int accepted = 0;
    if (!zones || !callback)
        return accepted;
    for (O::Duration const& time : *static_cast<SummaryZoneTimes const*>(zones)) {
        // Local to the loop body, so the pointer given to the callback is good only during that
        // call; a client that keeps the time must copy the struct.
        OrvoDuration passed{};
        Cap::DurationOut(time, &passed);
        // The entry at which the callback stops is not counted: with five times and a false answer
        // on the third, the result is 2.
        if (!callback(&passed, user))
            break;
        ++accepted;
    }
    return accepted;
}

unsigned int OrvoGetActivityRecordCollectionSize(const void* records) {
    return Cap::ListSize<ActivityRecords>(records);
}

unsigned int OrvoIterateActivityRecordCollection(const void* records,
                                                 OrvoActivityRecordCallback callback, void* user) {
    return Cap::IterateList<ActivityRecords>(records, callback, user,
                                             [](O::Activity::Record const& r) { return &r; });
}

// The date is converted into the caller's struct, so it stays usable after the week has gone,
// unlike what the pointer getters give.
bool OrvoGetWeekSummaryStart(const void* week, OrvoDate* start) {
    return SummaryRead(week, start,
                       [week](OrvoDate& out) { Cap::DateOut(WeekOf(week).start(), &out); });
}

bool OrvoGetWeekSummaryEnd(const void* week, OrvoDate* end) {
    return SummaryRead(week, end,
                       [week](OrvoDate& out) { Cap::DateOut(WeekOf(week).end(), &out); });
}

bool OrvoGetWeekIncomplete(const void* week, bool* incomplete) {
    return SummaryRead(week, incomplete, [week](bool& out) { out = WeekOf(week).incomplete(); });
}

// Gives out the address of what the week holds; nothing is copied, and the client must not delete
// it. It lasts no longer than the week, and the same goes for the targets, advice and feedback
// below.
bool OrvoGetWeekSummaryResults(const void* week, const void** results) {
    return SummaryRead(week, results, [week](const void*& out) { out = &WeekOf(week).results(); });
}

bool OrvoGetWeekSummaryTargets(const void* week, const void** targets) {
    return SummaryRead(week, targets, [week](const void*& out) { out = &WeekOf(week).targets(); });
}

bool OrvoGetWeekSummaryAdvice(const void* week, const void** advice) {
    return SummaryRead(week, advice, [week](const void*& out) { out = &WeekOf(week).advice(); });
}

bool OrvoGetWeekSummaryFeedback(const void* week, const void** feedback) {
    return SummaryRead(week, feedback,
                       [week](const void*& out) { out = &WeekOf(week).feedback(); });
}

bool OrvoGetSummaryDataExercises(const void* data, unsigned int* exercises) {
    return SummaryRead(data, exercises,
                       [data](unsigned int& out) { out = SummaryDataOf(data).exercises(); });
}

bool OrvoGetSummaryDataDuration(const void* data, OrvoDuration* duration) {
    return SummaryRead(data, duration, [data](OrvoDuration& out) {
        Cap::DurationOut(SummaryDataOf(data).duration(), &out);
    });
}

bool OrvoGetSummaryDataConsumption(const void* data, const void** consumption) {
    return SummaryRead(data, consumption,
                       [data](const void*& out) { out = &SummaryDataOf(data).consumption(); });
}

bool OrvoGetSummaryDataDistance(const void* data, const void** distance) {
    return SummaryRead(data, distance,
                       [data](const void*& out) { out = &SummaryDataOf(data).distance(); });
}

// The zone collection entries cast the pointer they are given to a vector of O::Duration, so a
// change to the type zones() returns must be made there too.
bool OrvoGetSummaryDataZoneCollection(const void* data, const void** zones) {
    return SummaryRead(data, zones,
                       [data](const void*& out) { out = &SummaryDataOf(data).zones(); });
}

// A record's date and duration are converted copies, while its consumption further down is a
// pointer that depends on the record staying in place.
bool OrvoGetActivityRecordDate(const void* record, OrvoDate* date) {
    return SummaryRead(record, date, [record](OrvoDate& out) {
        Cap::DateOut(ActivityRecordOf(record).date(), &out);
    });
}

bool OrvoGetActivityRecordDuration(const void* record, OrvoDuration* duration) {
    return SummaryRead(record, duration, [record](OrvoDuration& out) {
        Cap::DurationOut(ActivityRecordOf(record).duration(), &out);
    });
}

bool OrvoGetActivityRecordConsumption(const void* record, const void** consumption) {
    return SummaryRead(record, consumption, [record](const void*& out) {
        out = &ActivityRecordOf(record).consumption();
    });
}

} // extern "C"
