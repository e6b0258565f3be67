/* The C interface's value entries from C, family by family: each family is
   one table with a row per entry and case (input, result, value read back,
   code), run over optionals the test fixture builds. Prints each failed
   check and exits non-zero when any failed. */
#include "liborvo/orvo.h"

#include "fixture.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

/* Shared by both check macros and read in main. A failed check is counted but does not stop the
   run, so the statements after it still execute with whatever the failed call left behind. */
static int failures = 0;

/* The do/while wrapper makes the macro one statement, so it needs a semicolon and fits an unbraced
   if. The condition is evaluated once, which matters because most checks call the interface inside
   it, and its source text goes into the message. */
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);          \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* CHECK with a row label. The checks of a table run in a loop and share one line number, so the
   label is what tells which row failed. */
#define CHECK_ROW(row, condition)                                                                  \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: %s: check failed: %s\n", __FILE__, __LINE__, (row),            \
                    #condition);                                                                   \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* ---- Optional bytes: enumerations and plain bytes ---- */

typedef struct ByteRow {
    /* Serves twice: as the key that makes capi_fixture_holding build the right optional, and as
       the label in failure messages. */
    const char* word;
    bool (*get)(const void*, unsigned char*);
    bool (*set)(void*, unsigned char);
    void (*release)(void*);
    /* Value handed to Set. When accepted is false, the optional must keep what the fixture put in
       it, and read holds that earlier value. */
    unsigned char input;
    bool accepted;
    unsigned char read; /* what Get gives afterwards */
    uint16_t code;      /* for a refusal */
} ByteRow;

/* One word gives the fixture key (by stringizing) and the names of the three entries (by pasting),
   so a row cannot mix entries of two words. The initializer is positional and must follow the
   field order of ByteRow. */
#define BYTE_ROW(Word, input, accepted, read, code)                                                \
    {                                                                                              \
#Word, OrvoGetOptional##Word, OrvoSetOptional##Word, OrvoDeleteOptional##Word, input,      \
            accepted, read, code                                                                   \
    }

/* Enumerations come in pairs around their upper edge: ActivityLevel takes 3 and refuses 4 with
   code 4, after which Get still reads the initial 0. DayOfWeek, Bpm and VO2Max give back the byte
   they were set to, even 200 for a day. Gender folds 7 to 1 and keeps 0. */
static const ByteRow byteRows[] = {
    BYTE_ROW(ActivityLevel, 3, true, 3, 0), BYTE_ROW(ActivityLevel, 4, false, 0, 4),
    BYTE_ROW(PaceSensor, 3, true, 3, 0),    BYTE_ROW(PaceSensor, 4, false, 0, 4),
    BYTE_ROW(SpeedSensor, 3, true, 3, 0),   BYTE_ROW(SpeedSensor, 4, false, 0, 4),
    BYTE_ROW(WeekAdvice, 13, true, 13, 0),  BYTE_ROW(WeekAdvice, 14, false, 0, 4),
    BYTE_ROW(WeekFeedback, 8, true, 8, 0),  BYTE_ROW(WeekFeedback, 9, false, 0, 4),
    BYTE_ROW(DayOfWeek, 200, true, 200, 0), BYTE_ROW(Gender, 7, true, 1, 0),
    BYTE_ROW(Gender, 0, true, 0, 0),        BYTE_ROW(Bpm, 255, true, 255, 0),
    BYTE_ROW(VO2Max, 71, true, 71, 0),
};

/* Builds a new optional per row, so a refused Set is judged against the fixture's starting value
   and not against what an earlier row stored. */
static void testOptionalBytes(void) {
    for (size_t i = 0; i < sizeof byteRows / sizeof byteRows[0]; ++i) {
        const ByteRow* row = &byteRows[i];
        void* held = capi_fixture_holding(row->word);
        CHECK_ROW(row->word, held != NULL);
        /* Cleared first because accepted rows expect code 0: the check then also shows that a
           successful Set leaves no error behind. */
        OrvoSetLastError(0);
        CHECK_ROW(row->word, row->set(held, row->input) == row->accepted);
        CHECK_ROW(row->word, OrvoGetLastError() == row->code);
        /* 99 is no row's expected value, so a Get that returns true without writing its output is
           caught. */
        unsigned char out = 99;
        CHECK_ROW(row->word, row->get(held, &out) && out == row->read);
        row->release(held);

        /* A null argument and an empty optional, for every entry. */
        OrvoSetLastError(0);
        /* Code 1 stands for a null argument here. The code is cleared again before the Set check,
           otherwise the 1 left by Get would let that check pass on its own. */
        CHECK_ROW(row->word, !row->get(NULL, &out) && OrvoGetLastError() == 1);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->set(NULL, 0) && OrvoGetLastError() == 1);
    }
}

/* Copies of each byte word: from null an empty optional that Get and Set
   refuse with 3; from a holding one an independent copy. */
typedef struct ByteCopyRow {
    const char* word;
    /* Has two uses in the test: given null it produces an empty optional, given a holding one it
       duplicates the value. */
    void* (*copy)(const void*);
    bool (*get)(const void*, unsigned char*);
    bool (*set)(void*, unsigned char);
    void (*release)(void*);
} ByteCopyRow;

/* Same stringizing and pasting as BYTE_ROW, with the Copy entry added; the order must match
   ByteCopyRow. */
#define BYTE_COPY_ROW(Word)                                                                        \
    {                                                                                              \
#Word, OrvoCopyOptional##Word, OrvoGetOptional##Word, OrvoSetOptional##Word,               \
            OrvoDeleteOptional##Word                                                               \
    }

/* The same nine words as byteRows, one row each, since the copy cases need no per-word input or
   expected code. */
