/* The library's C interface: flat functions over the mounter, mounted
   monitors and their values, for programs that cannot use the classes.

   Handles are untyped pointers to library objects; each entry names the
   object its handle must designate. An entry never lets an exception out:
   it returns a boolean, a count, a value or a handle and, when it fails,
   stores a code in the calling thread's last error (OrvoGetLastError). A
   successful entry leaves the code as it was, so read it only after a
   failure. Texts are strings of 16-bit units (UTF-16).

   Codes: 1 a null pointer or a refused argument; 2 no timestamp; 3 not of the
   kind the entry needs, or an absent optional value; 4 an index or value out
   of range; 1001 ended, 1002 busy, 2000 other system failures; 2001 refused,
   2002 not bound, 3000 other network failures; 3001 incompatible version,
   3002 time-out, 3003 disconnecting, 3004 disconnected, 3005 interrupted,
   3006/3007 tainted (session/key), 3008/3009 lagging and 3010/3011 reset
   (receiving/transmitting side), 3012 denied, 4000 other link failures;
   4001 reply too long, 4002 reply too short, 4003 corrupted reply, 5000
   other reply failures; 65535 any other failure. */
#pragma once

#include "liborvo/system/export.h"

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Values that cross the interface ---- */

typedef struct OrvoDuration {
    uint32_t days;
    uint8_t hours;
    uint8_t minutes;
    uint8_t seconds;
    uint16_t milliseconds;
} OrvoDuration;

typedef struct OrvoDate {
    int32_t year;
    uint8_t month;
    uint16_t day;
} OrvoDate;

typedef struct OrvoTime {
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
} OrvoTime;

typedef struct OrvoDateTime {
    int32_t year;
    uint8_t month;
    uint16_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
} OrvoDateTime;

/* Clients built elsewhere rely on these layouts. */
#ifdef __cplusplus
#define ORVO_LAYOUT_CHECK static_assert
#else
#define ORVO_LAYOUT_CHECK _Static_assert
#endif
ORVO_LAYOUT_CHECK(sizeof(OrvoDuration) == 12, "OrvoDuration is 12 bytes");
ORVO_LAYOUT_CHECK(offsetof(OrvoDuration, hours) == 4, "OrvoDuration hours at 4");
ORVO_LAYOUT_CHECK(offsetof(OrvoDuration, seconds) == 6, "OrvoDuration seconds at 6");
ORVO_LAYOUT_CHECK(offsetof(OrvoDuration, milliseconds) == 8, "OrvoDuration milliseconds at 8");
ORVO_LAYOUT_CHECK(sizeof(OrvoDate) == 8, "OrvoDate is 8 bytes");
ORVO_LAYOUT_CHECK(offsetof(OrvoDate, month) == 4, "OrvoDate month at 4");
ORVO_LAYOUT_CHECK(offsetof(OrvoDate, day) == 6, "OrvoDate day at 6");
ORVO_LAYOUT_CHECK(sizeof(OrvoTime) == 3, "OrvoTime is 3 bytes");
ORVO_LAYOUT_CHECK(sizeof(OrvoDateTime) == 12, "OrvoDateTime is 12 bytes");
ORVO_LAYOUT_CHECK(offsetof(OrvoDateTime, day) == 6, "OrvoDateTime day at 6");
ORVO_LAYOUT_CHECK(offsetof(OrvoDateTime, hour) == 8, "OrvoDateTime hour at 8");
ORVO_LAYOUT_CHECK(offsetof(OrvoDateTime, second) == 10, "OrvoDateTime second at 10");
#undef ORVO_LAYOUT_CHECK

/* ---- Last error ---- */

/* The calling thread's code; 0 when none has been stored in this thread. */
ORVO_EXPORT uint16_t OrvoGetLastError(void);
/* Stores a code for the calling thread; 0 clears it. */
ORVO_EXPORT void OrvoSetLastError(uint16_t code);

/* ---- Mounter ----
   The callbacks run on the library's threads: channel and description news on
   short event threads, connected and disconnected on the monitor's
   maintenance thread. A handle passed to a callback is valid during the call;
   a monitor handle from connected until its disconnected has returned. A
   null callback ignores its notification. Never delete a mounter from inside
   one of its callbacks. */

typedef void (*OrvoMonitorCallback)(const void* monitor, void* user);
typedef void (*OrvoChannelCallback)(const void* channel, void* user);
typedef void (*OrvoDescriptionCallback)(const void* description, void* user);

/* Connects to the device service on this machine at the port it publishes.
   Null on failure (2000 no published port, 2001 refused, 3001 another
   protocol version, 4000 the link did not start). */
ORVO_EXPORT void* OrvoCreateMonitorMounter(
    OrvoMonitorCallback connected, OrvoMonitorCallback disconnected,
    OrvoChannelCallback available, OrvoChannelCallback unavailable,
    OrvoDescriptionCallback appeared, OrvoDescriptionCallback reappeared,
    OrvoDescriptionCallback disappeared, void* connectedUser, void* disconnectedUser,
    void* availableUser, void* unavailableUser, void* appearedUser, void* reappearedUser,
    void* disappearedUser);
/* The same for the service at `address` (127.0.0.1 is 0x7F000001) and `port`. */
ORVO_EXPORT void* OrvoCreateMonitorMounterTo(
    uint32_t address, uint16_t port, OrvoMonitorCallback connected,
    OrvoMonitorCallback disconnected, OrvoChannelCallback available,
    OrvoChannelCallback unavailable, OrvoDescriptionCallback appeared,
    OrvoDescriptionCallback reappeared, OrvoDescriptionCallback disappeared,
    void* connectedUser, void* disconnectedUser, void* availableUser, void* unavailableUser,
    void* appearedUser, void* reappearedUser, void* disappearedUser);
/* Stops the link and deletes the mounter: 0 when the link ended cleanly, else
   1. A null handle gives 1 with code 1; otherwise the mounter is gone. */
ORVO_EXPORT int32_t OrvoDeleteMonitorMounter(void* mounter);

/* ---- Monitor features ----
   Numbers: 0 exercise, 1 heartrate, 2 activity, 3 summary, 4 aptrix,
   5 calmur, 6 user, 7 logo, 8 cardio, 9 strength, 10 circuit, 11 varnel,
   12 zone, 13 consumption, 14 speed, 15 distance, 16 cadence, 17 power,
   18 focus, 19 calendar, 20 clock, 21 zone trainer. Cadence and power answer
   false for every monitor. */

ORVO_EXPORT bool OrvoMonitorHasExerciseFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasHeartrateFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasActivityFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasSummaryFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasAptrixFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasCalmurFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasUserFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasLogoFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasCardioFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasStrengthFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasCircuitFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasVarnelFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasZoneFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasConsumptionFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasSpeedFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasDistanceFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasCadenceFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasPowerFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasFocusFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasCalendarFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasClockFeature(const void* monitor);
ORVO_EXPORT bool OrvoMonitorHasZoneTrainerFeature(const void* monitor);

/* False for a number of 22 or more, without a code. */
ORVO_EXPORT bool OrvoMonitorHasFeature(const void* monitor, unsigned int feature);
/* Writes the present numbers ascending (room for 22) and returns their count. */
ORVO_EXPORT unsigned int OrvoGetMonitorFeatures(const void* monitor, unsigned int* features);
ORVO_EXPORT unsigned int OrvoGetMonitorFeatureCount(const void* monitor);
/* 22. */
ORVO_EXPORT unsigned int OrvoGetMonitorFeaturesCount(void);
/* n when all are present, i + 1 when entry i is the first absent; 0 for a
   null list. */
ORVO_EXPORT unsigned int OrvoMonitorHasFeatures(const void* monitor, const unsigned int* features,
                                                unsigned int count);

/* ---- Monitor identity ---- */

ORVO_EXPORT bool OrvoGetMonitorInfo(const void* monitor, const void** info);
ORVO_EXPORT bool OrvoGetMonitorInfoModel(const void* info, const void** model);
ORVO_EXPORT bool OrvoGetMonitorInfoName(const void* info, const void** name);
ORVO_EXPORT bool OrvoGetMonitorInfoRelease(const void* info, unsigned int* release);
ORVO_EXPORT bool OrvoGetMonitorChannelSession(const void* monitor, uint64_t* session);
/* The optional address; its value is a byte-vector handle for the address
   entries below. */
ORVO_EXPORT bool OrvoGetMonitorAddress(const void* monitor, const void** address);
/* May read the unit on first use; an empty string when it has none. */
ORVO_EXPORT bool OrvoGetMonitorIdentifier(const void* monitor, const void** identifier);
/* The band colour as 0xRRGGBBAA; code 3 when the unit reports none. */
ORVO_EXPORT bool OrvoGetMonitorBandColor(const void* monitor, unsigned int* rgba);
/* Code 3 for a monitor that cannot beep. */
ORVO_EXPORT bool OrvoMonitorBeep(const void* monitor, unsigned int sound);

typedef bool (*OrvoMonitorAddressCallback)(unsigned char octet, void* user);

ORVO_EXPORT unsigned int OrvoGetMonitorAddressSize(const void* address);
/* Code 4 for an index at or beyond the size. */
ORVO_EXPORT bool OrvoGetMonitorAddressOctet(const void* address, unsigned int index,
                                            unsigned char* octet);
/* Returns how many callbacks returned true; false stops the walk. */
ORVO_EXPORT unsigned int OrvoIterateMonitorAddress(const void* address,
                                                   OrvoMonitorAddressCallback callback,
                                                   void* user);

/* ---- Unit conversions ----
   No code, no checks. "Rounded" adds 0.5 and truncates toward zero, keeping
   the low bits. A null or invalid pace, a zero speed and a quotient that is
   not finite or does not fit give 0 (a zero duration). */

