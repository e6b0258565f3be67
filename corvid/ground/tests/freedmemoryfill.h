// In the sanitizer build, memory is filled as it is freed. The checker sees
// only what instrumented code reads, and Qt is not instrumented: Qt code
// that goes on with an object deleted under it (a socket deleted inside its
// own signal, whose emission then carries on) reads the freed memory, which
// keeps its old contents in the quarantine, and nothing shows. Filled, the
// pointers there lead nowhere and the program crashes at the fault.
//
// Defines a function: include it in exactly one source file of a test
// program.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CORVID_TESTS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVID_TESTS_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef CORVID_TESTS_ADDRESS_SANITIZER
// Read by the sanitizer's runtime before ASAN_OPTIONS, which may still set
// the fill otherwise.
extern "C" const char* __asan_default_options() {
    return "max_free_fill_size=4096";
}
#endif

#undef CORVID_TESTS_ADDRESS_SANITIZER
