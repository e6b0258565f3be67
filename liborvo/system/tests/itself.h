// Self-assignment, for the tests that show it changes nothing. Written
// through a reference, so that the compiler takes it for the deliberate
// step it is (clang warns of `a = a`).
#pragma once

namespace OrvoTest {

template <typename T>
void AssignToItself(T& value) {
    T const& same = value;
    value = same;
}

} // namespace OrvoTest