ORVO_EXPORT float OrvoMph2Kmh(float mph);
ORVO_EXPORT float OrvoKmh2Mph(float kmh);
ORVO_EXPORT float OrvoPerMile2Mph(const OrvoDuration* pace);
ORVO_EXPORT float OrvoPerKm2Kmh(const OrvoDuration* pace);
ORVO_EXPORT OrvoDuration Mph2PerMile(float mph);
ORVO_EXPORT OrvoDuration Kmh2PerKm(float kmh);
ORVO_EXPORT OrvoDuration PerMile2PerKm(const OrvoDuration* pace);
ORVO_EXPORT OrvoDuration PerKm2PerMile(const OrvoDuration* pace);
/* (maximum - sitting) x fraction; the sitting rate is not added back. */
ORVO_EXPORT unsigned char OrvoReserve2Bpm(unsigned char maximum, unsigned char sitting,
                                          float fraction);
ORVO_EXPORT float OrvoBpm2Reserve(unsigned char maximum, unsigned char sitting, unsigned char bpm);
ORVO_EXPORT unsigned char OrvoPercent2Bpm(unsigned char maximum, float fraction);
ORVO_EXPORT float OrvoBpm2Percent(unsigned char maximum, unsigned char bpm);
ORVO_EXPORT double OrvoPounds2Kilograms(double pounds);
ORVO_EXPORT double OrvoKilograms2Pounds(double kilograms);
/* Half a unit is added for the caller's truncation. */
ORVO_EXPORT double OrvoInches2Centimeters(double inches);
ORVO_EXPORT double OrvoCentimeters2Inches(double centimeters);
ORVO_EXPORT double OrvoKilometers2Miles(double kilometers);
ORVO_EXPORT double OrvoMiles2Kilometers(double miles);
ORVO_EXPORT unsigned int OrvoJoules2Calories(unsigned int joules);
ORVO_EXPORT unsigned int OrvoCalories2Joules(unsigned int calories);

/* ---- Strings ----
   A string handle designates a library text of 16-bit units. Multibyte text
   is converted under the process's current locale; text that cannot be
   converted gives false with code 1 and leaves the string unchanged. */

/* A copy (an empty string for null) that the caller deletes. */
ORVO_EXPORT void* OrvoCopyString(const void* string);
ORVO_EXPORT void OrvoDeleteString(void* string);
ORVO_EXPORT bool OrvoGetStringLength(const void* string, unsigned int* length);
/* Writes length + 1 units, the terminating zero included. */
ORVO_EXPORT bool OrvoGetStringWide(const void* string, uint16_t* text);
/* Writes at most length bytes and no terminator: provide length + 1 zeroed
   bytes. A character that does not fit ends the text early. */
ORVO_EXPORT bool OrvoGetString(const void* string, char* text);
ORVO_EXPORT bool OrvoSetStringWide(void* string, const uint16_t* text);
ORVO_EXPORT bool OrvoSetString(void* string, const char* text);

/* ---- Optional values ----
   An optional handle designates a library value that may be absent. Handles
   read from other objects stay theirs; Copy gives one the caller owns and
   releases with Delete of the same word (null copies to an empty optional).
   Get: code 1 for a null argument, 3 for an empty optional; an object is
   given as the address held inside the optional, so a later Set shows
   through it. Set changes a held value only (no entry fills or empties an
   optional): code 1 for a null optional or pointer (scalars check only the
   optional) and for a date or time the calendar rejects, 3 for an empty
   optional (4 for Heartrate), 4 for an enumeration beyond its last member
   (ActivityLevel, PaceSensor, SpeedSensor above 3, WeekAdvice above 13,
   WeekFeedback above 8, HeartrateZoneEffect above 1). DayOfWeek stores any
   byte; Gender stores 1 for any non-zero byte. Bpm and VO2Max serve the
   same optional byte. */

