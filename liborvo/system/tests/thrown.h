// What an operation throws, kept for inspection by the tests of the value
// types: the exception is caught as Orvo::Exception::Abstract and kept as a
// clone, which has the same class, fields and chain of causes.
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limit.h"

#include <gtest/gtest.h>

#include <memory>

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
