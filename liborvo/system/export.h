// Marks the classes and functions that the library shows to its users, so that
// a type thrown inside the library is the same type in the program that
// catches it, whatever visibility the build chooses by default.
#pragma once

#define ORVO_EXPORT __attribute__((visibility("default")))
