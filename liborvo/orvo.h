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

#ifdef __cplusplus
}
#endif
