/* A plain C client of the library's C interface for what units record and
   keep: run against the device service simulator whose port the registry
   store names, with the scenario that mounts the simulator's Robin, a
   Dunlin and a Siskin of the second generation, an Ibis, a Wren and a
   Pipit. It reads and writes their settings and walks the Robin's and the
   Dunlin's exercises with their summaries, laps, focus bands, samples,
   pauses and strength results, the Dunlin's weeks and the Ibis's activity
   records, and reads the energy of each model's first week or activity
   record, and of the Siskin's and the Dunlin's cardio programs, in
   calories; the error paths are tables. Prints each failed check and exits
   non-zero when any failed. */
#define _POSIX_C_SOURCE 200809L

#include "liborvo/orvo.h"

#include <errno.h>
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Raised by the macros below and by the hand-written comparisons, and turned into the exit status
   by main. It needs no lock because the two connection callbacks do no checks: they touch only the
   Mounted they are given. */
static int failures = 0;

/* The do-while makes the macro a single statement, so it can stand as the body of an if or a loop
   without braces. The condition is evaluated once, and a failure is printed and counted without
   ending the run, so callers must guard whatever later steps rely on. */
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);          \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* Compares as long long and prints both on failure. */
#define CHECK_EQ(actual, expected)                                                                 \
    do {                                                                                           \
        long long const actual_ = (long long)(actual);                                             \
        long long const expected_ = (long long)(expected);                                         \
        if (actual_ != expected_) {                                                                \
            fprintf(stderr, "%s:%d: %s is %lld, not %lld\n", __FILE__, __LINE__, #actual, actual_, \
                    expected_);                                                                    \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* Fails, then tells the code the entry stored. */
#define CHECK_FAILS(call, code)                                                                    \
    do {                                                                                           \
        OrvoSetLastError(0);                                                                       \
        CHECK(!(call));                                                                            \
        CHECK_EQ(OrvoGetLastError(), code);                                                        \
    } while (0)

/* ---- The units ---- */

/* The Robin, Dunlin, Siskin, Ibis, Wren and Pipit of the scenario. */
enum { MountedUnits = 6 };

/* Shared between the main thread and the mounter's callbacks, with the mutex guarding the handles
   and both counts. The handles lie in the order in which the units connected, which is not fixed,
   so unitOf finds a unit by its model and not by its slot. */
typedef struct Mounted {
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    const void* monitors[MountedUnits];
    unsigned connections;
    unsigned disconnections;
} Mounted;

static void onConnected(const void* monitor, void* user) {
    Mounted* mounted = (Mounted*)user;
    pthread_mutex_lock(&mounted->mutex);
    /* A connection beyond the sixth has no slot and is not stored, but it is still counted, so
       awaitUnits and the final comparison in main can see it. */
    if (mounted->connections < MountedUnits)
        mounted->monitors[mounted->connections] = monitor;
    ++mounted->connections;
    /* Wakes awaitUnits, which looks at the count again under the same mutex; a signal sent before
       it starts waiting is therefore not lost. */
    pthread_cond_broadcast(&mounted->changed);
    pthread_mutex_unlock(&mounted->mutex);
}

static void onDisconnected(const void* monitor, void* user) {
    Mounted* mounted = (Mounted*)user;
    (void)monitor;
    pthread_mutex_lock(&mounted->mutex);
    /* Only the count is kept. Main compares it with the connections once the mounter is deleted. */
    ++mounted->disconnections;
    pthread_mutex_unlock(&mounted->mutex);
}

/* Waits, with a generous deadline, until all of them are mounted. */
static int awaitUnits(Mounted* mounted) {
    struct timespec deadline;
    int all;
    /* pthread_cond_timedwait takes an absolute time, and a condition made with default attributes
       measures it on the realtime clock, so the deadline is two minutes from now on that clock.
       Being absolute, it is not extended by each wake-up. */
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += 120;
    pthread_mutex_lock(&mounted->mutex);
    /* The loop is needed because every connection wakes the waiter, and so may a spurious wake-up;
       only the count or the timeout ends it. */
    while (mounted->connections < MountedUnits) {
        if (pthread_cond_timedwait(&mounted->changed, &mounted->mutex, &deadline) == ETIMEDOUT)
            break;
    }
    /* Equality, not "at least": a seventh connection seen by now makes the wait fail as well. The
       count is read while the mutex is still held. */
    all = mounted->connections == MountedUnits;
    pthread_mutex_unlock(&mounted->mutex);
    return all;
}

/* The monitor whose model is `model`, or null. */
static const void* unitOf(Mounted const* mounted, const char* model) {
    unsigned i;
    for (i = 0; i < MountedUnits; ++i) {
        const void* info = NULL;
        const void* name = NULL;
        unsigned length = 0;
        char text[64];
        /* Each call feeds the next, from monitor to info to model string to length, and the first
           that fails skips this unit. The length must be below 64 so that a terminating zero still
           fits. */
        if (!mounted->monitors[i] || !OrvoGetMonitorInfo(mounted->monitors[i], &info) ||
            !OrvoGetMonitorInfoModel(info, &name) || !OrvoGetStringLength(name, &length) ||
            length >= sizeof text)
            continue;
        /* Filling the buffer with zeros first keeps the text terminated for strcmp, whether or not
           the entry writes a zero of its own. */
        memset(text, 0, sizeof text);
        if (OrvoGetString(name, text) && strcmp(text, model) == 0)
            return mounted->monitors[i];
    }
    return NULL;
}

/* ---- Small helpers ---- */

static int sameDuration(OrvoDuration d, uint32_t days, unsigned h, unsigned m, unsigned s,
                        unsigned ms) {
    /* All five fields must agree, so 30 minutes 15 seconds matches only 0, 0, 30, 15, 0 and not
       the same time expressed as 1815 seconds. */
    return d.days == days && d.hours == h && d.minutes == m && d.seconds == s &&
           d.milliseconds == ms;
}

static int sameStamp(OrvoDateTime t, int year, unsigned month, unsigned day, unsigned hour,
                     unsigned minute, unsigned second) {
    /* Compares down to the second and no further. */
    return t.year == year && t.month == month && t.day == day && t.hour == hour &&
           t.minute == minute && t.second == second;
}

/* Collects the handles a walk visits; stops (returns 0) at `stopAt`. */
typedef struct Visits {
    /* Room for eight handles. The call count goes on past that, so a longer walk still reports its
       true length while the extra handles are dropped. Loops over the handles must stay within
       eight. */
    const void* handles[8];
    OrvoDuration offsets[8];
    unsigned calls;
    unsigned stopAt; /* 0: never */
} Visits;

static int visitElement(const void* element, void* user) {
    Visits* visits = (Visits*)user;
    if (visits->calls < 8)
        visits->handles[visits->calls] = element;
    ++visits->calls;
    /* The count is raised before it is compared, so with stopAt 2 the second call returns 0. With
       stopAt 0 the two can't meet, since the count is at least 1 here. */
    return visits->calls != visits->stopAt;
}

static int visitSample(const OrvoDuration* offset, const void* sample, void* user) {
    Visits* visits = (Visits*)user;
    if (visits->calls < 8) {
        visits->handles[visits->calls] = sample;
        /* The offset is copied by value, so testDunlinRun can read it after the walk without
           relying on the pointer the callback was given. */
        visits->offsets[visits->calls] = *offset;
    }
    ++visits->calls;
    return visits->calls != visits->stopAt;
}

static int neverCalled(const void* element, void* user) {
    (void)element;
    /* Raises the counter behind the pointer, not the pointer. Going on with 1 lets a walk that
       should have been empty count all of its calls. */
    ++*(unsigned*)user;
    return 1;
}

/* The exercises of a monitor, in list order (at most 8). */
static unsigned exercisesOf(const void* monitor, Visits* visits) {
    const void* list = NULL;
    /* Clearing also sets stopAt to 0, so the list is walked to its end and callers need not
       prepare the Visits themselves. */
    memset(visits, 0, sizeof *visits);
    CHECK(OrvoGetMonitorExerciseCollection(monitor, &list));
    return OrvoIterateExerciseCollection(list, visitElement, visits);
}

/* The bpm of a heart-rate sample held in an optional. */
static unsigned optionalBpm(const void* optional) {
    /* The optional gives a sample handle and the sample gives the number. If either step fails,
       the check is counted and the result stays 0, so the caller's comparison fails too. */
    const void* sample = NULL;
    unsigned char bpm = 0;
    CHECK(OrvoGetOptionalHeartrate(optional, &sample));
    CHECK(OrvoGetHeartrateBpm(sample, &bpm));
    return bpm;
}

/* A non-zero `high` picks the upper end of the band, zero the lower. */
static unsigned limitBpm(const void* limit, int high) {
    const void* sample = NULL;
    unsigned char bpm = 0;
    CHECK(high ? OrvoGetLimitHeartrateHigh(limit, &sample)
               : OrvoGetLimitHeartrateLow(limit, &sample));
    CHECK(OrvoGetHeartrateBpm(sample, &bpm));
    return bpm;
}

static OrvoDuration perKilometer(const void* pace) {
    OrvoDuration d;
    /* Every byte is set to 0xFF so that a failed read can't pass for a real duration: sameDuration
       then finds no match, where a zeroed value might look like a plausible result. */
    memset(&d, 0xFF, sizeof d);
    CHECK(OrvoGetPacePerKilometer(pace, &d));
    return d;
}

/* ---- Settings and collections ---- */

static unsigned userHrMax(const void* settings) {
    /* The setting lies three steps deep: the timestamped entry, the limited value within it, then
       the bpm. */
    const void* timestamped = NULL;
    const void* limited = NULL;
    unsigned char bpm = 0;
    CHECK(OrvoGetUserHrMax(settings, &timestamped));
    CHECK(OrvoGetTimestampedLimitedBpm(timestamped, &limited));
    CHECK(OrvoGetLimitedBpm(limited, &bpm));
    return bpm;
}

static void testUserAndLogo(const void* robin, const void* siskin) {
    const void* settings = NULL;
    const void* logo = NULL;
    void* copy;
    CHECK(OrvoGetMonitorUser(robin, &settings));
    CHECK_EQ(userHrMax(settings), 191);
    /* A copy outlives the next read; the write reaches the unit. */
    copy = OrvoCopyUser(settings);
    CHECK(copy != NULL);
    /* Only the copy changes here; the unit keeps its old maximum until the copy is sent with the
       next call. Nothing writes 191 back afterwards, so the Robin holds 185 for the rest of the
       run. */
    CHECK(OrvoSetUserHrMax(copy, 185));
    CHECK(OrvoSetMonitorUser(robin, copy));
    /* Read afresh, because the earlier handle shows what an earlier read gave. The value of 185
       must come back from the unit, while the copy keeps its own 185 beside it. */
    CHECK(OrvoGetMonitorUser(robin, &settings));
    CHECK_EQ(userHrMax(settings), 185);
    CHECK_EQ(userHrMax(copy), 185);
    OrvoDeleteUser(copy);

    /* The logo the unit shows goes back as it is. */
    CHECK(OrvoGetMonitorLogo(robin, &logo));
    CHECK(logo != NULL);
    CHECK(OrvoSetMonitorLogo(robin, logo));
    CHECK(OrvoGetMonitorLogo(siskin, &logo));
    /* The Siskin takes only a logo of its own size. */
    {
        const void* robinLogo = NULL;
        CHECK(OrvoGetMonitorLogo(robin, &robinLogo));
        /* The Robin's logo was accepted by the Robin above, so the refusal comes from the pairing
           with the Siskin and not from a bad handle. */
        CHECK_FAILS(OrvoSetMonitorLogo(siskin, robinLogo), 1);
    }
}

static void testZoneTarget(const void* siskin, const void* robin) {
    const void* target = NULL;
    const void* zones = NULL;
    unsigned count;
    void* copy;
    CHECK(OrvoGetMonitorZoneTarget(siskin, &target));
    CHECK(OrvoGetTargetZones(target, &zones));
    /* Taken before the write, since the first target handle is not used again after the copy is
       made. The copy is sent unchanged, so the count read afterwards has to be the same. */
    count = OrvoGetZoneZonesCount(zones);
    /* The write replaces what the read kept: the copy is the client's. */
    copy = OrvoCopyZoneTarget(target);
    CHECK(copy != NULL);
    CHECK(OrvoSetMonitorZoneTarget(siskin, copy));
    CHECK(OrvoGetMonitorZoneTarget(siskin, &target));
    CHECK(OrvoGetTargetZones(target, &zones));
    CHECK_EQ(OrvoGetZoneZonesCount(zones), count);
    /* The Robin has no zone trainer: code 1 both ways. */
    CHECK_FAILS(OrvoGetMonitorZoneTarget(robin, &target), 1);
    /* The target sent is one the Siskin has just accepted, so code 1 can only be about the Robin. */
    CHECK_FAILS(OrvoSetMonitorZoneTarget(robin, copy), 1);
    OrvoDeleteZoneTarget(copy);
}

/* The energies of a cardio program's zones in calories, in order. */
typedef struct {
    /* Counts every zone visited, while only the first three energies have a slot; a fourth zone
       would show as a count of 4. */
    unsigned count;
    unsigned int calories[3];
} ZoneEnergies;

/* The callback for cardio zones returns a bool, unlike the int of visitElement, so this walk needs
   a function of its own type. It goes on in every case, even after a failed check. */
static bool keepZoneEnergy(const void* zone, void* user) {
    ZoneEnergies* energies = (ZoneEnergies*)user;
    const void* energy = NULL;
    unsigned int calories = 0;
    CHECK(OrvoGetZoneConsumption(zone, &energy));
    CHECK(OrvoGetConsumptionCalories(energy, &calories));
    if (energies->count < 3)
        energies->calories[energies->count] = calories;
    ++energies->count;
    return true;
}

/* Both units count their cardio program's energies in whole kilocalories;
   the interface gives the library's calories, a thousand to each. */
static void testCardioEnergy(const void* siskin, const void* dunlin) {
    struct {
        const char* model;
        const void* monitor;
        unsigned target;
        /* The three zones add up to the target: 6000 + 9000 + 3000 = 18000 for the Siskin and 5000
           + 8000 + 2500 = 15500 for the Dunlin. All are in kilocalories and are multiplied by 1000
           for the comparison. */
        unsigned zones[3];
    } const units[] = {
        {"Siskin", siskin, 18000, {6000, 9000, 3000}},
        {"Dunlin", dunlin, 15500, {5000, 8000, 2500}},
    };
    unsigned i, zone;
    for (i = 0; i < sizeof units / sizeof units[0]; ++i) {
        const void* program = NULL;
        const void* energy = NULL;
        const void* zones = NULL;
        unsigned int calories = 0;
        ZoneEnergies energies;
        memset(&energies, 0, sizeof energies);
        CHECK(OrvoGetMonitorCardioProgram(units[i].monitor, &program));
        CHECK(OrvoGetCardioProgramConsumption(program, &energy));
        CHECK(OrvoGetConsumptionCalories(energy, &calories));
        /* Compared by hand so that the message names the model; CHECK_EQ would print the same text
           for both units. For the Siskin the value expected is 18000 x 1000 = 18000000 calories. */
        if (calories != units[i].target * 1000u) {
            fprintf(stderr, "%s: target %u calories, not %u\n", units[i].model, calories,
                    units[i].target * 1000u);
            ++failures;
        }
        CHECK(OrvoGetCardioProgramZones(program, &zones));
        /* The walk's result and the callback's own count are checked separately: the first is what
           the library claims, the second what really arrived. */
        CHECK_EQ(OrvoIterateCardioZones(zones, keepZoneEnergy, &energies), 3);
        CHECK_EQ(energies.count, 3);
        for (zone = 0; zone < 3; ++zone)
            if (energies.calories[zone] != units[i].zones[zone] * 1000u) {
                fprintf(stderr, "%s: zone %u %u calories, not %u\n", units[i].model, zone,
                        energies.calories[zone], units[i].zones[zone] * 1000u);
                ++failures;
            }
    }
}

static void testCardio(const void* dunlin, const void* robin) {
    const void* program = NULL;
    /* The 99 and 9 are values the checks below don't expect, so a read that succeeds without
       writing its output is caught. */
    unsigned goal = 99;
    unsigned char status = 9;
    CHECK(OrvoGetMonitorCardioProgram(dunlin, &program));
    CHECK(OrvoGetCardioProgramGoal(program, &goal));
    CHECK(OrvoGetCardioProgramStatus(program, &status));
    CHECK_EQ(goal, 2);
    CHECK_EQ(status, 1);

    /* Goals outside 0, 1, 2 and 255 never reach the unit. */
    {
        static uint8_t const refused[] = {3, 4, 100, 254};
        unsigned i;
        for (i = 0; i < sizeof refused; ++i)
            CHECK_FAILS(OrvoSetMonitorCardioProgram(dunlin, true, false, refused[i]), 1);
        /* Read again from the unit: after the refused goals the program is still running. */
        CHECK(OrvoGetMonitorCardioProgram(dunlin, &program));
        CHECK(OrvoGetCardioProgramStatus(program, &status));
        CHECK_EQ(status, 1);
    }
    /* 255 goes on with a stop. */
    CHECK(OrvoSetMonitorCardioProgram(dunlin, false, false, 255));
    CHECK(OrvoGetMonitorCardioProgram(dunlin, &program));
    CHECK(OrvoGetCardioProgramStatus(program, &status));
    CHECK_EQ(status, 0);
    /* Starts the program again with a goal other than the 2 found at the beginning, so that
       reading back 1 proves the goal was written. The Dunlin keeps goal 1 from here on. */
    CHECK(OrvoSetMonitorCardioProgram(dunlin, true, true, 1));
    CHECK(OrvoGetMonitorCardioProgram(dunlin, &program));
    CHECK(OrvoGetCardioProgramStatus(program, &status));
    CHECK(OrvoGetCardioProgramGoal(program, &goal));
    CHECK_EQ(status, 1);
    CHECK_EQ(goal, 1);

    /* The Robin has none: 3 to read, 1 to write (and the goal first). */
    CHECK_FAILS(OrvoGetMonitorCardioProgram(robin, &program), 3);
    CHECK_FAILS(OrvoSetMonitorCardioProgram(robin, true, false, 0), 1);
    /* A null monitor gives the same code as the Robin's missing program. */
    CHECK_FAILS(OrvoSetMonitorCardioProgram(NULL, true, false, 0), 1);
}

static void testVarnel(const void* robin, const void* dunlin) {
    const void* program = NULL;
    const void* target = NULL;
    const void* zones = NULL;
    OrvoDuration length;
    void* copy;
    const void* held;
    CHECK(OrvoGetMonitorVarnelProgram(robin, &program));
    CHECK(OrvoGetVarnelProgramTarget(program, &target));
    CHECK(OrvoGetVarnelTargetDuration(target, &length));
    /* The scenario's Robin holds a target of 45 minutes over five zones. The count of five is
       compared again after the refused write further down. */
    CHECK(sameDuration(length, 0, 0, 45, 0, 0));
    CHECK(OrvoGetVarnelTargetZones(target, &zones));
    CHECK_EQ(OrvoGetVarnelZonesCount(zones), 5);

    /* The entry takes the address of the variable holding the handle. */
    copy = OrvoCopyVarnelProgram(program);
    /* The setter wants a pointer to a handle, so the writable copy goes into a const variable
       whose address can be passed. That gives two ways of being null, a null address and a null
       handle behind a good address, and both are refused with 1. */
    held = copy;
    CHECK(OrvoSetMonitorVarnelProgram(robin, &held));
    CHECK_FAILS(OrvoSetMonitorVarnelProgram(robin, NULL), 1);
    held = NULL;
    CHECK_FAILS(OrvoSetMonitorVarnelProgram(robin, &held), 1);

    /* A target of fewer than five zones is not sent. */
    {
        /* Copying null gives an object of the client's own, which serves here as a set with too
           few zones and has to be deleted like any other copy. */
        void* empty = OrvoCopyVarnelZones(NULL);
        void* shortTarget;
        const void* emptyHandle = empty;
        const void* targetHandle;
        CHECK(OrvoGetVarnelProgramTarget(copy, &target));
        shortTarget = OrvoCopyVarnelTarget(target);
        /* The short target is built on the client's side: the zone set goes into a copy of the
           target, and that target into the copied program. These setters take the address of a
           handle too, hence the extra variables. */
        CHECK(OrvoSetVarnelTargetZones(shortTarget, &emptyHandle));
        targetHandle = shortTarget;
        CHECK(OrvoSetVarnelProgramTarget(copy, &targetHandle));
        held = copy;
        /* Code 65535 tells this refusal apart from the 1 given for null arguments. The target and
           the zones are deleted only after the send, so they are still alive while the program
           built from them is in use. */
        CHECK_FAILS(OrvoSetMonitorVarnelProgram(robin, &held), 65535);
        OrvoDeleteVarnelTarget(shortTarget);
        OrvoDeleteVarnelZones(empty);
    }
    /* The program is read from the unit again: five zones show that the refused write left it as
       it was. */
    CHECK(OrvoGetMonitorVarnelProgram(robin, &program));
    CHECK(OrvoGetVarnelProgramTarget(program, &target));
    CHECK(OrvoGetVarnelTargetZones(target, &zones));
    CHECK_EQ(OrvoGetVarnelZonesCount(zones), 5);

    held = copy;
    CHECK_FAILS(OrvoGetMonitorVarnelProgram(dunlin, &program), 3);
    /* The copy still carries the short target the Robin refused with 65535. Getting 3 here shows
       that the missing program is answered before the target is looked at. */
    CHECK_FAILS(OrvoSetMonitorVarnelProgram(dunlin, &held), 3);
    OrvoDeleteVarnelProgram(copy);
}

/* ---- The Dunlin's weeks ---- */

static int countZoneTime(const OrvoDuration* time, void* user) {
    /* A null time would end the walk, and readWeek would then find a result different from the
       collection's size. */
    unsigned* seen = (unsigned*)user;
    ++*seen;
    return time != NULL;
}

/* Each week reads its dates, flag and results, and walks its zone times. */
static int readWeek(const void* week, void* user) {
    unsigned* weeks = (unsigned*)user;
    OrvoDate start, end;
    bool incomplete = false;
    const void* results = NULL;
    const void* targets = NULL;
    const void* zones = NULL;
    unsigned walked = 0;
    CHECK(OrvoGetWeekSummaryStart(week, &start));
    CHECK(OrvoGetWeekSummaryEnd(week, &end));
    /* Compares year, then month, then day. A start equal to the end is allowed; a later one is
       not. */
    CHECK(start.year < end.year ||
          (start.year == end.year &&
           (start.month < end.month || (start.month == end.month && start.day <= end.day))));
    CHECK(OrvoGetWeekIncomplete(week, &incomplete));
    /* Only the handle is fetched here, as a week may have no targets; firstWeekEnergy looks into
       the optional. */
    CHECK(OrvoGetWeekSummaryTargets(week, &targets));
    CHECK(OrvoGetWeekSummaryResults(week, &results));
    CHECK(OrvoGetSummaryDataZoneCollection(results, &zones));
    /* Three numbers have to agree: what the walk returns, how often the callback ran and the size
       the collection reports. A week without zone times passes with 0 for all three. */
    CHECK_EQ(OrvoIterateSummaryDataZoneCollection(zones, countZoneTime, &walked),
             OrvoGetSummaryDataZoneCollectionSize(zones));
    CHECK_EQ(walked, OrvoGetSummaryDataZoneCollectionSize(zones));
    ++*weeks;
    return 1;
}

static void testCollections(const void* robin, const void* dunlin, const void* siskin) {
    const void* handle = NULL;
    CHECK(OrvoGetMonitorStrengthWorkoutCollection(dunlin, &handle));
    CHECK_EQ(OrvoGetStrengthWorkoutCollectionSize(handle), 2);
    CHECK(OrvoGetMonitorAptrixCollection(robin, &handle));
    CHECK_EQ(OrvoGetAptrixCollectionSize(handle), 2);
    CHECK(OrvoGetMonitorCalmurCollection(dunlin, &handle));
    CHECK_EQ(OrvoGetCalmurCollectionSize(handle), 2);
    CHECK(OrvoGetMonitorWeekSummaryCollection(dunlin, &handle));
    /* The handle is shared by all the reads in this function, so the weeks have to be walked
       before the next read replaces it. */
    CHECK(handle != NULL);
    {
        unsigned weeks = 0;
        CHECK_EQ(OrvoIterateWeekSummaryCollection(handle, readWeek, &weeks),
                 OrvoGetWeekSummaryCollectionSize(handle));
        CHECK_EQ(weeks, OrvoGetWeekSummaryCollectionSize(handle));
        /* Without this an empty list would pass the two comparisons above, as 0 equals 0. */
        CHECK(weeks > 0);
    }

    /* A unit without exercises gives an empty list, walked without a call. */
    {
        unsigned calls = 0;
        CHECK(OrvoGetMonitorExerciseCollection(siskin, &handle));
        CHECK_EQ(OrvoGetExerciseCollectionSize(handle), 0);
        CHECK_EQ(OrvoIterateExerciseCollection(handle, neverCalled, &calls), 0);
        CHECK_EQ(calls, 0);
    }

    /* Which monitor lacks what, and the code each entry gives for it. */
    {
        /* Every read in the table has this one signature, so a single loop can serve them all; the
           same type is declared again in the block below because each is local to its own. */
        typedef bool (*Read)(const void*, const void**);
        struct Missing {
            const char* what;
            Read read;
            const void* monitor;
            /* There is no common code for "this unit has none": zone targets and strength workouts
               give 1, the other rows 3. A new row needs the code its own entry gives. */
            uint16_t code;
        } const missing[] = {
            {"zone target", OrvoGetMonitorZoneTarget, robin, 1},
            {"strength workouts", OrvoGetMonitorStrengthWorkoutCollection, robin, 1},
            {"cardio program", OrvoGetMonitorCardioProgram, robin, 3},
            {"Varnel program", OrvoGetMonitorVarnelProgram, siskin, 3},
            {"weeks", OrvoGetMonitorWeekSummaryCollection, robin, 3},
            {"activity records", OrvoGetMonitorActivityCollection, dunlin, 3},
            {"relaxation tests", OrvoGetMonitorCalmurCollection, robin, 3},
        };
        unsigned i;
        for (i = 0; i < sizeof missing / sizeof missing[0]; ++i) {
            /* The output starts at the row's own address, a value no read would give, so the
               comparison below catches a failed read that stores something, null included. */
            const void* out = &missing[i];
            OrvoSetLastError(0);
            if (missing[i].read(missing[i].monitor, &out) ||
                OrvoGetLastError() != missing[i].code || out != &missing[i]) {
                fprintf(stderr, "%s: code %u, not %u\n", missing[i].what, OrvoGetLastError(),
                        missing[i].code);
                ++failures;
            }
        }
    }

    /* Every read refuses a null monitor or output with 1. */
    {
        typedef bool (*Read)(const void*, const void**);
        static Read const reads[] = {
            OrvoGetMonitorLogo,
            OrvoGetMonitorUser,
            OrvoGetMonitorZoneTarget,
            OrvoGetMonitorCardioProgram,
            OrvoGetMonitorVarnelProgram,
            OrvoGetMonitorExerciseCollection,
            OrvoGetMonitorStrengthWorkoutCollection,
            OrvoGetMonitorWeekSummaryCollection,
            OrvoGetMonitorActivityCollection,
            OrvoGetMonitorCalmurCollection,
            OrvoGetMonitorAptrixCollection,
        };
        /* The writes with the same plain shape. The cardio and Varnel setters take other arguments
           and are tested in functions of their own. */
        typedef bool (*Write)(const void*, const void*);
        static Write const writes[] = {OrvoSetMonitorLogo, OrvoSetMonitorUser,
                                       OrvoSetMonitorZoneTarget};
        unsigned i;
        for (i = 0; i < sizeof reads / sizeof reads[0]; ++i) {
            const void* out = NULL;
            CHECK_FAILS(reads[i](NULL, &out), 1);
            CHECK(out == NULL);
            /* The Siskin has no Varnel program and would answer 3 for it, as the table above
               shows. A null output still gives 1, so the arguments are checked before the feature. */
            CHECK_FAILS(reads[i](siskin, NULL), 1);
        }
        for (i = 0; i < sizeof writes / sizeof writes[0]; ++i) {
            /* The second argument is no logo, user or target, just the address of a local
               variable. The call relies on the null monitor being refused before that pointer is
               used. */
            CHECK_FAILS(writes[i](NULL, &handle), 1);
            CHECK_FAILS(writes[i](siskin, NULL), 1);
        }
    }
}

/* ---- The Robin's exercises ---- */

static void testRobinFocusOnHeartRate(const void* robin, const void* exercise) {
    const void* focuses = NULL;
    const void* focus;
    const void* limit = NULL;
    unsigned features[3] = {9, 9, 9};
    OrvoDuration d;
    Visits visits;
    memset(&visits, 0, sizeof visits);
    CHECK(OrvoGetExerciseFocusCollection(robin, exercise, &focuses));
    CHECK_EQ(OrvoGetFocusCollectionSize(focuses), 1);
    CHECK_EQ(OrvoIterateFocusCollection(focuses, visitElement, &visits), 1);
    /* Visits was cleared, so this is null if the walk found nothing, and the reads below then fail
       as checks. */
    focus = visits.handles[0];
    CHECK_EQ(OrvoGetFocusFeatures(focus, features), 1);
    CHECK_EQ(features[0], 0);
    /* Only the first slot was written: the feature is 0, the heart rate, and the second slot still
       holds the 9 it started with. */
    CHECK(features[1] == 9);
    CHECK_EQ(OrvoGetFocusFeatureCount(focus), 1);
    CHECK(OrvoFocusHasHeartrateFeature(focus));
    CHECK(!OrvoFocusHasSpeedFeature(focus));
    CHECK(OrvoGetFocusHeartrateLimit(focus, &limit));
    CHECK_EQ(limitBpm(limit, 0), 140);
    CHECK_EQ(limitBpm(limit, 1), 160);
    /* The output still holds the heart-rate limit read above; these two calls are judged by their
       code alone. */
    CHECK_FAILS(OrvoGetFocusSpeedLimit(focus, &limit), 3);
    CHECK_FAILS(OrvoGetFocusPaceLimit(focus, &limit), 3);
    /* The three times cover the whole exercise: 4:00 below, 20:00 inside and 6:15 above add up to
       30:15, the length testRobinExercises expects of the first exercise. */
    CHECK(OrvoGetFocusBelow(focus, &d) && sameDuration(d, 0, 0, 4, 0, 0));
    CHECK(OrvoGetFocusInside(focus, &d) && sameDuration(d, 0, 0, 20, 0, 0));
    CHECK(OrvoGetFocusAbove(focus, &d) && sameDuration(d, 0, 0, 6, 15, 0));
    {
        /* No swaps: an empty list, walked without a call. */
        const void* swaps = NULL;
        unsigned calls = 0;
        CHECK(OrvoGetFocusSwapCollection(focus, &swaps));
        CHECK_EQ(OrvoGetFocusSwapCollectionSize(swaps), 0);
        CHECK_EQ(OrvoIterateFocusSwapCollection(swaps, neverCalled, &calls), 0);
        CHECK_EQ(calls, 0);
    }
    {
        /* The unit marks no main focus. */
        const void* main = &visits;
        CHECK_FAILS(OrvoGetExerciseMainFocus(robin, exercise, &main), 3);
        /* The address of a local variable stands in the output beforehand, so an unchanged value
           proves the failed call wrote nothing. */
        CHECK(main == &visits);
    }
    {
        /* Heart-rate laps only. */
        const void* laps = NULL;
        const void* pace = NULL;
        unsigned only[4] = {7, 7, 7, 7};
        Visits lapVisits;
        memset(&lapVisits, 0, sizeof lapVisits);
        /* The first lap has a single feature, 0, and the slot after it keeps its 7. Asking it for
           pace or distance gives 3 both times and leaves the handle null. */
        CHECK(OrvoGetExerciseLapCollection(robin, exercise, &laps));
        CHECK_EQ(OrvoIterateLapCollection(laps, visitElement, &lapVisits), 2);
        CHECK_EQ(OrvoGetLapFeatures(lapVisits.handles[0], only), 1);
        CHECK_EQ(only[0], 0);
        CHECK(only[1] == 7);
        CHECK_FAILS(OrvoGetLapPace(lapVisits.handles[0], &pace), 3);
        CHECK_FAILS(OrvoGetLapDistance(lapVisits.handles[0], &pace), 3);
        CHECK(pace == NULL);
    }
}

static void testRobinPaceFocus(const void* robin, const void* exercise) {
    const void* focuses = NULL;
    const void* limit = NULL;
    const void* sample = NULL;
    unsigned features[3] = {9, 9, 9};
    Visits visits;
    float kmh = 0.0f;
    memset(&visits, 0, sizeof visits);
    CHECK(OrvoGetExerciseFocusCollection(robin, exercise, &focuses));
    CHECK_EQ(OrvoIterateFocusCollection(focuses, visitElement, &visits), 1);
    CHECK_EQ(OrvoGetFocusFeatures(visits.handles[0], features), 2);
    /* Feature 1 is the speed and 2 the pace. One pace band gives the focus both, and the third
       slot stays at 9. */
    CHECK(features[0] == 1 && features[1] == 2 && features[2] == 9);
    {
        static unsigned const both[] = {1, 2};
        static unsigned const withHeart[] = {2, 0, 1};
        /* The second question adds feature 0, the heart rate, which this focus lacks, so the
           answer stays 2 although three were asked. The order of the numbers asked makes no
           difference to it. */
        CHECK_EQ(OrvoFocusHasFeatures(visits.handles[0], both, 2), 2);
        CHECK_EQ(OrvoFocusHasFeatures(visits.handles[0], withHeart, 3), 2);
    }
    /* A missing heart-rate limit gives 1, while the missing speed and pace limits of the
       heart-rate focus gave 3. */
    CHECK_FAILS(OrvoGetFocusHeartrateLimit(visits.handles[0], &limit), 1);
    CHECK(OrvoGetFocusPaceLimit(visits.handles[0], &limit));
    /* For a pace the low end is the shorter time per kilometre, here 5:00 against 5:30. */
    CHECK(OrvoGetLimitPaceLow(limit, &sample));
    CHECK(sameDuration(perKilometer(sample), 0, 0, 5, 0, 0));
    CHECK(OrvoGetLimitPaceHigh(limit, &sample));
    CHECK(sameDuration(perKilometer(sample), 0, 0, 5, 30, 0));
    /* The same band read as speed: 5:00 for a kilometre is 60 / 5 = 12 km/h. The value comes out
       of a conversion in floats, so it is compared within 1e-4 and not for equality. */
    CHECK(OrvoGetFocusSpeedLimit(visits.handles[0], &limit));
    CHECK(OrvoGetLimitSpeedLow(limit, &sample));
    CHECK(OrvoGetSpeedKmh(sample, &kmh));
    CHECK(fabsf(kmh - 12.0f) < 1e-4f);
}

static void checkLapDuration(const void* lap, unsigned minutes, unsigned seconds,
                             unsigned splitMinutes, unsigned splitSeconds) {
    /* The part is the lap's own time, the split the time from the start of the exercise to the end
       of the lap. The two are equal for a first lap only. */
    const void* cumulative = NULL;
    OrvoDuration part, split;
    CHECK(OrvoGetLapDuration(lap, &cumulative));
    CHECK(OrvoGetCumulativeDurationPart(cumulative, &part));
    CHECK(OrvoGetCumulativeDurationSplit(cumulative, &split));
    CHECK(sameDuration(part, 0, 0, minutes, seconds, 0));
    CHECK(sameDuration(split, 0, 0, splitMinutes, splitSeconds, 0));
}

static void testRobinPaceLaps(const void* robin, const void* exercise) {
    const void* laps = NULL;
    Visits visits;
    unsigned index = 99;
    unsigned features[4];
    unsigned i;
    memset(&visits, 0, sizeof visits);
    CHECK(OrvoGetExerciseLapCollection(robin, exercise, &laps));
    CHECK_EQ(OrvoGetLapCollectionSize(laps), 3);
    /* The handles used by the rest of this function come from this walk, in list order, so slot 0
       is the first lap run. */
    CHECK_EQ(OrvoIterateLapCollection(laps, visitElement, &visits), 3);
    /* The file holds them last first: the numbers count from the first. */
    for (i = 0; i < 3; ++i) {
        CHECK(OrvoGetLapIndex(visits.handles[i], &index));
        CHECK_EQ(index, i);
    }
    checkLapDuration(visits.handles[0], 15, 0, 15, 0);
    checkLapDuration(visits.handles[1], 17, 0, 32, 0);
    /* The third lap's split is the sum of the three. */
    checkLapDuration(visits.handles[2], 18, 15, 50, 15);
    {
        OrvoDateTime start;
        CHECK(OrvoGetLapStart(visits.handles[1], &start));
        /* The third exercise starts at 7:12 and the first lap took 15 minutes, so the second lap
           starts at 7:27. */
        CHECK(sameStamp(start, 2026, 12, 12, 7, 27, 0));
    }

    /* With pace data every lap is of the four kinds. */
    CHECK_EQ(OrvoGetLapFeaturesCount(), 4);
    /* The features array is not initialised: all four slots are filled by this call, and the next
       line reads them only after it. */
    CHECK_EQ(OrvoGetLapFeatures(visits.handles[2], features), 4);
    CHECK(features[0] == 0 && features[1] == 1 && features[2] == 2 && features[3] == 3);
    CHECK_EQ(OrvoGetLapFeatureCount(visits.handles[2]), 4);
    CHECK(OrvoLapHasDistanceFeature(visits.handles[2]));
    CHECK(OrvoLapHasFeature(visits.handles[2], 3));
    /* The features are numbered 0 to 3, so 4 is the first number that is no feature at all. Asking
       for it alone fails with 1, while in the list below it is just not counted. */
    CHECK_FAILS(OrvoLapHasFeature(visits.handles[2], 4), 1);
    {
        static unsigned const withBeyond[] = {0, 4, 1};
        CHECK_EQ(OrvoLapHasFeatures(visits.handles[2], withBeyond, 3), 2);
    }
    {
        const void* distance = NULL;
        const void* sample = NULL;
        double kilometers = 0.0;
        CHECK(OrvoGetLapDistance(visits.handles[2], &distance));
        CHECK(OrvoGetCumulativeDistancePart(distance, &sample));
        CHECK(OrvoGetDistanceKilometers(sample, &kilometers));
        /* The lap's own distance is 3.7 km and its split 10.1 km, the distance of the whole
           exercise that testRobinSummary reads. Neither number has an exact binary form, hence the
           small tolerance. */
        CHECK(fabs(kilometers - 3.7) < 1e-9);
        CHECK(OrvoGetCumulativeDistanceSplit(distance, &sample));
        CHECK(OrvoGetDistanceKilometers(sample, &kilometers));
        CHECK(fabs(kilometers - 10.1) < 1e-9);
    }
    {
        const void* essential = NULL;
        const void* value = NULL;
        unsigned char bpm = 0;
        /* One variable serves for pace, heart rate and speed in turn. Each essential handle has to
           be opened with the entry of its own kind before the variable is used for the next. */
        CHECK(OrvoGetLapPace(visits.handles[2], &essential));
        CHECK(OrvoGetEssentialPace(essential, &value));
        CHECK(sameDuration(perKilometer(value), 0, 0, 4, 45, 0));
        CHECK(OrvoGetLapHeartrate(visits.handles[2], &essential));
        CHECK(OrvoGetEssentialHeartrate(essential, &value));
        CHECK(OrvoGetHeartrateBpm(value, &bpm));
        CHECK_EQ(bpm, 171);
        CHECK(OrvoGetLapSpeed(visits.handles[2], &essential));
        CHECK(OrvoGetEssentialSpeed(essential, &value));
    }

    /* The lap the autolap function took is in a list of its own. */
    memset(&visits, 0, sizeof visits);
    /* Visits had to be cleared first: its count stood at 3 after the lap walk, so this lap would
       have landed in slot 3 and slot 0 would still show the first manual lap. */
    CHECK(OrvoGetExerciseAutoLapCollection(robin, exercise, &laps));
    CHECK_EQ(OrvoIterateLapCollection(laps, visitElement, &visits), 1);
    {
        const void* cumulative = NULL;
        OrvoDuration split;
        CHECK(OrvoGetLapIndex(visits.handles[0], &index));
        CHECK_EQ(index, 0);
        CHECK(OrvoGetLapDuration(visits.handles[0], &cumulative));
        CHECK(OrvoGetCumulativeDurationSplit(cumulative, &split));
        /* The split of 16:40.500 also shows that fractions of a second survive the reading. This
           lap is numbered from 0 in its own list. */
        CHECK(sameDuration(split, 0, 0, 16, 40, 500));
    }
}

static void testRobinSummary(const void* robin, const void* exercise) {
    const void* handle = NULL;
    const void* statistic = NULL;
    const void* sample = NULL;
    /* The range is one handle, and each statistic in it an optional that may be empty. The handles
       are reused from here on, so each value has to be read before the next call replaces it. */
    CHECK(OrvoGetExerciseHeartrate(robin, exercise, &handle));
    CHECK(OrvoGetRangeOptionalHeartrateAverage(handle, &statistic));
    CHECK_EQ(optionalBpm(statistic), 153);
    CHECK(OrvoGetRangeOptionalHeartrateMaximum(handle, &statistic));
    CHECK_EQ(optionalBpm(statistic), 176);
    CHECK(OrvoGetRangeOptionalHeartrateMinimum(handle, &statistic));
    /* Fetching the minimum succeeds, but the optional it gives is empty, and opening that fails
       with 3. A missing statistic shows only at this second step. */
    CHECK_FAILS(OrvoGetOptionalHeartrate(statistic, &sample), 3);

    CHECK(OrvoGetExercisePace(robin, exercise, &handle));
    CHECK(OrvoGetRangeOptionalPaceAverage(handle, &statistic));
    CHECK(OrvoGetOptionalPace(statistic, &sample));
    /* The average fits the other figures of the exercise: 50:15 is 3015 seconds, and 3015 / 10.1
       km is about 298.5 seconds, or 4:58.5. */
    CHECK(sameDuration(perKilometer(sample), 0, 0, 4, 58, 500));
    CHECK(OrvoGetExerciseSpeed(robin, exercise, &handle));
    CHECK(OrvoGetRangeOptionalSpeedMaximum(handle, &statistic));
    CHECK(OrvoGetOptionalSpeed(statistic, &sample));

    CHECK(OrvoGetExerciseDistance(robin, exercise, &handle));
    CHECK(OrvoGetOptionalDistance(handle, &sample));
    {
        double kilometers = 0.0;
        CHECK(OrvoGetDistanceKilometers(sample, &kilometers));
        CHECK(fabs(kilometers - 10.1) < 1e-9);
    }
    {
        unsigned int hrmax = 0;
        CHECK(OrvoGetExerciseUserHrMax(robin, exercise, &handle));
        CHECK(OrvoGetOptionalCount(handle, &hrmax));
        CHECK_EQ(hrmax, 191);
    }
    {
        unsigned int calories = 0;
        void* copy;
        CHECK(OrvoGetExerciseConsumption(robin, exercise, &handle));
        CHECK(OrvoGetConsumptionCalories(handle, &calories));
        /* The interface counts in calories, so 560 kilocalories read as 560000. The variable is
           set to 0 before the copy is read, so the second comparison can't pass on the first
           result. */
        CHECK_EQ(calories, 560000);
        copy = OrvoCopyConsumption(handle);
        CHECK(copy != NULL);
        calories = 0;
        CHECK(OrvoGetConsumptionCalories(copy, &calories));
        CHECK_EQ(calories, 560000);
        OrvoDeleteConsumption(copy);
    }
    {
        const void* zones = NULL;
        CHECK(OrvoGetExerciseZoneCollection(robin, exercise, &zones));
        CHECK_EQ(OrvoGetZoneCollectionSize(zones), 5);
        CHECK(OrvoGetExerciseSpeedSensor(robin, exercise, &handle));
        CHECK(OrvoGetExercisePaceSensor(robin, exercise, &handle));
    }
    /* No samples on a Robin: empty series. */
    CHECK(OrvoGetExerciseHeartrateCollection(robin, exercise, &handle));
    CHECK_EQ(OrvoGetHeartrateCollectionSize(handle), 0);
    CHECK(OrvoGetExercisePaceCollection(robin, exercise, &handle));
    CHECK_EQ(OrvoGetPaceCollectionSize(handle), 0);
    CHECK(OrvoGetExerciseSpeedCollection(robin, exercise, &handle));
    CHECK_EQ(OrvoGetSpeedCollectionSize(handle), 0);
}

static void testRobinExercises(const void* robin) {
    Visits exercises;
    unsigned i;
    CHECK_EQ(exercisesOf(robin, &exercises), 3);
    /* The loop stops at the handles actually collected, so a short list fails the count above
       without null handles being read here. */
    for (i = 0; i < 3 && i < exercises.calls; ++i) {
        unsigned index = 99;
        OrvoDateTime start;
        OrvoDuration length;
        const void* name = NULL;
        unsigned nameLength = 99;
        CHECK(OrvoGetExerciseIndex(exercises.handles[i], &index));
        CHECK_EQ(index, i);
        CHECK(OrvoGetExerciseStart(exercises.handles[i], &start));
        /* The three exercises follow a pattern: i = 0 is December 8 at 7:10 for 30:15, i = 1 is
           December 10 at 7:11 for 40:15, and i = 2 is December 12 at 7:12 for 50:15. Other tests
           rely on the last of these. */
        CHECK(sameStamp(start, 2026, 12, 8 + 2 * i, 7, 10 + i, 0));
        CHECK(OrvoGetExerciseDuration(exercises.handles[i], &length));
        CHECK(sameDuration(length, 0, 0, 30 + 10 * i, 15, 0));
        CHECK(OrvoGetExerciseName(exercises.handles[i], &name));
        CHECK(OrvoGetStringLength(name, &nameLength));
    }
    if (exercises.calls < 3)
        return;
    /* The first exercise carries the heart-rate focus, the third the pace focus and the pace laps,
       so the functions are tied to these slots. */
    testRobinFocusOnHeartRate(robin, exercises.handles[0]);
    testRobinPaceFocus(robin, exercises.handles[2]);
    testRobinPaceLaps(robin, exercises.handles[2]);
    testRobinSummary(robin, exercises.handles[2]);
    {
        /* A walk stopped at the first exercise counts none. */
        const void* list = NULL;
        Visits stopped;
        memset(&stopped, 0, sizeof stopped);
        stopped.stopAt = 1;
        CHECK(OrvoGetMonitorExerciseCollection(robin, &list));
        /* The element at which the callback returns 0 is visited but not counted, so one call
           gives a result of 0. */
        CHECK_EQ(OrvoIterateExerciseCollection(list, visitElement, &stopped), 0);
        CHECK_EQ(stopped.calls, 1);
    }
}

/* ---- The Dunlin's exercises ---- */

static void testDunlinRun(const void* dunlin, const void* run) {
    const void* series = NULL;
    Visits visits;
    memset(&visits, 0, sizeof visits);
    CHECK(OrvoGetExerciseHeartrateCollection(dunlin, run, &series));
    CHECK_EQ(OrvoGetHeartrateCollectionSize(series), 10);
    /* Stopped at the second sample: one counted, two calls. */
    visits.stopAt = 2;
    CHECK_EQ(OrvoIterateHeartrateCollection(series, visitSample, &visits), 1);
    CHECK_EQ(visits.calls, 2);
    {
        unsigned char bpm = 0;
        /* The offsets of the first two samples show a spacing of five seconds. They are read from
           the copies visitSample made during the walk. */
        CHECK(sameDuration(visits.offsets[0], 0, 0, 0, 0, 0));
        CHECK(sameDuration(visits.offsets[1], 0, 0, 0, 5, 0));
        CHECK(OrvoGetHeartrateBpm(visits.handles[0], &bpm));
        CHECK_EQ(bpm, 118);
        CHECK(OrvoGetHeartrateBpm(visits.handles[1], &bpm));
        CHECK_EQ(bpm, 126);
    }
    memset(&visits, 0, sizeof visits);
    /* Visits was cleared again, which also lifts the stop at 2. All ten samples are now counted,
       though only the first eight handles are kept. */
    CHECK_EQ(OrvoIterateHeartrateCollection(series, visitSample, &visits), 10);

    {
        const void* pauses = NULL;
        unsigned position = 0;
        OrvoDateTime t;
        memset(&visits, 0, sizeof visits);
        CHECK(OrvoGetExercisePauseCollection(dunlin, run, &pauses));
        CHECK_EQ(OrvoGetPauseCollectionSize(pauses), 1);
        /* A pause walk passes an offset along with each element, as a sample walk does, so
           visitSample serves for both. Visits was cleared so that the pause lands in slot 0. */
        CHECK_EQ(OrvoIteratePauseCollection(pauses, visitSample, &visits), 1);
        /* Four samples came before the pause ended. */
        CHECK(OrvoGetPausePosition(visits.handles[0], &position));
        CHECK_EQ(position, 4);
        CHECK(OrvoGetPauseStart(visits.handles[0], &t));
        CHECK(sameStamp(t, 2026, 12, 14, 7, 0, 20));
        CHECK(OrvoGetPauseEnd(visits.handles[0], &t));
        /* The pause lasts half a minute, from 7:00:20 to 7:00:50. */
        CHECK(sameStamp(t, 2026, 12, 14, 7, 0, 50));
    }
    {
        const void* zones = NULL;
        const void* range = NULL;
        const void* statistic = NULL;
        unsigned int hrmax = 0;
        const void* optional = NULL;
        CHECK(OrvoGetExerciseZoneCollection(dunlin, run, &zones));
        CHECK_EQ(OrvoGetZoneCollectionSize(zones), 3);
        CHECK(OrvoGetExerciseHeartrate(dunlin, run, &range));
        CHECK(OrvoGetRangeOptionalHeartrateAverage(range, &statistic));
        CHECK_EQ(optionalBpm(statistic), 138);
        CHECK(OrvoGetExerciseUserHrMax(dunlin, run, &optional));
        CHECK(OrvoGetOptionalCount(optional, &hrmax));
        /* The maximum comes as an optional count stored with the exercise, so it is read from the
           exercise and not from the user settings. */
        CHECK_EQ(hrmax, 188);
    }
}

/* The results of the strength walk, through a callback of its own type. */
typedef struct Results {
    const void* handles[4];
    unsigned count;
} Results;

/* Same pattern as visitElement, but this walk wants a callback returning bool. Handles beyond the
   fourth are counted and not stored. */
static bool keepResult(const void* result, void* user) {
    Results* results = (Results*)user;
    if (results->count < 4)
        results->handles[results->count] = result;
    ++results->count;
    return true;
}

static void testDunlinResults(const void* dunlin, const void* lifting) {
    const void* collection = NULL;
    Results results;
    unsigned index = 99, wid = 99;
    OrvoDateTime t;
    memset(&results, 0, sizeof results);
    CHECK(OrvoGetExerciseStrengtResultCollection(dunlin, lifting, &collection));
    CHECK_EQ(OrvoGetStrengthResultCollectionSize(collection), 2);
    CHECK_EQ(OrvoIterateStrengthResultCollection(collection, keepResult, &results), 2);
    /* The checks below need the second result, and its slot is filled only if the walk delivered
       two. */
    if (results.count < 2)
        return;
    /* Both start at 99, so reading a wid of 0 and an index of 1 proves that they were written. */
    CHECK(OrvoGetStrengthResultWid(results.handles[1], &wid));
    CHECK(OrvoGetStrengthResultIndex(results.handles[1], &index));
    CHECK_EQ(wid, 0);
    CHECK_EQ(index, 1);
    CHECK(OrvoGetStrengthResultStart(results.handles[1], &t));
    CHECK(sameStamp(t, 2026, 12, 14, 17, 43, 0));
}

static void testDunlinExercises(const void* dunlin) {
    Visits exercises;
    const void* handle = NULL;
    unsigned steps = 77;
    CHECK_EQ(exercisesOf(dunlin, &exercises), 2);
    if (exercises.calls < 2)
        return;
    /* The first exercise is the one with heart-rate samples and a pause, the second the one with
       strength results. */
    testDunlinRun(dunlin, exercises.handles[0]);
    testDunlinResults(dunlin, exercises.handles[1]);
    /* What the Dunlin lacks is code 3, the output untouched. */
    CHECK_FAILS(OrvoGetExerciseLapCollection(dunlin, exercises.handles[0], &handle), 3);
    CHECK_FAILS(OrvoGetExerciseMainFocus(dunlin, exercises.handles[0], &handle), 3);
    CHECK_FAILS(OrvoGetExerciseSteps(dunlin, exercises.handles[0], &steps), 3);
    /* One variable served the two failed reads above, so it shows for both that nothing was
       stored; the step count likewise still holds its starting 77. */
    CHECK(handle == NULL);
    CHECK_EQ(steps, 77);
}

/* ---- Per-exercise entries with the wrong monitor or null arguments ---- */

typedef bool (*ExerciseRead)(const void*, const void*, const void**);

/* The step count in the table's shape: a count, when there is one, lands in
   a variable of its own and the handle is left alone. */
static bool readSteps(const void* monitor, const void* exercise, const void** out) {
    /* The step count goes to a local variable because the table's output is a handle, not a
       number. A null output has to be passed on as null, or the null-output check in the loop
       would not reach the entry. */
    unsigned int steps = 0;
    return OrvoGetExerciseSteps(monitor, exercise, out ? &steps : NULL);
}

static void testForeignExercises(const void* robin, const void* dunlin) {
    Visits robinExercises, dunlinExercises;
    struct Foreign {
        const char* what;
        ExerciseRead read;
        /* The two codes differ when only one of the units has the feature. Laps give 65535 on the
           Robin, which has them but not for this exercise, and 3 on the Dunlin, which has none at
           all. */
        uint16_t robinWithDunlins; /* code with the Robin and a Dunlin exercise */
        uint16_t dunlinWithRobins;
    } const table[] = {
        /* Values: another monitor's exercise is the caller's fault. */
        {"pace sensor", OrvoGetExercisePaceSensor, 1, 3},
        {"speed sensor", OrvoGetExerciseSpeedSensor, 1, 1},
        {"user's maximum", OrvoGetExerciseUserHrMax, 1, 1},
        {"steps", readSteps, 3, 3},
        {"consumption", OrvoGetExerciseConsumption, 1, 1},
        {"distance", OrvoGetExerciseDistance, 1, 1},
        {"main focus", OrvoGetExerciseMainFocus, 1, 3},
        {"pace", OrvoGetExercisePace, 1, 3},
        {"speed", OrvoGetExerciseSpeed, 1, 1},
        {"heart rate", OrvoGetExerciseHeartrate, 1, 1},
        /* Collections: it falls to the catch-all. */
        {"laps", OrvoGetExerciseLapCollection, 65535, 3},
        {"automatic laps", OrvoGetExerciseAutoLapCollection, 65535, 3},
        {"pauses", OrvoGetExercisePauseCollection, 3, 65535},
        {"strength results", OrvoGetExerciseStrengtResultCollection, 3, 65535},
        {"focuses", OrvoGetExerciseFocusCollection, 65535, 3},
        {"zones", OrvoGetExerciseZoneCollection, 65535, 65535},
        {"pace samples", OrvoGetExercisePaceCollection, 65535, 3},
        {"speed samples", OrvoGetExerciseSpeedCollection, 65535, 65535},
        {"heart-rate samples", OrvoGetExerciseHeartrateCollection, 65535, 65535},
    };
    unsigned i;
    exercisesOf(robin, &robinExercises);
    exercisesOf(dunlin, &dunlinExercises);
    /* Both handles in slot 0 are used in every row, so without them there is nothing to test;
       exercisesOf has by then reported a failed read. */
    if (robinExercises.calls < 1 || dunlinExercises.calls < 1)
        return;
    for (i = 0; i < sizeof table / sizeof table[0]; ++i) {
        /* The output points at the row itself and must still do so after all five calls on it, the
           null-argument ones included. */
        const void* out = &table[i];
        uint16_t code;
        OrvoSetLastError(0);
        /* The exercise handle is a good one, only from the other unit. Any success would mean that
           a value was read without regard to where the exercise came from. */
        CHECK(!table[i].read(robin, dunlinExercises.handles[0], &out));
        code = OrvoGetLastError();
        if (code != table[i].robinWithDunlins || out != &table[i]) {
            fprintf(stderr, "%s, Robin with a Dunlin exercise: code %u, not %u\n", table[i].what,
                    code, table[i].robinWithDunlins);
            ++failures;
        }
        OrvoSetLastError(0);
        CHECK(!table[i].read(dunlin, robinExercises.handles[0], &out));
        code = OrvoGetLastError();
        if (code != table[i].dunlinWithRobins || out != &table[i]) {
            fprintf(stderr, "%s, Dunlin with a Robin exercise: code %u, not %u\n", table[i].what,
                    code, table[i].dunlinWithRobins);
            ++failures;
        }
        /* Null monitor, exercise or output: 1. */
        CHECK_FAILS(table[i].read(NULL, robinExercises.handles[0], &out), 1);
        CHECK_FAILS(table[i].read(robin, NULL, &out), 1);
        CHECK_FAILS(table[i].read(robin, robinExercises.handles[0], NULL), 1);
        CHECK(out == &table[i]);
    }
}

/* ---- Exercise, lap, focus and sample entries with null arguments ---- */

static void testNullArguments(void) {
    OrvoDuration d;
    OrvoDateTime t;
    unsigned u = 5;
    /* The address of `u` serves as a non-null starting value. The last check of this group
       compares it, with `u` and `byte`, to show that no failed call wrote to them. */
    const void* h = &u;
    uint8_t byte = 7;
    float f = 0.0f;
    double x = 0.0;
    unsigned features[4];
    CHECK_FAILS(OrvoGetExerciseIndex(NULL, &u), 1);
    /* Here the handle is not an exercise but the address of a number. That works only because the
       null output is refused before the handle is followed. */
    CHECK_FAILS(OrvoGetExerciseIndex(&u, NULL), 1);
    CHECK_FAILS(OrvoGetExerciseName(NULL, &h), 1);
    CHECK_FAILS(OrvoGetExerciseStart(NULL, &t), 1);
    CHECK_FAILS(OrvoGetExerciseDuration(NULL, &d), 1);
    CHECK_FAILS(OrvoGetLapIndex(NULL, &u), 1);
    CHECK_FAILS(OrvoGetLapStart(NULL, &t), 1);
    CHECK_FAILS(OrvoGetLapDuration(NULL, &h), 1);
    CHECK_FAILS(OrvoGetLapDistance(NULL, &h), 1);
    CHECK_FAILS(OrvoGetLapPace(NULL, &h), 1);
    CHECK_FAILS(OrvoGetLapSpeed(NULL, &h), 1);
    CHECK_FAILS(OrvoGetLapHeartrate(NULL, &h), 1);
    CHECK_FAILS(OrvoGetFocusBelow(NULL, &d), 1);
    CHECK_FAILS(OrvoGetFocusInside(NULL, &d), 1);
    CHECK_FAILS(OrvoGetFocusAbove(NULL, &d), 1);
    CHECK_FAILS(OrvoGetFocusHeartrateLimit(NULL, &h), 1);
    CHECK_FAILS(OrvoGetFocusSpeedLimit(NULL, &h), 1);
    CHECK_FAILS(OrvoGetFocusPaceLimit(NULL, &h), 1);
    CHECK_FAILS(OrvoGetFocusSwapCollection(NULL, &h), 1);
    CHECK_FAILS(OrvoGetSpeedKmh(NULL, &f), 1);
    CHECK_FAILS(OrvoGetSpeedMph(NULL, &f), 1);
    CHECK_FAILS(OrvoGetPacePerKilometer(NULL, &d), 1);
    CHECK_FAILS(OrvoGetPacePerMile(NULL, &d), 1);
    CHECK_FAILS(OrvoGetPauseStart(NULL, &t), 1);
    CHECK_FAILS(OrvoGetPauseEnd(NULL, &t), 1);
    CHECK_FAILS(OrvoGetPausePosition(NULL, &u), 1);
    CHECK_FAILS(OrvoGetDistanceKilometers(NULL, &x), 1);
    CHECK_FAILS(OrvoGetDistanceMiles(NULL, &x), 1);
    CHECK_FAILS(OrvoGetHeartrateBpm(NULL, &byte), 1);
    CHECK_FAILS(OrvoSetHeartrateBpm(NULL, &byte), 1);
    CHECK_FAILS(OrvoGetHeartrateReserve(NULL, &h), 1);
    CHECK_FAILS(OrvoGetHeartratePercent(NULL, &h), 1);
    CHECK_FAILS(OrvoGetConsumptionJoules(NULL, &u), 1);
    CHECK_FAILS(OrvoGetConsumptionCalories(NULL, &u), 1);
    CHECK_FAILS(OrvoSetConsumptionJoules(NULL, &u), 1);
    CHECK_FAILS(OrvoSetConsumptionCalories(NULL, &u), 1);
    CHECK_FAILS(OrvoGetCumulativeDurationPart(NULL, &d), 1);
    CHECK_FAILS(OrvoGetCumulativeDurationSplit(NULL, &d), 1);
    CHECK_FAILS(OrvoGetCumulativeDistancePart(NULL, &h), 1);
    CHECK_FAILS(OrvoGetCumulativeDistanceSplit(NULL, &h), 1);
    /* All the getters above that share these three variables are covered by this one check; the
       setters only read from them. */
    CHECK(h == &u && u == 5 && byte == 7);

    /* Null lists and callbacks walk nothing, without a code; null objects
       have no feature. */
    OrvoSetLastError(0);
    CHECK_EQ(OrvoGetExerciseCollectionSize(NULL), 0);
    /* The user pointer is null as well, so the test relies on the callback not being called:
       visitElement would follow that pointer. */
    CHECK_EQ(OrvoIterateExerciseCollection(NULL, visitElement, NULL), 0);
    CHECK_EQ(OrvoGetLapCollectionSize(NULL), 0);
    CHECK_EQ(OrvoIterateLapCollection(NULL, visitElement, NULL), 0);
    CHECK_EQ(OrvoGetFocusCollectionSize(NULL), 0);
    CHECK_EQ(OrvoIterateFocusCollection(NULL, visitElement, NULL), 0);
    CHECK_EQ(OrvoGetFocusSwapCollectionSize(NULL), 0);
    CHECK_EQ(OrvoIterateFocusSwapCollection(NULL, visitElement, NULL), 0);
    CHECK_EQ(OrvoGetHeartrateCollectionSize(NULL), 0);
    CHECK_EQ(OrvoGetSpeedCollectionSize(NULL), 0);
    CHECK_EQ(OrvoGetPaceCollectionSize(NULL), 0);
    CHECK_EQ(OrvoGetPauseCollectionSize(NULL), 0);
    CHECK_EQ(OrvoIterateHeartrateCollection(NULL, visitSample, NULL), 0);
    CHECK_EQ(OrvoIterateSpeedCollection(NULL, visitSample, NULL), 0);
    CHECK_EQ(OrvoIteratePaceCollection(NULL, visitSample, NULL), 0);
    CHECK_EQ(OrvoIteratePauseCollection(NULL, visitSample, NULL), 0);
    CHECK(!OrvoLapHasHeartrateFeature(NULL));
    CHECK(!OrvoFocusHasPaceFeature(NULL));
    CHECK_EQ(OrvoGetLapFeatures(NULL, features), 0);
    /* The output is null too, which is accepted because there is no feature to write. */
    CHECK_EQ(OrvoGetFocusFeatures(NULL, NULL), 0);
    CHECK_EQ(OrvoLapHasFeatures(NULL, NULL, 3), 0);
    CHECK_EQ(OrvoFocusHasFeatures(NULL, NULL, 3), 0);
    CHECK_EQ(OrvoGetLastError(), 0);
    /* Asking a null focus for 3, one past the last focus feature, does store a code, so it stands
       after the check that none was stored. */
    CHECK_FAILS(OrvoFocusHasFeature(NULL, 3), 1);
    CHECK_EQ(OrvoGetFocusFeaturesCount(), 3);
}

/* ---- Samples the client owns ---- */

static void testOwnedSamples(void) {
    /* Two ways to get an object of one's own: a create function, and a copy of null, which gives
       an empty consumption. Both are released with their delete functions at the end. */
    void* heart = OrvoCreateHeartrate();
    void* energy = OrvoCopyConsumption(NULL);
    uint8_t bpm = 0;
    unsigned value = 0;
    const void* optional = NULL;
    float ratio = 0.0f;
    CHECK(heart != NULL && energy != NULL);
    if (!heart || !energy)
        return;
    CHECK(OrvoGetHeartrateBpm(heart, &bpm));
    CHECK_EQ(bpm, 0);
    bpm = 172;
    CHECK(OrvoSetHeartrateBpm(heart, &bpm));
    /* The setter takes a pointer to the value, so it can be null; that is refused, and the bpm
       read next is still 172. */
    CHECK_FAILS(OrvoSetHeartrateBpm(heart, NULL), 1);
    bpm = 0;
    CHECK(OrvoGetHeartrateBpm(heart, &bpm));
    CHECK_EQ(bpm, 172);
    /* A default sample has neither relative form. */
    CHECK(OrvoGetHeartratePercent(heart, &optional));
    /* Reading the relative form succeeds and gives an empty optional; the code 3 comes from
       opening it. */
    CHECK_FAILS(OrvoGetOptionalRatio(optional, &ratio), 3);
    CHECK(OrvoGetHeartrateReserve(heart, &optional));
    CHECK_FAILS(OrvoGetOptionalRatio(optional, &ratio), 3);

    CHECK(OrvoGetConsumptionJoules(energy, &value));
    CHECK_EQ(value, 0);
    value = 1000;
    /* Setting the calories replaces the energy as a whole, so the joules read afterwards are the
       same amount converted. */
    CHECK(OrvoSetConsumptionCalories(energy, &value));
    value = 0;
    CHECK(OrvoGetConsumptionCalories(energy, &value));
    CHECK_EQ(value, 1000);
    CHECK(OrvoGetConsumptionJoules(energy, &value));
    /* The expected value is computed with the library's own conversion, so the test holds no
       factor of its own. The calories read back as exactly 1000, so this amount survives the way
       there and back. */
    CHECK_EQ(value, OrvoCalories2Joules(1000));
    value = 4186;
    CHECK(OrvoSetConsumptionJoules(energy, &value));
    CHECK(OrvoGetConsumptionCalories(energy, &value));
    CHECK_EQ(value, OrvoJoules2Calories(4186));
    CHECK_FAILS(OrvoSetConsumptionJoules(energy, NULL), 1);
    CHECK(OrvoGetConsumptionJoules(energy, &value));
    /* The refused null left the energy at the 4186 joules set before. */
    CHECK_EQ(value, 4186);

    OrvoDeleteHeartrate(heart);
    OrvoDeleteConsumption(energy);
    /* Deleting null is allowed, as with free, so a client need not test its handle first. */
    OrvoDeleteHeartrate(NULL);
    OrvoDeleteConsumption(NULL);
}

/* ---- The Ibis's activity records ---- */

/* Each record reads its date, a duration within a day and a consumption. */
static int readActivityRecord(const void* record, void* user) {
    unsigned* records = (unsigned*)user;
    OrvoDate date;
    OrvoDuration duration;
    const void* consumption = NULL;
    unsigned joules = 0;
    CHECK(OrvoGetActivityRecordDate(record, &date));
    /* Only the year and the month are checked for range; a zeroed date would fail both. */
    CHECK(date.year >= 2000 && date.month >= 1 && date.month <= 12);
    CHECK(OrvoGetActivityRecordDuration(record, &duration));
    /* The duration belongs to a single date, so it has to stay below 24 hours, which shows as a
       day field of 0. */
    CHECK_EQ(duration.days, 0);
    CHECK(OrvoGetActivityRecordConsumption(record, &consumption));
    CHECK(OrvoGetConsumptionJoules(consumption, &joules));
    ++*records;
    return 1;
}

static void testIbisActivity(const void* ibis) {
    const void* records = NULL;
    unsigned walked = 0;
    CHECK(OrvoGetMonitorActivityCollection(ibis, &records));
    /* An empty list would make the two comparisons below agree at 0, so it is ruled out first. */
    CHECK(OrvoGetActivityRecordCollectionSize(records) > 0);
    CHECK_EQ(OrvoIterateActivityRecordCollection(records, readActivityRecord, &walked),
             OrvoGetActivityRecordCollectionSize(records));
    CHECK_EQ(walked, OrvoGetActivityRecordCollectionSize(records));
}

/* ---- One energy unit across the models ---- */

/* The calories of a consumption handle, or a value no unit gives. */
static unsigned caloriesOf(const void* consumption) {
    /* All bits set is 4294967295, which is no multiple of 1000, so a failed read can't equal any
       of the N x 1000 values testEnergy expects. */
    unsigned calories = 0xFFFFFFFFu;
    CHECK(OrvoGetConsumptionCalories(consumption, &calories));
    return calories;
}

typedef struct FirstEnergy {
    unsigned seen;
    unsigned results;
    unsigned targets; /* 0 without targets */
} FirstEnergy;

static int firstWeekEnergy(const void* week, void* user) {
    FirstEnergy* first = (FirstEnergy*)user;
    /* The count is raised on every call but tested at its old value, so only the first week is
       read while `seen` ends as the number of weeks. */
    if (first->seen++ == 0) {
        const void* data = NULL;
        const void* targets = NULL;
        const void* consumption = NULL;
        CHECK(OrvoGetWeekSummaryResults(week, &data));
        CHECK(OrvoGetSummaryDataConsumption(data, &consumption));
        first->results = caloriesOf(consumption);
        CHECK(OrvoGetWeekSummaryTargets(week, &targets));
        /* A failure here is not an error: the week has no targets, and `targets` keeps the 0 it
           was cleared to, which is what the Wren's row expects. */
        if (OrvoGetOptionalSummaryData(targets, &data)) {
            CHECK(OrvoGetSummaryDataConsumption(data, &consumption));
            first->targets = caloriesOf(consumption);
        }
    }
    return 1;
}

static int firstRecordEnergy(const void* record, void* user) {
    FirstEnergy* first = (FirstEnergy*)user;
    /* Works like firstWeekEnergy, but a record has no targets, so that field stays 0 and matches
       the 0 in the tables' rows for these models. */
    if (first->seen++ == 0) {
        const void* consumption = NULL;
        CHECK(OrvoGetActivityRecordConsumption(record, &consumption));
        first->results = caloriesOf(consumption);
    }
    return 1;
}

/* A week or day the unit holds as N kilocalories reads N x 1000 calories,
   whichever model holds it. */
static void testEnergy(Mounted const* mounted) {
    /* For example the Siskin's first week is held as 2380 kilocalories with a target of 2200, and
       must read as 2380000 and 2200000 calories. The `weeks` flag picks the collection to walk,
       since a model in this table is read through one kind only. */
    struct {
        const char* model;
        int weeks; /* else activity records */
        unsigned kilocalories;
        unsigned targetKilocalories;
    } const units[] = {
        {"Siskin", 1, 2380, 2200},
        {"Dunlin", 1, 910, 2400},
        {"Wren", 1, 2480, 0},
        {"Pipit", 0, 1850, 0},
        {"Ibis", 0, 1650, 0},
    };
    unsigned i;
    for (i = 0; i < sizeof units / sizeof units[0]; ++i) {
        const void* monitor = unitOf(mounted, units[i].model);
        const void* list = NULL;
        FirstEnergy first;
        memset(&first, 0, sizeof first);
        /* A missing model is reported and skipped, so the others are still tested. */
        if (!monitor) {
            fprintf(stderr, "%s: not mounted\n", units[i].model);
            ++failures;
            continue;
        }
        if (units[i].weeks) {
            CHECK(OrvoGetMonitorWeekSummaryCollection(monitor, &list));
            /* The result of the walk is not needed: `seen` tells whether anything was visited, and
               an empty list fails the comparison below through it. */
            OrvoIterateWeekSummaryCollection(list, firstWeekEnergy, &first);
        } else {
            CHECK(OrvoGetMonitorActivityCollection(monitor, &list));
            OrvoIterateActivityRecordCollection(list, firstRecordEnergy, &first);
        }
        if (first.seen == 0 || first.results != units[i].kilocalories * 1000u ||
            first.targets != units[i].targetKilocalories * 1000u) {
            fprintf(stderr, "%s: %u entries, calories %u and %u, not %u and %u\n", units[i].model,
                    first.seen, first.results, first.targets, units[i].kilocalories * 1000u,
                    units[i].targetKilocalories * 1000u);
            ++failures;
        }
    }
}

int main(int argc, char** argv) {
    Mounted mounted;
    void* mounter;
    (void)argv;
    if (argc != 3) {
        fprintf(stderr, "usage: capi_recorded WRONG-VERSION-PORT SERVICE-PORT\n");
        return 2;
    }
    /* These two need no unit, so they run before the mounter is created and report even when no
       unit can be reached. */
    testNullArguments();
    testOwnedSamples();

    /* The mutex and the condition must be ready before the mounter exists, because its callbacks
       use them and may run as soon as it is created. */
    memset(&mounted, 0, sizeof mounted);
    pthread_mutex_init(&mounted.mutex, NULL);
    pthread_cond_init(&mounted.changed, NULL);
    /* The first seven arguments are callbacks and the last seven their user pointers in the same
       order. The first two callbacks are set, so the first two user pointers are, and both
       callbacks share one Mounted. */
    mounter = OrvoCreateMonitorMounter(onConnected, onDisconnected, NULL, NULL, NULL, NULL, NULL,
                                       &mounted, &mounted, NULL, NULL, NULL, NULL, NULL);
    CHECK(mounter != NULL);
    if (mounter && awaitUnits(&mounted)) {
        const void* robin = unitOf(&mounted, "Robin");
        const void* dunlin = unitOf(&mounted, "Dunlin");
        const void* siskin = unitOf(&mounted, "Siskin");
        const void* ibis = unitOf(&mounted, "Ibis");
        CHECK(robin && dunlin && siskin && ibis);
        /* The functions below take these handles without looking for null, so all four must have
           been found. */
        if (robin && dunlin && siskin && ibis) {
            /* Reads come before writes where both touch the same data: the Robin's exercises are
               read before its user settings are changed, and the cardio energies before testCardio
               stops and restarts the Dunlin's program. */
            testRobinExercises(robin);
            testDunlinExercises(dunlin);
            testForeignExercises(robin, dunlin);
            testUserAndLogo(robin, siskin);
            testZoneTarget(siskin, robin);
            testCardioEnergy(siskin, dunlin);
            testCardio(dunlin, robin);
            testVarnel(robin, dunlin);
            testCollections(robin, dunlin, siskin);
            testIbisActivity(ibis);
        }
        /* Stands outside the block above because it looks up its units itself, the Wren and the
           Pipit among them, and reports a missing one on its own. */
        testEnergy(&mounted);
    } else {
        fprintf(stderr, "the units were not all mounted\n");
        ++failures;
    }
    /* The monitor handles came from this mounter, so it is deleted only after the last test that
       uses them. */
    if (mounter)
        CHECK_EQ(OrvoDeleteMonitorMounter(mounter), 0);
    pthread_mutex_lock(&mounted.mutex);
    /* Each unit that connected must have been reported as gone by the time the delete returns.
       This holds after a failed wait too, where fewer units than six may have connected. */
    CHECK_EQ(mounted.disconnections, mounted.connections);
    pthread_mutex_unlock(&mounted.mutex);
    /* Destroyed only after the mounter is gone, since its callbacks lock this mutex and signal
       this condition. */
    pthread_cond_destroy(&mounted.changed);
    pthread_mutex_destroy(&mounted.mutex);

    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    else
        printf("all checks passed\n");
    /* The exit status is only ever 0 or 1 here, since a raw count could wrap to 0 in the eight
       bits a POSIX parent sees; 2 is kept for a wrong number of arguments. */
    return failures ? 1 : 0;
}
