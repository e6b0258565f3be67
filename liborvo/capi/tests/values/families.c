/* The C interface's zone, strength, test-result, Varnel, user-settings,
   weight, height and cardio entries from C, family by family, over values
   the test fixture builds and over what the entries themselves make. Prints
   each failed check and exits non-zero when any failed. */
#include "liborvo/orvo.h"

#include "fixture.h"

#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

/* Runs the C entries over fixture values and over objects made by the OrvoCreate and OrvoCopy
   entries, and counts broken expectations in this variable, which main turns into the exit status.
   A failed check does not end its test, so one run reports as many failures as it can. List tests
   collect handles with walkStep into a Walk and then pass those handles to the getters. The
   library's last-error code is shared by the whole run: tests clear it with OrvoSetLastError(0),
   then pair each refused call with failedWith, which reads and clears it again. Fixture handles
   are only borrowed, while objects from create or copy entries are deleted here. */
static int failures = 0;

/* The do-while makes the macro one statement, so it can stand in an if without braces. The
   condition is evaluated once and, unlike assert, also under NDEBUG, which matters because many
   conditions call the very entry that fills the output read next. */
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);          \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* As CHECK, with the name of the table row in the message, since one source line runs for many
   rows. Unbraced if and else branches below rely on the do-while form. */
#define CHECK_ROW(row, condition)                                                                  \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: %s: check failed: %s\n", __FILE__, __LINE__, (row),            \
                    #condition);                                                                   \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* Works on true arrays only; on a pointer it would divide the pointer's size by the element's. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* Whether the last entry failed with `code`; clears the code for the next. */
static int failedWith(uint16_t code) {
    /* Reads the code before clearing it. Callers write !entry(...) && failedWith(n): the left side
       runs first, so the code read is that entry's, and when the entry unexpectedly succeeds this
       function is not called. */
    uint16_t const got = OrvoGetLastError();
    OrvoSetLastError(0);
    return got == code;
}

/* ---- Walks: the handles a walk gives, and a stop on request ---- */

typedef struct Walk {
    /* Holds the first eight handles only; calls goes on counting past them. */
    const void* seen[8];
    unsigned calls;
    unsigned stopAfter; /* the call that returns false; 0 never */
} Walk;

/* Callback shared by the walks: stores the handle, counts the call and returns false to stop. It
   needs a Walk zeroed beforehand as its user pointer. */
static bool walkStep(const void* item, void* user) {
    Walk* walk = (Walk*)user;
    /* A list may be longer than the array: the workout of 20 exercises is walked too, and its
       later handles are counted but not stored. */
    if (walk->calls < COUNT_OF(walk->seen))
        walk->seen[walk->calls] = item;
    /* Counted before the comparison, so stopAfter 1 stops at the first call, and stopAfter 0 can't
       match because calls is at least 1 by then. */
    ++walk->calls;
    return walk->calls != walk->stopAfter;
}

/* Every list family: its size, a full walk, a walk stopped at once, and the
   null list and callback (0, no call, no code). */
typedef struct ListRow {
    const char* family;
    unsigned (*size)(const void*);
    /* Returns how many items the callback accepted; the call that returns false is left out of the
       count. */
    unsigned (*walk)(const void*, bool (*)(const void*, void*), void*);
    /* A function and not a handle, because the list exists only at run time while the table is
       initialised with constants. */
    const void* (*list)(void);
    unsigned count;
} ListRow;

/* The two cardio zones have both a heart rate and a consumption, so other tests also use them as
   zones of the wrong kind for Varnel lists. */
static const void* cardioZonesList(void) {
    const void* zones = NULL;
    CHECK(OrvoGetCardioProgramZones(capi_fixture_cardio_program(1), &zones));
    return zones;
}
static const void* targetZonesList(void) {
    const void* zones = NULL;
    CHECK(OrvoGetTargetZones(capi_fixture_zone_target(), &zones));
    return zones;
}
static const void* varnelLogList(void) {
    const void* log = NULL;
    CHECK(OrvoGetVarnelLog(capi_fixture_varnel_program(), &log));
    return log;
}
/* Two steps: the program gives its target, and the target gives the zone list. */
static const void* varnelTargetZonesList(void) {
    const void* target = NULL;
    const void* zones = NULL;
    CHECK(OrvoGetVarnelProgramTarget(capi_fixture_varnel_program(), &target));
    CHECK(OrvoGetVarnelTargetZones(target, &zones));
    return zones;
}
static const void* workoutExercisesList(void) {
    /* Kept between calls, so the workout is built once however often the list is asked for. */
    static const void* list = NULL;
    if (!list) {
        /* The array ends with a null handle, which is how OrvoCreateStrengthWorkout finds its end. */
        void* exercises[3] = {OrvoCreateStrengthExercise(), OrvoCreateStrengthExercise(), NULL};
        /* The cast is needed because C does not convert void** to const void* const* by itself. */
        void* workout = OrvoCreateStrengthWorkout((const void* const*)exercises);
        CHECK(OrvoGetStrengthWorkoutExerciseCollection(workout, &list));
        /* The workout holds copies of the exercises, so the originals can go while the list stays
           readable. */
        OrvoDeleteStrengthExercise(exercises[0]);
        OrvoDeleteStrengthExercise(exercises[1]);
        /* The workout stays for the rest of the run: the list is its. */
    }
    return list;
}

/* One row for each list family, driven by testLists. A row needs a list that isn't empty, since
   the test expects a first handle, and count must match what the fixture builds. */
static const ListRow listRows[] = {
    {"zone collection", OrvoGetZoneCollectionSize, OrvoIterateZoneCollection,
     capi_fixture_zone_collection, 3},
    {"target zones", OrvoGetZoneZonesCount, OrvoIterateZoneZones, targetZonesList, 3},
    {"cardio zones", OrvoGetCardioZonesCount, OrvoIterateCardioZones, cardioZonesList, 2},
    {"varnel zones", OrvoGetVarnelZonesCount, OrvoIterateVarnelZones, varnelTargetZonesList, 2},
    {"varnel log", OrvoGetVarnelLogSize, OrvoIterateVarnelLog, varnelLogList, 2},
    {"aptrix", OrvoGetAptrixCollectionSize, OrvoIterateAptrixCollection, capi_fixture_aptrix_tests,
     2},
    {"calmur", OrvoGetCalmurCollectionSize, OrvoIterateCalmurCollection, capi_fixture_calmur_tests,
     2},
    {"workouts", OrvoGetStrengthWorkoutCollectionSize, OrvoIterateStrengthWorkoutCollection,
     capi_fixture_strength_workouts, 2},
    {"exercises", OrvoGetStrengthExerciseCollectionSize, OrvoIterateStrengthExerciseCollection,
     workoutExercisesList, 2},
    {"results", OrvoGetStrengthResultCollectionSize, OrvoIterateStrengthResultCollection,
     capi_fixture_strength_results, 2},
};

/* Puts each family through the same steps, so a new list family only needs a row in the table
   above. */
static void testLists(void) {
    for (size_t i = 0; i < COUNT_OF(listRows); ++i) {
        const ListRow* row = &listRows[i];
        const void* list = row->list();
        Walk walk;
        /* Cleared once for the row: the check at the end of the loop then covers all the calls
           between, none of which may leave a code. */
        OrvoSetLastError(0);
        CHECK_ROW(row->family, row->size(list) == row->count);
        memset(&walk, 0, sizeof walk);
        CHECK_ROW(row->family, row->walk(list, walkStep, &walk) == row->count);
        CHECK_ROW(row->family, walk.calls == row->count);
        /* The handles must be there and differ, which catches a walk that passes the same item
           twice. */
        CHECK_ROW(row->family, walk.seen[0] != NULL && walk.seen[0] != walk.seen[1]);
        memset(&walk, 0, sizeof walk);
        walk.stopAfter = 1;
        /* Stopped at its first item, the walk returns 0 while the callback has run once. */
        CHECK_ROW(row->family, row->walk(list, walkStep, &walk) == 0 && walk.calls == 1);
        /* Zeroing also resets stopAfter, so calls staying 0 below shows that a null list calls
           nothing. */
        memset(&walk, 0, sizeof walk);
        CHECK_ROW(row->family, row->size(NULL) == 0);
        CHECK_ROW(row->family, row->walk(NULL, walkStep, &walk) == 0 && walk.calls == 0);
        CHECK_ROW(row->family, row->walk(list, NULL, &walk) == 0);
        /* A stopped walk, a null list and a null callback are no errors: the code is still the 0
           set at the top of the loop. */
        CHECK_ROW(row->family, OrvoGetLastError() == 0);
    }
}

/* ---- Zone features ---- */

typedef struct ZoneKindRow {
    const char* kind;
    const void* zone;
    /* Feature numbers in ascending order: 0 heart rate, 1 consumption, 2 activity. Only the first
       count of them are meant. */
    unsigned features[3];
    unsigned count;
} ZoneKindRow;

/* One question to OrvoZoneHasFeatures: the features asked and how many of them are passed, the
   number the entry should report as examined, and the last-error code it should leave. */
typedef struct HasFeaturesRow {
    unsigned asked[4];
    unsigned count;
    unsigned examined;
    uint16_t code;
} HasFeaturesRow;

/* Compares the several ways of asking for a zone's features with each other, for one zone of each
   kind and for a null zone, and then the entry that examines a list of features. */