static const ByteCopyRow byteCopyRows[] = {
    BYTE_COPY_ROW(ActivityLevel), BYTE_COPY_ROW(Bpm),        BYTE_COPY_ROW(DayOfWeek),
    BYTE_COPY_ROW(Gender),        BYTE_COPY_ROW(PaceSensor), BYTE_COPY_ROW(SpeedSensor),
    BYTE_COPY_ROW(VO2Max),        BYTE_COPY_ROW(WeekAdvice), BYTE_COPY_ROW(WeekFeedback),
};

/* Runs two phases per word, first on an empty optional and then on a holding one with its copy. */
static void testOptionalByteCopies(void) {
    for (size_t i = 0; i < sizeof byteCopyRows / sizeof byteCopyRows[0]; ++i) {
        const ByteCopyRow* row = &byteCopyRows[i];
        /* Copying null is how the test obtains an empty optional; the result is a real object that
           has to be released like any other. */
        void* empty = row->copy(NULL);
        unsigned char out = 0;
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->get(empty, &out) && OrvoGetLastError() == 3);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->set(empty, 1) && OrvoGetLastError() == 3);
        /* Reading once more shows that the refused Set did not fill the optional: a value can be
           replaced through Set, but an empty optional stays empty. */
        CHECK_ROW(row->word, !row->get(empty, &out));
        row->release(empty);

        void* held = capi_fixture_holding(row->word);
        void* copy = row->copy(held);
        /* 1 differs from the 0 the fixture starts with. Writing it to the copy and then reading
           both sides (0 in the original, 1 in the copy) shows that they share no storage. */
        CHECK_ROW(row->word, row->set(copy, 1));
        CHECK_ROW(row->word, row->get(held, &out) && out == 0);
        CHECK_ROW(row->word, row->get(copy, &out) && out == 1);
        /* Original and copy are separate objects, so each gets its own release. */
        row->release(copy);
        row->release(held);
    }
}

/* ---- Optional 32-bit numbers and ratios ---- */

typedef struct WordRow {
    /* Fixture key and failure label, as in ByteRow. */
    const char* word;
    bool (*get)(const void*, unsigned int*);
    bool (*set)(void*, unsigned int);
    /* Used with null to get the empty optional for the refusal checks. */
    void* (*copy)(const void*);
    void (*release)(void*);
    unsigned int input;
    bool accepted;
    unsigned int read;
    uint16_t code;
} WordRow;

/* Positional like BYTE_ROW, but the Copy entry sits between Set and Delete to match WordRow. */
#define WORD_ROW(Word, input, accepted, read, code)                                                \
    {                                                                                              \
#Word, OrvoGetOptional##Word, OrvoSetOptional##Word, OrvoCopyOptional##Word,               \
            OrvoDeleteOptional##Word, input, accepted, read, code                                  \
    }

/* 4000000000 lies above 2147483647, so Count is exercised in the upper half of the unsigned range.
   HeartrateZoneEffect has its edge between 1 and 2: 2 is refused with code 4 and the held 0 stays. */
static const WordRow wordRows[] = {
    WORD_ROW(Count, 4000000000u, true, 4000000000u, 0),
    WORD_ROW(HeartrateZoneEffect, 1, true, 1, 0),
    WORD_ROW(HeartrateZoneEffect, 2, false, 0, 4),
};

/* Covers value, refusal and empty cases in one loop, then handles ratios apart because their
   entries take a float and do not fit the WordRow signatures. */
static void testOptionalWords(void) {
    for (size_t i = 0; i < sizeof wordRows / sizeof wordRows[0]; ++i) {
        const WordRow* row = &wordRows[i];
        void* held = capi_fixture_holding(row->word);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, row->set(held, row->input) == row->accepted);
        CHECK_ROW(row->word, OrvoGetLastError() == row->code);
        /* As with the bytes, 99 matches no expected value, so an output that was not written shows
           up. */
        unsigned int out = 99;
        CHECK_ROW(row->word, row->get(held, &out) && out == row->read);
        CHECK_ROW(row->word, !row->get(held, NULL));
        row->release(held);

        /* The empty optional must refuse both Get and Set with code 3, and still be empty after
           the refused Set. */
        void* empty = row->copy(NULL);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->get(empty, &out) && OrvoGetLastError() == 3);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->set(empty, 0) && OrvoGetLastError() == 3);
        CHECK_ROW(row->word, !row->get(empty, &out));
        row->release(empty);
    }

    /* 0.375 is 3/8 and has an exact binary form, so the float can be compared with == and needs no
       tolerance. */
    void* ratio = capi_fixture_holding("Ratio");
    float share = 0.0f;
    CHECK(OrvoSetOptionalRatio(ratio, 0.375f));
    CHECK(OrvoGetOptionalRatio(ratio, &share) && share == 0.375f);
    void* ratioCopy = OrvoCopyOptionalRatio(ratio);
    CHECK(OrvoGetOptionalRatio(ratioCopy, &share) && share == 0.375f);
    OrvoDeleteOptionalRatio(ratioCopy);
    OrvoDeleteOptionalRatio(ratio);
}

/* ---- Optional dates and times ---- */

