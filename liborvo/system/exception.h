// The root of the library's exceptions: an owned, cloned chain of causes, the
// readable name of the dynamic class and a polymorphic copy; and the core
// kinds that carry no value of their own.
#pragma once

#include "liborvo/system/demangle.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Exception {

class ORVO_EXPORT Abstract {
public:
    Abstract() noexcept : cause_(nullptr) {}
    // Also the copy constructor: a copy gets a clone of the source (with the
    // source's whole chain beneath it) as its cause, so it is one link longer.
    Abstract(Abstract const& cause) : cause_(cause.clone()) {}
    Abstract& operator=(Abstract const&) = delete;
    virtual ~Abstract();

    Abstract const* cause() const noexcept { return cause_; }
    virtual char const* name() const noexcept = 0;

protected:
    friend ORVO_EXPORT Abstract* Clone(Abstract const& e);
    virtual Abstract* clone() const = 0;

private:
    Abstract* cause_;
};

// Makes a heap copy of `e` with its whole chain; the caller owns it. Used
// where an exception must outlive its handler (carried to another thread).
ORVO_EXPORT Abstract* Clone(Abstract const& e);

// Implements name() and clone() for a kind without fields of its own.
#define ORVO_EXCEPTION_PLAIN_KIND(Class, Base)                                                     \
public:                                                                                            \
    Class() noexcept {}                                                                            \
    Class(::Orvo::Exception::Abstract const& cause) : Base(cause) {}                               \
    Class(Class const& other) : Base(static_cast<::Orvo::Exception::Abstract const&>(other)) {}    \
    ~Class() override {}                                                                           \
    char const* name() const noexcept override {                                                   \
        return ::Orvo::Demangle(typeid(*this));                                                    \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    ::Orvo::Exception::Abstract* clone() const override {                                          \
        return cause() ? new Class(*cause()) : new Class();                                        \
    }

// A value was read from, or assigned into, an Optional that holds nothing.
class ORVO_EXPORT Access : public Abstract {
    ORVO_EXCEPTION_PLAIN_KIND(Access, Abstract)
};

// A wait ran out.
class ORVO_EXPORT Timeout : public Abstract {
    ORVO_EXCEPTION_PLAIN_KIND(Timeout, Abstract)
};

// An operation was cancelled.
class ORVO_EXPORT Cancelled : public Abstract {
    ORVO_EXCEPTION_PLAIN_KIND(Cancelled, Abstract)
};

template <typename T = void>
class Argument;
template <typename T = void>
class Unsupported;
template <typename T = void>
class Conflict;

// An argument of an operation was rejected; the cause tells why. The position
// is the zero-based index of the argument in the thrower's parameter list.
template <>
class ORVO_EXPORT Argument<void> : public Abstract {
public:
    explicit Argument(unsigned int position) noexcept : position_(position) {}
    Argument(unsigned int position, Abstract const& cause) : Abstract(cause), position_(position) {}
    Argument(Argument const& other)
        : Abstract(static_cast<Abstract const&>(other)), position_(other.position_) {}
    ~Argument() override;

    unsigned int position() const noexcept { return position_; }
    char const* name() const noexcept override;

    // For an operation that hands several of its arguments on to another one:
    // the same rejection seen from the outer operation, the position moved by
    // `offset` and this exception's cause as cause (the wrapper is replaced,
    // not nested). Thrown as `throw caught.renumbered(3);`.
    Argument renumbered(unsigned int offset) const;

private:
    Abstract* clone() const override;
    unsigned int position_;
};

// The operation is not supported by this object.
template <>
class ORVO_EXPORT Unsupported<void> : public Abstract {
    ORVO_EXCEPTION_PLAIN_KIND(Unsupported, Abstract)
};

// Two values or requests contradict each other.
template <>
class ORVO_EXPORT Conflict<void> : public Abstract {
public:
    Conflict() noexcept {}
    Conflict(Abstract const& cause) : Abstract(cause) {}
    Conflict(Conflict const& other) : Abstract(static_cast<Abstract const&>(other)) {}
    ~Conflict() override;
    char const* name() const noexcept override;

protected:
    Abstract* clone() const override;
};

} // namespace Exception
} // namespace Orvo