static void testZoneFeatures(void) {
    Walk walk;
    const void* cardioZone;
    const void* cardioZones = cardioZonesList();
    const void* collection = capi_fixture_zone_collection();
    memset(&walk, 0, sizeof walk);
    OrvoIterateCardioZones(cardioZones, walkStep, &walk);
    /* Taken out before the Walk is zeroed for the next list, which overwrites its handles. */
    cardioZone = walk.seen[0];
    memset(&walk, 0, sizeof walk);
    OrvoIterateZoneCollection(collection, walkStep, &walk);
    {
        /* An automatic array, as the zone handles are known only once the walks have run. */
        const ZoneKindRow rows[] = {
            {"cardio", cardioZone, {0, 1}, 2},
            {"heart rate", walk.seen[0], {0}, 1},
            {"consumption", walk.seen[1], {1}, 1},
            {"activity", walk.seen[2], {2}, 1},
            {"null", NULL, {0}, 0},
        };
        for (size_t i = 0; i < COUNT_OF(rows); ++i) {
            /* 9 is no feature number, so a place the entry fails to write shows up in the
               comparison. */
            unsigned written[3] = {9, 9, 9};
            const ZoneKindRow* row = &rows[i];
            /* Turns the row's list into one flag per feature. The cardio row {0, 1} becomes true,
               true, false, which the single questions below must repeat. */
            bool present[3] = {false, false, false};
            for (unsigned f = 0; f < row->count; ++f)
                present[row->features[f]] = true;
            OrvoSetLastError(0);
            CHECK_ROW(row->kind, OrvoGetZoneFeatures(row->zone, written) == row->count);
            /* Compares only the expected features; for the null zone the length is 0 and the
               comparison holds trivially. */
            CHECK_ROW(row->kind,
                      memcmp(written, row->features, row->count * sizeof(unsigned)) == 0);
            CHECK_ROW(row->kind, OrvoGetZoneFeatureCount(row->zone) == row->count);
            CHECK_ROW(row->kind, OrvoZoneHasHeartrateFeature(row->zone) == present[0]);
            CHECK_ROW(row->kind, OrvoZoneHasConsumptionFeature(row->zone) == present[1]);
            CHECK_ROW(row->kind, OrvoZoneHasActivityFeature(row->zone) == present[2]);
            /* The numbered question must agree with the named ones just above for features 0 to 2. */
            for (unsigned f = 0; f < 3; ++f)
                CHECK_ROW(row->kind, OrvoZoneHasFeature(row->zone, f) == present[f]);
            /* Asking for a known feature leaves no code, even when the zone lacks it or is null. */
            CHECK_ROW(row->kind, OrvoGetLastError() == 0);
            /* Feature 3 is beyond the three there are: the answer is false too, but with code 1,
               which tells an unknown feature from an absent one. */
            CHECK_ROW(row->kind, !OrvoZoneHasFeature(row->zone, 3) && failedWith(1));
            CHECK_ROW(row->kind, OrvoGetZoneFeatures(row->zone, NULL) == 0);
        }
    }
    CHECK(OrvoGetZoneFeaturesCount() == 3);

    {
        /* Up to and including the first absent feature, for a cardio zone. */
        const HasFeaturesRow rows[] = {
            {{0, 2, 1}, 3, 2, 0}, {{0, 1}, 2, 2, 0},    {{1, 0, 1, 0}, 4, 4, 0},
            {{2}, 1, 1, 0},       {{0, 7, 1}, 3, 2, 1}, {{0}, 0, 0, 0},
        };
        for (size_t i = 0; i < COUNT_OF(rows); ++i) {
            OrvoSetLastError(0);
            /* For the cardio zone, {0, 2, 1} gives 2: 0 is present, 2 is absent and ends the
               search. {0, 7, 1} also gives 2, but the unknown 7 leaves code 1. A count of 0
               examines nothing. */
            CHECK(OrvoZoneHasFeatures(cardioZone, rows[i].asked, rows[i].count) ==
                  rows[i].examined);
            CHECK(failedWith(rows[i].code));
        }
        CHECK(OrvoZoneHasFeatures(cardioZone, NULL, 3) == 0);
    }
}

/* ---- Zone values ---- */

static void testZoneValues(void) {
    Walk walk;
    const void* collection = capi_fixture_zone_collection();
    const void* limit = NULL;
    const void* bound = NULL;
    const void* effect = NULL;
    const void* consumption = NULL;
    /* 9 is a value none of the reads should give, so an output left unwritten can't pass for a
       result. */
    unsigned activity = 9;
    unsigned heartrateEffect = 9;
    OrvoDuration inside;
    /* The collection's order is relied on below: item 0 is the heart-rate zone, 1 the energy zone,
       2 the activity zone. */
    memset(&walk, 0, sizeof walk);
    OrvoIterateZoneCollection(collection, walkStep, &walk);

    /* The heart-rate zone: its limit, effect and time inside. */
    CHECK(OrvoGetZoneHeartrateLimit(walk.seen[0], &limit));
    /* The limit's handle is only borrowed from the zone, and its bounds are handles again, turned
       into beats by the fixture's helper. */
    CHECK(OrvoGetLimitHeartrateLow(limit, &bound) && capi_fixture_heartrate_bpm(bound) == 100);
    CHECK(OrvoGetLimitHeartrateHigh(limit, &bound) && capi_fixture_heartrate_bpm(bound) == 120);
    CHECK(OrvoGetHeartrateZoneEffect(walk.seen[0], &effect));
    /* The effect is an optional: the getter above gives its handle, and this call reads the value,
       so an absent effect would fail here and not there. */
    CHECK(OrvoGetOptionalHeartrateZoneEffect(effect, &heartrateEffect) && heartrateEffect == 1);
    CHECK(OrvoGetZoneInside(walk.seen[0], &inside) && inside.minutes == 5 && inside.hours == 0);

    /* The energy zone and the activity zones. */
    CHECK(OrvoGetZoneConsumption(walk.seen[1], &consumption));
    CHECK(capi_fixture_consumption_calories(consumption) == 300);
    CHECK(OrvoGetActivityZoneEffect(walk.seen[2], &activity) && activity == 1);
    CHECK(OrvoGetActivityZoneEffect(capi_fixture_activity_zone(0), &activity) && activity == 0);
    activity = 9;
    /* A zone made with 7 has no effect to give: the getter fails with 3 and must leave the output
       alone, so activity is set to 9 first and checked after. */
    CHECK(!OrvoGetActivityZoneEffect(capi_fixture_activity_zone(7), &activity) && failedWith(3));
    CHECK(activity == 9);

    /* A value of a feature the zone lacks: 3 to read, 1 to set. */
    {
        const void* band = capi_fixture_heartrate_limit(90, 95);
        CHECK(!OrvoGetZoneHeartrateLimit(walk.seen[2], &limit) && failedWith(3));
        /* The cast only takes off the const that the setter's parameter lacks. The setter refuses
           the zone, so the fixture's object is not changed. */
        CHECK(!OrvoSetZoneHeartrateLimit((void*)walk.seen[2], &band) && failedWith(1));
        CHECK(!OrvoGetHeartrateZoneEffect(walk.seen[1], &effect) && failedWith(3));
        CHECK(!OrvoGetZoneConsumption(walk.seen[0], &consumption) && failedWith(3));
        CHECK(!OrvoGetActivityZoneEffect(walk.seen[0], &activity) && failedWith(3));
    }

    /* Null arguments, including a pointed null limit. */
    {
        /* The limit setter takes the address of a handle, so null can come in two ways: no
           address, or the address of a null handle. Both are tried and give code 1. */
        const void* none = NULL;
        CHECK(!OrvoGetZoneInside(NULL, &inside) && failedWith(1));
        CHECK(!OrvoGetZoneInside(walk.seen[0], NULL) && failedWith(1));
        CHECK(!OrvoSetZoneInside(NULL, &inside) && failedWith(1));
        CHECK(!OrvoGetZoneHeartrateLimit(walk.seen[0], NULL) && failedWith(1));
        CHECK(!OrvoSetZoneHeartrateLimit((void*)walk.seen[0], NULL) && failedWith(1));
        CHECK(!OrvoSetZoneHeartrateLimit((void*)walk.seen[0], &none) && failedWith(1));
        CHECK(!OrvoGetHeartrateZoneEffect(NULL, &effect) && failedWith(1));
        CHECK(!OrvoGetZoneConsumption(NULL, &consumption) && failedWith(1));
        CHECK(!OrvoGetActivityZoneEffect(walk.seen[2], NULL) && failedWith(1));
    }
}

/* Times inside a mutable zone: what a duration accepts, and what it does
   not (the zone unchanged). */
typedef struct InsideRow {
    /* In the order days, hours, minutes, seconds, milliseconds. */
    OrvoDuration set;
    bool accepted;
} InsideRow;

/* Follows one zone made from nothing through its time, its limit and a copy, then shows that the
   target-zone copy and delete entries leave zones of other kinds alone. */
static void testMutableZones(void) {
    /* The first row holds the highest accepted hours, minutes, seconds and milliseconds. Each
       later row puts just one field one past its top: 24 hours, 60 minutes, 60 seconds, 1000
       milliseconds. */
    static const InsideRow rows[] = {
        {{2, 23, 59, 59, 999}, true}, {{0, 24, 0, 0, 0}, false},   {{0, 1, 60, 0, 0}, false},
        {{0, 1, 0, 60, 0}, false},    {{0, 1, 0, 0, 1000}, false},
    };
    /* Copying null is the way to make a new zone: it starts with the heart-rate feature alone and
       a time inside of zero. */
    void* zone = OrvoCopyZone(NULL);
    const void* limit = NULL;
    const void* bound = NULL;
    OrvoDuration inside;
    CHECK(zone != NULL);
    if (!zone)
        return;
    CHECK(OrvoZoneHasHeartrateFeature(zone));
    CHECK(OrvoGetZoneFeatureCount(zone) == 1);
    CHECK(OrvoGetZoneInside(zone, &inside) && inside.days == 0 && inside.hours == 0 &&
          inside.minutes == 0 && inside.seconds == 0 && inside.milliseconds == 0);
    for (size_t i = 0; i < COUNT_OF(rows); ++i) {
        OrvoSetLastError(0);
        /* A refused duration must not be taken in part: {0, 24, 0, 0, 0} leaves the days at 2 and
           the hours at 23. */
        CHECK(OrvoSetZoneInside(zone, &rows[i].set) == rows[i].accepted);
        CHECK(failedWith(rows[i].accepted ? 0 : 1));
        /* The accepted row comes first; every later one leaves it. */
        CHECK(OrvoGetZoneInside(zone, &inside) && inside.days == 2 && inside.hours == 23 &&
              inside.milliseconds == 999);
    }

    {
        const void* band = capi_fixture_heartrate_limit(130, 150);
        void* copy;
        CHECK(OrvoSetZoneHeartrateLimit(zone, &band));
        /* Taken after the limit of 130 to 150 is set and before the original is changed, so it
           should keep 130. */
        copy = OrvoCopyZone(zone);
        /* The copy is a zone of its own. */
        band = capi_fixture_heartrate_limit(60, 70);
        CHECK(OrvoSetZoneHeartrateLimit(zone, &band));
        CHECK(OrvoGetZoneHeartrateLimit(copy, &limit));
        CHECK(OrvoGetLimitHeartrateLow(limit, &bound) && capi_fixture_heartrate_bpm(bound) == 130);
        /* The copy carries the time inside as well: the 2 days come from the accepted row of the
           loop above. */
        CHECK(OrvoGetZoneInside(copy, &inside) && inside.days == 2);
        OrvoDeleteMutableZone(copy);
    }

    /* Zones of other kinds are no target zones: no copy, no delete. */
    {
        Walk walk;
        const void* collection = capi_fixture_zone_collection();
        memset(&walk, 0, sizeof walk);
        OrvoIterateZoneCollection(collection, walkStep, &walk);
        OrvoSetLastError(0);
        /* This zone has a heart rate like a target zone, yet is refused: the entry goes by the
           kind of zone, not by its features. */
        CHECK(OrvoCopyZone(walk.seen[0]) == NULL && failedWith(1));
        CHECK(OrvoCopyZone(capi_fixture_activity_zone(1)) == NULL && failedWith(1));
        /* These handles belong to the fixture's collection. The delete entry must leave them
           alone, which the reads below confirm. */
        OrvoDeleteMutableZone((void*)walk.seen[0]);
        OrvoDeleteMutableZone((void*)walk.seen[2]);
        OrvoDeleteMutableZone(NULL);
        /* Still there to be read. */
        CHECK(OrvoGetZoneInside(walk.seen[0], &inside) && inside.minutes == 5);
        CHECK(OrvoGetZoneCollectionSize(collection) == 3);
    }
    /* The copy was deleted in its own block; the original ends here, after its last use. */
    OrvoDeleteMutableZone(zone);
}

