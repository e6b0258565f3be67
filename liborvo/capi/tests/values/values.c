/* The C interface's value entries from C, family by family: each family is
   one table with a row per entry and case (input, result, value read back,
   code), run over optionals the test fixture builds. Prints each failed
   check and exits non-zero when any failed. */
#include "liborvo/orvo.h"

#include "fixture.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);         \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

#define CHECK_ROW(row, condition)                                                                  \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: %s: check failed: %s\n", __FILE__, __LINE__, (row), #condition); \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* ---- Optional bytes: enumerations and plain bytes ---- */

typedef struct ByteRow {
    const char* word;
    bool (*get)(const void*, unsigned char*);
    bool (*set)(void*, unsigned char);
    void (*release)(void*);
    unsigned char input;
    bool accepted;
    unsigned char read; /* what Get gives afterwards */
    uint16_t code;      /* for a refusal */
} ByteRow;

#define BYTE_ROW(Word, input, accepted, read, code)                                                \
    { #Word, OrvoGetOptional##Word, OrvoSetOptional##Word, OrvoDeleteOptional##Word, input,        \
      accepted, read, code }

static const ByteRow byteRows[] = {
    BYTE_ROW(ActivityLevel, 3, true, 3, 0),   BYTE_ROW(ActivityLevel, 4, false, 0, 4),
    BYTE_ROW(PaceSensor, 3, true, 3, 0),      BYTE_ROW(PaceSensor, 4, false, 0, 4),
    BYTE_ROW(SpeedSensor, 3, true, 3, 0),     BYTE_ROW(SpeedSensor, 4, false, 0, 4),
    BYTE_ROW(WeekAdvice, 13, true, 13, 0),    BYTE_ROW(WeekAdvice, 14, false, 0, 4),
    BYTE_ROW(WeekFeedback, 8, true, 8, 0),    BYTE_ROW(WeekFeedback, 9, false, 0, 4),
    BYTE_ROW(DayOfWeek, 200, true, 200, 0),   BYTE_ROW(Gender, 7, true, 1, 0),
    BYTE_ROW(Gender, 0, true, 0, 0),          BYTE_ROW(Bpm, 255, true, 255, 0),
    BYTE_ROW(VO2Max, 71, true, 71, 0),
};

static void testOptionalBytes(void) {
    for (size_t i = 0; i < sizeof byteRows / sizeof byteRows[0]; ++i) {
        const ByteRow* row = &byteRows[i];
        void* held = capi_fixture_holding(row->word);
        CHECK_ROW(row->word, held != NULL);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, row->set(held, row->input) == row->accepted);
        CHECK_ROW(row->word, OrvoGetLastError() == row->code);
        unsigned char out = 99;
        CHECK_ROW(row->word, row->get(held, &out) && out == row->read);
        row->release(held);

        /* A null argument and an empty optional, for every entry. */
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->get(NULL, &out) && OrvoGetLastError() == 1);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->set(NULL, 0) && OrvoGetLastError() == 1);
    }
}

/* Copies of each byte word: from null an empty optional that Get and Set
   refuse with 3; from a holding one an independent copy. */
typedef struct ByteCopyRow {
    const char* word;
    void* (*copy)(const void*);
    bool (*get)(const void*, unsigned char*);
    bool (*set)(void*, unsigned char);
    void (*release)(void*);
} ByteCopyRow;

