// The slot of every pure virtual function in the library's vtables points to
// this handler instead of the C++ runtime's one of the same name. Being the
// library's own and hidden, it is bound when the library is linked: the
// loader no longer looks the runtime's handler up for each of the library's
// tens of thousands of such slots at every start, and the library carries no
// relocation table for them (24 bytes a slot, all of it read, and kept in
// memory, by every process that loads the library).
//
// A call of such a slot (a virtual call on an object under construction or
// destruction) does what it did with the runtime's handler: it says so and
// ends the program.
//
// This file is compiled on its own, never in a unity batch: a file that
// declared the runtime's handler first (<cxxabi.h>) would make the hidden
// definition below an error.
#include <cstdio>
#include <exception>

extern "C" [[noreturn]] __attribute__((visibility("hidden"))) void __cxa_pure_virtual() {
    std::fputs("pure virtual method called\n", stderr);
    std::terminate();
}