static void testOptionalCalendar(void) {
    void* date = capi_fixture_holding("Date");
    /* 2024 is a leap year, so 29 February exists and must be accepted; 31 February exists in no
       year and must be refused. */
    OrvoDate const leap = {2024, 2, 29};
    OrvoDate const february31 = {2026, 2, 31};
    OrvoDate read = {0, 0, 0};
    CHECK(OrvoSetOptionalDate(date, &leap));
    OrvoSetLastError(0);
    /* An impossible date is refused with code 1, the same code as a null argument, whereas
       out-of-range enumeration values give 4. The read that follows must still give 29 February
       2024, so a refused Set leaves the old date in place. */
    CHECK(!OrvoSetOptionalDate(date, &february31) && OrvoGetLastError() == 1);
    CHECK(OrvoGetOptionalDate(date, &read) && read.year == 2024 && read.month == 2 &&
          read.day == 29);
    OrvoSetLastError(0);
    CHECK(!OrvoSetOptionalDate(date, NULL) && OrvoGetLastError() == 1);
    OrvoDeleteOptionalDate(date);

    void* time = capi_fixture_holding("Time");
    /* 23:59:59 is the last second of a day and 24:00:00 the first value past it, so the two sit on
       either side of the hour limit. */
    OrvoTime const evening = {23, 59, 59};
    OrvoTime const tooLate = {24, 0, 0};
    OrvoTime readTime = {0, 0, 0};
    CHECK(OrvoSetOptionalTime(time, &evening));
    OrvoSetLastError(0);
    CHECK(!OrvoSetOptionalTime(time, &tooLate) && OrvoGetLastError() == 1);
    CHECK(OrvoGetOptionalTime(time, &readTime) && readTime.hour == 23 && readTime.minute == 59 &&
          readTime.second == 59);
    OrvoDeleteOptionalTime(time);

    void* stamp = capi_fixture_holding("DateTime");
    OrvoDateTime const newYear = {2027, 1, 1, 0, 0, 1};
    /* Differs from a valid moment only in minute 60, so the refusal must come from checking the
       time part and not the date. */
    OrvoDateTime const badMinute = {2027, 1, 1, 0, 60, 0};
    OrvoDateTime readStamp;
    /* The struct has no initializer, so it is cleared here; a Get that returned true without
       writing would then compare zeros and not indeterminate values. */
    memset(&readStamp, 0, sizeof readStamp);
    CHECK(OrvoSetOptionalDateTime(stamp, &newYear));
    OrvoSetLastError(0);
    CHECK(!OrvoSetOptionalDateTime(stamp, &badMinute) && OrvoGetLastError() == 1);
    CHECK(OrvoGetOptionalDateTime(stamp, &readStamp) && readStamp.year == 2027 &&
          readStamp.month == 1 && readStamp.day == 1 && readStamp.hour == 0 &&
          readStamp.minute == 0 && readStamp.second == 1);
    void* emptyStamp = OrvoCopyOptionalDateTime(NULL);
    OrvoSetLastError(0);
    /* newYear was accepted by the holding optional above, so the refusal with code 3 comes from
       the emptiness alone. */
    CHECK(!OrvoSetOptionalDateTime(emptyStamp, &newYear) && OrvoGetLastError() == 3);
    OrvoDeleteOptionalDateTime(emptyStamp);
    OrvoDeleteOptionalDateTime(stamp);
}

/* ---- Optional objects ---- */

typedef struct ObjectRow {
    const char* word;
    void* (*copy)(const void*);
    void (*release)(void*);
    /* Hands out a handle to the held object through the second argument. The tests do not release
       that handle; they release the optional it came from. */
    bool (*get)(const void*, const void**);
    bool (*set)(void*, const void*);
    /* Code that Set gives on an empty optional. It has its own column because Heartrate answers 4
       where the other words answer 3. */
    uint16_t emptySetCode;
} ObjectRow;

/* The order here is Copy, Delete, Get, Set, unlike the byte and word macros; it must follow
   ObjectRow. */
#define OBJECT_ROW(Word, emptySetCode)                                                             \
    {                                                                                              \
#Word, OrvoCopyOptional##Word, OrvoDeleteOptional##Word, OrvoGetOptional##Word,            \
            OrvoSetOptional##Word, emptySetCode                                                    \
    }

static const ObjectRow objectRows[] = {
    OBJECT_ROW(Distance, 3),       OBJECT_ROW(Heartrate, 4), OBJECT_ROW(Height, 3),
    OBJECT_ROW(MonitorAddress, 3), OBJECT_ROW(Pace, 3),      OBJECT_ROW(Speed, 3),
    OBJECT_ROW(String, 3),         OBJECT_ROW(Weight, 3),
};

/* Checks the common rules of the object optionals in a loop, then takes single words through what
   a table cannot express: the value inside the object and how long a handle stays current. */