/* Copies a target from the fixture and one from null, and reads both back through the list and
   limit entries. */
static void testZoneTargets(void) {
    const void* fixture = capi_fixture_zone_target();
    void* copy = OrvoCopyZoneTarget(fixture);
    /* Null gives an empty target, not a null handle; its list of zones is there and has size 0. */
    void* empty = OrvoCopyZoneTarget(NULL);
    const void* zones = NULL;
    const void* minimum = NULL;
    Walk walk;
    CHECK(copy != NULL && empty != NULL);
    CHECK(OrvoGetTargetZones(copy, &zones) && OrvoGetZoneZonesCount(zones) == 3);
    CHECK(OrvoGetTargetZoneHeartrateMinimum(copy, &minimum));
    CHECK(capi_fixture_heartrate_bpm(minimum) == 90);
    memset(&walk, 0, sizeof walk);
    CHECK(OrvoIterateZoneZones(zones, walkStep, &walk) == 3);
    {
        /* Each passed zone is a heart-rate zone with its limit. */
        const void* limit = NULL;
        const void* bound = NULL;
        /* The last of the three zones: its upper bound of 160 shows that the copy brought the
           limits along. */
        CHECK(OrvoGetZoneFeatureCount(walk.seen[2]) == 1);
        CHECK(OrvoGetZoneHeartrateLimit(walk.seen[2], &limit));
        CHECK(OrvoGetLimitHeartrateHigh(limit, &bound) && capi_fixture_heartrate_bpm(bound) == 160);
        /* A target's own zone copies like any target zone. */
        {
            /* A zone inside a target is of the kind OrvoCopyZone takes, unlike the collection's
               zones in testMutableZones. */
            void* zone = OrvoCopyZone(walk.seen[1]);
            CHECK(zone != NULL);
            OrvoDeleteMutableZone(zone);
        }
    }
    CHECK(OrvoGetTargetZones(empty, &zones) && OrvoGetZoneZonesCount(zones) == 0);
    OrvoSetLastError(0);
    CHECK(!OrvoGetTargetZones(NULL, &zones) && failedWith(1));
    CHECK(!OrvoGetTargetZones(copy, NULL) && failedWith(1));
    CHECK(!OrvoGetTargetZoneHeartrateMinimum(NULL, &minimum) && failedWith(1));
    OrvoDeleteZoneTarget(copy);
    OrvoDeleteZoneTarget(empty);
    /* Deleting null does nothing, so a caller need not test the handle first. */
    OrvoDeleteZoneTarget(NULL);
}

/* ---- Cardio programs ---- */

static void testCardio(void) {
    /* The argument sets the program's status: the two programs read back as 1 and 0 below. */
    const void* on = capi_fixture_cardio_program(1);
    const void* off = capi_fixture_cardio_program(0);
    OrvoDuration duration;
    unsigned goal = 0, exercises = 0;
    /* Starts at 9, so that the status 0 of the switched-off program must really have been written. */
    unsigned char status = 9;
    const void* consumption = NULL;
    const void* zones = NULL;
    Walk walk;
    CHECK(OrvoGetCardioProgramDuration(on, &duration) && duration.minutes == 45 &&
          duration.hours == 0);
    CHECK(OrvoGetCardioProgramGoal(on, &goal) && goal == 2);
    CHECK(OrvoGetCardioProgramExerciseCount(on, &exercises) && exercises == 5);
    CHECK(OrvoGetCardioProgramConsumption(on, &consumption));
    CHECK(capi_fixture_consumption_calories(consumption) == 1200);
    CHECK(OrvoGetCardioProgramStatus(on, &status) && status == 1);
    /* Switched off is still an answer. */
    CHECK(OrvoGetCardioProgramStatus(off, &status) && status == 0);

    CHECK(OrvoGetCardioProgramZones(on, &zones));
    memset(&walk, 0, sizeof walk);
    CHECK(OrvoIterateCardioZones(zones, walkStep, &walk) == 2);
    /* The expected values grow with the index: 200 calories and 10 minutes for the first zone, 400
       and 20 for the second, so swapped zones would fail. */
    for (unsigned i = 0; i < 2; ++i) {
        OrvoDuration inside;
        /* A cardio zone answers to the general zone entries with two of the three features, and
           its consumption and time are read by those same entries. */
        CHECK(OrvoZoneHasHeartrateFeature(walk.seen[i]));
        CHECK(OrvoZoneHasConsumptionFeature(walk.seen[i]));
        CHECK(!OrvoZoneHasActivityFeature(walk.seen[i]));
        CHECK(OrvoGetZoneConsumption(walk.seen[i], &consumption));
        CHECK(capi_fixture_consumption_calories(consumption) == 200 * (i + 1));
        /* One time inside, whichever way the zone is reached. */
        CHECK(OrvoGetZoneInside(walk.seen[i], &inside) && inside.minutes == 10 * (i + 1));
    }

    OrvoSetLastError(0);
    CHECK(!OrvoGetCardioProgramZones(NULL, &zones) && failedWith(1));
    CHECK(!OrvoGetCardioProgramDuration(on, NULL) && failedWith(1));
    CHECK(!OrvoGetCardioProgramGoal(NULL, &goal) && failedWith(1));
    CHECK(!OrvoGetCardioProgramExerciseCount(on, NULL) && failedWith(1));
    CHECK(!OrvoGetCardioProgramConsumption(NULL, &consumption) && failedWith(1));
    CHECK(!OrvoGetCardioProgramStatus(on, NULL) && failedWith(1));
}

/* ---- Aptrix and Calmur tests ---- */

static void testFitnessTests(void) {
    /* Holds the handles of one list at a time; the Aptrix reads must be done before the walk over
       the Calmur tests replaces them. */
    Walk walk;
    OrvoDate date;
    OrvoTime time;
    const void* optional = NULL;
    unsigned char byte = 0;
    OrvoDuration result;

    memset(&walk, 0, sizeof walk);
    CHECK(OrvoIterateAptrixCollection(capi_fixture_aptrix_tests(), walkStep, &walk) == 2);
    CHECK(OrvoGetAptrixDate(walk.seen[0], &date) && date.year == 2026 && date.month == 5 &&
          date.day == 1);
    /* The time is an optional: this getter succeeds whether or not there is a time, and
       OrvoGetOptionalTime tells the two apart. */
    CHECK(OrvoGetAptrixTime(walk.seen[0], &optional));
    CHECK(OrvoGetOptionalTime(optional, &time) && time.hour == 7 && time.minute == 30);
    CHECK(OrvoGetAptrixVO2Max(walk.seen[0], &byte) && byte == 48);
    CHECK(OrvoGetAptrixHrMaxp(walk.seen[0], &optional));
    CHECK(OrvoGetOptionalBpm(optional, &byte) && byte == 188);
    /* Without a maximum heart rate or a time: handles to empty optionals. */
    CHECK(OrvoGetAptrixHrMaxp(walk.seen[1], &optional));
    /* Cleared after the handle has been fetched, so the code 3 is due to reading the empty
       optional. */
    OrvoSetLastError(0);
    CHECK(!OrvoGetOptionalBpm(optional, &byte) && failedWith(3));
    CHECK(OrvoGetAptrixTime(walk.seen[1], &optional));
    CHECK(!OrvoGetOptionalTime(optional, &time) && failedWith(3));
    /* The second test lacks the two optional values, but its VO2Max is still read. */
    CHECK(OrvoGetAptrixVO2Max(walk.seen[1], &byte) && byte == 50);

    memset(&walk, 0, sizeof walk);
    CHECK(OrvoIterateCalmurCollection(capi_fixture_calmur_tests(), walkStep, &walk) == 2);
    CHECK(OrvoGetCalmurDate(walk.seen[0], &date) && date.day == 3);
    CHECK(OrvoGetCalmurTime(walk.seen[0], &optional));
    CHECK(OrvoGetOptionalTime(optional, &time) && time.hour == 22 && time.minute == 15);
    CHECK(OrvoGetCalmurHeartrate(walk.seen[0], &byte) && byte == 65);
    /* The result is kept to the millisecond: 4 minutes, 30 seconds and 250 milliseconds come back
       unrounded. */
    CHECK(OrvoGetCalmurResult(walk.seen[0], &result) && result.minutes == 4 &&
          result.seconds == 30 && result.milliseconds == 250);
    CHECK(OrvoGetCalmurHeartrate(walk.seen[1], &byte) && byte == 58);

    OrvoSetLastError(0);
    CHECK(!OrvoGetAptrixDate(NULL, &date) && failedWith(1));
    CHECK(!OrvoGetAptrixTime(walk.seen[0], NULL) && failedWith(1));
    CHECK(!OrvoGetAptrixVO2Max(NULL, &byte) && failedWith(1));
    CHECK(!OrvoGetAptrixHrMaxp(NULL, &optional) && failedWith(1));
    CHECK(!OrvoGetCalmurDate(walk.seen[0], NULL) && failedWith(1));
    CHECK(!OrvoGetCalmurTime(NULL, &optional) && failedWith(1));
    CHECK(!OrvoGetCalmurHeartrate(walk.seen[0], NULL) && failedWith(1));
    CHECK(!OrvoGetCalmurResult(NULL, &result) && failedWith(1));
}

