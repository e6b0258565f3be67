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

#ifdef __cplusplus
}
#endif