static void testOptionalObjects(void) {
    for (size_t i = 0; i < sizeof objectRows / sizeof objectRows[0]; ++i) {
        const ObjectRow* row = &objectRows[i];
        void* held = capi_fixture_holding(row->word);
        const void* inside = NULL;
        CHECK_ROW(row->word, row->get(held, &inside) && inside != NULL);
        /* Setting an object from the held one itself and from a copy's. */
        CHECK_ROW(row->word, row->set(held, inside));
        void* copy = row->copy(held);
        const void* copied = NULL;
        /* The handles must differ: the copy holds an object of its own and does not point at the
           original's. */
        CHECK_ROW(row->word, row->get(copy, &copied) && copied != inside);
        CHECK_ROW(row->word, row->set(held, copied));
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->set(held, NULL) && OrvoGetLastError() == 1);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->get(held, NULL) && OrvoGetLastError() == 1);

        void* empty = row->copy(NULL);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->get(empty, &inside) && OrvoGetLastError() == 3);
        OrvoSetLastError(0);
        /* copied is a valid object taken from copy, so the refusal is due to the empty target. It
           also means copy has to stay alive until this call is done. */
        CHECK_ROW(row->word, !row->set(empty, copied) && OrvoGetLastError() == row->emptySetCode);
        CHECK_ROW(row->word, !row->get(empty, &inside));
        row->release(empty);
        row->release(copy);
        row->release(held);
        /* Each Delete entry of the table must accept null. */
        row->release(NULL);
    }

    /* The handle Get gives sees a later Set; a copy keeps its own value. */
    void* weight = capi_fixture_holding("Weight");
    const void* inside = NULL;
    /* This handle is fetched once and deliberately not fetched again after the Set below. */
    CHECK(OrvoGetOptionalWeight(weight, &inside));
    /* The fixture's starting weight is 150 pounds. Weights are compared with a small tolerance
       since they come back as doubles. */
    CHECK(fabs(capi_fixture_weight_pounds(inside) - 150.0) < 1e-9);
    void* before = OrvoCopyOptionalWeight(weight);
    void* heavier = capi_fixture_weight(180.0);
    CHECK(OrvoSetOptionalWeight(weight, heavier));
    /* Reads 180 through the old handle, so Set changes the held object in place and does not swap
       in another one. A caller who needs the former value has to copy the optional beforehand, as
       done with before. */
    CHECK(fabs(capi_fixture_weight_pounds(inside) - 180.0) < 1e-9);
    const void* kept = NULL;
    CHECK(OrvoGetOptionalWeight(before, &kept));
    CHECK(fabs(capi_fixture_weight_pounds(kept) - 150.0) < 1e-9);
    /* Set does not take over the object it is given: heavier is still the test's to release, next
       to both optionals. */
    capi_fixture_delete_weight(heavier);
    OrvoDeleteOptionalWeight(before);
    OrvoDeleteOptionalWeight(weight);

    /* Repeats the round trip for a heart rate: Set with 171, then Get and the fixture's reader
       must give 171. */
    void* heartrate = capi_fixture_holding("Heartrate");
    void* fast = capi_fixture_heartrate(171);
    const void* beat = NULL;
    CHECK(OrvoSetOptionalHeartrate(heartrate, fast));
    CHECK(OrvoGetOptionalHeartrate(heartrate, &beat) && capi_fixture_heartrate_bpm(beat) == 171);
    capi_fixture_delete_heartrate(fast);
    OrvoDeleteOptionalHeartrate(heartrate);

    /* Strings: the held text through the string entries. */
    void* text = capi_fixture_holding("String");
    /* Copying null gives an empty string object, which the next call fills. */
    void* replacement = OrvoCopyString(NULL);
    /* The letter x, a surrogate pair for one character outside the basic plane (U+1F600), and the
       terminating 0. The length must be 3, one unit plus two, so it counts UTF-16 units and not
       characters. */
    const uint16_t units[] = {0x0078, 0xD83D, 0xDE00, 0};
    CHECK(OrvoSetStringWide(replacement, units));
    CHECK(OrvoSetOptionalString(text, replacement));
    const void* heldText = NULL;
    unsigned int length = 0;
    CHECK(OrvoGetOptionalString(text, &heldText) && OrvoGetStringLength(heldText, &length) &&
          length == 3);
    OrvoDeleteString(replacement);
    OrvoDeleteOptionalString(text);
    OrvoDeleteOptionalString(NULL);

    /* The address bytes read through the monitor-address entries. */
    void* address = capi_fixture_holding("MonitorAddress");
    const void* bytes = NULL;
    unsigned char octet = 0;
    /* The octet index counts from 0: the fixture's address has three octets, and index 2 reads the
       last one, which is 3. */
    CHECK(OrvoGetOptionalMonitorAddress(address, &bytes) && OrvoGetMonitorAddressSize(bytes) == 3 &&
          OrvoGetMonitorAddressOctet(bytes, 2, &octet) && octet == 3);
    OrvoDeleteOptionalMonitorAddress(address);

    /* Summary data has a read entry only. */
    void* data = capi_fixture_holding("SummaryData");
    const void* summary = NULL;
    CHECK(OrvoGetOptionalSummaryData(data, &summary) && summary != NULL);
    OrvoSetLastError(0);
    CHECK(!OrvoGetOptionalSummaryData(NULL, &summary) && OrvoGetLastError() == 1);
    capi_fixture_delete_summary_data(data);
}

/* ---- Limits and limited values ---- */

typedef struct LimitedByteRow {
    const char* word;
    bool (*get)(const void*, unsigned char*);
    /* Gives the limit handle that low and high take; the bounds are not read from the limited
       value directly. */
    bool (*getLimit)(const void*, const void**);
    bool (*isUsable)(const void*, unsigned char*);
    bool (*low)(const void*, unsigned char*);
    bool (*high)(const void*, unsigned char*);
    /* Arguments for the fixture in this order. low and high are also the expected bounds, and
       value the expected reading when the limit is usable. */
    unsigned char lowBound, highBound, value;
    bool usable;
} LimitedByteRow;

/* Pastes the word into the middle of some names: for Bpm it yields OrvoGetLimitedBpmLimit and
   OrvoIsLimitedBpmUsable. */
#define LIMITED_BYTE_ROW(Word, low, high, value, usable)                                           \
    {                                                                                              \
#Word, OrvoGetLimited##Word, OrvoGetLimited##Word##Limit, OrvoIsLimited##Word##Usable,     \
            OrvoGetLimit##Word##Low, OrvoGetLimit##Word##High, low, high, value, usable            \
    }

/* Equal bounds (30 and 30) and reversed bounds (95 and 20) are unusable, while 40 to 220 and 20 to
   95 are usable: the low bound has to lie strictly below the high one. */
static const LimitedByteRow limitedByteRows[] = {
    LIMITED_BYTE_ROW(Bpm, 30, 30, 30, false),
    LIMITED_BYTE_ROW(Bpm, 40, 220, 61, true),
    LIMITED_BYTE_ROW(VO2Max, 95, 20, 0, false),
    LIMITED_BYTE_ROW(VO2Max, 20, 95, 52, true),
};

/* One fixture builder serves both words, so the Bpm and VO2Max entries read objects built in the
   same way. */
static void testLimitedBytes(void) {
    for (size_t i = 0; i < sizeof limitedByteRows / sizeof limitedByteRows[0]; ++i) {
        const LimitedByteRow* row = &limitedByteRows[i];
        void* limited = capi_fixture_limited_byte(row->lowBound, row->highBound, row->value);
        /* 9 is neither 0 nor 1, so a usable flag that was not written cannot pass. */
        unsigned char usable = 9, value = 0, low = 0, high = 0;
        CHECK_ROW(row->word, row->isUsable(limited, &usable) && usable == row->usable);
        OrvoSetLastError(0);
        if (row->usable) {
            CHECK_ROW(row->word, row->get(limited, &value) && value == row->value);
        } else {
            /* An unusable limit means that no value was stored, and reading it is answered like an
               empty optional, with code 3. */
            CHECK_ROW(row->word, !row->get(limited, &value) && OrvoGetLastError() == 3);
        }
        /* The bounds read as they are, whichever is larger. */
        const void* limit = NULL;
        CHECK_ROW(row->word, row->getLimit(limited, &limit) && row->low(limit, &low) &&
                                 row->high(limit, &high));
        CHECK_ROW(row->word, low == row->lowBound && high == row->highBound);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->isUsable(limited, NULL) && OrvoGetLastError() == 1);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->low(NULL, &low) && OrvoGetLastError() == 1);
        capi_fixture_delete_limited_byte(limited);
    }
}