ORVO_EXPORT void* OrvoCopyOptionalActivityLevel(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalActivityLevel(void* optional);
ORVO_EXPORT bool OrvoGetOptionalActivityLevel(const void* optional, unsigned char* out);
ORVO_EXPORT bool OrvoSetOptionalActivityLevel(void* optional, unsigned char value);
ORVO_EXPORT void* OrvoCopyOptionalBpm(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalBpm(void* optional);
ORVO_EXPORT bool OrvoGetOptionalBpm(const void* optional, unsigned char* out);
ORVO_EXPORT bool OrvoSetOptionalBpm(void* optional, unsigned char value);
ORVO_EXPORT void* OrvoCopyOptionalCount(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalCount(void* optional);
ORVO_EXPORT bool OrvoGetOptionalCount(const void* optional, unsigned int* out);
ORVO_EXPORT bool OrvoSetOptionalCount(void* optional, unsigned int value);
ORVO_EXPORT void* OrvoCopyOptionalDate(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalDate(void* optional);
ORVO_EXPORT bool OrvoGetOptionalDate(const void* optional, OrvoDate* out);
ORVO_EXPORT bool OrvoSetOptionalDate(void* optional, const OrvoDate* value);
ORVO_EXPORT void* OrvoCopyOptionalDateTime(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalDateTime(void* optional);
ORVO_EXPORT bool OrvoGetOptionalDateTime(const void* optional, OrvoDateTime* out);
ORVO_EXPORT bool OrvoSetOptionalDateTime(void* optional, const OrvoDateTime* value);
ORVO_EXPORT void* OrvoCopyOptionalDayOfWeek(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalDayOfWeek(void* optional);
ORVO_EXPORT bool OrvoGetOptionalDayOfWeek(const void* optional, unsigned char* out);
ORVO_EXPORT bool OrvoSetOptionalDayOfWeek(void* optional, unsigned char value);
ORVO_EXPORT void* OrvoCopyOptionalDistance(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalDistance(void* optional);
ORVO_EXPORT bool OrvoGetOptionalDistance(const void* optional, const void** out);
ORVO_EXPORT bool OrvoSetOptionalDistance(void* optional, const void* value);
ORVO_EXPORT void* OrvoCopyOptionalGender(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalGender(void* optional);
ORVO_EXPORT bool OrvoGetOptionalGender(const void* optional, unsigned char* out);
ORVO_EXPORT bool OrvoSetOptionalGender(void* optional, unsigned char value);
ORVO_EXPORT void* OrvoCopyOptionalHeartrate(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalHeartrate(void* optional);
ORVO_EXPORT bool OrvoGetOptionalHeartrate(const void* optional, const void** out);
ORVO_EXPORT bool OrvoSetOptionalHeartrate(void* optional, const void* value);
ORVO_EXPORT void* OrvoCopyOptionalHeartrateZoneEffect(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalHeartrateZoneEffect(void* optional);
ORVO_EXPORT bool OrvoGetOptionalHeartrateZoneEffect(const void* optional, unsigned int* out);
ORVO_EXPORT bool OrvoSetOptionalHeartrateZoneEffect(void* optional, unsigned int value);
ORVO_EXPORT void* OrvoCopyOptionalHeight(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalHeight(void* optional);
ORVO_EXPORT bool OrvoGetOptionalHeight(const void* optional, const void** out);
ORVO_EXPORT bool OrvoSetOptionalHeight(void* optional, const void* value);
ORVO_EXPORT void* OrvoCopyOptionalMonitorAddress(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalMonitorAddress(void* optional);
ORVO_EXPORT bool OrvoGetOptionalMonitorAddress(const void* optional, const void** out);
ORVO_EXPORT bool OrvoSetOptionalMonitorAddress(void* optional, const void* value);
ORVO_EXPORT void* OrvoCopyOptionalPace(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalPace(void* optional);
ORVO_EXPORT bool OrvoGetOptionalPace(const void* optional, const void** out);
ORVO_EXPORT bool OrvoSetOptionalPace(void* optional, const void* value);
ORVO_EXPORT void* OrvoCopyOptionalPaceSensor(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalPaceSensor(void* optional);
ORVO_EXPORT bool OrvoGetOptionalPaceSensor(const void* optional, unsigned char* out);
ORVO_EXPORT bool OrvoSetOptionalPaceSensor(void* optional, unsigned char value);
ORVO_EXPORT void* OrvoCopyOptionalRatio(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalRatio(void* optional);
ORVO_EXPORT bool OrvoGetOptionalRatio(const void* optional, float* out);
ORVO_EXPORT bool OrvoSetOptionalRatio(void* optional, float value);
ORVO_EXPORT void* OrvoCopyOptionalSpeed(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalSpeed(void* optional);
ORVO_EXPORT bool OrvoGetOptionalSpeed(const void* optional, const void** out);
ORVO_EXPORT bool OrvoSetOptionalSpeed(void* optional, const void* value);
ORVO_EXPORT void* OrvoCopyOptionalSpeedSensor(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalSpeedSensor(void* optional);
ORVO_EXPORT bool OrvoGetOptionalSpeedSensor(const void* optional, unsigned char* out);
ORVO_EXPORT bool OrvoSetOptionalSpeedSensor(void* optional, unsigned char value);
ORVO_EXPORT void* OrvoCopyOptionalString(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalString(void* optional);
ORVO_EXPORT bool OrvoGetOptionalString(const void* optional, const void** out);
ORVO_EXPORT bool OrvoSetOptionalString(void* optional, const void* value);
ORVO_EXPORT void* OrvoCopyOptionalTime(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalTime(void* optional);
ORVO_EXPORT bool OrvoGetOptionalTime(const void* optional, OrvoTime* out);
ORVO_EXPORT bool OrvoSetOptionalTime(void* optional, const OrvoTime* value);
ORVO_EXPORT void* OrvoCopyOptionalVO2Max(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalVO2Max(void* optional);
ORVO_EXPORT bool OrvoGetOptionalVO2Max(const void* optional, unsigned char* out);
ORVO_EXPORT bool OrvoSetOptionalVO2Max(void* optional, unsigned char value);
ORVO_EXPORT void* OrvoCopyOptionalWeekAdvice(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalWeekAdvice(void* optional);
ORVO_EXPORT bool OrvoGetOptionalWeekAdvice(const void* optional, unsigned char* out);
ORVO_EXPORT bool OrvoSetOptionalWeekAdvice(void* optional, unsigned char value);
ORVO_EXPORT void* OrvoCopyOptionalWeekFeedback(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalWeekFeedback(void* optional);
ORVO_EXPORT bool OrvoGetOptionalWeekFeedback(const void* optional, unsigned char* out);
ORVO_EXPORT bool OrvoSetOptionalWeekFeedback(void* optional, unsigned char value);
ORVO_EXPORT void* OrvoCopyOptionalWeight(const void* source);
ORVO_EXPORT void OrvoDeleteOptionalWeight(void* optional);
ORVO_EXPORT bool OrvoGetOptionalWeight(const void* optional, const void** out);
ORVO_EXPORT bool OrvoSetOptionalWeight(void* optional, const void* value);
/* Read only: a summary-data handle. */
ORVO_EXPORT bool OrvoGetOptionalSummaryData(const void* optional, const void** out);

/* ---- Limits and limited values ----
   A limit is a low and a high bound, read as is: the bounds are never
   compared with each other. A limited value holds a value and its limit (a
   limited string also a set of allowed characters); it is usable when low is
   below high (and, for a string, the set is not empty). Handles written point
   into the object read and stay valid while it lives and is unchanged. Code 1
   for a null argument; code 3 for a value read from an unusable limited
   value (never for OrvoGetLimitedString). */

ORVO_EXPORT bool OrvoGetLimitCountLow(const void* limit, unsigned int* out);
ORVO_EXPORT bool OrvoGetLimitCountHigh(const void* limit, unsigned int* out);
ORVO_EXPORT bool OrvoGetLimitVO2MaxLow(const void* limit, unsigned char* out);
ORVO_EXPORT bool OrvoGetLimitVO2MaxHigh(const void* limit, unsigned char* out);
ORVO_EXPORT bool OrvoGetLimitBpmLow(const void* limit, unsigned char* out);
ORVO_EXPORT bool OrvoGetLimitBpmHigh(const void* limit, unsigned char* out);
ORVO_EXPORT bool OrvoGetLimitIntervalLow(const void* limit, int64_t* out);
ORVO_EXPORT bool OrvoGetLimitIntervalHigh(const void* limit, int64_t* out);
ORVO_EXPORT bool OrvoGetLimitDateLow(const void* limit, OrvoDate* out);
ORVO_EXPORT bool OrvoGetLimitDateHigh(const void* limit, OrvoDate* out);
ORVO_EXPORT bool OrvoGetLimitHeartrateLow(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitHeartrateHigh(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitSpeedLow(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitSpeedHigh(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitPaceLow(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitPaceHigh(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitHeightLow(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitHeightHigh(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitWeightLow(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitWeightHigh(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitOptionalCountLow(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitOptionalCountHigh(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitOptionalDateLow(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitOptionalDateHigh(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitOptionalHeartrateLow(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitOptionalHeartrateHigh(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitOptionalPaceLow(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitOptionalPaceHigh(const void* limit, const void** out);
ORVO_EXPORT bool OrvoGetLimitOptionalSpeedLow(const void* limit, const void** out);

/* Limits the caller owns: a copy (null gives low and high 0, or two default
   heart rates) released with the matching delete. The setters do not keep
   low below high; a heart-rate setter takes a pointer to a sample handle. */
ORVO_EXPORT void* OrvoCopyLimitCount(const void* limit);
ORVO_EXPORT void* OrvoCopyLimitHeartrate(const void* limit);
ORVO_EXPORT void OrvoDeleteMutableLimitCount(void* limit);
ORVO_EXPORT void OrvoDeleteMutableLimitHeartrate(void* limit);
ORVO_EXPORT bool OrvoSetMutableLimitCountLow(void* limit, const unsigned int* value);
ORVO_EXPORT bool OrvoSetMutableLimitCountHigh(void* limit, const unsigned int* value);
ORVO_EXPORT bool OrvoSetMutableLimitHeartrateLow(void* limit, const void* const* value);
ORVO_EXPORT bool OrvoSetMutableLimitHeartrateHigh(void* limit, const void* const* value);

ORVO_EXPORT bool OrvoGetLimitedVO2Max(const void* limited, unsigned char* out);
ORVO_EXPORT bool OrvoGetLimitedVO2MaxLimit(const void* limited, const void** limit);
ORVO_EXPORT bool OrvoIsLimitedVO2MaxUsable(const void* limited, unsigned char* usable);
ORVO_EXPORT bool OrvoGetLimitedBpm(const void* limited, unsigned char* out);
ORVO_EXPORT bool OrvoGetLimitedBpmLimit(const void* limited, const void** limit);
ORVO_EXPORT bool OrvoIsLimitedBpmUsable(const void* limited, unsigned char* usable);
ORVO_EXPORT bool OrvoGetLimitedHeight(const void* limited, const void** out);
ORVO_EXPORT bool OrvoGetLimitedHeightLimit(const void* limited, const void** limit);
ORVO_EXPORT bool OrvoIsLimitedHeightUsable(const void* limited, unsigned char* usable);
ORVO_EXPORT bool OrvoGetLimitedWeight(const void* limited, const void** out);
ORVO_EXPORT bool OrvoGetLimitedWeightLimit(const void* limited, const void** limit);
ORVO_EXPORT bool OrvoIsLimitedWeightUsable(const void* limited, unsigned char* usable);
ORVO_EXPORT bool OrvoGetLimitedDate(const void* limited, OrvoDate* out);
ORVO_EXPORT bool OrvoGetLimitedDateLimit(const void* limited, const void** limit);
ORVO_EXPORT bool OrvoIsLimitedDateUsable(const void* limited, unsigned char* usable);
ORVO_EXPORT bool OrvoGetLimitedString(const void* limited, const void** string);
ORVO_EXPORT bool OrvoIsLimitedStringUsable(const void* limited, unsigned char* usable);
/* By how many 16-bit units the candidate's length misses the limit: too many
   (positive), 0 within, length - (low + 1) at or below low; 2147483647 for an
   unusable limit. */
ORVO_EXPORT bool OrvoLimitedStringExceedLimit(const void* limited, const void* text, int* exceed);
ORVO_EXPORT bool OrvoLimitedStringContainsCharacter(const void* limited, unsigned short character,
                                                    unsigned char* contained);
/* The position of the first unit not allowed; when every unit is allowed it
   writes nothing and still returns true, so preset the variable. */
ORVO_EXPORT bool OrvoLimitedStringInvalidCharacter(const void* limited, const void* text,
                                                   unsigned int* position);

/* ---- Ranges, essentials, timestamped values, enumerations, periods ----
   Read only; handles point into the object read. Code 1 for a null
   argument. A range holds a minimum, an average and a maximum; an essential
   a value and a range of optional samples (read with the RangeOptional
   entries). */

ORVO_EXPORT bool OrvoGetRangePaceMinimum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangePaceAverage(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangePaceMaximum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeSpeedMinimum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeSpeedAverage(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeSpeedMaximum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeHeartrateMinimum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeHeartrateAverage(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeHeartrateMaximum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeOptionalPaceMinimum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeOptionalPaceAverage(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeOptionalPaceMaximum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeOptionalSpeedMinimum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeOptionalSpeedAverage(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeOptionalSpeedMaximum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeOptionalHeartrateMinimum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeOptionalHeartrateAverage(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetRangeOptionalHeartrateMaximum(const void* range, const void** statistic);
ORVO_EXPORT bool OrvoGetEssentialPace(const void* essential, const void** value);
ORVO_EXPORT bool OrvoGetEssentialPaceRange(const void* essential, const void** range);
ORVO_EXPORT bool OrvoGetEssentialSpeed(const void* essential, const void** value);
ORVO_EXPORT bool OrvoGetEssentialSpeedRange(const void* essential, const void** range);
ORVO_EXPORT bool OrvoGetEssentialHeartrate(const void* essential, const void** value);
ORVO_EXPORT bool OrvoGetEssentialHeartrateRange(const void* essential, const void** range);

/* A value with the time of its last change: the Timestamp entries give code
   2 when it was never stamped. */
ORVO_EXPORT bool OrvoGetTimestampedEnumActivityLevel(const void* timestamped, const void** value);
ORVO_EXPORT bool OrvoGetTimestampedEnumActivityLevelTimestamp(
    const void* timestamped, OrvoDateTime* time);
ORVO_EXPORT bool OrvoGetTimestampedLimitedVO2Max(const void* timestamped, const void** value);
ORVO_EXPORT bool OrvoGetTimestampedLimitedVO2MaxTimestamp(
    const void* timestamped, OrvoDateTime* time);
ORVO_EXPORT bool OrvoGetTimestampedLimitedBpm(const void* timestamped, const void** value);
ORVO_EXPORT bool OrvoGetTimestampedLimitedBpmTimestamp(const void* timestamped, OrvoDateTime* time);
ORVO_EXPORT bool OrvoGetTimestampedLimitedHeight(const void* timestamped, const void** value);
ORVO_EXPORT bool OrvoGetTimestampedLimitedHeightTimestamp(
    const void* timestamped, OrvoDateTime* time);
ORVO_EXPORT bool OrvoGetTimestampedLimitedWeight(const void* timestamped, const void** value);
ORVO_EXPORT bool OrvoGetTimestampedLimitedWeightTimestamp(
    const void* timestamped, OrvoDateTime* time);
ORVO_EXPORT bool OrvoGetTimestampedLimitedDate(const void* timestamped, const void** value);
ORVO_EXPORT bool OrvoGetTimestampedLimitedDateTimestamp(
    const void* timestamped, OrvoDateTime* time);
ORVO_EXPORT bool OrvoGetTimestampedOptionalGender(const void* timestamped, const void** value);
ORVO_EXPORT bool OrvoGetTimestampedOptionalGenderTimestamp(
    const void* timestamped, OrvoDateTime* time);

/* An enumeration with the set of values (variations) a model allows, in
   ascending order; an activity level is usable when the set is not empty and
   its value reads with code 3 otherwise. The walk stops at the first false
   and counts the trues; a null enumeration gives 0 with code 1, a null
   callback 0. */
typedef bool (*OrvoActivityLevelVariationCallback)(int variation, void* user);

ORVO_EXPORT bool OrvoGetEnumActivityLevel(const void* enumeration, unsigned char* level);
ORVO_EXPORT bool OrvoIsEnumActivityUsable(const void* enumeration, unsigned char* usable);
ORVO_EXPORT unsigned int OrvoGetEnumActivityLevelVariationsSize(const void* enumeration);
ORVO_EXPORT unsigned int OrvoIterateEnumActivityLevelVariations(
    const void* enumeration, OrvoActivityLevelVariationCallback callback, void* user);
ORVO_EXPORT bool OrvoGetEnumClockAlarmRepeat(const void* enumeration, unsigned int* repeat);
ORVO_EXPORT bool OrvoGetEnumClockAlarmRepeatVariationsCount(const void* enumeration,
                                                            unsigned int* count);
/* Room for the count above; nothing is written for an empty set. */
ORVO_EXPORT bool OrvoGetEnumClockAlarmRepeatVariations(const void* enumeration,
                                                       unsigned int* variations);

/* A period's start, and its cumulative duration as a handle. */
ORVO_EXPORT bool OrvoGetPeriodStart(const void* period, OrvoDateTime* start);
ORVO_EXPORT bool OrvoGetPeriodDuration(const void* period, const void** duration);

/* ---- Zones and zone targets ----
   A zone handle designates the common part of a zone of any kind; features
   are 0 heart rate, 1 consumption, 2 activity (a cardio zone has 0 and 1).
   A zone collection is a list of zone handles the library keeps (an
   exercise's); a list of zones holds its zones by value (a zone target's).
   Walks stop at the first false and count the trues; a null list or
   callback gives 0 without a call or a code. Copies belong to the caller;
   a copy of a zone of the wrong kind is refused with code 1 and gives null. */

typedef bool (*OrvoZoneCallback)(const void* zone, void* user);

/* False for a null zone, without a code. */
ORVO_EXPORT bool OrvoZoneHasHeartrateFeature(const void* zone);
ORVO_EXPORT bool OrvoZoneHasConsumptionFeature(const void* zone);
ORVO_EXPORT bool OrvoZoneHasActivityFeature(const void* zone);
/* Code 1 and false for a number above 2. */
ORVO_EXPORT bool OrvoZoneHasFeature(const void* zone, unsigned int feature);
/* count when all are present, i + 1 when entry i is the first absent (a
   number above 2 is absent and sets code 1); 0 for a null list. */
ORVO_EXPORT unsigned int OrvoZoneHasFeatures(const void* zone, const unsigned int* features,
                                             unsigned int count);
/* Writes the present numbers ascending (room for 3) and returns their count. */
ORVO_EXPORT unsigned int OrvoGetZoneFeatures(const void* zone, unsigned int* features);
ORVO_EXPORT unsigned int OrvoGetZoneFeatureCount(const void* zone);
/* 3. */
ORVO_EXPORT unsigned int OrvoGetZoneFeaturesCount(void);

ORVO_EXPORT bool OrvoGetZoneInside(const void* zone, OrvoDuration* inside);
/* Code 1 for fields a duration cannot hold (hours 24 and up, ...). */
ORVO_EXPORT bool OrvoSetZoneInside(void* zone, const OrvoDuration* inside);
/* A heart-rate limit handle; code 3 for a zone without heart rate. */
ORVO_EXPORT bool OrvoGetZoneHeartrateLimit(const void* zone, const void** limit);
/* Assigns the limit the pointed handle designates; code 1 for a zone
   without heart rate. */
ORVO_EXPORT bool OrvoSetZoneHeartrateLimit(void* zone, const void* const* limit);
/* An optional heart-rate zone effect; code 3 for a zone without heart rate. */
ORVO_EXPORT bool OrvoGetHeartrateZoneEffect(const void* zone, const void** effect);
/* A consumption handle; code 3 for a zone without consumption. */
ORVO_EXPORT bool OrvoGetZoneConsumption(const void* zone, const void** consumption);
/* 0 or 1; code 3 for a zone without activity or another effect. */
ORVO_EXPORT bool OrvoGetActivityZoneEffect(const void* zone, unsigned int* effect);

ORVO_EXPORT unsigned int OrvoGetZoneCollectionSize(const void* collection);
ORVO_EXPORT unsigned int OrvoIterateZoneCollection(const void* collection,
                                                   OrvoZoneCallback callback, void* user);
ORVO_EXPORT unsigned int OrvoGetZoneZonesCount(const void* zones);
ORVO_EXPORT unsigned int OrvoIterateZoneZones(const void* zones, OrvoZoneCallback callback,
                                              void* user);

/* A new zone target zone: a copy of one, or a default one for null. */
ORVO_EXPORT void* OrvoCopyZone(const void* zone);
/* Deletes a zone target zone made by OrvoCopyZone; a zone of any other kind
   (and null) is left alone. */
ORVO_EXPORT void OrvoDeleteMutableZone(void* zone);
/* A copy, or an empty target for null. */
ORVO_EXPORT void* OrvoCopyZoneTarget(const void* target);
ORVO_EXPORT void OrvoDeleteZoneTarget(void* target);
ORVO_EXPORT bool OrvoGetTargetZones(const void* target, const void** zones);
ORVO_EXPORT bool OrvoGetTargetZoneHeartrateMinimum(const void* target, const void** minimum);

/* ---- Strength workouts ----
   Workouts and exercises made here belong to the caller. Multibyte names are
   converted under the current locale and cut to their first 64 units; text
   that cannot be converted is refused with code 1. Collections: a monitor's
   workouts by ascending number, a workout's exercises and an exercise's
   results in order. */

typedef bool (*OrvoStrengthCallback)(const void* item, void* user);

/* Copies of the exercises up to the first null handle, at most 20; none for
   a null array. */
ORVO_EXPORT void* OrvoCreateStrengthWorkout(const void* const* exercises);
ORVO_EXPORT void OrvoDeleteStrengthWorkout(void* workout);
ORVO_EXPORT bool OrvoGetStrengthWorkoutName(const void* workout, const void** name);
ORVO_EXPORT bool OrvoSetStrengthWorkoutName(void* workout, const char* name);
ORVO_EXPORT bool OrvoSetStrengthWorkoutNameWide(void* workout, const uint16_t* name);
ORVO_EXPORT bool OrvoGetStrengthWorkoutExerciseCollection(const void* workout,
                                                          const void** exercises);
ORVO_EXPORT unsigned int OrvoGetStrengthWorkoutCollectionSize(const void* collection);
ORVO_EXPORT unsigned int OrvoIterateStrengthWorkoutCollection(const void* collection,
                                                              OrvoStrengthCallback callback,
                                                              void* user);
/* Writes the workout to the unit under `number` in the calling thread: code
   1 for a monitor without strength workouts, 4 for a number the unit has no
   place for, the link's codes for a failed write, 65535 for a workout the
   unit cannot hold. */
ORVO_EXPORT bool OrvoSetStrengthWorkout(const void* monitor, const void* workout,
                                        unsigned int number);

ORVO_EXPORT void* OrvoCreateStrengthExercise(void);
ORVO_EXPORT void OrvoDeleteStrengthExercise(void* exercise);
ORVO_EXPORT bool OrvoGetStrengthExerciseName(const void* exercise, const void** name);
ORVO_EXPORT bool OrvoSetStrengthExerciseName(void* exercise, const char* name);
ORVO_EXPORT bool OrvoSetStrengthExerciseNameWide(void* exercise, const uint16_t* name);
/* A limit of counts: the fewest and the most repetitions. */
ORVO_EXPORT bool OrvoGetStrengthExerciseRepetitions(const void* exercise, const void** limit);
/* Code 1 unless low <= high < 255. */
ORVO_EXPORT bool OrvoSetStrengthExerciseRepetitions(void* exercise, const void* limit);
ORVO_EXPORT bool OrvoGetStrengthExerciseSets(const void* exercise, unsigned int* sets);
/* Code 1 above 254. */
ORVO_EXPORT bool OrvoSetStrengthExerciseSets(void* exercise, unsigned int sets);
/* A weight-sample handle. */
ORVO_EXPORT bool OrvoGetStrengthExerciseWeight(const void* exercise, const void** weight);
/* Code 1 below 0, for a value that is no number, and from 65535 pounds
   (kilograms x 2.20462262) on. */
ORVO_EXPORT bool OrvoSetStrengthExerciseWeight(void* exercise, double kilograms);
ORVO_EXPORT unsigned int OrvoGetStrengthExerciseCollectionSize(const void* collection);
ORVO_EXPORT unsigned int OrvoIterateStrengthExerciseCollection(const void* collection,
                                                               OrvoStrengthCallback callback,
                                                               void* user);

ORVO_EXPORT bool OrvoGetStrengthResultIndex(const void* result, unsigned int* index);
ORVO_EXPORT bool OrvoGetStrengthResultWid(const void* result, unsigned int* wid);
ORVO_EXPORT bool OrvoGetStrengthResultStart(const void* result, OrvoDateTime* start);
ORVO_EXPORT bool OrvoGetStrengthResultEnd(const void* result, OrvoDateTime* end);
ORVO_EXPORT unsigned int OrvoGetStrengthResultCollectionSize(const void* collection);
ORVO_EXPORT unsigned int OrvoIterateStrengthResultCollection(const void* collection,
                                                             OrvoStrengthCallback callback,
                                                             void* user);

/* ---- Fitness tests, relaxation tests and Varnel programs ----
   The Set entries that take a pointer to a handle copy the object it
   designates; a null pointer or pointed handle is refused with code 1.
   Programs, targets, results, zone lists and zones made here belong to the
   caller. */

typedef bool (*OrvoTestCallback)(const void* test, void* user);

ORVO_EXPORT unsigned int OrvoGetAptrixCollectionSize(const void* collection);
ORVO_EXPORT unsigned int OrvoIterateAptrixCollection(const void* collection,
                                                     OrvoTestCallback callback, void* user);
ORVO_EXPORT bool OrvoGetAptrixDate(const void* test, OrvoDate* date);
/* An optional time. */
ORVO_EXPORT bool OrvoGetAptrixTime(const void* test, const void** time);
ORVO_EXPORT bool OrvoGetAptrixVO2Max(const void* test, unsigned char* index);
/* An optional byte (read with OrvoGetOptionalBpm). */
ORVO_EXPORT bool OrvoGetAptrixHrMaxp(const void* test, const void** hrmaxp);
ORVO_EXPORT unsigned int OrvoGetCalmurCollectionSize(const void* collection);
ORVO_EXPORT unsigned int OrvoIterateCalmurCollection(const void* collection,
                                                     OrvoTestCallback callback, void* user);
ORVO_EXPORT bool OrvoGetCalmurDate(const void* test, OrvoDate* date);
ORVO_EXPORT bool OrvoGetCalmurTime(const void* test, const void** time);
ORVO_EXPORT bool OrvoGetCalmurHeartrate(const void* test, unsigned char* heartrate);
ORVO_EXPORT bool OrvoGetCalmurResult(const void* test, OrvoDuration* result);

/* A copy, or an empty program for null. */
ORVO_EXPORT void* OrvoCopyVarnelProgram(const void* program);
ORVO_EXPORT void OrvoDeleteVarnelProgram(void* program);
ORVO_EXPORT bool OrvoGetVarnelLog(const void* program, const void** log);
ORVO_EXPORT unsigned int OrvoGetVarnelLogSize(const void* log);
ORVO_EXPORT unsigned int OrvoIterateVarnelLog(const void* log, OrvoTestCallback callback,
                                              void* user);
/* Code 3 when the program has none. */
ORVO_EXPORT bool OrvoGetVarnelProgramOngoing(const void* program, const void** result);
/* The program holds a copy afterwards, whether it held one before or not. */
ORVO_EXPORT bool OrvoSetVarnelProgramOngoing(void* program, const void* const* result);
ORVO_EXPORT bool OrvoGetVarnelProgramTarget(const void* program, const void** target);
ORVO_EXPORT bool OrvoSetVarnelProgramTarget(void* program, const void* const* target);

/* Copies, or default objects for null. */
ORVO_EXPORT void* OrvoCopyVarnelTarget(const void* target);
ORVO_EXPORT void* OrvoCopyVarnelResult(const void* result);
ORVO_EXPORT void OrvoDeleteVarnelTarget(void* target);
ORVO_EXPORT void OrvoDeleteVarnelResult(void* result);
ORVO_EXPORT bool OrvoGetVarnelTargetZones(const void* target, const void** zones);
ORVO_EXPORT bool OrvoGetVarnelResultZones(const void* result, const void** zones);
ORVO_EXPORT bool OrvoSetVarnelTargetZones(void* target, const void* const* zones);
ORVO_EXPORT bool OrvoGetVarnelTargetDuration(const void* target, OrvoDuration* duration);
ORVO_EXPORT bool OrvoGetVarnelResultDuration(const void* result, OrvoDuration* duration);
/* Code 1 for fields a duration cannot hold; the target is unchanged. */
ORVO_EXPORT bool OrvoSetVarnelTargetDuration(void* target, const OrvoDuration* duration);
ORVO_EXPORT bool OrvoGetVarnelTargetConsumption(const void* target, const void** consumption);
ORVO_EXPORT bool OrvoGetVarnelResultConsumption(const void* result, const void** consumption);
ORVO_EXPORT bool OrvoSetVarnelTargetConsumption(void* target, const void* const* consumption);
ORVO_EXPORT bool OrvoGetVarnelTargetTag(const void* target, unsigned int* tag);
ORVO_EXPORT bool OrvoGetVarnelResultTag(const void* result, unsigned int* tag);
ORVO_EXPORT bool OrvoSetVarnelTargetTag(void* target, const unsigned int* tag);
ORVO_EXPORT bool OrvoGetVarnelResultStartDate(const void* result, OrvoDate* start);
ORVO_EXPORT bool OrvoGetVarnelResultEndDate(const void* result, OrvoDate* end);

/* A copy, or an empty list for null. */
ORVO_EXPORT void* OrvoCopyVarnelZones(const void* zones);
ORVO_EXPORT void OrvoDeleteVarnelZones(void* zones);
ORVO_EXPORT unsigned int OrvoGetVarnelZonesCount(const void* zones);
ORVO_EXPORT unsigned int OrvoIterateVarnelZones(const void* zones, OrvoZoneCallback callback,
                                                void* user);
/* Appends a copy of the designated zone; code 1 for a zone of another kind. */
ORVO_EXPORT bool OrvoAddVarnelZone(void* zones, const void* const* zone);
/* A new Varnel zone: a copy of one, or a default one for null. */
ORVO_EXPORT void* OrvoCopyVarnelZone(const void* zone);
/* Deletes a Varnel zone made by OrvoCopyVarnelZone; a zone of any other
   kind (and null) is left alone. */
ORVO_EXPORT void OrvoDeleteMutableVarnelZone(void* zone);

/* ---- User settings, weights and heights ----
   The Get entries give the field's timestamped value. The setters change
   the value only, never its time: code 1 for null arguments and the values
   named below, 4 for a value outside the field's limit or allowed set (the
   field unchanged), 3 for a gender the settings do not keep. */

typedef struct OrvoHeightMetric {
    unsigned int centimeters;
    unsigned int meters;
} OrvoHeightMetric;

typedef struct OrvoHeightImperial {
    unsigned int inches;
    unsigned int feet;
} OrvoHeightImperial;

#ifdef __cplusplus
static_assert(sizeof(OrvoHeightMetric) == 8, "OrvoHeightMetric is 8 bytes");
static_assert(sizeof(OrvoHeightImperial) == 8, "OrvoHeightImperial is 8 bytes");
#else
_Static_assert(sizeof(OrvoHeightMetric) == 8, "OrvoHeightMetric is 8 bytes");
_Static_assert(sizeof(OrvoHeightImperial) == 8, "OrvoHeightImperial is 8 bytes");
#endif

/* A copy, or default settings for null. */
ORVO_EXPORT void* OrvoCopyUser(const void* settings);
ORVO_EXPORT void OrvoDeleteUser(void* settings);
ORVO_EXPORT bool OrvoGetUserActivityLevel(const void* settings, const void** timestamped);
ORVO_EXPORT bool OrvoGetUserVO2Max(const void* settings, const void** timestamped);
ORVO_EXPORT bool OrvoGetUserHrSit(const void* settings, const void** timestamped);
ORVO_EXPORT bool OrvoGetUserHrMax(const void* settings, const void** timestamped);
ORVO_EXPORT bool OrvoGetUserHeight(const void* settings, const void** timestamped);
ORVO_EXPORT bool OrvoGetUserWeight(const void* settings, const void** timestamped);
ORVO_EXPORT bool OrvoGetUserGender(const void* settings, const void** timestamped);
ORVO_EXPORT bool OrvoGetUserBirthday(const void* settings, const void** timestamped);
/* Code 1 above 3. */
ORVO_EXPORT bool OrvoSetUserActivityLevel(void* settings, unsigned char level);
/* Code 1 for 0. */
ORVO_EXPORT bool OrvoSetUserVO2Max(void* settings, unsigned char vo2max);
ORVO_EXPORT bool OrvoSetUserHrSit(void* settings, unsigned char bpm);
ORVO_EXPORT bool OrvoSetUserHrMax(void* settings, unsigned char bpm);
/* Both measures from the centimetres (whole inches, truncated). */
ORVO_EXPORT bool OrvoSetUserHeight(void* settings, unsigned int centimeters);
/* In pounds; code 1 for a value that is no finite number or below 0. */
ORVO_EXPORT bool OrvoSetUserWeight(void* settings, double pounds);
/* Any non-zero byte is 1. */
ORVO_EXPORT bool OrvoSetUserGender(void* settings, unsigned char gender);
/* Code 1 for a date the calendar rejects. */
ORVO_EXPORT bool OrvoSetUserBirthday(void* settings, const OrvoDate* birthday);

ORVO_EXPORT void* OrvoCreateWeight(void);
ORVO_EXPORT void OrvoDeleteWeight(void* weight);
ORVO_EXPORT bool OrvoGetWeightKilograms(const void* weight, double* kilograms);
ORVO_EXPORT bool OrvoGetWeightPounds(const void* weight, double* pounds);
/* Each stores its unit and then the other's through the conversion, which
   recomputes the first: 70 kg ends at 154.3235834 lb and 69.99999994 kg.
   Code 1 for a value that is no finite number or below 0. */
ORVO_EXPORT bool OrvoSetWeightKilograms(void* weight, const double* kilograms);
ORVO_EXPORT bool OrvoSetWeightPounds(void* weight, const double* pounds);

ORVO_EXPORT void* OrvoCreateHeight(void);
ORVO_EXPORT void OrvoDeleteHeight(void* height);
ORVO_EXPORT bool OrvoGetHeightMetric(const void* height, OrvoHeightMetric* metric);
ORVO_EXPORT bool OrvoGetHeightImperial(const void* height, OrvoHeightImperial* imperial);
/* Both measures from one, the smaller unit carried over and the other
   measure in whole units (truncated); code 1 for a height whose larger unit
   or converted total does not fit 32 bits. */
ORVO_EXPORT bool OrvoSetHeightMetric(void* height, const OrvoHeightMetric* metric);
ORVO_EXPORT bool OrvoSetHeightImperial(void* height, const OrvoHeightImperial* imperial);
ORVO_EXPORT bool OrvoHeightMetric2Centimeters(const OrvoHeightMetric* metric, double* centimeters);
ORVO_EXPORT bool OrvoHeightImperial2Inches(const OrvoHeightImperial* imperial, double* inches);

/* ---- Cardio programs ---- */

ORVO_EXPORT bool OrvoGetCardioProgramZones(const void* program, const void** zones);
ORVO_EXPORT unsigned int OrvoGetCardioZonesCount(const void* zones);
ORVO_EXPORT unsigned int OrvoIterateCardioZones(const void* zones, OrvoZoneCallback callback,
                                                void* user);
ORVO_EXPORT bool OrvoGetCardioProgramDuration(const void* program, OrvoDuration* duration);
ORVO_EXPORT bool OrvoGetCardioProgramGoal(const void* program, unsigned int* goal);
ORVO_EXPORT bool OrvoGetCardioProgramExerciseCount(const void* program, unsigned int* count);
ORVO_EXPORT bool OrvoGetCardioProgramConsumption(const void* program, const void** consumption);
/* 1 when the program is switched on, else 0. */
ORVO_EXPORT bool OrvoGetCardioProgramStatus(const void* program, unsigned char* status);

/* ---- Monitor settings and collections ----
   Device entries: each runs its exchanges in the calling thread and takes no
   lock of the monitor. Code 1 for a null argument; for a monitor without the
   capability code 3, or 1 where said; the link's codes when the unit fails;
   65535 for other failures. A read writes the handle of what the monitor
   keeps, valid until its next read of the same kind or its disconnected
   callback: copy a setting (its family's Copy entry) to keep it longer. */

/* A logo bitmap. */
ORVO_EXPORT bool OrvoGetMonitorLogo(const void* monitor, const void** logo);
/* Code 1 for a bitmap the unit cannot show. */
ORVO_EXPORT bool OrvoSetMonitorLogo(const void* monitor, const void* logo);
ORVO_EXPORT bool OrvoGetMonitorUser(const void* monitor, const void** settings);
/* Code 1 for settings the unit refuses. */
ORVO_EXPORT bool OrvoSetMonitorUser(const void* monitor, const void* settings);
/* Code 1 for a monitor without a zone trainer. */
ORVO_EXPORT bool OrvoGetMonitorZoneTarget(const void* monitor, const void** target);
ORVO_EXPORT bool OrvoSetMonitorZoneTarget(const void* monitor, const void* target);
ORVO_EXPORT bool OrvoGetMonitorCardioProgram(const void* monitor, const void** program);
/* Starts (active) or stops the program. Code 1, nothing sent, for a goal
   other than 0, 1, 2 and 255, for a monitor without cardio programs, and for
   a goal the model refuses for a start. */
ORVO_EXPORT bool OrvoSetMonitorCardioProgram(const void* monitor, bool active, bool flag,
                                             uint8_t goal);
ORVO_EXPORT bool OrvoGetMonitorVarnelProgram(const void* monitor, const void** program);
/* Takes the address of a variable holding the program handle; a null
   pointer or handle is code 1. A target with fewer zones than the unit
   keeps is refused with 65535, nothing sent. */
ORVO_EXPORT bool OrvoSetMonitorVarnelProgram(const void* monitor, const void* const* program);
/* The exercise list; may download the unit's exercises first. */
ORVO_EXPORT bool OrvoGetMonitorExerciseCollection(const void* monitor, const void** exercises);
/* Code 1 for a monitor without strength workouts. */
ORVO_EXPORT bool OrvoGetMonitorStrengthWorkoutCollection(const void* monitor,
                                                         const void** workouts);
ORVO_EXPORT bool OrvoGetMonitorWeekSummaryCollection(const void* monitor, const void** weeks);
ORVO_EXPORT bool OrvoGetMonitorActivityCollection(const void* monitor, const void** records);
ORVO_EXPORT bool OrvoGetMonitorCalmurCollection(const void* monitor, const void** tests);
ORVO_EXPORT bool OrvoGetMonitorAptrixCollection(const void* monitor, const void** tests);

/* ---- Exercises ----
   An exercise handle is an element of a monitor's exercise list, valid as
   long as the monitor. The per-exercise entries take the monitor and one of
   its exercises: code 1 for a null argument, 3 for a monitor without the
   capability, the link's codes when the exercise must first be downloaded
   and that fails. An exercise of another monitor is code 1 for the value
   entries and 65535 for the collection entries. What they write belongs to
   the exercise (or is a shared empty value for data the model does not
   record). Walks stop at the first callback that returns 0 and count the
   others; a null list or callback gives 0 without a call. */

typedef int (*OrvoExerciseCallback)(const void* exercise, void* user);

ORVO_EXPORT unsigned int OrvoGetExerciseCollectionSize(const void* exercises);
ORVO_EXPORT unsigned int OrvoIterateExerciseCollection(const void* exercises,
                                                       OrvoExerciseCallback callback, void* user);
ORVO_EXPORT bool OrvoGetExerciseIndex(const void* exercise, unsigned int* index);
/* A string handle; an empty string for an exercise without a name. */
ORVO_EXPORT bool OrvoGetExerciseName(const void* exercise, const void** name);
ORVO_EXPORT bool OrvoGetExerciseStart(const void* exercise, OrvoDateTime* start);
ORVO_EXPORT bool OrvoGetExerciseDuration(const void* exercise, OrvoDuration* duration);

/* Optional sensors (OrvoGetOptionalPaceSensor, OrvoGetOptionalSpeedSensor). */
ORVO_EXPORT bool OrvoGetExercisePaceSensor(const void* monitor, const void* exercise,
                                           const void** sensor);
ORVO_EXPORT bool OrvoGetExerciseSpeedSensor(const void* monitor, const void* exercise,
                                            const void** sensor);
/* An optional whole number of beats (read with OrvoGetOptionalCount). */
ORVO_EXPORT bool OrvoGetExerciseUserHrMax(const void* monitor, const void* exercise,
                                          const void** hrmax);
ORVO_EXPORT bool OrvoGetExerciseSteps(const void* monitor, const void* exercise,
                                      unsigned int* steps);
/* An energy sample. */
ORVO_EXPORT bool OrvoGetExerciseConsumption(const void* monitor, const void* exercise,
                                            const void** consumption);
/* An optional distance. */
ORVO_EXPORT bool OrvoGetExerciseDistance(const void* monitor, const void* exercise,
                                         const void** distance);
/* A focus; code 3 for an exercise without a main focus. */
ORVO_EXPORT bool OrvoGetExerciseMainFocus(const void* monitor, const void* exercise,
                                          const void** focus);
/* The exercise's minimum, average and maximum: a range of optional samples
   (the RangeOptional entries). */
ORVO_EXPORT bool OrvoGetExercisePace(const void* monitor, const void* exercise,
                                     const void** range);
ORVO_EXPORT bool OrvoGetExerciseSpeed(const void* monitor, const void* exercise,
                                      const void** range);
ORVO_EXPORT bool OrvoGetExerciseHeartrate(const void* monitor, const void* exercise,
                                          const void** range);
/* Lap lists: the laps taken by hand and by the autolap function. */
ORVO_EXPORT bool OrvoGetExerciseLapCollection(const void* monitor, const void* exercise,
                                              const void** laps);
ORVO_EXPORT bool OrvoGetExerciseAutoLapCollection(const void* monitor, const void* exercise,
                                                  const void** laps);
ORVO_EXPORT bool OrvoGetExercisePauseCollection(const void* monitor, const void* exercise,
                                                const void** pauses);
/* Spelled so for the clients that know it. */
ORVO_EXPORT bool OrvoGetExerciseStrengtResultCollection(const void* monitor, const void* exercise,
                                                        const void** results);
ORVO_EXPORT bool OrvoGetExerciseFocusCollection(const void* monitor, const void* exercise,
                                                const void** focuses);
/* A zone collection. */
ORVO_EXPORT bool OrvoGetExerciseZoneCollection(const void* monitor, const void* exercise,
                                               const void** zones);
ORVO_EXPORT bool OrvoGetExercisePaceCollection(const void* monitor, const void* exercise,
                                               const void** samples);
ORVO_EXPORT bool OrvoGetExerciseSpeedCollection(const void* monitor, const void* exercise,
                                                const void** samples);
ORVO_EXPORT bool OrvoGetExerciseHeartrateCollection(const void* monitor, const void* exercise,
                                                    const void** samples);

/* ---- Laps ----
   A lap is a period with a number (from 0) and a duration (a cumulative
   duration: the lap's own and the total to its end). Features: 0 heart
   rate, 1 speed, 2 pace, 3 distance; a lap may have several. The kind's
   value entries give code 3 for a lap without that kind. Handles point into
   the lap. */

typedef int (*OrvoLapCallback)(const void* lap, void* user);

ORVO_EXPORT unsigned int OrvoGetLapCollectionSize(const void* laps);
ORVO_EXPORT unsigned int OrvoIterateLapCollection(const void* laps, OrvoLapCallback callback,
                                                  void* user);
/* False for a null lap, without a code. */
ORVO_EXPORT bool OrvoLapHasHeartrateFeature(const void* lap);
ORVO_EXPORT bool OrvoLapHasSpeedFeature(const void* lap);
ORVO_EXPORT bool OrvoLapHasPaceFeature(const void* lap);
ORVO_EXPORT bool OrvoLapHasDistanceFeature(const void* lap);
/* Code 1 and false for a number above 3. */
ORVO_EXPORT bool OrvoLapHasFeature(const void* lap, unsigned int feature);
/* Writes the present numbers ascending (room for 4) and returns their count. */
ORVO_EXPORT unsigned int OrvoGetLapFeatures(const void* lap, unsigned int* features);
ORVO_EXPORT unsigned int OrvoGetLapFeatureCount(const void* lap);
/* 4. */
ORVO_EXPORT unsigned int OrvoGetLapFeaturesCount(void);
/* count when all are present, i + 1 when entry i is the first absent (a
   number above 3 is absent and sets code 1); 0 for a null list. */
ORVO_EXPORT unsigned int OrvoLapHasFeatures(const void* lap, const unsigned int* features,
                                            unsigned int count);
ORVO_EXPORT bool OrvoGetLapIndex(const void* lap, unsigned int* index);
ORVO_EXPORT bool OrvoGetLapStart(const void* lap, OrvoDateTime* start);
/* A cumulative duration. */
ORVO_EXPORT bool OrvoGetLapDuration(const void* lap, const void** duration);
/* A cumulative distance. */
ORVO_EXPORT bool OrvoGetLapDistance(const void* lap, const void** distance);
/* Essentials (the Essential entries). */
ORVO_EXPORT bool OrvoGetLapPace(const void* lap, const void** pace);
ORVO_EXPORT bool OrvoGetLapSpeed(const void* lap, const void** speed);
ORVO_EXPORT bool OrvoGetLapHeartrate(const void* lap, const void** heartrate);

/* ---- Samples ----
   The heart-rate, speed, pace and pause series of an exercise are keyed by
   the offset from its start and walked in ascending offset: the callback
   gets the offset (a structure valid during the call only), the sample and
   the user pointer, and 0 stops the walk; the result counts the others. A
   null series or callback gives 0 without a call. Code 1 for a null
   argument. The setters take their value through a pointer. */

typedef int (*OrvoSampleCallback)(const OrvoDuration* offset, const void* sample, void* user);

ORVO_EXPORT unsigned int OrvoGetHeartrateCollectionSize(const void* series);
ORVO_EXPORT unsigned int OrvoGetSpeedCollectionSize(const void* series);
ORVO_EXPORT unsigned int OrvoGetPaceCollectionSize(const void* series);
ORVO_EXPORT unsigned int OrvoGetPauseCollectionSize(const void* series);
ORVO_EXPORT unsigned int OrvoIterateHeartrateCollection(const void* series,
                                                        OrvoSampleCallback callback, void* user);
ORVO_EXPORT unsigned int OrvoIterateSpeedCollection(const void* series,
                                                    OrvoSampleCallback callback, void* user);
ORVO_EXPORT unsigned int OrvoIteratePaceCollection(const void* series, OrvoSampleCallback callback,
                                                   void* user);
ORVO_EXPORT unsigned int OrvoIteratePauseCollection(const void* series,
                                                    OrvoSampleCallback callback, void* user);

/* A heart rate of 0 beats that the caller owns. */
ORVO_EXPORT void* OrvoCreateHeartrate(void);
ORVO_EXPORT void OrvoDeleteHeartrate(void* sample);
ORVO_EXPORT bool OrvoGetHeartrateBpm(const void* sample, uint8_t* bpm);
ORVO_EXPORT bool OrvoSetHeartrateBpm(void* sample, const uint8_t* bpm);
/* Optional fractions (OrvoGetOptionalRatio). */
ORVO_EXPORT bool OrvoGetHeartrateReserve(const void* sample, const void** reserve);
ORVO_EXPORT bool OrvoGetHeartratePercent(const void* sample, const void** percent);
ORVO_EXPORT bool OrvoGetSpeedKmh(const void* sample, float* kmh);
ORVO_EXPORT bool OrvoGetSpeedMph(const void* sample, float* mph);
ORVO_EXPORT bool OrvoGetPacePerKilometer(const void* sample, OrvoDuration* pace);
ORVO_EXPORT bool OrvoGetPacePerMile(const void* sample, OrvoDuration* pace);
ORVO_EXPORT bool OrvoGetPauseStart(const void* sample, OrvoDateTime* start);
ORVO_EXPORT bool OrvoGetPauseEnd(const void* sample, OrvoDateTime* end);
/* The pause's number within the exercise. */
ORVO_EXPORT bool OrvoGetPausePosition(const void* sample, unsigned int* position);
ORVO_EXPORT bool OrvoGetDistanceKilometers(const void* sample, double* kilometers);
ORVO_EXPORT bool OrvoGetDistanceMiles(const void* sample, double* miles);
/* An energy sample the caller owns: a copy, or 0 joules for null. */
ORVO_EXPORT void* OrvoCopyConsumption(const void* sample);
ORVO_EXPORT void OrvoDeleteConsumption(void* sample);
ORVO_EXPORT bool OrvoGetConsumptionJoules(const void* sample, unsigned int* joules);
ORVO_EXPORT bool OrvoGetConsumptionCalories(const void* sample, unsigned int* calories);
/* Each stores its unit and derives the other, rounded to whole units. */
ORVO_EXPORT bool OrvoSetConsumptionJoules(void* sample, const unsigned int* joules);
ORVO_EXPORT bool OrvoSetConsumptionCalories(void* sample, const unsigned int* calories);
/* A lap's own share (part) and the total to the lap's end (split). */
ORVO_EXPORT bool OrvoGetCumulativeDurationPart(const void* cumulative, OrvoDuration* part);
ORVO_EXPORT bool OrvoGetCumulativeDurationSplit(const void* cumulative, OrvoDuration* split);
/* Distance-sample handles. */
ORVO_EXPORT bool OrvoGetCumulativeDistancePart(const void* cumulative, const void** part);
ORVO_EXPORT bool OrvoGetCumulativeDistanceSplit(const void* cumulative, const void** split);

/* ---- Focus periods ----
   A focus is the band an exercise was trained in, with the time spent
   below, inside and above it and the periods in which it was changed
   (swaps, read with the period entries). Features: 0 heart rate, 1 speed,
   2 pace; a pace band is a speed band too. A limit of another kind is code
   1 for the heart-rate limit and 3 for speed and pace. */

typedef int (*OrvoFocusCallback)(const void* focus, void* user);
typedef int (*OrvoPeriodCallback)(const void* period, void* user);

ORVO_EXPORT unsigned int OrvoGetFocusCollectionSize(const void* focuses);
ORVO_EXPORT unsigned int OrvoIterateFocusCollection(const void* focuses,
                                                    OrvoFocusCallback callback, void* user);
/* False for a null focus, without a code. */
ORVO_EXPORT bool OrvoFocusHasHeartrateFeature(const void* focus);
ORVO_EXPORT bool OrvoFocusHasSpeedFeature(const void* focus);
ORVO_EXPORT bool OrvoFocusHasPaceFeature(const void* focus);
/* Code 1 and false for a number above 2. */
ORVO_EXPORT bool OrvoFocusHasFeature(const void* focus, unsigned int feature);
/* Writes the present numbers ascending (room for 3) and returns their count. */
ORVO_EXPORT unsigned int OrvoGetFocusFeatures(const void* focus, unsigned int* features);
ORVO_EXPORT unsigned int OrvoGetFocusFeatureCount(const void* focus);
/* 3. */
ORVO_EXPORT unsigned int OrvoGetFocusFeaturesCount(void);
/* count when all are present, i + 1 when entry i is the first absent (a
   number above 2 is absent and sets code 1); 0 for a null list. */
ORVO_EXPORT unsigned int OrvoFocusHasFeatures(const void* focus, const unsigned int* features,
                                              unsigned int count);
ORVO_EXPORT bool OrvoGetFocusBelow(const void* focus, OrvoDuration* below);
ORVO_EXPORT bool OrvoGetFocusInside(const void* focus, OrvoDuration* inside);
ORVO_EXPORT bool OrvoGetFocusAbove(const void* focus, OrvoDuration* above);
/* Limit handles (the Limit entries of the same word). */
ORVO_EXPORT bool OrvoGetFocusHeartrateLimit(const void* focus, const void** limit);
ORVO_EXPORT bool OrvoGetFocusSpeedLimit(const void* focus, const void** limit);
ORVO_EXPORT bool OrvoGetFocusPaceLimit(const void* focus, const void** limit);
ORVO_EXPORT bool OrvoGetFocusSwapCollection(const void* focus, const void** swaps);
ORVO_EXPORT unsigned int OrvoGetFocusSwapCollectionSize(const void* swaps);
ORVO_EXPORT unsigned int OrvoIterateFocusSwapCollection(const void* swaps,
                                                        OrvoPeriodCallback callback, void* user);

/* ---- Clock, alarms and calendar ----
   Device entries as above; a monitor without the watch or the calendar is
   code 1, except OrvoGetCalendarEventCount (code 3). The alarm and event
   setters change only the object: write it back with OrvoSetClockAlarm or
   OrvoSetCalendarEvent. */

/* Watch mode 0 or 1; another mode is code 1, nothing sent. */
ORVO_EXPORT bool OrvoGetClockWatchMode(const void* monitor, unsigned int* mode);
ORVO_EXPORT bool OrvoSetClockWatchMode(const void* monitor, unsigned int mode);
/* 12 or 24; another system is code 1, nothing sent. */
ORVO_EXPORT bool OrvoGetClockSystem(const void* monitor, unsigned int* system);
ORVO_EXPORT bool OrvoSetClockSystem(const void* monitor, unsigned int system);
/* The dual-time offset in milliseconds (a staggered interval handle). The
   write leaves the check of the offset to the monitor (65535 when refused). */
ORVO_EXPORT bool OrvoGetClockDualTime(const void* monitor, const void** interval);
ORVO_EXPORT bool OrvoSetClockDualTime(const void* monitor, int64_t offset);
ORVO_EXPORT bool OrvoGetClockDateTime(const void* monitor, OrvoDateTime* datetime);
/* Fields that make no date and time: 65535, nothing sent. */
ORVO_EXPORT bool OrvoSetClockDateTime(const void* monitor, const OrvoDateTime* datetime);
ORVO_EXPORT bool OrvoGetClockAlarmCount(const void* monitor, unsigned int* count);
/* The index goes to the monitor as it is. */
ORVO_EXPORT bool OrvoGetClockAlarm(const void* monitor, unsigned int index, const void** alarm);
ORVO_EXPORT bool OrvoSetClockAlarm(const void* monitor, unsigned int index, const void* alarm);
ORVO_EXPORT bool OrvoGetCalendarEventCount(const void* monitor, unsigned int* count);
ORVO_EXPORT bool OrvoGetCalendarEvent(const void* monitor, unsigned int index, const void** event);
ORVO_EXPORT bool OrvoSetCalendarEvent(const void* monitor, unsigned int index, const void* event);

/* A copy (a default alarm for null) that the caller deletes. */
ORVO_EXPORT void* OrvoCopyClockAlarm(const void* alarm);
ORVO_EXPORT void OrvoDeleteClockAlarm(void* alarm);
ORVO_EXPORT bool OrvoGetClockAlarmActive(const void* alarm, bool* active);
ORVO_EXPORT bool OrvoSetClockAlarmActive(void* alarm, bool active);
/* The moment: a time of day and the tolerance within which it sounds. */
ORVO_EXPORT bool OrvoGetClockAlarmMoment(const void* alarm, const void** moment);
ORVO_EXPORT bool OrvoGetClockAlarmMomentTime(const void* moment, OrvoTime* time);
ORVO_EXPORT bool OrvoGetClockAlarmMomentPrecision(const void* moment, OrvoDuration* precision);
/* Code 1 for a time the alarm refuses, 65535 for fields that make no time. */
ORVO_EXPORT bool OrvoSetClockAlarmMoment(void* alarm, const OrvoTime* time);
/* The repeat enumeration (OrvoGetEnumClockAlarmRepeat). */
ORVO_EXPORT bool OrvoGetClockAlarmRepeat(const void* alarm, const void** repeat);
/* 0 to 9; above 9 code 1, a repeat the alarm does not offer 65535. */
ORVO_EXPORT bool OrvoSetClockAlarmRepeat(void* alarm, unsigned int repeat);

/* A staggered interval: a value in milliseconds, a step it is a multiple
   of, and its bounds (OrvoGetLimitInterval...). Equal bounds are no limit:
   OrvoGetStaggeredIntervalLimit then gives code 3. */
ORVO_EXPORT bool OrvoGetStaggeredInterval(const void* interval, int64_t* value);
ORVO_EXPORT bool OrvoGetStaggeredIntervalStep(const void* interval, int64_t* step);
ORVO_EXPORT bool OrvoGetStaggeredIntervalLimit(const void* interval, const void** limit);

/* A copy (a default event for null) that the caller deletes. */
ORVO_EXPORT void* OrvoCopyCalendarEvent(const void* event);
ORVO_EXPORT void OrvoDeleteCalendarEvent(void* event);
ORVO_EXPORT bool OrvoGetCalendarEventActive(const void* event, bool* active);
ORVO_EXPORT bool OrvoSetCalendarEventActive(void* event, bool active);
/* The limited name (OrvoGetLimitedString) and date (OrvoGetLimitedDate). */
ORVO_EXPORT bool OrvoGetCalendarEventName(const void* event, const void** name);
/* Takes the address of a variable holding a string handle. Code 1 for a
   name or date outside the event's limits, 65535 for fields that make no
   date. */
ORVO_EXPORT bool OrvoSetCalendarEventName(void* event, const void* const* name);
ORVO_EXPORT bool OrvoGetCalendarEventDate(const void* event, const void** date);
ORVO_EXPORT bool OrvoSetCalendarEventDate(void* event, const OrvoDate* date);

/* ---- Weekly summaries and activity records ----
   Weeks and records are elements of the monitor's lists
   (OrvoGetMonitorWeekSummaryCollection, OrvoGetMonitorActivityCollection),
   valid as long as the list. Getters: code 1 for a null argument. */

typedef int (*OrvoWeekSummaryCallback)(const void* week, void* user);
/* The time is the entry's own, valid during the call only. */
typedef int (*OrvoSummaryZoneCallback)(const OrvoDuration* time, void* user);
typedef int (*OrvoActivityRecordCallback)(const void* record, void* user);

ORVO_EXPORT unsigned int OrvoGetWeekSummaryCollectionSize(const void* weeks);
ORVO_EXPORT unsigned int OrvoIterateWeekSummaryCollection(const void* weeks,
                                                          OrvoWeekSummaryCallback callback,
                                                          void* user);
/* The times spent in each heart-rate zone, in zone order. */
ORVO_EXPORT unsigned int OrvoGetSummaryDataZoneCollectionSize(const void* zones);
ORVO_EXPORT unsigned int OrvoIterateSummaryDataZoneCollection(const void* zones,
                                                              OrvoSummaryZoneCallback callback,
                                                              void* user);
ORVO_EXPORT unsigned int OrvoGetActivityRecordCollectionSize(const void* records);
ORVO_EXPORT unsigned int OrvoIterateActivityRecordCollection(const void* records,
                                                             OrvoActivityRecordCallback callback,
                                                             void* user);
ORVO_EXPORT bool OrvoGetWeekSummaryStart(const void* week, OrvoDate* start);
ORVO_EXPORT bool OrvoGetWeekSummaryEnd(const void* week, OrvoDate* end);
ORVO_EXPORT bool OrvoGetWeekIncomplete(const void* week, bool* incomplete);
/* The results' summary data. */
ORVO_EXPORT bool OrvoGetWeekSummaryResults(const void* week, const void** results);
/* Optional handles: SummaryData (empty when no targets were set),
   WeekAdvice, WeekFeedback. */
ORVO_EXPORT bool OrvoGetWeekSummaryTargets(const void* week, const void** targets);
ORVO_EXPORT bool OrvoGetWeekSummaryAdvice(const void* week, const void** advice);
ORVO_EXPORT bool OrvoGetWeekSummaryFeedback(const void* week, const void** feedback);
ORVO_EXPORT bool OrvoGetSummaryDataExercises(const void* data, unsigned int* exercises);
ORVO_EXPORT bool OrvoGetSummaryDataDuration(const void* data, OrvoDuration* duration);
/* A consumption sample handle. */
ORVO_EXPORT bool OrvoGetSummaryDataConsumption(const void* data, const void** consumption);
/* An optional Distance handle. */
ORVO_EXPORT bool OrvoGetSummaryDataDistance(const void* data, const void** distance);
ORVO_EXPORT bool OrvoGetSummaryDataZoneCollection(const void* data, const void** zones);
ORVO_EXPORT bool OrvoGetActivityRecordDate(const void* record, OrvoDate* date);
ORVO_EXPORT bool OrvoGetActivityRecordDuration(const void* record, OrvoDuration* duration);
ORVO_EXPORT bool OrvoGetActivityRecordConsumption(const void* record, const void** consumption);

/* ---- Channels and descriptions ----
   The objects the mounter's callbacks pass; they and every handle read from
   them are valid during the callback only. Code 1 for a null argument. */

ORVO_EXPORT bool OrvoGetChannelSession(const void* channel, uint64_t* session);
/* String handles. */
ORVO_EXPORT bool OrvoGetChannelResource(const void* channel, const void** resource);
ORVO_EXPORT bool OrvoGetChannelTrademark(const void* channel, const void** trademark);
ORVO_EXPORT bool OrvoGetDescriptionSession(const void* description, uint64_t* session);
/* The address bytes (OrvoGetMonitorAddressSize and kin). */
ORVO_EXPORT bool OrvoGetDescriptionAddress(const void* description, const void** address);
ORVO_EXPORT bool OrvoGetDescriptionIdentifier(const void* description, const void** identifier);
/* An optional String handle. */
ORVO_EXPORT bool OrvoGetDescriptionModel(const void* description, const void** model);
ORVO_EXPORT bool OrvoGetDescriptionPrefix(const void* description, const void** prefix);
/* A Count limit handle. */
ORVO_EXPORT bool OrvoGetDescriptionDisplay(const void* description, const void** display);
ORVO_EXPORT bool OrvoGetDescriptionSchema(const void* description, uint8_t* schema);
/* The first description of the same unit. */
ORVO_EXPORT bool OrvoGetDescriptionOriginal(const void* description, const void** original);
/* An optional DateTime handle: when the unit last changed. */
ORVO_EXPORT bool OrvoGetDescriptionTimestamp(const void* description, const void** timestamp);
/* True without a timestamp, else whether it is at or after the moment. A
   moment that makes no date and time is code 1. */
ORVO_EXPORT bool OrvoGetDescriptionTouched(const void* description, const OrvoDateTime* moment,
                                           bool* touched);
/* A copy of the description's character codes that the caller releases with
   OrvoDeleteDescriptionCharSet (which ignores null). */
ORVO_EXPORT void* OrvoCopyDescriptionCharSet(const void* description);
ORVO_EXPORT void OrvoDeleteDescriptionCharSet(void* charset);

/* ---- Bitmaps ----
   A logo picture (OrvoGetMonitorLogo, OrvoSetMonitorLogo). Format 1 is the
   one-bit monochrome picture; there is no other. Getters: code 1 for a null
   argument; sizes are cut to 16 bits. */

/* x, y and the pixel (0 or 1) during the call. */
typedef int (*OrvoBitmapPixelCallback)(const uint8_t* pixel, unsigned int x, unsigned int y,
                                       void* user);

/* All pixels clear, owned by the caller; null for another format (no code). */
ORVO_EXPORT void* OrvoCreateBitmap(unsigned int format, uint16_t width, uint16_t height);
/* Unlike the other deletes, null is code 1 and false. */
ORVO_EXPORT bool OrvoDeleteBitmap(void* bitmap);
/* 1 for a monochrome picture, else 0 (also for null). */
ORVO_EXPORT unsigned int OrvoGetBitmapFormat(const void* bitmap);
ORVO_EXPORT bool OrvoGetBitmapWidth(const void* bitmap, uint16_t* width);
ORVO_EXPORT bool OrvoGetBitmapHeight(const void* bitmap, uint16_t* height);
/* width x height x bits per pixel. */
ORVO_EXPORT bool OrvoGetBitmapSize(const void* bitmap, uint16_t* size);
ORVO_EXPORT bool OrvoGetBitmapBpp(const void* bitmap, uint8_t* bpp);
/* Code 1, the picture unchanged, for a null argument, a picture that is not
   monochrome or a position outside it. */
ORVO_EXPORT bool OrvoSetBitmapPixel(void* bitmap, unsigned int x, unsigned int y,
                                    const uint8_t* value);
/* Row by row; 0 for a null argument or a picture that is not monochrome. */
ORVO_EXPORT unsigned int OrvoIterateBitmapPixels(const void* bitmap,
                                                 OrvoBitmapPixelCallback callback, void* user);

/* ---- The debug transaction ----
   Sends one device message (an Orvo::Petrel::Command the caller built in
   C++) to a mounted unit and waits for its answer in the caller's
   Orvo::Petrel::Reply; both stay the caller's. Without a time-out it waits
   as long as the link lives; with one, no answer in time is code 3002 and
   the exchange is withdrawn, so a late answer never reaches the reply.
   elapsed, when given, receives the exchange's milliseconds. Code 1 for a
   null argument or a monitor not mounted through the device service; an
   answer shorter or longer than the reply takes is 4002 or 4001; an
   exchange the link failed is 65535. */
ORVO_EXPORT bool OrvoPetrelDebugTransaction(const void* monitor, void* command, void* reply,
                                            const unsigned int* timeout, unsigned int* elapsed);

#ifdef __cplusplus
}
#endif
