// What an operation throws, kept for inspection by the tests of the value
// types: the exception is caught as Orvo::Exception::Abstract and kept as a
// clone, which has the same class, fields and chain of causes; and whether
// what a refusal refers to lies in a stack frame already left.
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limit.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define ORVO_TEST_FAKE_STACKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVO_TEST_FAKE_STACKS 1
#endif
#endif
#ifndef ORVO_TEST_FAKE_STACKS
#define ORVO_TEST_FAKE_STACKS 0
#endif
#if ORVO_TEST_FAKE_STACKS
#include <sanitizer/asan_interface.h>
#endif

namespace OrvoTest {

using Thrown = std::unique_ptr<Orvo::Exception::Abstract const>;

// The library exception `run` throws, or null when it throws none.
template <typename Run>
Thrown Throws(Run&& run) {
    try {
        run();
    } catch (Orvo::Exception::Abstract const& e) {
        return Thrown(Orvo::Exception::Clone(e));
    }
    return nullptr;
}

// Whether `object` lies in a stack frame of this thread below `frame`, the
// frame address (__builtin_frame_address(0)) of the function that caught
// what threw: below it lie only frames already left and the calls that
// check, which hold no refused value. Looked for on the thread's own stack
// and, where the address sanitizer moves frames onto stacks of its own, in
// such a frame placed below `frame`. A refusal still referring to a
// parameter or local of the operation that threw it refers to such a frame
// once caught; a frame left by an exception is not always marked, so
// reading it need not be reported.
inline bool InLeftFrame(void const* object, void const* frame) {
    auto const at = reinterpret_cast<std::uintptr_t>(object);
    auto const above = reinterpret_cast<std::uintptr_t>(frame);
#if ORVO_TEST_FAKE_STACKS
    if (void* const fake = __asan_get_current_fake_stack()) {
        void* const real =
            __asan_addr_is_in_fake_stack(fake, const_cast<void*>(object), nullptr, nullptr);
        if (real)
            return reinterpret_cast<std::uintptr_t>(real) < above;
    }
#endif
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return false;
    void* lowest = nullptr;
    std::size_t size = 0;
    int const got = pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    return got == 0 && reinterpret_cast<std::uintptr_t>(lowest) <= at && at < above;
}

inline char const* NameOf(Orvo::Exception::Abstract const* e) {
    return e ? e->name() : "nothing";
}

// Expects an Argument<void> at `position`; returns its cause.
inline Orvo::Exception::Abstract const* ExpectArgumentAt(Orvo::Exception::Abstract const* e,
                                                         unsigned int position) {
    auto const* argument = dynamic_cast<Orvo::Exception::Argument<void> const*>(e);
    EXPECT_NE(argument, nullptr) << "thrown: " << NameOf(e);
    if (!argument)
        return nullptr;
    EXPECT_EQ(argument->position(), position);
    return argument->cause();
}

// Expects an OutOfRange<T> carrying the value and the limit.
template <typename T>
void ExpectOutOfRange(Orvo::Exception::Abstract const* e, T const& value, T const& minimum,
                      T const& maximum) {
    auto const* range = dynamic_cast<Orvo::Exception::OutOfRange<T> const*>(e);
    ASSERT_NE(range, nullptr) << "thrown: " << NameOf(e);
    EXPECT_TRUE(range->value() == value);
    EXPECT_TRUE(range->limit().minimum() == minimum);
    EXPECT_TRUE(range->limit().maximum() == maximum);
}

// Expects an Argument<Operand &> that refers to `operand` at position 0;
// returns its cause.
template <typename Operand>
Orvo::Exception::Abstract const* ExpectRefusalOf(Orvo::Exception::Abstract const* e,
                                                 Operand const& operand) {
    auto const* argument = dynamic_cast<Orvo::Exception::Argument<Operand&> const*>(e);
    EXPECT_NE(argument, nullptr) << "thrown: " << NameOf(e);
    if (!argument)
        return nullptr;
    EXPECT_EQ(&argument->value(), &operand);
    EXPECT_EQ(argument->position(), 0u);
    return argument->cause();
}

// Expects an Argument<Value &> at position 0 whose cause is a Cause: how a
// setter of the device values refuses a value.
template <typename Value, typename Cause>
void ExpectRefusedAs(Orvo::Exception::Abstract const* e) {
    auto const* argument = dynamic_cast<Orvo::Exception::Argument<Value&> const*>(e);
    ASSERT_NE(argument, nullptr) << "thrown: " << NameOf(e);
    EXPECT_EQ(argument->position(), 0u);
    EXPECT_NE(dynamic_cast<Cause const*>(argument->cause()), nullptr)
        << "cause: " << NameOf(argument->cause());
}

} // namespace OrvoTest