/* Makes a string object from UTF-16 units that must end with 0. The caller owns the result and
   releases it with OrvoDeleteString. A failed Set is counted, and the string is returned all the
   same. */
static void* newText(const uint16_t* units) {
    void* text = OrvoCopyString(NULL);
    CHECK(OrvoSetStringWide(text, units));
    return text;
}

typedef struct TextRow {
    /* Label for failure messages; the rows share the same entries, so a word would not tell them
       apart. */
    const char* what;
    unsigned int low, high;
    const char* allowed;
    const uint16_t* candidate;
    bool usable;
    /* Expected answer on length: 1 above the high bound, 0 inside, -1 at the low bound. The low
       bound itself does not count as inside, but the high one does: with 0 to 8, eight units give
       0 and no units give -1. An empty range gives 2147483647, the largest int. */
    int exceed;
    unsigned int invalid; /* 77 when every unit is allowed: the variable keeps it */
} TextRow;

/* These arrays are candidates for the table below. The closing 0 ends the text and is not counted,
   so this one has nine units. */
static const uint16_t nine[] = {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 0};
static const uint16_t eight[] = {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 0};
static const uint16_t none[] = {0};
/* Seven letters and one surrogate pair make eight characters but nine units, which exceeds a limit
   of 8. The first unit outside the set is the high surrogate at index 7. */
static const uint16_t sevenAndFace[] = {'a', 'a', 'a', 'a', 'a', 'a', 'a', 0xD83D, 0xDE00, 0};
/* Short enough for the limit, but Z at index 2 is outside the set "ab"; length and characters are
   judged separately. */
static const uint16_t abZ[] = {'a', 'b', 'Z', 0};
static const uint16_t fourUnits[] = {'a', 'b', 'c', 'a', 0};

/* Columns follow TextRow: label, low, high, allowed characters, candidate, usable, exceed,
   invalid. The last two are what the two checking entries must write. */
static const TextRow textRows[] = {
    {"nine of 0..8", 0, 8, "abc", nine, true, 1, 77},
    {"eight of 0..8", 0, 8, "abc", eight, true, 0, 77},
    {"empty of 0..8", 0, 8, "abc", none, true, -1, 77},
    {"astral counts two", 0, 8, "a", sevenAndFace, true, 1, 7},
    {"outside the set", 0, 8, "ab", abZ, true, 0, 2},
    {"at the low bound", 4, 8, "abc", fourUnits, true, -1, 77},
    {"empty set", 0, 8, "", fourUnits, false, 0, 0},
    {"empty range", 8, 8, "abc", fourUnits, false, 2147483647, 77},
};

/* The candidates are passed to the checking entries and are not stored in the limited string,
   which is why its held text has length 0 in every row. */
static void testLimitedStrings(void) {
    for (size_t i = 0; i < sizeof textRows / sizeof textRows[0]; ++i) {
        const TextRow* row = &textRows[i];
        void* limited = capi_fixture_limited_text(row->low, row->high, row->allowed);
        void* candidate = newText(row->candidate);
        unsigned char usable = 9;
        CHECK_ROW(row->what, OrvoIsLimitedStringUsable(limited, &usable) && usable == row->usable);
        /* 12345 is not an expected result of any row, so a missing write is noticed. */
        int exceed = 12345;
        CHECK_ROW(row->what, OrvoLimitedStringExceedLimit(limited, candidate, &exceed));
        /* The call must succeed for every row, but its result is compared only when the row lists
           allowed characters. The position below follows the same rule. */
        if (row->allowed[0] != '\0')
            CHECK_ROW(row->what, exceed == row->exceed);
        /* Has to start at 77, since the rows without an invalid character expect the entry to
           succeed and leave this variable alone. */
        unsigned int position = 77;
        CHECK_ROW(row->what, OrvoLimitedStringInvalidCharacter(limited, candidate, &position));
        if (row->allowed[0] != '\0')
            CHECK_ROW(row->what, position == row->invalid);
        /* The held text reads whether usable or not. */
        const void* held = NULL;
        unsigned int length = 9;
        CHECK_ROW(row->what, OrvoGetLimitedString(limited, &held) &&
                                 OrvoGetStringLength(held, &length) && length == 0);
        OrvoSetLastError(0);
        CHECK_ROW(row->what,
                  !OrvoLimitedStringExceedLimit(limited, NULL, &exceed) && OrvoGetLastError() == 1);
        OrvoSetLastError(0);
        CHECK_ROW(row->what, !OrvoLimitedStringInvalidCharacter(limited, candidate, NULL) &&
                                 OrvoGetLastError() == 1);
        OrvoDeleteString(candidate);
        capi_fixture_delete_limited_text(limited);
    }

    void* limited = capi_fixture_limited_text(0, 8, "ab");
    unsigned char contained = 9;
    /* The return value tells whether the call worked; the answer itself goes into contained. Z is
       therefore a successful call that writes 0. */
    CHECK(OrvoLimitedStringContainsCharacter(limited, 'b', &contained) && contained == 1);
    CHECK(OrvoLimitedStringContainsCharacter(limited, 'Z', &contained) && contained == 0);
    OrvoSetLastError(0);
    CHECK(!OrvoLimitedStringContainsCharacter(NULL, 'a', &contained) && OrvoGetLastError() == 1);
    capi_fixture_delete_limited_text(limited);
}

