/* Test-only helpers of the C value tests, written in C++ with C linkage. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* A new optional that holds a value of the type word's kind (an unknown word
   gives null); release it with the interface's Delete entry of that word. */
void* capi_fixture_holding(const char* word);
void capi_fixture_delete_summary_data(void* optional);

void* capi_fixture_weight(double pounds);
void capi_fixture_delete_weight(void* weight);
double capi_fixture_weight_pounds(const void* weight);

void* capi_fixture_heartrate(unsigned char bpm);
void capi_fixture_delete_heartrate(void* heartrate);
unsigned char capi_fixture_heartrate_bpm(const void* heartrate);

/* Limited values: a value is stored only when the limit is usable. */
void* capi_fixture_limited_byte(unsigned char low, unsigned char high, unsigned char value);
void capi_fixture_delete_limited_byte(void* limited);
/* A length limit and the allowed characters as ASCII text. */
void* capi_fixture_limited_text(unsigned int low, unsigned int high, const char* allowed);
void capi_fixture_delete_limited_text(void* limited);
/* Bounds on 1 January of the years, the value on 30 June of `year`. */
void* capi_fixture_limited_date(int low, int high, int year);
void capi_fixture_delete_limited_date(void* limited);
void* capi_fixture_limited_weight(double low, double high, double value);
void capi_fixture_delete_limited_weight(void* limited);

void* capi_fixture_limit_interval(long long low, long long high);
void capi_fixture_delete_limit_interval(void* limit);
/* An empty low bound and a high bound holding `high`. */
void* capi_fixture_limit_optional_count(unsigned int high);
void capi_fixture_delete_limit_optional_count(void* limit);

/* These live until the program ends. A maximum of 0 leaves it unrecorded. */
void* capi_fixture_essential_heartrate(unsigned char value, unsigned char minimum,
                                       unsigned char average, unsigned char maximum);
void* capi_fixture_range_heartrate(unsigned char minimum, unsigned char average,
                                   unsigned char maximum);
/* A limited weight (50 to 500 pounds), stamped on 4 March 2026 05:06:07 or not. */
void* capi_fixture_timestamped_weight(double pounds, int stamped);
/* Stamped on 31 December 2025 23:59:58. */
void* capi_fixture_timestamped_gender(unsigned char gender);
/* Variations as a bit mask of the values; an empty mask gives an empty set. */
void* capi_fixture_activity_levels(unsigned int mask, unsigned char value);
void* capi_fixture_alarm_repeats(unsigned int mask, unsigned int value);
/* Starting 1 July 2026 06:15:00. */
void* capi_fixture_period(void);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The families of zones, settings, workouts, tests and programs. What these
   hand out lives until the program ends unless a release is named. */

/* A cardio program with two zones (limits 110-130 and 130-150 bpm, 10 and
   20 minutes inside, 200 and 400 kcal), 45 minutes, goal 2, 5 exercises,
   a target of 1200 kcal; switched on or off. */
const void* capi_fixture_cardio_program(int active);
/* An activity zone whose effect is the device's number `effect`. */
const void* capi_fixture_activity_zone(int effect);
/* An exercise's zones as the library keeps them: a heart-rate zone (limit
   100-120, effect 1, 5 minutes inside), an energy zone (300 kcal) and an
   activity zone (health). */
const void* capi_fixture_zone_collection(void);
/* A zone target from 90 to 180 bpm with three zones (100-120, 120-140,
   140-160). */
const void* capi_fixture_zone_target(void);
/* A limit of heart rates. */
const void* capi_fixture_heartrate_limit(unsigned char low, unsigned char high);
const void* capi_fixture_consumption(unsigned int calories);
unsigned int capi_fixture_consumption_calories(const void* consumption);

/* Settings of a model that keeps every field, each stamped on 4 March 2026
   05:06:07: activity 1 of {0, 1, 2}, vo2max 45 (20 to 95), hrsit 60 and
   hrmax 190 (30 to 240), height 170 cm / 5 ft 7 in (100 to 250 cm), weight
   150 lb (50 to 500), birthday 30 June 1980 (1900 to 2030), gender male or
   absent. Released with OrvoDeleteUser. */
void* capi_fixture_user_settings(int withGender);

/* Two fitness tests: 1 May 2026 07:30 index 48 hrmaxp 188; 2 May 2026
   without time index 50 and no hrmaxp. */
const void* capi_fixture_aptrix_tests(void);
/* Two relaxation tests: 3 May 2026 22:15:00, 65 bpm, 00:04:30.250; 4 May
   2026 21:00:00, 58 bpm, 00:05:00. */
const void* capi_fixture_calmur_tests(void);
/* A program with a target (tag 7, 500 kcal, 1 h, zones 120-140 and 140-160),
   an ongoing result (tag 7, 10 to 12 May 2026) and two logged results (tags
   5 and 6). */
const void* capi_fixture_varnel_program(void);
/* Two recorded strength results: wid 1 index 0 and wid 1 index 1, 6 June
   2026 from 07:00:00 to 07:10:30 and from 07:12:00 to 07:20:00. */
const void* capi_fixture_strength_results(void);
/* Workouts under places 2 ("ARMS") and 0 ("LEGS"). */
const void* capi_fixture_strength_workouts(void);

#ifdef __cplusplus
}
#endif