/* ---- Varnel programs ---- */

static void testVarnelReads(void) {
    /* The program has three parts, read in turn below: the result under way, the target and the
       log of earlier results. */
    const void* program = capi_fixture_varnel_program();
    const void* ongoing = NULL;
    const void* target = NULL;
    const void* consumption = NULL;
    const void* zones = NULL;
    OrvoDuration duration;
    OrvoDate date;
    unsigned tag = 0;
    Walk walk;
    /* The result handle stays in use to the end of this test, for the null-output checks as well. */
    CHECK(OrvoGetVarnelProgramOngoing(program, &ongoing));
    CHECK(OrvoGetVarnelResultTag(ongoing, &tag) && tag == 7);
    CHECK(OrvoGetVarnelResultStartDate(ongoing, &date) && date.day == 10 && date.month == 5);
    CHECK(OrvoGetVarnelResultEndDate(ongoing, &date) && date.day == 12);
    CHECK(OrvoGetVarnelResultDuration(ongoing, &duration) && duration.minutes == 30);
    CHECK(OrvoGetVarnelResultConsumption(ongoing, &consumption));
    /* Differs from the target's 500, so a read that mixed up the result and the target would fail. */
    CHECK(capi_fixture_consumption_calories(consumption) == 700);
    CHECK(OrvoGetVarnelResultZones(ongoing, &zones) && OrvoGetVarnelZonesCount(zones) == 2);

    CHECK(OrvoGetVarnelProgramTarget(program, &target));
    CHECK(OrvoGetVarnelTargetTag(target, &tag) && tag == 7);
    CHECK(OrvoGetVarnelTargetDuration(target, &duration) && duration.hours == 1);
    CHECK(OrvoGetVarnelTargetConsumption(target, &consumption));
    CHECK(capi_fixture_consumption_calories(consumption) == 500);

    /* The log in the unit's order; its zones are heart-rate zones only. */
    {
        const void* log = varnelLogList();
        memset(&walk, 0, sizeof walk);
        CHECK(OrvoIterateVarnelLog(log, walkStep, &walk) == 2);
        /* The first test read tag 7 from the result under way; 6 here shows that the log is a list
           of its own. */
        CHECK(OrvoGetVarnelResultTag(walk.seen[1], &tag) && tag == 6);
        /* Must come before the Walk is zeroed, since the result's handle lives only in walk.seen. */
        CHECK(OrvoGetVarnelResultZones(walk.seen[1], &zones));
        memset(&walk, 0, sizeof walk);
        CHECK(OrvoIterateVarnelZones(zones, walkStep, &walk) == 2);
        /* One feature, where a cardio zone has two: Varnel zones have no consumption of their own. */
        CHECK(OrvoGetZoneFeatureCount(walk.seen[0]) == 1);
        CHECK(OrvoZoneHasHeartrateFeature(walk.seen[0]));
    }

    /* From here on each call has one null, either the handle or the output, so each getter is seen
       to refuse one of them with code 1. failedWith clears the code between the calls. */
    OrvoSetLastError(0);
    CHECK(!OrvoGetVarnelLog(NULL, &zones) && failedWith(1));
    CHECK(!OrvoGetVarnelProgramOngoing(program, NULL) && failedWith(1));
    CHECK(!OrvoGetVarnelProgramTarget(NULL, &target) && failedWith(1));
    CHECK(!OrvoGetVarnelTargetZones(NULL, &zones) && failedWith(1));
    CHECK(!OrvoGetVarnelResultZones(ongoing, NULL) && failedWith(1));
    CHECK(!OrvoGetVarnelTargetDuration(target, NULL) && failedWith(1));
    CHECK(!OrvoGetVarnelResultDuration(NULL, &duration) && failedWith(1));
    CHECK(!OrvoGetVarnelTargetConsumption(NULL, &consumption) && failedWith(1));
    CHECK(!OrvoGetVarnelResultConsumption(ongoing, NULL) && failedWith(1));
    CHECK(!OrvoGetVarnelTargetTag(NULL, &tag) && failedWith(1));
    CHECK(!OrvoGetVarnelResultTag(ongoing, NULL) && failedWith(1));
    CHECK(!OrvoGetVarnelResultStartDate(NULL, &date) && failedWith(1));
    CHECK(!OrvoGetVarnelResultEndDate(ongoing, NULL) && failedWith(1));
}

/* Builds a program the way a C client would: zones into a list, the list into a target, the target
   and a result into the program. Each step checks that the receiver keeps a copy, so the client's
   objects can be changed or deleted afterwards. */
static void testVarnelBuilding(void) {
    /* The copy entries given null make the four empty objects to start from. */
    void* program = OrvoCopyVarnelProgram(NULL);
    void* zones = OrvoCopyVarnelZones(NULL);
    void* target = OrvoCopyVarnelTarget(NULL);
    void* result = OrvoCopyVarnelResult(NULL);
    const void* log = NULL;
    const void* held = NULL;
    const void* heldZones = NULL;
    unsigned tag = 0;
    CHECK(program && zones && target && result);
    /* The rest works on all four objects, so it is pointless without them; the failure has already
       been counted above. */
    if (!program || !zones || !target || !result)
        return;

    /* An empty program: an empty log, nothing under way, no target. */
    CHECK(OrvoGetVarnelLog(program, &log) && OrvoGetVarnelLogSize(log) == 0);
    OrvoSetLastError(0);
    /* A program without a target or a result refuses with 3 at the getter itself, rather than
       giving a handle to an empty optional as the Aptrix entries do. */
    CHECK(!OrvoGetVarnelProgramTarget(program, &held) && failedWith(3));
    CHECK(!OrvoGetVarnelProgramOngoing(program, &held) && failedWith(3));

    /* Three zones from three kinds of source; a cardio zone is refused. */
    {
        Walk walk;
        /* The first source is a new zone, which gets its limit below before it is added. */
        void* made = OrvoCopyVarnelZone(NULL);
        void* copied;
        const void* cardio;
        const void* none = NULL;
        const void* band = capi_fixture_heartrate_limit(100, 120);
        const void* fixtureZones = varnelTargetZonesList();
        memset(&walk, 0, sizeof walk);
        OrvoIterateVarnelZones(fixtureZones, walkStep, &walk);
        CHECK(OrvoSetZoneHeartrateLimit(made, &band));
        /* The second fixture zone goes in by way of a copy, the first directly by its borrowed
           handle. */
        copied = OrvoCopyVarnelZone(walk.seen[1]);
        /* The entry takes the address of the handle, as the other setters for objects do, hence
           the cast of &made. */
        CHECK(OrvoAddVarnelZone(zones, (const void* const*)&made));
        CHECK(OrvoAddVarnelZone(zones, &walk.seen[0]));
        CHECK(OrvoAddVarnelZone(zones, (const void* const*)&copied));
        /* Only now may the Walk be reused: the Varnel handles in it have been added or copied. */
        memset(&walk, 0, sizeof walk);
        OrvoIterateCardioZones(cardioZonesList(), walkStep, &walk);
        cardio = walk.seen[0];
        OrvoSetLastError(0);
        CHECK(!OrvoAddVarnelZone(zones, &cardio) && failedWith(1));
        CHECK(!OrvoAddVarnelZone(zones, &none) && failedWith(1));
        CHECK(!OrvoAddVarnelZone(zones, NULL) && failedWith(1));
        CHECK(!OrvoAddVarnelZone(NULL, (const void* const*)&made) && failedWith(1));
        /* Still the three zones added above: the four refused calls, for a cardio zone, a null
           handle, a null address and a null list, changed nothing. */
        CHECK(OrvoGetVarnelZonesCount(zones) == 3);
        CHECK(OrvoCopyVarnelZone(cardio) == NULL && failedWith(1));
        /* Only Varnel zones end here; a cardio zone the library keeps stays. */
        OrvoDeleteMutableVarnelZone((void*)cardio);
        /* Reading the zone shows that the delete entry just called has left it alone. */
        CHECK(OrvoZoneHasConsumptionFeature(cardio));
        /* The list keeps zones of its own: these two can go now, and it still counts three when it
           is put into the target. */
        OrvoDeleteMutableVarnelZone(made);
        OrvoDeleteMutableVarnelZone(copied);
        OrvoDeleteMutableVarnelZone(NULL);
    }

    /* A target of the three zones, read back. */
    {
        const void* zonesHandle = zones;
        const void* none = NULL;
        OrvoDuration hour = {0, 1, 0, 0, 0};
        /* 24 hours is one past the top, the same bound as for a zone's time inside. */
        OrvoDuration badHour = {0, 24, 0, 0, 0};
        OrvoDuration duration;
        unsigned const seven = 7;
        const void* energy = capi_fixture_consumption(450);
        const void* consumption = NULL;
        /* The zones are set before the list is deleted further down; heldZones is then the
           target's own list, not the client's. */
        CHECK(OrvoSetVarnelTargetZones(target, &zonesHandle));
        CHECK(OrvoSetVarnelTargetDuration(target, &hour));
        OrvoSetLastError(0);
        CHECK(!OrvoSetVarnelTargetDuration(target, &badHour) && failedWith(1));
        CHECK(OrvoSetVarnelTargetConsumption(target, &energy));
        CHECK(OrvoSetVarnelTargetTag(target, &seven));
        /* The refused calls in this group must leave the target as it was, which the reads below
           confirm: 3 zones, 1 hour, 450 calories. */
        CHECK(!OrvoSetVarnelTargetZones(target, &none) && failedWith(1));
        CHECK(!OrvoSetVarnelTargetConsumption(target, NULL) && failedWith(1));
        CHECK(!OrvoSetVarnelTargetConsumption(target, &none) && failedWith(1));
        CHECK(!OrvoSetVarnelTargetTag(target, NULL) && failedWith(1));
        CHECK(!OrvoSetVarnelTargetDuration(NULL, &hour) && failedWith(1));
        CHECK(OrvoGetVarnelTargetZones(target, &heldZones));
        CHECK(OrvoGetVarnelZonesCount(heldZones) == 3);
        CHECK(OrvoGetVarnelTargetDuration(target, &duration) && duration.hours == 1);
        CHECK(OrvoGetVarnelTargetConsumption(target, &consumption));
        CHECK(capi_fixture_consumption_calories(consumption) == 450);
        /* The zones were copied: the list may go. */
        OrvoDeleteVarnelZones(zones);
        CHECK(OrvoGetVarnelZonesCount(heldZones) == 3);
    }

    /* Into the program: present afterwards, and a copy of the client's. */
    {
        /* Separate handle variables, because the program's setters take the address of a const
           handle. */
        const void* targetHandle = target;
        const void* resultHandle = result;
        const void* none = NULL;
        unsigned const eight = 8;
        CHECK(OrvoSetVarnelProgramTarget(program, &targetHandle));
        CHECK(OrvoGetVarnelProgramTarget(program, &held));
        /* A handle of its own is the first sign of a copy; the tag change below proves it. */
        CHECK(held != target);
        /* Changes the client's target only. The program's copy must still read 7, the tag it had
           when it was set. */
        CHECK(OrvoSetVarnelTargetTag(target, &eight));
        CHECK(OrvoGetVarnelTargetTag(held, &tag) && tag == 7);
        /* The copy goes down to the zones: the client's list has been deleted by now, and the
           program's target still has three. */
        CHECK(OrvoGetVarnelTargetZones(held, &heldZones) &&
              OrvoGetVarnelZonesCount(heldZones) == 3);
        /* A second target replaces the first. */
        CHECK(OrvoSetVarnelProgramTarget(program, &targetHandle));
        /* Fetched anew, since the earlier handle was to the target that has just been replaced.
           The tag is 8 now because the client's target was changed in between. */
        CHECK(OrvoGetVarnelProgramTarget(program, &held));
        CHECK(OrvoGetVarnelTargetTag(held, &tag) && tag == 8);

        CHECK(OrvoSetVarnelProgramOngoing(program, &resultHandle));
        CHECK(OrvoGetVarnelProgramOngoing(program, &held) && held != result);
        OrvoSetLastError(0);
        /* Again both forms of null, the address and the handle behind it, and then a null program. */
        CHECK(!OrvoSetVarnelProgramOngoing(program, &none) && failedWith(1));
        CHECK(!OrvoSetVarnelProgramTarget(program, NULL) && failedWith(1));
        CHECK(!OrvoSetVarnelProgramTarget(program, &none) && failedWith(1));
        CHECK(!OrvoSetVarnelProgramOngoing(NULL, &resultHandle) && failedWith(1));
        CHECK(!OrvoSetVarnelProgramTarget(NULL, &targetHandle) && failedWith(1));
    }

    /* A copy of the built program holds its own target. */
    {
        void* copy = OrvoCopyVarnelProgram(program);
        /* The handle is the copy's, so its tag is read before the copy is deleted. */
        CHECK(OrvoGetVarnelProgramTarget(copy, &held));
        CHECK(OrvoGetVarnelTargetTag(held, &tag) && tag == 8);
        OrvoDeleteVarnelProgram(copy);
    }

    /* The zones are not deleted here: their list already ended in the target block above, and a
       second delete would hit a dead handle. */
    OrvoDeleteVarnelResult(result);
    OrvoDeleteVarnelTarget(target);
    OrvoDeleteVarnelProgram(program);
    OrvoDeleteVarnelProgram(NULL);
    OrvoDeleteVarnelTarget(NULL);
    OrvoDeleteVarnelResult(NULL);
    OrvoDeleteVarnelZones(NULL);
}