static void testLimitedObjects(void) {
    /* Bounds are 1 January 1900 and 1 January 2100, with 30 June 1980 between them. The value and
       the high bound differ in every field, so reading one for the other is noticed. */
    void* date = capi_fixture_limited_date(1900, 2100, 1980);
    OrvoDate read = {0, 0, 0};
    const void* limit = NULL;
    CHECK(OrvoGetLimitedDate(date, &read) && read.year == 1980 && read.month == 6 &&
          read.day == 30);
    CHECK(OrvoGetLimitedDateLimit(date, &limit) && OrvoGetLimitDateHigh(limit, &read) &&
          read.year == 2100 && read.month == 1 && read.day == 1);
    capi_fixture_delete_limited_date(date);
    /* Both bounds fall on 1 January 2000, which makes the limit unusable; the date was then not
       stored, and Get answers with code 3. */
    void* emptyDate = capi_fixture_limited_date(2000, 2000, 2000);
    unsigned char usable = 9;
    CHECK(OrvoIsLimitedDateUsable(emptyDate, &usable) && usable == 0);
    OrvoSetLastError(0);
    CHECK(!OrvoGetLimitedDate(emptyDate, &read) && OrvoGetLastError() == 3);
    capi_fixture_delete_limited_date(emptyDate);

    void* weight = capi_fixture_limited_weight(50.0, 500.0, 160.0);
    const void* held = NULL;
    const void* bound = NULL;
    /* held and bound are borrowed from the limited weight, so they are read before it is released. */
    CHECK(OrvoGetLimitedWeight(weight, &held) &&
          fabs(capi_fixture_weight_pounds(held) - 160.0) < 1e-9);
    CHECK(OrvoGetLimitedWeightLimit(weight, &limit) && OrvoGetLimitWeightLow(limit, &bound) &&
          fabs(capi_fixture_weight_pounds(bound) - 50.0) < 1e-9);
    capi_fixture_delete_limited_weight(weight);
    /* The bounds are swapped, 500 down to 50. Although 160 lies between the two numbers, the limit
       is unusable and no weight is stored. */
    void* reversed = capi_fixture_limited_weight(500.0, 50.0, 160.0);
    OrvoSetLastError(0);
    CHECK(!OrvoGetLimitedWeight(reversed, &held) && OrvoGetLastError() == 3);
    capi_fixture_delete_limited_weight(reversed);

    /* Interval bounds are signed 64-bit and never compared. */
    void* interval = capi_fixture_limit_interval(10, -10000000000LL);
    int64_t low = 0, high = 0;
    CHECK(OrvoGetLimitIntervalLow(interval, &low) && low == 10);
    CHECK(OrvoGetLimitIntervalHigh(interval, &high) && high == -10000000000LL);
    capi_fixture_delete_limit_interval(interval);

    /* Optional bounds read through the optional entries. */
    void* counts = capi_fixture_limit_optional_count(5);
    const void* optional = NULL;
    unsigned int count = 0;
    /* Asking for an empty bound succeeds and gives an optional; the emptiness appears one step
       later, when OrvoGetOptionalCount refuses with code 3. */
    CHECK(OrvoGetLimitOptionalCountLow(counts, &optional));
    OrvoSetLastError(0);
    CHECK(!OrvoGetOptionalCount(optional, &count) && OrvoGetLastError() == 3);
    CHECK(OrvoGetLimitOptionalCountHigh(counts, &optional) &&
          OrvoGetOptionalCount(optional, &count) && count == 5);
    capi_fixture_delete_limit_optional_count(counts);
}

static void testMutableLimits(void) {
    /* Copying null gives a limit with both bounds at 0, which the Set entries below can change.
       The 9s make sure that these zeros were really written. */
    void* counts = OrvoCopyLimitCount(NULL);
    unsigned int low = 9, high = 9;
    CHECK(OrvoGetLimitCountLow(counts, &low) && OrvoGetLimitCountHigh(counts, &high) && low == 0 &&
          high == 0);
    const unsigned int top = 250;
    /* The bound is passed by pointer, so null can be told apart from a bound of 0 and is refused
       with code 1 further down. */
    CHECK(OrvoSetMutableLimitCountHigh(counts, &top));
    CHECK(OrvoGetLimitCountLow(counts, &low) && OrvoGetLimitCountHigh(counts, &high) && low == 0 &&
          high == 250);
    /* No ordering is kept between the bounds. */
    const unsigned int above = 300;
    CHECK(OrvoSetMutableLimitCountLow(counts, &above));
    CHECK(OrvoGetLimitCountLow(counts, &low) && low == 300);
    /* The copy is taken from the state 300 to 250, so copying does not demand ordered bounds
       either. */
    void* copy = OrvoCopyLimitCount(counts);
    CHECK(OrvoGetLimitCountHigh(copy, &high) && high == 250);
    OrvoSetLastError(0);
    CHECK(!OrvoSetMutableLimitCountLow(counts, NULL) && OrvoGetLastError() == 1);
    OrvoDeleteMutableLimitCount(copy);
    OrvoDeleteMutableLimitCount(counts);
    OrvoDeleteMutableLimitCount(NULL);

    void* rates = OrvoCopyLimitHeartrate(NULL);
    void* fast = capi_fixture_heartrate(190);
    /* The entry for objects takes a pointer to a handle, not the handle itself. Two kinds of null
       are thus possible: a null pointer, and a pointer to a null handle such as nothing. */
    const void* handle = fast;
    const void* nothing = NULL;
    const void* bound = NULL;
    CHECK(OrvoSetMutableLimitHeartrateHigh(rates, &handle));
    CHECK(OrvoGetLimitHeartrateHigh(rates, &bound) && capi_fixture_heartrate_bpm(bound) == 190);
    /* A pointed null handle is refused and the bound stays. */
    OrvoSetLastError(0);
    CHECK(!OrvoSetMutableLimitHeartrateHigh(rates, &nothing) && OrvoGetLastError() == 1);
    OrvoSetLastError(0);
    CHECK(!OrvoSetMutableLimitHeartrateLow(rates, &nothing) && OrvoGetLastError() == 1);
    CHECK(OrvoGetLimitHeartrateHigh(rates, &bound) && capi_fixture_heartrate_bpm(bound) == 190);
    /* The low bound was never set, so it still reads as the 0 bpm that the copy of null began
       with. */
    CHECK(OrvoGetLimitHeartrateLow(rates, &bound) && capi_fixture_heartrate_bpm(bound) == 0);
    /* fast is kept until after the last read of the bound that was set from it. */
    capi_fixture_delete_heartrate(fast);
    OrvoDeleteMutableLimitHeartrate(rates);
}

