/* A plain C client of the library's C interface, run against the device
   service simulator: argument 1 is the port of a simulator that speaks
   another protocol version, argument 2 the port of the one that the
   registry store names and that mounts a Robin. Prints each failed check and
   exits non-zero when any failed. */
#define _POSIX_C_SOURCE 200809L

#include "liborvo/orvo.h"

#include <arpa/inet.h>
#include <errno.h>
#include <locale.h>
#include <math.h>
#include <netinet/in.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

/* A plain int without a lock, so CHECK belongs on the main thread. The callbacks record what they
   see in Seen, and freshThread in its array, for the main thread to check later. */
static int failures = 0;

/* The loop that runs once makes the macro a single statement, so it can stand under an if without
   braces. The condition is evaluated one time, which matters because most conditions are calls
   with effects. A failure is counted and the run goes on. */
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);         \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* What the mounter's callbacks saw; they run on the library's threads. */
typedef struct Seen {
    /* Guards all the fields below while the mounter is alive. */
    pthread_mutex_t mutex;
    /* Signalled after a connection or disconnection has been recorded. */
    pthread_cond_t changed;
    /* NULL until the first connection, which makes it the condition that awaitConnected waits for. */
    const void* connected;
    const void* disconnected;
    unsigned connections;
    unsigned disconnections;
    /* Counts the calls of both channel callbacks, since the same function is passed for each of
       the two. */
    unsigned channels;
    /* Counts the calls of all three description callbacks together. */
    unsigned descriptions;
    unsigned channelsRead;     /* channels whose session and trademark read */
    unsigned descriptionsRead; /* descriptions whose fields read */
    /* The code found on the library's thread when the connection was reported, 0xFFFF until then. */
    uint16_t codeOnCallbackThread;
} Seen;

static void onConnected(const void* monitor, void* user) {
    Seen* seen = (Seen*)user;
    /* Read before anything else in the callback, so it shows the state in which the library's
       thread arrived. */
    uint16_t const code = OrvoGetLastError();
    pthread_mutex_lock(&seen->mutex);
    seen->connected = monitor;
    ++seen->connections;
    seen->codeOnCallbackThread = code;
    /* Sent while the mutex is held and after the handle is stored, so a waiter that wakes finds
       its condition already true. */
    pthread_cond_broadcast(&seen->changed);
    pthread_mutex_unlock(&seen->mutex);
}

static void onDisconnected(const void* monitor, void* user) {
    Seen* seen = (Seen*)user;
    pthread_mutex_lock(&seen->mutex);
    /* Kept as a bare pointer value for a later comparison with the connected handle; it is not
       followed. */
    seen->disconnected = monitor;
    ++seen->disconnections;
    pthread_cond_broadcast(&seen->changed);
    pthread_mutex_unlock(&seen->mutex);
}

static void onChannel(const void* channel, void* user) {
    Seen* seen = (Seen*)user;
    uint64_t session = 0;
    const void* trademark = NULL;
    unsigned length = 0;
    /* The channel lives only during the call: read it here. */
    int const read = channel && OrvoGetChannelSession(channel, &session) && session == 7 &&
                     OrvoGetChannelTrademark(channel, &trademark) &&
                     OrvoGetStringLength(trademark, &length) && length > 0;
    /* The library calls above are made before the lock is taken, so the mutex covers just the
       counters. */
    pthread_mutex_lock(&seen->mutex);
    if (channel)
        ++seen->channels;
    /* Two counters instead of a check here: any difference between them tells the main thread that
       a reading failed. */
    if (read)
        ++seen->channelsRead;
    pthread_mutex_unlock(&seen->mutex);
}

static void onDescription(const void* description, void* user) {
    Seen* seen = (Seen*)user;
    /* A moment far ahead. A description that carried a time would normally count as untouched
       then, so a true answer comes from the missing time. */
    OrvoDateTime const later = {2099, 1, 1, 0, 0, 0};
    const void* identifier = NULL;
    const void* original = NULL;
    /* Starts as false, so the true that is expected must have been written by the call. */
    bool touched = false;
    uint64_t session = 0;
    /* Reported without a time: touched whatever the moment. */
    int const read = description && OrvoGetDescriptionSession(description, &session) &&
                     session == 7 && OrvoGetDescriptionIdentifier(description, &identifier) &&
                     OrvoGetDescriptionOriginal(description, &original) && original != NULL &&
                     OrvoGetDescriptionTouched(description, &later, &touched) && touched;
    pthread_mutex_lock(&seen->mutex);
    if (description)
        ++seen->descriptions;
    if (read)
        ++seen->descriptionsRead;
    pthread_mutex_unlock(&seen->mutex);
}

