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