/* ---- Ranges, essentials, timestamped values, enumerations, periods ---- */

static void testRangesAndEssentials(void) {
    /* From a lap's essential heart rate to its maximum. */
    const void* essential = capi_fixture_essential_heartrate(150, 90, 140, 181);
    const void* value = NULL;
    const void* range = NULL;
    const void* statistic = NULL;
    const void* sample = NULL;
    CHECK(OrvoGetEssentialHeartrate(essential, &value) && capi_fixture_heartrate_bpm(value) == 150);
    CHECK(OrvoGetEssentialHeartrateRange(essential, &range));
    /* A statistic is reached in steps: the essential value gives a range, the range an optional,
       and the optional a heart rate whose bpm is read. Each handle comes from the one before it. */
    CHECK(OrvoGetRangeOptionalHeartrateMaximum(range, &statistic) &&
          OrvoGetOptionalHeartrate(statistic, &sample) &&
          capi_fixture_heartrate_bpm(sample) == 181);
    CHECK(OrvoGetRangeOptionalHeartrateMinimum(range, &statistic) &&
          OrvoGetOptionalHeartrate(statistic, &sample) && capi_fixture_heartrate_bpm(sample) == 90);
    CHECK(OrvoGetRangeOptionalHeartrateAverage(range, &statistic) &&
          OrvoGetOptionalHeartrate(statistic, &sample) &&
          capi_fixture_heartrate_bpm(sample) == 140);

    /* With a maximum of 0 the range and its maximum still read without error; the optional behind
       them is empty, so OrvoGetOptionalHeartrate refuses with code 3. */
    const void* unrecorded = capi_fixture_essential_heartrate(150, 90, 140, 0);
    CHECK(OrvoGetEssentialHeartrateRange(unrecorded, &range) &&
          OrvoGetRangeOptionalHeartrateMaximum(range, &statistic));
    OrvoSetLastError(0);
    CHECK(!OrvoGetOptionalHeartrate(statistic, &sample) && OrvoGetLastError() == 3);

    /* This kind of range gives its heart rates directly, with no optional in between, so sample is
       filled in a single step. */
    const void* plain = capi_fixture_range_heartrate(80, 120, 175);
    CHECK(OrvoGetRangeHeartrateMinimum(plain, &sample) && capi_fixture_heartrate_bpm(sample) == 80);
    CHECK(OrvoGetRangeHeartrateAverage(plain, &sample) &&
          capi_fixture_heartrate_bpm(sample) == 120);
    CHECK(OrvoGetRangeHeartrateMaximum(plain, &sample) &&
          capi_fixture_heartrate_bpm(sample) == 175);
    OrvoSetLastError(0);
    CHECK(!OrvoGetRangeHeartrateMaximum(plain, NULL) && OrvoGetLastError() == 1);
    OrvoSetLastError(0);
    CHECK(!OrvoGetEssentialPaceRange(NULL, &range) && OrvoGetLastError() == 1);
}

static void testTimestamped(void) {
    const void* unstamped = capi_fixture_timestamped_weight(160.0, 0);
    /* Six different values, so that any field written by the refused call below would show. */
    OrvoDateTime when = {1, 2, 3, 4, 5, 6};
    OrvoSetLastError(0);
    /* A missing timestamp has its own code 2, distinct from 3 for an empty value and 1 for a null
       argument. The next check shows that when was left as it was. */
    CHECK(!OrvoGetTimestampedLimitedWeightTimestamp(unstamped, &when) && OrvoGetLastError() == 2);
    CHECK(when.year == 1 && when.month == 2 && when.day == 3 && when.hour == 4 &&
          when.minute == 5 && when.second == 6);
    const void* limited = NULL;
    const void* weight = NULL;
    /* The weight is readable without a timestamp. It takes two steps: the timestamped value gives
       the limited weight, and that gives the weight itself. */
    CHECK(OrvoGetTimestampedLimitedWeight(unstamped, &limited) &&
          OrvoGetLimitedWeight(limited, &weight) &&
          fabs(capi_fixture_weight_pounds(weight) - 160.0) < 1e-9);

    const void* stamped = capi_fixture_timestamped_weight(170.0, 1);
    CHECK(OrvoGetTimestampedLimitedWeightTimestamp(stamped, &when) && when.year == 2026 &&
          when.month == 3 && when.day == 4 && when.hour == 5 && when.minute == 6 &&
          when.second == 7);

    const void* gender = capi_fixture_timestamped_gender(1);
    const void* optional = NULL;
    unsigned char read = 9;
    /* The timestamp wraps an optional here, so the gender is read through the ordinary optional
       entry. */
    CHECK(OrvoGetTimestampedOptionalGender(gender, &optional) &&
          OrvoGetOptionalGender(optional, &read) && read == 1);
    CHECK(OrvoGetTimestampedOptionalGenderTimestamp(gender, &when) && when.year == 2025 &&
          when.month == 12 && when.day == 31 && when.hour == 23 && when.minute == 59 &&
          when.second == 58);
    OrvoSetLastError(0);
    CHECK(!OrvoGetTimestampedOptionalGenderTimestamp(gender, NULL) && OrvoGetLastError() == 1);
}