#define BYTE_COPY_ROW(Word)                                                                        \
    { #Word, OrvoCopyOptional##Word, OrvoGetOptional##Word, OrvoSetOptional##Word,                 \
      OrvoDeleteOptional##Word }

static const ByteCopyRow byteCopyRows[] = {
    BYTE_COPY_ROW(ActivityLevel), BYTE_COPY_ROW(Bpm),        BYTE_COPY_ROW(DayOfWeek),
    BYTE_COPY_ROW(Gender),        BYTE_COPY_ROW(PaceSensor), BYTE_COPY_ROW(SpeedSensor),
    BYTE_COPY_ROW(VO2Max),        BYTE_COPY_ROW(WeekAdvice), BYTE_COPY_ROW(WeekFeedback),
};

static void testOptionalByteCopies(void) {
    for (size_t i = 0; i < sizeof byteCopyRows / sizeof byteCopyRows[0]; ++i) {
        const ByteCopyRow* row = &byteCopyRows[i];
        void* empty = row->copy(NULL);
        unsigned char out = 0;
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->get(empty, &out) && OrvoGetLastError() == 3);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->set(empty, 1) && OrvoGetLastError() == 3);
        CHECK_ROW(row->word, !row->get(empty, &out));
        row->release(empty);

        void* held = capi_fixture_holding(row->word);
        void* copy = row->copy(held);
        CHECK_ROW(row->word, row->set(copy, 1));
        CHECK_ROW(row->word, row->get(held, &out) && out == 0);
        CHECK_ROW(row->word, row->get(copy, &out) && out == 1);
        row->release(copy);
        row->release(held);
    }
}

/* ---- Optional 32-bit numbers and ratios ---- */

typedef struct WordRow {
    const char* word;
    bool (*get)(const void*, unsigned int*);
    bool (*set)(void*, unsigned int);
    void* (*copy)(const void*);
    void (*release)(void*);
    unsigned int input;
    bool accepted;
    unsigned int read;
    uint16_t code;
} WordRow;

#define WORD_ROW(Word, input, accepted, read, code)                                                \
    { #Word, OrvoGetOptional##Word, OrvoSetOptional##Word, OrvoCopyOptional##Word,                 \
      OrvoDeleteOptional##Word, input, accepted, read, code }

static const WordRow wordRows[] = {
    WORD_ROW(Count, 4000000000u, true, 4000000000u, 0),
    WORD_ROW(HeartrateZoneEffect, 1, true, 1, 0),
    WORD_ROW(HeartrateZoneEffect, 2, false, 0, 4),
};

static void testOptionalWords(void) {
    for (size_t i = 0; i < sizeof wordRows / sizeof wordRows[0]; ++i) {
        const WordRow* row = &wordRows[i];
        void* held = capi_fixture_holding(row->word);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, row->set(held, row->input) == row->accepted);
        CHECK_ROW(row->word, OrvoGetLastError() == row->code);
        unsigned int out = 99;
        CHECK_ROW(row->word, row->get(held, &out) && out == row->read);
        CHECK_ROW(row->word, !row->get(held, NULL));
        row->release(held);

        void* empty = row->copy(NULL);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->get(empty, &out) && OrvoGetLastError() == 3);
        OrvoSetLastError(0);
        CHECK_ROW(row->word, !row->set(empty, 0) && OrvoGetLastError() == 3);
        CHECK_ROW(row->word, !row->get(empty, &out));
        row->release(empty);
    }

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
    OrvoDate const leap = {2024, 2, 29};
    OrvoDate const february31 = {2026, 2, 31};
    OrvoDate read = {0, 0, 0};
    CHECK(OrvoSetOptionalDate(date, &leap));
    OrvoSetLastError(0);
    CHECK(!OrvoSetOptionalDate(date, &february31) && OrvoGetLastError() == 1);
    CHECK(OrvoGetOptionalDate(date, &read) && read.year == 2024 && read.month == 2 &&
          read.day == 29);
    OrvoSetLastError(0);
    CHECK(!OrvoSetOptionalDate(date, NULL) && OrvoGetLastError() == 1);
    OrvoDeleteOptionalDate(date);

    void* time = capi_fixture_holding("Time");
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
    OrvoDateTime const badMinute = {2027, 1, 1, 0, 60, 0};
    OrvoDateTime readStamp;
    memset(&readStamp, 0, sizeof readStamp);
    CHECK(OrvoSetOptionalDateTime(stamp, &newYear));
    OrvoSetLastError(0);
    CHECK(!OrvoSetOptionalDateTime(stamp, &badMinute) && OrvoGetLastError() == 1);
    CHECK(OrvoGetOptionalDateTime(stamp, &readStamp) && readStamp.year == 2027 &&
          readStamp.month == 1 && readStamp.day == 1 && readStamp.hour == 0 &&
          readStamp.minute == 0 && readStamp.second == 1);
    void* emptyStamp = OrvoCopyOptionalDateTime(NULL);
    OrvoSetLastError(0);
    CHECK(!OrvoSetOptionalDateTime(emptyStamp, &newYear) && OrvoGetLastError() == 3);
    OrvoDeleteOptionalDateTime(emptyStamp);
    OrvoDeleteOptionalDateTime(stamp);
}