/* ---- Strength workouts, exercises and results ---- */

typedef struct RepetitionsRow {
    /* Passed on unchecked to a fresh limit object; whether the pair is accepted is for the
       exercise to say. */
    unsigned low, high;
    bool accepted;
} RepetitionsRow;

/* One weight in kilograms and whether an exercise takes it. */
typedef struct WeightRow {
    double kilograms;
    bool accepted;
} WeightRow;

/* Starts at 9999, a length no name here has, so a failed read can't be taken for an expected
   length such as 0 or 64. */
static unsigned nameLength(const void* string) {
    unsigned length = 9999;
    CHECK(OrvoGetStringLength(string, &length));
    return length;
}

/* Tries the bounds of an exercise's repetitions, sets and weight, and checks after each refusal
   that the last accepted value is still there. */
static void testStrengthExercises(void) {
    /* The refused rows are a low above the high and a high of 255. 254 is the top, an equal low
       and high is a valid range, and so is 0 to 0. */
    static const RepetitionsRow repetitions[] = {
        {8, 12, true}, {12, 8, false}, {5, 255, false}, {254, 254, true}, {0, 0, true},
    };
    /* The top lies between 29726.1 kg, which is 65534.83 lb, and 29726.2 kg, which is 65535.05 lb.
       Minus zero is taken, as it compares equal to zero. */
    static const WeightRow weights[] = {
        {0.0, true}, {29726.1, true}, {29726.2, false}, {-1.0, false}, {-0.0, true},
    };
    void* exercise = OrvoCreateStrengthExercise();
    const void* limit = NULL;
    const void* weight = NULL;
    unsigned value = 0;
    double kilograms = 0.0;
    CHECK(exercise != NULL);
    if (!exercise)
        return;

    /* The last accepted row. The table must begin with an accepted one, or the first comparison
       would have nothing to compare with. */
    const RepetitionsRow* kept = NULL;
    for (size_t i = 0; i < COUNT_OF(repetitions); ++i) {
        void* given = OrvoCopyLimitCount(NULL);
        unsigned low = 99, high = 99;
        OrvoSetMutableLimitCountLow(given, &repetitions[i].low);
        OrvoSetMutableLimitCountHigh(given, &repetitions[i].high);
        /* Cleared only after the limit object has been filled, so the code checked below is the
           exercise setter's. */
        OrvoSetLastError(0);
        CHECK(OrvoSetStrengthExerciseRepetitions(exercise, given) == repetitions[i].accepted);
        CHECK(failedWith(repetitions[i].accepted ? 0 : 1));
        CHECK(OrvoGetStrengthExerciseRepetitions(exercise, &limit));
        CHECK(OrvoGetLimitCountLow(limit, &low) && OrvoGetLimitCountHigh(limit, &high));
        /* A refused limit leaves the last accepted one. */
        if (repetitions[i].accepted)
            kept = &repetitions[i];
        /* After the refused {12, 8} and {5, 255} this still reads 8 and 12, from the first row;
           after {254, 254} it reads 254 twice. */
        CHECK(kept && low == kept->low && high == kept->high);
        /* The exercise has taken the values over, so the limit object is deleted on each pass,
           accepted or not. */
        OrvoDeleteMutableLimitCount(given);
    }

    CHECK(OrvoSetStrengthExerciseSets(exercise, 254));
    OrvoSetLastError(0);
    /* 255 is refused just as for repetitions, and the next read shows that 254 was kept. */
    CHECK(!OrvoSetStrengthExerciseSets(exercise, 255) && failedWith(1));
    CHECK(OrvoGetStrengthExerciseSets(exercise, &value) && value == 254);

    for (size_t i = 0; i < COUNT_OF(weights); ++i) {
        OrvoSetLastError(0);
        CHECK(OrvoSetStrengthExerciseWeight(exercise, weights[i].kilograms) == weights[i].accepted);
        CHECK(failedWith(weights[i].accepted ? 0 : 1));
        CHECK(OrvoGetStrengthExerciseWeight(exercise, &weight));
        CHECK(OrvoGetWeightKilograms(weight, &kilograms));
        /* Only accepted weights are compared, and exactly: kilograms set on an exercise come back
           as the same double. */
        if (weights[i].accepted)
            CHECK(kilograms == weights[i].kilograms);
    }
    /* Set again because the loop ended on minus zero. The NaN and the infinity that follow must
       leave this weight for the check in pounds. */
    CHECK(OrvoSetStrengthExerciseWeight(exercise, 29726.1));
    CHECK(!OrvoSetStrengthExerciseWeight(exercise, NAN) && failedWith(1));
    CHECK(!OrvoSetStrengthExerciseWeight(exercise, INFINITY) && failedWith(1));
    /* The weight handle fetched in the loop still shows the exercise's present weight. The
       variable kilograms takes the pounds here: 29726.1 * 2.20462262 is 65534.83. */
    CHECK(OrvoGetWeightPounds(weight, &kilograms) && fabs(kilograms - 65534.83) < 0.01);

    OrvoSetLastError(0);
    CHECK(!OrvoSetStrengthExerciseRepetitions(exercise, NULL) && failedWith(1));
    CHECK(!OrvoSetStrengthExerciseSets(NULL, 1) && failedWith(1));
    CHECK(!OrvoSetStrengthExerciseWeight(NULL, 1.0) && failedWith(1));
    CHECK(!OrvoGetStrengthExerciseSets(exercise, NULL) && failedWith(1));
    CHECK(!OrvoGetStrengthExerciseRepetitions(NULL, &limit) && failedWith(1));
    CHECK(!OrvoGetStrengthExerciseWeight(exercise, NULL) && failedWith(1));
    OrvoDeleteStrengthExercise(exercise);
    OrvoDeleteStrengthExercise(NULL);
}

