// The exceptions that report a rejected or missing value together with the
// value: Argument, OutOfRange, NotFound, Unsupported, Exists, Conflict and
// Indivisible. A value of a plain type is held as a copy of its own, so it can
// be read back safely wherever the exception travels; a reference type holds
// the address of the caller's object, a pointer type the pointer.
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Orvo {
namespace Exception {
namespace Detail {

// How an exception holds its value: a copy, or (ByAddress) the address of the
// object it was given.
template <typename T, bool ByAddress = std::is_reference_v<T>>
class Held {
public:
    using Param = std::conditional_t<std::is_pointer_v<T>, T, T const&>;
    explicit Held(Param value) : value_(value) {}
    Param get() const noexcept { return value_; }

private:
    std::remove_cv_t<T> value_;
};

template <typename T>
class Held<T, true> {
    using Object = std::conditional_t<std::is_reference_v<T>, std::remove_reference_t<T>, T const>;

public:
    using Param = Object&;
    explicit Held(Param value) noexcept : value_(&value) {}
    Param get() const noexcept { return *value_; }

private:
    Object* value_;
};

} // namespace Detail

template <typename T>
class Argument;
template <typename T>
class OutOfRange;
template <typename T>
class NotFound;
template <typename T>
class Unsupported;
template <typename T>
class Exists;
template <typename T>
class Conflict;
template <typename T>
class Indivisible;

// An argument was rejected. The position is the zero-based index of the
// argument in the thrower's parameter list, 0 when it states none.
template <typename T>
class ORVO_EXPORT Argument : public Abstract {
public:
    using Param = typename Detail::Held<T>::Param;

    explicit Argument(Param value) : value_(value), position_(0) {}
    Argument(Param value, unsigned int position) : value_(value), position_(position) {}
    Argument(Param value, Abstract const& cause) : Abstract(cause), value_(value), position_(0) {}
    Argument(Param value, unsigned int position, Abstract const& cause)
        : Abstract(cause), value_(value), position_(position) {}
    Argument(Argument const& other)
        : Abstract(static_cast<Abstract const&>(other)), value_(other.value_),
          position_(other.position_) {}
    ~Argument() override {}

    Param value() const noexcept { return value_.get(); }
    unsigned int position() const noexcept { return position_; }
    char const* name() const noexcept override {
        return ::Orvo::Detail::NameOver<T>(typeid(*this));
    }

private:
    Abstract* clone() const override {
        return cause() ? new Argument(value(), position_, *cause())
                       : new Argument(value(), position_);
    }

    Detail::Held<T> value_;
    unsigned int position_;
};

// A value lies outside the limit it broke.
template <typename T>
class ORVO_EXPORT OutOfRange : public Abstract {
public:
    using Param = typename Detail::Held<T>::Param;
    using Bounds = Limit<std::remove_cv_t<std::remove_reference_t<T>>>;

    // A limit of constant bounds converts to Bounds, its bounds copied.
    OutOfRange(Param value, Bounds const& limit) : value_(value), limit_(limit) {}
    OutOfRange(Param value, Bounds const& limit, Abstract const& cause)
        : Abstract(cause), value_(value), limit_(limit) {}
    OutOfRange(OutOfRange const& other)
        : Abstract(static_cast<Abstract const&>(other)), value_(other.value_),
          limit_(other.limit_) {}
    ~OutOfRange() override {}

    Param value() const noexcept { return value_.get(); }
    Bounds const& limit() const noexcept { return limit_; }
    char const* name() const noexcept override {
        return ::Orvo::Detail::NameOver<T>(typeid(*this));
    }

private:
    Abstract* clone() const override {
        return cause() ? new OutOfRange(value(), limit_, *cause())
                       : new OutOfRange(value(), limit_);
    }

    Detail::Held<T> value_;
    Bounds limit_;
};

// The kinds whose only field is the value: NotFound (not among the allowed or
// known values), Unsupported (a value the object cannot take), Exists (the
// thing already exists), Conflict (the value held by the object that refused).
#define ORVO_EXCEPTION_VALUE_KIND(Class, Holding)                                                  \
    template <typename T>                                                                          \
    class ORVO_EXPORT Class : public Abstract {                                                    \
    public:                                                                                        \
        using Param = typename Detail::Held<T, Holding>::Param;                                    \
                                                                                                   \
        explicit Class(Param value) : value_(value) {}                                             \
        Class(Param value, Abstract const& cause) : Abstract(cause), value_(value) {}              \
        Class(Class const& other)                                                                  \
            : Abstract(static_cast<Abstract const&>(other)), value_(other.value_) {}               \
        ~Class() override {}                                                                       \
                                                                                                   \
        Param value() const noexcept { return value_.get(); }                                      \
        char const* name() const noexcept override {                                               \
            return ::Orvo::Detail::NameOver<T>(typeid(*this));                                     \
        }                                                                                          \
                                                                                                   \
    private:                                                                                       \
        Abstract* clone() const override {                                                         \
            return cause() ? new Class(value(), *cause()) : new Class(value());                    \
        }                                                                                          \
                                                                                                   \
        Detail::Held<T, Holding> value_;                                                           \
    };

ORVO_EXCEPTION_VALUE_KIND(NotFound, std::is_reference_v<T>)
ORVO_EXCEPTION_VALUE_KIND(Unsupported, std::is_reference_v<T>)
ORVO_EXCEPTION_VALUE_KIND(Conflict, std::is_reference_v<T>)
// The existing thing is referred to, not copied (a process object cannot be
// copied); a number, usually a temporary of the thrower, is held as a copy.
ORVO_EXCEPTION_VALUE_KIND(Exists, !std::is_scalar_v<T>)

#undef ORVO_EXCEPTION_VALUE_KIND

// A value is not a multiple of the step it must keep.
template <typename T>
class ORVO_EXPORT Indivisible : public Abstract {
public:
    using Param = typename Detail::Held<T>::Param;

    Indivisible(Param value, Param divisor) : value_(value), divisor_(divisor) {}
    Indivisible(Param value, Param divisor, Abstract const& cause)
        : Abstract(cause), value_(value), divisor_(divisor) {}
    Indivisible(Indivisible const& other)
        : Abstract(static_cast<Abstract const&>(other)), value_(other.value_),
          divisor_(other.divisor_) {}
    ~Indivisible() override {}

    Param value() const noexcept { return value_.get(); }
    Param divisor() const noexcept { return divisor_.get(); }
    char const* name() const noexcept override {
        return ::Orvo::Detail::NameOver<T>(typeid(*this));
    }

private:
    Abstract* clone() const override {
        return cause() ? new Indivisible(value(), divisor(), *cause())
                       : new Indivisible(value(), divisor());
    }

    Detail::Held<T> value_;
    Detail::Held<T> divisor_;
};

// The instances over the language's and the standard library's types live in
// the library, so a handler anywhere names the library's class. A wide
// character is char16_t, read as "unsigned short" in names; the device
// character sets map 16-bit numbers one at a time and refuse them as
// Argument<unsigned short>, whose name reads the same, and the models whose
// names take only some characters refuse one as Unsupported<unsigned short>.
// Instances over the library's own value types are declared beside those
// types. An instance is declared here, in a header that every file throwing
// or catching it includes: a file of the library that made its own copy of
// an inline member would make the library's copy hidden (the linker keeps
// the strictest visibility of a symbol), and a program that calls the
// member without inlining it could not link.
#define ORVO_EXCEPTION_INSTANCES(Extern)                                                           \
    Extern template class Argument<long long>;                                                     \
    Extern template class Argument<long long&>;                                                    \
    Extern template class Argument<bool&>;                                                         \
    Extern template class Argument<char>;                                                          \
    Extern template class Argument<char const*>;                                                   \
    Extern template class Argument<float&>;                                                        \
    Extern template class Argument<Limit<unsigned int>&>;                                          \
    Extern template class Argument<std::string>;                                                   \
    Extern template class Argument<std::string&>;                                                  \
    Extern template class Argument<std::vector<bool>&>;                                            \
    Extern template class Argument<std::vector<unsigned char>&>;                                   \
    Extern template class Argument<std::u16string>;                                                \
    Extern template class Argument<std::u16string&>;                                               \
    Extern template class Argument<unsigned char&>;                                                \
    Extern template class Argument<unsigned char*>;                                                \
    Extern template class Argument<unsigned int>;                                                  \
    Extern template class Argument<unsigned int&>;                                                 \
    Extern template class Argument<char16_t>;                                                      \
    Extern template class Argument<unsigned short>;                                                \
    Extern template class Argument<unsigned short&>;                                               \
    Extern template class Argument<char16_t const*>;                                               \
    Extern template class OutOfRange<long long>;                                                   \
    Extern template class OutOfRange<float>;                                                       \
    Extern template class OutOfRange<int>;                                                         \
    Extern template class OutOfRange<unsigned char>;                                               \
    Extern template class OutOfRange<unsigned int>;                                                \
    Extern template class OutOfRange<unsigned short>;                                              \
    Extern template class NotFound<bool>;                                                          \
    Extern template class NotFound<std::vector<unsigned char>>;                                    \
    Extern template class NotFound<std::u16string>;                                                \
    Extern template class NotFound<unsigned long long>;                                            \
    Extern template class NotFound<unsigned short>;                                                \
    Extern template class Unsupported<bool>;                                                       \
    Extern template class Unsupported<char>;                                                       \
    Extern template class Unsupported<std::u16string&>;                                            \
    Extern template class Unsupported<unsigned int>;                                               \
    Extern template class Unsupported<unsigned short>;                                             \
    Extern template class Unsupported<char16_t>;                                                   \
    Extern template class Exists<unsigned int>;                                                    \
    Extern template class Indivisible<long long>;

ORVO_EXCEPTION_INSTANCES(extern)

} // namespace Exception
} // namespace Orvo