/* ---- Optional objects ---- */

typedef struct ObjectRow {
    const char* word;
    void* (*copy)(const void*);
    void (*release)(void*);
    bool (*get)(const void*, const void**);
    bool (*set)(void*, const void*);
    uint16_t emptySetCode;
} ObjectRow;

#define OBJECT_ROW(Word, emptySetCode)                                                             \
    { #Word, OrvoCopyOptional##Word, OrvoDeleteOptional##Word, OrvoGetOptional##Word,              \
      OrvoSetOptional##Word, emptySetCode }

static const ObjectRow objectRows[] = {
    OBJECT_ROW(Distance, 3), OBJECT_ROW(Heartrate, 4),      OBJECT_ROW(Height, 3),
    OBJECT_ROW(MonitorAddress, 3), OBJECT_ROW(Pace, 3),     OBJECT_ROW(Speed, 3),
    OBJECT_ROW(String, 3),   OBJECT_ROW(Weight, 3),
};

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
        CHECK_ROW(row->word,
                  !row->set(empty, copied) && OrvoGetLastError() == row->emptySetCode);
        CHECK_ROW(row->word, !row->get(empty, &inside));
        row->release(empty);
        row->release(copy);
        row->release(held);
        row->release(NULL);
    }

    /* The handle Get gives sees a later Set; a copy keeps its own value. */
    void* weight = capi_fixture_holding("Weight");
    const void* inside = NULL;
    CHECK(OrvoGetOptionalWeight(weight, &inside));
    CHECK(fabs(capi_fixture_weight_pounds(inside) - 150.0) < 1e-9);
    void* before = OrvoCopyOptionalWeight(weight);
    void* heavier = capi_fixture_weight(180.0);
    CHECK(OrvoSetOptionalWeight(weight, heavier));
    CHECK(fabs(capi_fixture_weight_pounds(inside) - 180.0) < 1e-9);
    const void* kept = NULL;
    CHECK(OrvoGetOptionalWeight(before, &kept));
    CHECK(fabs(capi_fixture_weight_pounds(kept) - 150.0) < 1e-9);
    capi_fixture_delete_weight(heavier);
    OrvoDeleteOptionalWeight(before);
    OrvoDeleteOptionalWeight(weight);

    void* heartrate = capi_fixture_holding("Heartrate");
    void* fast = capi_fixture_heartrate(171);
    const void* beat = NULL;
    CHECK(OrvoSetOptionalHeartrate(heartrate, fast));
    CHECK(OrvoGetOptionalHeartrate(heartrate, &beat) && capi_fixture_heartrate_bpm(beat) == 171);
    capi_fixture_delete_heartrate(fast);
    OrvoDeleteOptionalHeartrate(heartrate);

    /* Strings: the held text through the string entries. */
    void* text = capi_fixture_holding("String");
    void* replacement = OrvoCopyString(NULL);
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

int main(void) {
    testOptionalBytes();
    testOptionalByteCopies();
    testOptionalWords();
    testOptionalCalendar();
    testOptionalObjects();
    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