/* Names through both kinds of text, on a workout and on an exercise. */
typedef struct NameRow {
    const char* owner;
    /* Narrow text, cut to 64 units; setWide takes UTF-16 units and does not cut. */
    bool (*setName)(void*, const char*);
    bool (*setWide)(void*, const uint16_t*);
    bool (*getName)(const void*, const void**);
} NameRow;

/* Wraps the entry in a function of the pointer type that NameRow holds. */
static bool setWorkoutName(void* o, const char* n) {
    return OrvoSetStrengthWorkoutName(o, n);
}
static bool setExerciseName(void* o, const char* n) {
    return OrvoSetStrengthExerciseName(o, n);
}

/* Runs the same checks on a workout's and an exercise's name: length limits, replacement, refusals
   and, where a UTF-8 locale can be set, text of several bytes per character. */
static void testStrengthNames(void) {
    static const NameRow rows[] = {
        {"workout", setWorkoutName, OrvoSetStrengthWorkoutNameWide, OrvoGetStrengthWorkoutName},
        {"exercise", setExerciseName, OrvoSetStrengthExerciseNameWide, OrvoGetStrengthExerciseName},
    };
    /* 70 characters are six more than the 64 that a narrow name keeps, with one place more for the
       terminator. */
    char seventy[71];
    uint16_t wideSeventy[71];
    memset(seventy, 'a', 70);
    seventy[70] = 0;
    for (unsigned i = 0; i < 70; ++i)
        wideSeventy[i] = (uint16_t)('A' + i % 26);
    wideSeventy[70] = 0;
    for (size_t i = 0; i < COUNT_OF(rows); ++i) {
        const NameRow* row = &rows[i];
        /* Row 0 must stay the workout: the index, not the row, decides what is created here and
           which entry deletes it at the end. */
        void* owner = i == 0 ? OrvoCreateStrengthWorkout(NULL) : OrvoCreateStrengthExercise();
        const void* name = NULL;
        char text[80];
        CHECK_ROW(row->owner, row->getName(owner, &name) && nameLength(name) == 0);
        CHECK_ROW(row->owner, row->setName(owner, seventy));
        /* The name is cut, not refused: 70 characters go in, the setter succeeds and 64 are kept. */
        CHECK_ROW(row->owner, row->getName(owner, &name) && nameLength(name) == 64);
        CHECK_ROW(row->owner, row->setName(owner, "PUSH DAY"));
        /* Zeroed, so that strcmp finds a terminator after the eight characters in any case. */
        memset(text, 0, sizeof text);
        /* The name handle was fetched before this name was set, and it reads the new text: it
           stands for the owner's present name. */
        CHECK_ROW(row->owner, OrvoGetString(name, text) && strcmp(text, "PUSH DAY") == 0);
        /* Wide names are taken whole. */
        CHECK_ROW(row->owner, row->setWide(owner, wideSeventy));
        /* All 70 units are kept, where the narrow setter stopped at 64. */
        CHECK_ROW(row->owner, nameLength(name) == 70);
        OrvoSetLastError(0);
        CHECK_ROW(row->owner, !row->setName(owner, NULL) && failedWith(1));
        CHECK_ROW(row->owner, !row->setWide(NULL, wideSeventy) && failedWith(1));
        CHECK_ROW(row->owner, !row->getName(owner, NULL) && failedWith(1));
        /* Narrow names are read in the current LC_CTYPE encoding, so this part needs a UTF-8
           locale and is skipped on a system without C.UTF-8. */
        if (setlocale(LC_CTYPE, "C.UTF-8")) {
            /* 64 characters are 64 units, whatever their bytes; a pair
               that does not fit whole is left out. */
            char accented[2 * 70 + 1];
            char paired[63 + 4 + 1];
            /* Builds 70 characters of two bytes each, 140 bytes in all. */
            for (unsigned c = 0; c < 70; ++c)
                memcpy(accented + 2 * c, "\xc3\xa9", 2);
            accented[140] = 0;
            /* The limit counts UTF-16 units, not bytes: 64 of the characters are kept, which are
               128 bytes. */
            CHECK_ROW(row->owner, row->setName(owner, accented) && nameLength(name) == 64);
            memset(paired, 'b', 63);
            /* One four-byte character, which takes two UTF-16 units. After 63 letters only one
               unit is free, so it is dropped whole and the length is 63, not 64. */
            memcpy(paired + 63, "\xf0\x9f\x98\x80", 4);
            paired[67] = 0;
            CHECK_ROW(row->owner, row->setName(owner, paired) && nameLength(name) == 63);
            /* The byte 0xFF occurs in no valid UTF-8, so the whole name is refused and the 63
               units set before stay. */
            CHECK_ROW(row->owner, !row->setName(owner, "bad \xff byte") && failedWith(1));
            CHECK_ROW(row->owner, nameLength(name) == 63);
            /* Back to the locale a C program starts in, so that the second row and the later tests
               run as they would without this block. */
            setlocale(LC_CTYPE, "C");
        }
        if (i == 0)
            OrvoDeleteStrengthWorkout(owner);
        else
            OrvoDeleteStrengthExercise(owner);
    }
}

/* Checks how a workout takes its exercises: at most 20, up to the first null handle, as copies and
   in order. It ends with the fixture's own workouts. */
static void testStrengthWorkouts(void) {
    /* 25 exercises, five more than a workout takes, and the null that ends the array. */
    void* exercises[26];
    const void* collection = NULL;
    void* workout;
    unsigned sets = 0;
    Walk walk;
    for (unsigned i = 0; i < 25; ++i) {
        exercises[i] = OrvoCreateStrengthExercise();
        /* Each exercise gets its index as its number of sets, which serves as a mark to check the
           order by. */
        OrvoSetStrengthExerciseSets(exercises[i], i);
    }
    exercises[25] = NULL;

    /* At most 20, copies in order. */
    workout = OrvoCreateStrengthWorkout((const void* const*)exercises);
    CHECK(OrvoGetStrengthWorkoutExerciseCollection(workout, &collection));
    CHECK(OrvoGetStrengthExerciseCollectionSize(collection) == 20);
    memset(&walk, 0, sizeof walk);
    OrvoIterateStrengthExerciseCollection(collection, walkStep, &walk);
    /* A different handle with the same sets: the workout holds a copy, and the copy of exercise 3
       is at place 3. */
    CHECK(walk.seen[3] != exercises[3]);
    CHECK(OrvoGetStrengthExerciseSets(walk.seen[3], &sets) && sets == 3);
    OrvoDeleteStrengthWorkout(workout);

    /* Up to the first null handle. */
    {
        void* saved = exercises[2];
        /* Ends the array early: exercises 0 and 1 go in, and the valid handles after the null are
           not reached. */
        exercises[2] = NULL;
        workout = OrvoCreateStrengthWorkout((const void* const*)exercises);
        CHECK(OrvoGetStrengthWorkoutExerciseCollection(workout, &collection));
        CHECK(OrvoGetStrengthExerciseCollectionSize(collection) == 2);
        OrvoDeleteStrengthWorkout(workout);
        /* Put back, so that the loop at the end deletes this exercise too. */
        exercises[2] = saved;
    }
    /* No array at all gives an empty workout, not a failure. */
    workout = OrvoCreateStrengthWorkout(NULL);
    CHECK(OrvoGetStrengthWorkoutExerciseCollection(workout, &collection));
    CHECK(OrvoGetStrengthExerciseCollectionSize(collection) == 0);
    OrvoSetLastError(0);
    CHECK(!OrvoGetStrengthWorkoutExerciseCollection(NULL, &collection) && failedWith(1));
    CHECK(!OrvoGetStrengthWorkoutExerciseCollection(workout, NULL) && failedWith(1));
    /* Without a monitor nothing is written. */
    CHECK(!OrvoSetStrengthWorkout(NULL, workout, 0) && failedWith(1));
    OrvoDeleteStrengthWorkout(workout);
    OrvoDeleteStrengthWorkout(NULL);
    /* The workouts held copies, so the client still owns the 25 exercises and deletes them itself. */
    for (unsigned i = 0; i < 25; ++i)
        OrvoDeleteStrengthExercise(exercises[i]);

    /* A monitor's workouts by ascending number. */
    {
        const void* name = NULL;
        char text[8];
        memset(&walk, 0, sizeof walk);
        CHECK(OrvoIterateStrengthWorkoutCollection(capi_fixture_strength_workouts(), walkStep,
                                                   &walk) == 2);
        /* The first item has the lowest number, and its name tells which workout that is. */
        CHECK(OrvoGetStrengthWorkoutName(walk.seen[0], &name));
        memset(text, 0, sizeof text);
        CHECK(OrvoGetString(name, text) && strcmp(text, "LEGS") == 0);
    }
}

/* Reads the two results of the fixture, the second one for values that a mix-up with the first
   would get wrong. */
static void testStrengthResults(void) {
    Walk walk;
    /* 99 is none of the expected values, so the index 0 below must have been written. */
    unsigned value = 99;
    OrvoDateTime when;
    memset(&walk, 0, sizeof walk);
    CHECK(OrvoIterateStrengthResultCollection(capi_fixture_strength_results(), walkStep, &walk) ==
          2);
    CHECK(OrvoGetStrengthResultWid(walk.seen[1], &value) && value == 1);
    CHECK(OrvoGetStrengthResultIndex(walk.seen[1], &value) && value == 1);
    CHECK(OrvoGetStrengthResultIndex(walk.seen[0], &value) && value == 0);
    CHECK(OrvoGetStrengthResultStart(walk.seen[0], &when) && when.year == 2026 && when.month == 6 &&
          when.day == 6 && when.hour == 7 && when.minute == 0);
    /* Overwrites the start in the same variable; the minute changes from 0 to 10, which tells the
       two times apart. */
    CHECK(OrvoGetStrengthResultEnd(walk.seen[0], &when) && when.minute == 10 && when.second == 30);
    /* A result is an exercise too. */
    CHECK(OrvoGetStrengthExerciseSets(walk.seen[0], &value) && value == 3);
    OrvoSetLastError(0);
    CHECK(!OrvoGetStrengthResultWid(NULL, &value) && failedWith(1));
    CHECK(!OrvoGetStrengthResultIndex(walk.seen[0], NULL) && failedWith(1));
    CHECK(!OrvoGetStrengthResultStart(NULL, &when) && failedWith(1));
    CHECK(!OrvoGetStrengthResultEnd(walk.seen[0], NULL) && failedWith(1));
}