typedef struct VariationWalk {
    /* Variations in the order they were passed, for the first eight calls. */
    int seen[8];
    /* Counts every call, also those past the end of seen. */
    int calls;
    int refuseAt; /* the call (1-based) that returns false */
} VariationWalk;

/* Callback for the variation iterator; user carries the VariationWalk of the caller. Returning
   false asks the iterator to stop. */
static bool walkVariation(int variation, void* user) {
    VariationWalk* walk = (VariationWalk*)user;
    /* Keeps the array write in bounds should the iterator call more often than there are slots;
       the count goes on regardless. */
    if (walk->calls < 8)
        walk->seen[walk->calls] = variation;
    ++walk->calls;
    /* Compared after the increment, so the first call is number 1. A refuseAt of 0 matches no call
       and lets the walk run to its end. */
    return walk->calls != walk->refuseAt;
}

static void testEnumerations(void) {
    /* 0xF sets bits 0 to 3, so the variations are 0, 1, 2 and 3, and the current value is 2. */
    const void* levels = capi_fixture_activity_levels(0xF, 2);
    unsigned char level = 9, usable = 9;
    CHECK(OrvoGetEnumActivityLevel(levels, &level) && level == 2);
    CHECK(OrvoIsEnumActivityUsable(levels, &usable) && usable == 1);
    CHECK(OrvoGetEnumActivityLevelVariationsSize(levels) == 4);
    VariationWalk all = {{0}, 0, 0};
    CHECK(OrvoIterateEnumActivityLevelVariations(levels, walkVariation, &all) == 4);
    CHECK(all.calls == 4 && all.seen[0] == 0 && all.seen[1] == 1 && all.seen[2] == 2 &&
          all.seen[3] == 3);
    /* Refuses the second call. The iterator must return 1, the number of calls that were answered
       with true, while calls is 2 because the refused call was made too. */
    VariationWalk stopped = {{0}, 0, 2};
    CHECK(OrvoIterateEnumActivityLevelVariations(levels, walkVariation, &stopped) == 1);
    CHECK(stopped.calls == 2);
    /* Without a callback the iterator returns 0 even though the set has four variations. */
    CHECK(OrvoIterateEnumActivityLevelVariations(levels, NULL, NULL) == 0);
    OrvoSetLastError(0);
    CHECK(OrvoIterateEnumActivityLevelVariations(NULL, walkVariation, &all) == 0 &&
          OrvoGetLastError() == 1);
    OrvoSetLastError(0);
    CHECK(OrvoGetEnumActivityLevelVariationsSize(NULL) == 0 && OrvoGetLastError() == 1);

    /* An empty set of variations makes the enumeration unusable, and its value is refused with
       code 3 although the fixture was given 0. */
    const void* none = capi_fixture_activity_levels(0, 0);
    OrvoSetLastError(0);
    CHECK(!OrvoGetEnumActivityLevel(none, &level) && OrvoGetLastError() == 3);
    CHECK(OrvoIsEnumActivityUsable(none, &usable) && usable == 0);
    CHECK(OrvoGetEnumActivityLevelVariationsSize(none) == 0);

    /* Alarm repeats: once, daily and Mondays (bits 0, 1 and 3). */
    const void* repeats = capi_fixture_alarm_repeats(0xB, 3);
    unsigned int repeat = 99, count = 99;
    /* The entry takes no array length, so a caller needs room for as many numbers as the Count
       entry gives. Here that is 3, and the fourth slot must keep its 99 to show that nothing is
       written past them. */
    unsigned int variations[4] = {99, 99, 99, 99};
    CHECK(OrvoGetEnumClockAlarmRepeat(repeats, &repeat) && repeat == 3);
    CHECK(OrvoGetEnumClockAlarmRepeatVariationsCount(repeats, &count) && count == 3);
    CHECK(OrvoGetEnumClockAlarmRepeatVariations(repeats, variations) && variations[0] == 0 &&
          variations[1] == 1 && variations[2] == 3 && variations[3] == 99);
    const void* noRepeats = capi_fixture_alarm_repeats(0, 0);
    /* With no variations the call succeeds and writes nothing, so one plain variable is enough as
       the target. */
    unsigned int untouched = 99;
    CHECK(OrvoGetEnumClockAlarmRepeatVariations(noRepeats, &untouched) && untouched == 99);
    CHECK(OrvoGetEnumClockAlarmRepeatVariationsCount(noRepeats, &count) && count == 0);
    OrvoSetLastError(0);
    /* A null target is refused even though there would be nothing to write. */
    CHECK(!OrvoGetEnumClockAlarmRepeatVariations(noRepeats, NULL) && OrvoGetLastError() == 1);

    const void* period = capi_fixture_period();
    OrvoDateTime start;
    memset(&start, 0, sizeof start);
    const void* duration = NULL;
    CHECK(OrvoGetPeriodStart(period, &start) && start.year == 2026 && start.month == 7 &&
          start.day == 1 && start.hour == 6 && start.minute == 15 && start.second == 0);
    /* Only the presence of the duration is checked, not its length. */
    CHECK(OrvoGetPeriodDuration(period, &duration) && duration != NULL);
    OrvoSetLastError(0);
    CHECK(!OrvoGetPeriodStart(NULL, &start) && OrvoGetLastError() == 1);
}

/* The tests share the failure count and the last error code. They build their own objects and
   clear the code before checking it, so none relies on an earlier one. */
int main(void) {
    testOptionalBytes();
    testOptionalByteCopies();
    testOptionalWords();
    testOptionalCalendar();
    testOptionalObjects();
    testLimitedBytes();
    testLimitedStrings();
    testLimitedObjects();
    testMutableLimits();
    testRangesAndEssentials();
    testTimestamped();
    testEnumerations();
    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    /* Returns 1 and not the count, since many systems keep just the low eight bits of an exit
       status: 256 failures would then look like success. */
    return failures ? 1 : 0;
}