/* Waits, without limit but a generous deadline, for the first connection. */
static const void* awaitConnected(Seen* seen) {
    struct timespec deadline;
    /* pthread_cond_timedwait takes an absolute time, by default on the realtime clock, so the
       deadline is computed once and does not move when the loop wakes early. */
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += 120;
    pthread_mutex_lock(&seen->mutex);
    /* The condition is tested before the first wait, because the connection may have come in
       already, and again after each wake-up, because a wait can end without a signal. */
    while (!seen->connected) {
        if (pthread_cond_timedwait(&seen->changed, &seen->mutex, &deadline) == ETIMEDOUT)
            break;
    }
    /* Still NULL when the deadline passed. The caller has to test it. */
    const void* monitor = seen->connected;
    pthread_mutex_unlock(&seen->mutex);
    return monitor;
}

/* A port on loopback where nothing listens: bound, so nobody else takes it,
   but never listening. */
static uint16_t closedPort(int* holder) {
    struct sockaddr_in address;
    socklen_t length = sizeof address;
    /* Leaves the port at 0, which asks the system to pick a free one at bind. */
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    *holder = socket(AF_INET, SOCK_STREAM, 0);
    /* getsockname has to follow bind, since it reads back the port that was picked. Failure of any
       step returns 0. The socket is left open in holder for the caller to close, as the port is
       reserved just while it exists. */
    if (*holder < 0 || bind(*holder, (struct sockaddr*)&address, sizeof address) != 0 ||
        getsockname(*holder, (struct sockaddr*)&address, &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

static void* freshThread(void* result) {
    uint16_t* codes = (uint16_t*)result;
    /* Read before this thread sets anything, so it shows the value a new thread starts with. */
    codes[0] = OrvoGetLastError();
    OrvoSetLastError(9);
    codes[1] = OrvoGetLastError();
    return NULL;
}

static void testPerThreadCodes(void) {
    /* Both start at 1, which neither check expects, so a thread that did not write them would be
       noticed. */
    uint16_t codes[2] = {1, 1};
    pthread_t thread;
    /* The main thread holds 7 while the other sets 9. With one shared code the last check would
       read 9 instead of 7. */
    OrvoSetLastError(7);
    CHECK(pthread_create(&thread, NULL, freshThread, codes) == 0);
    /* The join must come before codes is read, since the thread writes into this stack array. */
    CHECK(pthread_join(thread, NULL) == 0);
    CHECK(codes[0] == 0);
    CHECK(codes[1] == 9);
    CHECK(OrvoGetLastError() == 7);
}

static void testMounterFailures(uint16_t wrongVersionPort) {
    int holder = -1;
    uint16_t const nobody = closedPort(&holder);
    CHECK(nobody != 0);
    OrvoSetLastError(0);
    /* 0x7F000001 is the loopback address as a plain number, and the port is in host order too,
       which is why closedPort converts it with ntohs. The NULLs stand for seven callbacks and
       their seven user pointers. */
    CHECK(OrvoCreateMonitorMounterTo(0x7F000001u, nobody, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                     NULL, NULL, NULL, NULL, NULL, NULL, NULL) == NULL);
    CHECK(OrvoGetLastError() == 2001);
    /* Closed after the attempt and not before, or another process could take the port and start
       listening on it. */
    close(holder);

    OrvoSetLastError(0);
    CHECK(OrvoCreateMonitorMounterTo(0x7F000001u, wrongVersionPort, NULL, NULL, NULL, NULL, NULL,
                                     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL) == NULL);
    CHECK(OrvoGetLastError() == 3001);

    OrvoSetLastError(0);
    /* This entry returns 1 on failure and 0 on success, the reverse of the entries that return
       true when they succeed. */
    CHECK(OrvoDeleteMonitorMounter(NULL) == 1);
    CHECK(OrvoGetLastError() == 1);
}

/* The text of a string handle as multibyte text (at most 63 bytes). */
static void textOf(const void* string, char* out) {
    unsigned length = 0;
    /* OrvoGetString writes no terminator, so the zeros put here end the text. The length is also
       the number of bytes it may write; the test for less than 64 leaves at least one zero in
       place. */
    memset(out, 0, 64);
    CHECK(OrvoGetStringLength(string, &length));
    CHECK(length < 64);
    if (length < 64)
        CHECK(OrvoGetString(string, out));
}

static void testRobin(const void* robin) {
    /* In ascending order, because the array is compared with memcmp and the order has to match as
       well as the numbers. */
    static unsigned const expected[] = {0, 1, 4, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20};
    unsigned const expectedCount = sizeof expected / sizeof expected[0];
    unsigned features[22];
    unsigned i;
    /* The fill makes a slot that was not written differ from the expected number, including
       feature 0. */
    memset(features, 0xFF, sizeof features);
    CHECK(OrvoGetMonitorFeaturesCount() == 22);
    CHECK(OrvoGetMonitorFeatures(robin, features) == expectedCount);
    CHECK(memcmp(features, expected, sizeof expected) == 0);
    CHECK(OrvoGetMonitorFeatureCount(robin) == expectedCount);
    /* Asks for each number on its own, which must agree with the list that was just read. */
    for (i = 0; i < expectedCount; ++i)
        CHECK(OrvoMonitorHasFeature(robin, expected[i]));
    CHECK(OrvoMonitorHasClockFeature(robin));
    CHECK(!OrvoMonitorHasZoneTrainerFeature(robin));
    CHECK(!OrvoMonitorHasCadenceFeature(robin));

    /* A number past the table is false and leaves the code alone. */
    OrvoSetLastError(77);
    /* Features are numbered from 0 to 21, so 22 is the first one past the end. */
    CHECK(!OrvoMonitorHasFeature(robin, 22));
    CHECK(OrvoGetLastError() == 77);
    {
        unsigned const mixed[] = {0, 2, 4};
        unsigned const absent[] = {17};
        /* Feature 0 is present and 2 is missing, so the answer is 2: the position, counted from
           one, at which the list stops matching. The single missing 17 gives 1, and a list that is
           present throughout gives its full length. */
        CHECK(OrvoMonitorHasFeatures(robin, mixed, 3) == 2);
        CHECK(OrvoMonitorHasFeatures(robin, absent, 1) == 1);
        CHECK(OrvoMonitorHasFeatures(robin, expected, expectedCount) == expectedCount);
        CHECK(OrvoMonitorHasFeatures(robin, NULL, 3) == 0);
    }

    {
        const void* info = NULL;
        const void* model = NULL;
        const void* name = NULL;
        unsigned release = 0;
        char text[64];
        CHECK(OrvoGetMonitorInfo(robin, &info));
        /* The model and the name are read through the info handle, so that has to be fetched
           first. */
        CHECK(OrvoGetMonitorInfoModel(info, &model));
        CHECK(OrvoGetMonitorInfoName(info, &name));
        CHECK(OrvoGetMonitorInfoRelease(info, &release));
        textOf(model, text);
        CHECK(strcmp(text, "Robin") == 0);
        textOf(name, text);
        CHECK(strcmp(text, "Orvo Robin") == 0);
        CHECK(release == 2030405u);
        OrvoSetLastError(0);
        CHECK(!OrvoGetMonitorInfo(robin, NULL));
        CHECK(OrvoGetLastError() == 1);
    }

    {
        uint64_t session = 0;
        CHECK(OrvoGetMonitorChannelSession(robin, &session));
        CHECK(session == 7u); /* the channel of the scenario */
    }

    {
        /* The first read asks the unit for its production record (the
           simulator's demo Robin's). */
        const void* identifier = NULL;
        char text[64];
        uint16_t wide[64];
        unsigned length = 0;
        CHECK(OrvoGetMonitorIdentifier(robin, &identifier));
        textOf(identifier, text);
        CHECK(strcmp(text, "!=&U&:I6d2!!`") == 0);
        CHECK(OrvoGetStringLength(identifier, &length));
        CHECK(length == 13);
        memset(wide, 0xFF, sizeof wide);
        CHECK(OrvoGetStringWide(identifier, wide));
        /* Thirteen units end at index 12, and the wide form does write a terminator after them,
           unlike OrvoGetString. */
        CHECK(wide[0] == '!' && wide[12] == '`' && wide[13] == 0);
    }

    {
        const void* address = NULL;
        /* A marker that must survive the refused call below. */
        unsigned rgba = 0x12345678u;
        CHECK(OrvoGetMonitorAddress(robin, &address));
        CHECK(address != NULL);
        /* The Robin reports no case colours. */
        OrvoSetLastError(0);
        CHECK(!OrvoGetMonitorBandColor(robin, &rgba));
        CHECK(OrvoGetLastError() == 3);
        CHECK(rgba == 0x12345678u);
    }

    OrvoSetLastError(0);
    CHECK(OrvoMonitorBeep(robin, 1));
    CHECK(OrvoGetLastError() == 0);

    {
        /* A Robin keeps no strength workouts: nothing is sent. */
        void* workout = OrvoCreateStrengthWorkout(NULL);
        CHECK(workout != NULL);
        OrvoSetLastError(0);
        /* Refusal does not pass the workout to the library: the client still owns it and deletes
           it afterwards. */
        CHECK(!OrvoSetStrengthWorkout(robin, workout, 0));
        CHECK(OrvoGetLastError() == 1);
        OrvoDeleteStrengthWorkout(workout);
    }
}

/* The Robin's clock, dual time, alarm, calendar event and a logo built here. */
static void testRobinClock(const void* robin) {
    unsigned system = 0, count = 0, i;
    /* Reused for several handles in turn. They are const and not deleted here; changes are made on
       copies. */
    const void* held = NULL;
    void* copy;
    bool active = true;
    uint8_t const dark = 1;
    void* logo;

    CHECK(!OrvoSetClockSystem(robin, 13));
    CHECK(OrvoGetLastError() == 1);
    CHECK(OrvoSetClockSystem(robin, 24));
    CHECK(OrvoGetClockSystem(robin, &system));
    CHECK(system == 24);
    /* The offset is in milliseconds: 3600000 is one hour. */
    CHECK(OrvoSetClockDualTime(robin, 3600000));
    CHECK(OrvoGetClockDualTime(robin, &held));
    {
        int64_t offset = 0;
        CHECK(OrvoGetStaggeredInterval(held, &offset));
        CHECK(offset == 3600000);
    }

    CHECK(OrvoGetClockAlarmCount(robin, &count));
    /* Index 0 is read next, so there has to be at least one alarm. */
    CHECK(count >= 1);
    CHECK(OrvoGetClockAlarm(robin, 0, &held));
    /* An alarm is changed in three steps: copy the held one, edit the copy, write it back under
       its index. The copy belongs to the client, which deletes it after it has been written. */
    copy = OrvoCopyClockAlarm(held);
    CHECK(copy != NULL);
    /* The Robin repeats once or daily: 9 is a choice the alarm lacks
       (65535), 10 none the entry takes (1). */
    CHECK(OrvoSetClockAlarmRepeat(copy, 1));
    CHECK(!OrvoSetClockAlarmRepeat(copy, 9));
    CHECK(OrvoGetLastError() == 65535);
    /* The code is 65535 from the refusal above, so clearing it shows that the 1 comes from the
       next call. */
    OrvoSetLastError(0);
    CHECK(!OrvoSetClockAlarmRepeat(copy, 10));
    CHECK(OrvoGetLastError() == 1);
    CHECK(OrvoSetClockAlarmActive(copy, true));
    CHECK(OrvoSetClockAlarm(robin, 0, copy));
    OrvoDeleteClockAlarm(copy);

    CHECK(OrvoGetCalendarEventCount(robin, &count));
    CHECK(count >= 1);
    CHECK(OrvoGetCalendarEvent(robin, 0, &held));
    copy = OrvoCopyCalendarEvent(held);
    CHECK(OrvoSetCalendarEventActive(copy, 0));
    /* active starts as true, so the false checked next must have come from the copy. */
    CHECK(OrvoGetCalendarEventActive(copy, &active));
    CHECK(!active);
    CHECK(OrvoSetCalendarEvent(robin, 0, copy));
    OrvoDeleteCalendarEvent(copy);

    logo = OrvoCreateBitmap(1, 64, 24);
    CHECK(logo != NULL);
    if (!logo)
        return;
    /* A diagonal: i serves as both coordinates and stops at 24, the smaller side, so it stays
       inside the bitmap. */
    for (i = 0; i < 24; ++i)
        CHECK(OrvoSetBitmapPixel(logo, i, i, &dark));
    /* The first coordinate runs from 0 to 63 in a bitmap 64 wide, so 64 is the first one refused. */
    CHECK(!OrvoSetBitmapPixel(logo, 64, 0, &dark));
    CHECK(OrvoGetLastError() == 1);
    CHECK(OrvoSetMonitorLogo(robin, logo));
    CHECK(OrvoDeleteBitmap(logo));
}

static void testMounters(uint16_t servicePort) {
    Seen seen;
    void* mounter;
    const void* robin;
    /* Clears the handles and counters. The mutex and the condition are set up afterwards, since
       the clearing would undo their initialisation. */
    memset(&seen, 0, sizeof seen);
    pthread_mutex_init(&seen.mutex, NULL);
    pthread_cond_init(&seen.changed, NULL);
    /* Differs from the 0 that is expected, so the check fails if no callback stored a code. */
    seen.codeOnCallbackThread = 0xFFFF;

    /* A code of this thread is no code of the library's threads. */
    OrvoSetLastError(55);
    /* The library keeps the address of seen for its callbacks, so this stack object must stay
       valid until the mounter is deleted. */
    mounter = OrvoCreateMonitorMounter(onConnected, onDisconnected, onChannel, onChannel,
                                       onDescription, onDescription, onDescription, &seen, &seen,
                                       &seen, &seen, &seen, &seen, &seen);
    CHECK(mounter != NULL);
    if (!mounter)
        return;
    robin = awaitConnected(&seen);
    CHECK(robin != NULL);
    if (robin) {
        testRobin(robin);
        testRobinClock(robin);
    }
    /* Comes before the counters are checked: the unit is still connected here, and the single
       disconnection expected below is the one that deleting the mounter brings about. */
    CHECK(OrvoDeleteMonitorMounter(mounter) == 0);

    pthread_mutex_lock(&seen.mutex);
    CHECK(seen.connections == 1);
    CHECK(seen.disconnections == 1);
    /* A pointer comparison: the disconnection must name the same handle as the connection did. */
    CHECK(seen.disconnected == robin);
    CHECK(seen.codeOnCallbackThread == 0);
    CHECK(seen.channels >= 1);
    CHECK(seen.descriptions >= 1);
    /* Equal counts mean that each reported channel could be read inside its callback. */
    CHECK(seen.channelsRead == seen.channels);
    CHECK(seen.descriptionsRead == seen.descriptions);
    pthread_mutex_unlock(&seen.mutex);
    /* Destroyed after the mounter is gone, when no callback can lock the mutex any more. */
    pthread_cond_destroy(&seen.changed);
    pthread_mutex_destroy(&seen.mutex);

    /* The other way, every notification ignored. */
    mounter = OrvoCreateMonitorMounterTo(0x7F000001u, servicePort, NULL, NULL, NULL, NULL, NULL,
                                         NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
    CHECK(mounter != NULL);
    if (mounter)
        CHECK(OrvoDeleteMonitorMounter(mounter) == 0);
}

/* Compares field by field, so a duration with the right total but, for example, 60 seconds in
   place of a minute does not pass. */
static int sameDuration(OrvoDuration d, uint32_t days, unsigned h, unsigned m, unsigned s,
                        unsigned ms) {
    return d.days == days && d.hours == h && d.minutes == m && d.seconds == s &&
           d.milliseconds == ms;
}

static void testConversions(void) {
    OrvoDuration fiveMinutes = {0, 0, 5, 0, 0};
    OrvoDuration eightMinutes = {0, 0, 8, 0, 0};
    /* Compared exactly: the literal is the full decimal value of the nearest float, so one step of
       difference in the result fails. */
    CHECK(OrvoKmh2Mph(100.0f) == 62.13711929321289f);
    CHECK(OrvoMph2Kmh(10.0f) == 16.093441009521484f);
    /* 3600000 / 7.5 is 480000 ms, exactly eight minutes. */
    CHECK(sameDuration(Mph2PerMile(7.5f), 0, 0, 8, 0, 0));
    /* 300000 ms * 1.609344 is 482803.2, rounded to 482803: eight minutes, two seconds and 803 ms. */
    CHECK(sameDuration(PerKm2PerMile(&fiveMinutes), 0, 0, 8, 2, 803));
    /* 480000 / 1.609344 is about 298258.2 ms, which is four minutes, 58 seconds and 258 ms. */
    CHECK(sameDuration(PerMile2PerKm(&eightMinutes), 0, 0, 4, 58, 258));
    CHECK(sameDuration(Kmh2PerKm(0.0f), 0, 0, 0, 0, 0));
    CHECK(OrvoPerMile2Mph(&eightMinutes) == 7.5f);
    CHECK(OrvoJoules2Calories(1000) == 239);
    CHECK(OrvoCalories2Joules(100) == 419);
    /* The range of 130 times 0.5 is 65, and the second argument is not added back. With the two
       swapped the product is -65, and its low octet after rounding is 192. */
    CHECK(OrvoReserve2Bpm(190, 60, 0.5f) == 65);
    CHECK(OrvoReserve2Bpm(60, 190, 0.5f) == 192);
    CHECK(OrvoPercent2Bpm(200, 0.755f) == 151);
    CHECK(OrvoBpm2Percent(200, 150) == 0.75f);
    CHECK(OrvoBpm2Reserve(190, 60, 65) == 0.5f);
    /* Compared with a tolerance because these decimal values have no exact binary form. */
    CHECK(fabs(OrvoInches2Centimeters(70.0) - 178.3) < 1e-9);
}

static void testStrings(void) {
    void* string = OrvoCopyString(NULL);
    unsigned length = 99;
    uint16_t wide[8];
    char bytes[8];
    /* An "a" and one character stored as a surrogate pair: three units before the terminator. */
    static const uint16_t beyondPlane[] = {'a', 0xD83D, 0xDE00, 0};
    CHECK(string != NULL);
    if (!string)
        return;
    CHECK(OrvoGetStringLength(string, &length) && length == 0);
    memset(wide, 0xFF, sizeof wide);
    /* An empty string still writes its terminator, and nothing after it: the second unit keeps the
       fill. */
    CHECK(OrvoGetStringWide(string, wide) && wide[0] == 0 && wide[1] == 0xFFFF);

    /* No terminator: what the buffer held after the text stays. */
    CHECK(OrvoSetString(string, "abc"));
    /* 0x41 is the letter A, which the comparison expects right after "abc". */
    memset(bytes, 0x41, sizeof bytes);
    CHECK(OrvoGetString(string, bytes));
    CHECK(memcmp(bytes, "abcA", 4) == 0);

    CHECK(OrvoSetStringWide(string, beyondPlane));
    CHECK(OrvoGetStringLength(string, &length) && length == 3);
    CHECK(OrvoSetString(string, ""));
    CHECK(OrvoGetStringLength(string, &length) && length == 0);

    /* Through the locale both ways; a character beyond the plane is a pair. */
    if (setlocale(LC_CTYPE, "C.UTF-8")) {
        void* copy;
        char text[16];
        /* The letter with its accent takes two bytes and one unit, the t one and one, the emoji
           four bytes and two units: seven bytes become four units. */
        CHECK(OrvoSetString(string, "\xc3\xa9t\xf0\x9f\x98\x80"));
        CHECK(OrvoGetStringLength(string, &length) && length == 4);
        copy = OrvoCopyString(string);
        /* The zeros end the text for strcmp, since the narrow form writes no terminator. */
        memset(text, 0, sizeof text);
        CHECK(OrvoGetString(copy, text));
        /* Four units give room for four bytes: the two-byte letter and the
           t fit, the four-byte character does not. */
        CHECK(strcmp(text, "\xc3\xa9t") == 0);
        OrvoSetLastError(0);
        /* The byte 0xFF occurs nowhere in valid UTF-8. The length check after it shows that the
           good part in front was not stored either. */
        CHECK(!OrvoSetString(copy, "bad \xff byte"));
        CHECK(OrvoGetLastError() == 1);
        CHECK(OrvoGetStringLength(copy, &length) && length == 4);
        OrvoDeleteString(copy);
        setlocale(LC_CTYPE, "C");
    } else {
        /* A missing locale is reported but not counted as a failure, so the run can still succeed
           on such a system. */
        fprintf(stderr, "no C.UTF-8 locale: multibyte checks skipped\n");
    }

    OrvoSetLastError(0);
    CHECK(!OrvoGetStringLength(NULL, &length));
    CHECK(OrvoGetLastError() == 1);
    OrvoDeleteString(string);
    /* Deleting NULL is accepted and does nothing that needs checking. */
    OrvoDeleteString(NULL);
}

int main(int argc, char** argv) {
    /* Status 2 keeps wrong usage apart from failed checks, which end with 1. */
    if (argc != 3) {
        fprintf(stderr, "usage: capi_client WRONG-VERSION-PORT SERVICE-PORT\n");
        return 2;
    }
    testPerThreadCodes();
    /* atoi gives 0 for text that is no number, and the cast keeps 16 bits, so the caller has to
       pass valid ports. */
    testMounterFailures((uint16_t)atoi(argv[1]));
    testMounters((uint16_t)atoi(argv[2]));
    testConversions();
    testStrings();
    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    else
        printf("all checks passed\n");
    /* The count itself is not returned because an exit status keeps just its low eight bits: 256
       failures would look like success. */
    return failures ? 1 : 0;
}