/* ---- User settings ---- */

typedef struct StampProbe {
    const char* field;
    /* Gives the field with its time around it; stamp then reads that time from the handle. */
    bool (*get)(const void*, const void**);
    bool (*stamp)(const void*, OrvoDateTime*);
} StampProbe;

/* Both heart-rate fields are limited bytes of the same type, so they share this reader of the
   time. */
static bool stampOfLimitedByte(const void* t, OrvoDateTime* d) {
    return OrvoGetTimestampedLimitedBpmTimestamp(t, d);
}

/* Every field's time stays 4 March 2026 05:06:07. */
static void checkStamps(const void* settings, const char* after) {
    /* Eight fields, each with the timestamp entry for its own type; a handle must only go to the
       entry of its row. */
    static const StampProbe probes[] = {
        {"activity", OrvoGetUserActivityLevel, OrvoGetTimestampedEnumActivityLevelTimestamp},
        {"vo2max", OrvoGetUserVO2Max, OrvoGetTimestampedLimitedVO2MaxTimestamp},
        {"hrsit", OrvoGetUserHrSit, stampOfLimitedByte},
        {"hrmax", OrvoGetUserHrMax, stampOfLimitedByte},
        {"height", OrvoGetUserHeight, OrvoGetTimestampedLimitedHeightTimestamp},
        {"weight", OrvoGetUserWeight, OrvoGetTimestampedLimitedWeightTimestamp},
        {"gender", OrvoGetUserGender, OrvoGetTimestampedOptionalGenderTimestamp},
        {"birthday", OrvoGetUserBirthday, OrvoGetTimestampedLimitedDateTimestamp},
    };
    for (size_t i = 0; i < COUNT_OF(probes); ++i) {
        const void* field = NULL;
        OrvoDateTime when;
        /* Zeroed, so that a failed read can't match by leftovers of the field before. */
        memset(&when, 0, sizeof when);
        /* A getter that fails is reported under the name of the change made before; the checks on
           the time itself name the field. */
        CHECK_ROW(after, probes[i].get(settings, &field));
        CHECK_ROW(probes[i].field, probes[i].stamp(field, &when));
        CHECK_ROW(probes[i].field, when.year == 2026 && when.month == 3 && when.day == 4 &&
                                       when.hour == 5 && when.minute == 6 && when.second == 7);
    }
}

/* Unwraps a field in three steps: the value with its time, the value with its limits, and then the
   byte. */
static unsigned char readByteField(const void* settings, bool (*get)(const void*, const void**)) {
    const void* timestamped = NULL;
    const void* limited = NULL;
    unsigned char value = 0;
    CHECK(get(settings, &timestamped));
    CHECK(OrvoGetTimestampedLimitedBpm(timestamped, &limited));
    CHECK(OrvoGetLimitedBpm(limited, &value));
    return value;
}

/* One call of a byte setter on fresh fixture settings. The read column is what the field holds
   afterwards: the input when accepted, the fixture's own value when refused. A null get stands for
   the activity level. */
typedef struct ByteSetterRow {
    const char* field;
    bool (*set)(void*, unsigned char);
    bool (*get)(const void*, const void**);
    unsigned char input;
    bool accepted;
    unsigned char read;
    uint16_t code;
} ByteSetterRow;

/* Like readByteField, but the activity level is kept with a set of allowed values instead of a
   range and has entries of its own. */
static unsigned char readActivity(const void* settings) {
    const void* timestamped = NULL;
    const void* enumeration = NULL;
    unsigned char level = 99;
    CHECK(OrvoGetUserActivityLevel(settings, &timestamped));
    CHECK(OrvoGetTimestampedEnumActivityLevel(timestamped, &enumeration));
    CHECK(OrvoGetEnumActivityLevel(enumeration, &level));
    return level;
}

static void testUserBytes(void) {
    /* Refusals come with two codes. 4 means a value that exists but is outside this field's range
       or set, such as 96 or the activity level 3; 1 means a byte that is no value at all, such as
       VO2Max 0 or the activity level 4. */
    static const ByteSetterRow rows[] = {
        {"vo2max", OrvoSetUserVO2Max, OrvoGetUserVO2Max, 60, true, 60, 0},
        {"vo2max", OrvoSetUserVO2Max, OrvoGetUserVO2Max, 0, false, 45, 1},
        {"vo2max", OrvoSetUserVO2Max, OrvoGetUserVO2Max, 96, false, 45, 4},
        {"hrsit", OrvoSetUserHrSit, OrvoGetUserHrSit, 55, true, 55, 0},
        {"hrsit", OrvoSetUserHrSit, OrvoGetUserHrSit, 29, false, 60, 4},
        {"hrmax", OrvoSetUserHrMax, OrvoGetUserHrMax, 239, true, 239, 0},
        {"hrmax", OrvoSetUserHrMax, OrvoGetUserHrMax, 240, false, 190, 4}, /* the limit's top */
        {"activity", OrvoSetUserActivityLevel, NULL, 2, true, 2, 0},
        {"activity", OrvoSetUserActivityLevel, NULL, 3, false, 1, 4}, /* not in the set */
        {"activity", OrvoSetUserActivityLevel, NULL, 4, false, 1, 1},
    };
    for (size_t i = 0; i < COUNT_OF(rows); ++i) {
        const ByteSetterRow* row = &rows[i];
        /* Fresh for each row, because refused rows expect the fixture's own values: 45, 60, 190
           and 1. */
        void* settings = capi_fixture_user_settings(1);
        OrvoSetLastError(0);
        CHECK_ROW(row->field, row->set(settings, row->input) == row->accepted);
        CHECK_ROW(row->field, failedWith(row->code));
        if (row->get)
            CHECK_ROW(row->field, readByteField(settings, row->get) == row->read);
        else
            CHECK_ROW(row->field, readActivity(settings) == row->read);
        /* Holds for accepted and refused rows alike: setting a value does not touch any field's
           time. */
        checkStamps(settings, row->field);
        CHECK_ROW(row->field, !row->set(NULL, row->input) && failedWith(1));
        OrvoDeleteUser(settings);
    }
}

/* Reads one stored height in both units, so a test can see that they were changed together. */
static void readUserHeight(const void* settings, OrvoHeightMetric* metric,
                           OrvoHeightImperial* imperial) {
    const void* timestamped = NULL;
    const void* limited = NULL;
    const void* height = NULL;
    CHECK(OrvoGetUserHeight(settings, &timestamped));
    CHECK(OrvoGetTimestampedLimitedHeight(timestamped, &limited));
    CHECK(OrvoGetLimitedHeight(limited, &height));
    CHECK(OrvoGetHeightMetric(height, metric));
    CHECK(OrvoGetHeightImperial(height, imperial));
}

/* Pounds are the unit OrvoSetUserWeight takes, so what this returns can be compared exactly with
   what was set. */
static double readUserPounds(const void* settings) {
    const void* timestamped = NULL;
    const void* limited = NULL;
    const void* weight = NULL;
    double pounds = 0.0;
    CHECK(OrvoGetUserWeight(settings, &timestamped));
    CHECK(OrvoGetTimestampedLimitedWeight(timestamped, &limited));
    CHECK(OrvoGetLimitedWeight(limited, &weight));
    CHECK(OrvoGetWeightPounds(weight, &pounds));
    return pounds;
}

/* Sets height, weight, birthday and gender on one settings object, each with refusals that must
   leave the last good value, and then checks that copies are independent. */
static void testUserMeasures(void) {
    void* settings = capi_fixture_user_settings(1);
    OrvoHeightMetric metric;
    OrvoHeightImperial imperial;

    /* 180 cm is 71.37 inches, truncated: 5 ft 11 in. */
    CHECK(OrvoSetUserHeight(settings, 180));
    readUserHeight(settings, &metric, &imperial);
    CHECK(metric.meters == 1 && metric.centimeters == 80);
    /* 180 / 2.54 is 70.87, and the nearest whole inch, 71, is 5 * 12 + 11. */
    CHECK(imperial.feet == 5 && imperial.inches == 11);
    OrvoSetLastError(0);
    /* 251 cm is a height, but beyond the field's limit, hence 4 and not 1. The height of 1 m 80
       stays. */
    CHECK(!OrvoSetUserHeight(settings, 251) && failedWith(4));
    readUserHeight(settings, &metric, &imperial);
    CHECK(metric.meters == 1 && metric.centimeters == 80);

    /* The value is pounds. */
    CHECK(OrvoSetUserWeight(settings, 154.32));
    CHECK(readUserPounds(settings) == 154.32);
    {
        const void* timestamped = NULL;
        const void* limited = NULL;
        const void* weight = NULL;
        double kilograms = 0.0;
        /* The results are not checked here, as readUserPounds has just gone through the same three
           steps with checks. */
        OrvoGetUserWeight(settings, &timestamped);
        OrvoGetTimestampedLimitedWeight(timestamped, &limited);
        OrvoGetLimitedWeight(limited, &weight);
        /* 154.32 / 2.20462262 is 69.998, so only a tolerance will do. */
        CHECK(OrvoGetWeightKilograms(weight, &kilograms) && fabs(kilograms - 70.0) < 0.01);
    }
    /* 501 lb is outside the limit and gives 4; NaN and a negative number are no weights at all and
       give 1. */
    CHECK(!OrvoSetUserWeight(settings, 501.0) && failedWith(4));
    CHECK(!OrvoSetUserWeight(settings, NAN) && failedWith(1));
    CHECK(!OrvoSetUserWeight(settings, -5.0) && failedWith(1));
    CHECK(readUserPounds(settings) == 154.32);

    /* Birthdays: within the limit, beyond it, and no date at all. */
    {
        OrvoDate const good = {1990, 2, 28};
        OrvoDate const late = {2031, 1, 1};
        /* February has no 30th, so this is refused as no date, with 1, before any question of
           limits. */
        OrvoDate const none = {1990, 2, 30};
        const void* timestamped = NULL;
        const void* limited = NULL;
        OrvoDate read;
        CHECK(OrvoSetUserBirthday(settings, &good));
        CHECK(!OrvoSetUserBirthday(settings, &late) && failedWith(4));
        CHECK(!OrvoSetUserBirthday(settings, &none) && failedWith(1));
        CHECK(!OrvoSetUserBirthday(settings, NULL) && failedWith(1));
        CHECK(OrvoGetUserBirthday(settings, &timestamped));
        CHECK(OrvoGetTimestampedLimitedDate(timestamped, &limited));
        /* Reads the first birthday, which shows that the three refused ones left it in place. */
        CHECK(OrvoGetLimitedDate(limited, &read) && read.year == 1990 && read.day == 28);
    }

    /* Gender: any non-zero byte is 1; settings without one refuse with 3. */
    {
        const void* timestamped = NULL;
        const void* gender = NULL;
        unsigned char value = 9;
        void* genderless = capi_fixture_user_settings(0);
        CHECK(OrvoSetUserGender(settings, 7));
        CHECK(OrvoGetUserGender(settings, &timestamped));
        CHECK(OrvoGetTimestampedOptionalGender(timestamped, &gender));
        CHECK(OrvoGetOptionalGender(gender, &value) && value == 1);
        CHECK(OrvoSetUserGender(settings, 0));
        /* The handle was fetched before this second setter call, and it shows the new value. */
        CHECK(OrvoGetOptionalGender(gender, &value) && value == 0);
        OrvoSetLastError(0);
        /* Settings built without a gender do not gain one by being set: 3, the code for a value
           that is not there. */
        CHECK(!OrvoSetUserGender(genderless, 1) && failedWith(3));
        OrvoDeleteUser(genderless);
    }
    checkStamps(settings, "measures");

    /* A copy is settings of its own; null copies to defaults, which have no
       range to take a value in. */
    {
        void* copy = OrvoCopyUser(settings);
        void* defaults = OrvoCopyUser(NULL);
        /* 200 is within the fixture's range, and the original must keep its 190. */
        CHECK(OrvoSetUserHrMax(copy, 200));
        CHECK(readByteField(settings, OrvoGetUserHrMax) == 190);
        CHECK(readByteField(copy, OrvoGetUserHrMax) == 200);
        OrvoSetLastError(0);
        /* The same 200 that the copy took is refused here, as default settings have no range that
           could hold it. */
        CHECK(!OrvoSetUserHrMax(defaults, 200) && failedWith(4));
        OrvoDeleteUser(copy);
        OrvoDeleteUser(defaults);
        OrvoDeleteUser(NULL);
    }
    {
        const void* field = NULL;
        CHECK(!OrvoGetUserWeight(NULL, &field) && failedWith(1));
        CHECK(!OrvoGetUserBirthday(settings, NULL) && failedWith(1));
    }
    OrvoDeleteUser(settings);
}

/* ---- Weight and height samples ---- */

static void testWeights(void) {
    /* A new weight keeps kilograms and pounds side by side. The checks below show which of the two
       is exact after each setter and which is worked out from the other. */
    void* weight = OrvoCreateWeight();
    double kilograms = 70.0, pounds = 0.0;
    double const bad[] = {-1.0, NAN, INFINITY};
    CHECK(weight != NULL);
    if (!weight)
        return;
    /* The later setter recomputes the first unit. */
    CHECK(OrvoSetWeightKilograms(weight, &kilograms));
    CHECK(OrvoGetWeightPounds(weight, &pounds) && fabs(pounds - 154.3235834) < 1e-9);
    CHECK(OrvoGetWeightKilograms(weight, &kilograms));
    /* 70 kg becomes 154.3235834 lb, and those pounds become 69.99999994 kg, because the two
       conversion factors are not exact inverses. The value set therefore does not come back
       exactly. */
    CHECK(kilograms != 70.0 && fabs(kilograms - 69.99999994) < 1e-8);
    pounds = 100.0;
    CHECK(OrvoSetWeightPounds(weight, &pounds));
    CHECK(OrvoGetWeightKilograms(weight, &kilograms) && fabs(kilograms - 45.359237) < 1e-9);
    /* The pounds are likewise worked out again from the kilograms, 45.359237 * 2.20462262, so they
       fall a hair short of the 100 that was set. The same product is formed here, so == holds. */
    CHECK(OrvoGetWeightPounds(weight, &pounds) && pounds == kilograms * 2.20462262);
    for (size_t i = 0; i < COUNT_OF(bad); ++i) {
        OrvoSetLastError(0);
        CHECK(!OrvoSetWeightKilograms(weight, &bad[i]) && failedWith(1));
        CHECK(!OrvoSetWeightPounds(weight, &bad[i]) && failedWith(1));
    }
    /* The six refused calls above, three bad values through two setters, have left the 100 lb in
       place. */
    CHECK(OrvoGetWeightKilograms(weight, &kilograms) && fabs(kilograms - 45.359237) < 1e-9);
    CHECK(!OrvoSetWeightKilograms(weight, NULL) && failedWith(1));
    CHECK(!OrvoGetWeightPounds(NULL, &pounds) && failedWith(1));
    CHECK(!OrvoGetWeightKilograms(weight, NULL) && failedWith(1));
    OrvoDeleteWeight(weight);
    OrvoDeleteWeight(NULL);
}

/* One height to set and both readings expected afterwards. metricGiven decides whether small and
   large are centimetres and metres or inches and feet. */
typedef struct HeightRow {
    const char* what;
    bool metricGiven;
    unsigned small, large;
    bool accepted;
    OrvoHeightMetric metric;
    OrvoHeightImperial imperial;
} HeightRow;

/* Sets heights in either unit, with small parts that carry over and with totals too large to hold,
   and reads both units back each time. */
static void testHeights(void) {
    /* 250 cm carries to 2 m 50 and is 98.4 inches, so 8 ft 2. 14 in and 5 ft are 74 inches, 187.96
       cm, so 1 m 88. The refused rows expect the 2 m of the third row, so they must follow it. */
    static const HeightRow rows[] = {
        {"250 cm 0 m", true, 250, 0, true, {50, 2}, {2, 8}},
        {"14 in 5 ft", false, 14, 5, true, {88, 1}, {2, 6}},
        {"0 cm 2 m", true, 0, 2, true, {0, 2}, {7, 6}},
        {"metres that wrap", true, 100, 4294967295u, false, {0, 2}, {7, 6}},
        {"feet that wrap", false, 12, 4294967295u, false, {0, 2}, {7, 6}},
        {"inches beyond 32 bits", true, 0, 4294967295u, false, {0, 2}, {7, 6}},
    };
    void* height = OrvoCreateHeight();
    CHECK(height != NULL);
    if (!height)
        return;
    /* A refused height leaves the one before it. */
    for (size_t i = 0; i < COUNT_OF(rows); ++i) {
        const HeightRow* row = &rows[i];
        /* The small unit comes first in both structures. Both are filled, but only the one the row
           asks for is passed to a setter. */
        OrvoHeightMetric metric = {row->small, row->large};
        OrvoHeightImperial imperial = {row->small, row->large};
        OrvoSetLastError(0);
        /* The largest 32-bit number of metres with 100 cm more would carry past 32 bits, and so
           would that many feet with 12 inches. With 0 cm the metres themselves fit, but the same
           height in inches does not. */
        if (row->metricGiven)
            CHECK_ROW(row->what, OrvoSetHeightMetric(height, &metric) == row->accepted);
        else
            CHECK_ROW(row->what, OrvoSetHeightImperial(height, &imperial) == row->accepted);
        CHECK_ROW(row->what, failedWith(row->accepted ? 0 : 1));
        /* The structures are reused as outputs. On a refused row they still hold its huge input,
           so an entry that wrote nothing would fail the comparison. */
        CHECK_ROW(row->what, OrvoGetHeightMetric(height, &metric));
        CHECK_ROW(row->what, OrvoGetHeightImperial(height, &imperial));
        CHECK_ROW(row->what, metric.centimeters == row->metric.centimeters &&
                                 metric.meters == row->metric.meters);
        CHECK_ROW(row->what,
                  imperial.inches == row->imperial.inches && imperial.feet == row->imperial.feet);
    }
    {
        OrvoHeightImperial const sixTwo = {2, 6};
        OrvoHeightMetric const big = {99, 4294967295u};
        double total = 0.0;
        /* 6 * 12 + 2 is 74, an exact double. */
        CHECK(OrvoHeightImperial2Inches(&sixTwo, &total) && total == 74.0);
        /* 4294967295 * 100 + 99 is far beyond 32 bits but well within what a double holds exactly,
           so the total is compared with ==. The sum has no such limit as the setters have. */
        CHECK(OrvoHeightMetric2Centimeters(&big, &total) && total == 429496729599.0);
        OrvoSetLastError(0);
        CHECK(!OrvoHeightImperial2Inches(NULL, &total) && failedWith(1));
        CHECK(!OrvoHeightMetric2Centimeters(&big, NULL) && failedWith(1));
        CHECK(!OrvoSetHeightMetric(height, NULL) && failedWith(1));
        CHECK(!OrvoSetHeightImperial(NULL, &sixTwo) && failedWith(1));
        CHECK(!OrvoGetHeightMetric(NULL, NULL) && failedWith(1));
    }
    OrvoDeleteHeight(height);
    OrvoDeleteHeight(NULL);
}

/* Runs the tests one after another and does not stop at a failing one. They share the failure
   count, the last-error code and the locale, so a test added here should leave the latter two as
   it found them. */
int main(void) {
    testLists();
    testZoneFeatures();
    testZoneValues();
    testMutableZones();
    testZoneTargets();
    testCardio();
    testFitnessTests();
    testVarnelReads();
    testVarnelBuilding();
    testStrengthExercises();
    testStrengthNames();
    testStrengthWorkouts();
    testStrengthResults();
    testUserBytes();
    testUserMeasures();
    testWeights();
    testHeights();
    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    else
        printf("all checks passed\n");
    /* 1 and not the count itself, since an exit status may keep only its low eight bits and 256
       failures would then look like success. */
    return failures ? 1 : 0;
}
