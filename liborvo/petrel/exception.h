// The exceptions of the device message layer: a reply message of the wrong
// length or code, and a reply whose content a model finds invalid.
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/export.h"

#include <cstdint>

namespace Orvo {
namespace Petrel {

class ORVO_EXPORT Exception : public ::Orvo::Exception::Abstract {
    ORVO_EXCEPTION_PLAIN_KIND(Exception, ::Orvo::Exception::Abstract)
};

// A model found the content of the reply to `code` invalid.
class ORVO_EXPORT Corrupted : public Exception {
public:
    explicit Corrupted(std::uint16_t code) noexcept : code_(code) {}
    Corrupted(std::uint16_t code, ::Orvo::Exception::Abstract const& cause)
        : Exception(cause), code_(code) {}
    Corrupted(Corrupted const& other);
    ~Corrupted() override;
    char const* name() const noexcept override;
    std::uint16_t code() const noexcept { return code_; }

private:
    ::Orvo::Exception::Abstract* clone() const override;
    std::uint16_t code_;
};

// A reply message was shorter than its reply class takes.
class ORVO_EXPORT Underflow : public Exception {
public:
    Underflow(std::uint32_t minimum, std::uint32_t size) noexcept
        : minimum_(minimum), size_(size) {}
    Underflow(std::uint32_t minimum, std::uint32_t size, ::Orvo::Exception::Abstract const& cause)
        : Exception(cause), minimum_(minimum), size_(size) {}
    Underflow(Underflow const& other);
    ~Underflow() override;
    char const* name() const noexcept override;
    std::uint32_t minimum() const noexcept { return minimum_; }
    std::uint32_t size() const noexcept { return size_; }

private:
    ::Orvo::Exception::Abstract* clone() const override;
    std::uint32_t minimum_;
    std::uint32_t size_;
};

// A reply message was longer than its reply class takes.
class ORVO_EXPORT Overflow : public Exception {
public:
    Overflow(std::uint32_t maximum, std::uint32_t size) noexcept : maximum_(maximum), size_(size) {}
    Overflow(std::uint32_t maximum, std::uint32_t size, ::Orvo::Exception::Abstract const& cause)
        : Exception(cause), maximum_(maximum), size_(size) {}
    Overflow(Overflow const& other);
    ~Overflow() override;
    char const* name() const noexcept override;
    std::uint32_t maximum() const noexcept { return maximum_; }
    std::uint32_t size() const noexcept { return size_; }

private:
    ::Orvo::Exception::Abstract* clone() const override;
    std::uint32_t maximum_;
    std::uint32_t size_;
};

// A reply message carried another command code than its command.
class ORVO_EXPORT Inconsistency : public Exception {
public:
    Inconsistency(std::uint16_t expected, std::uint16_t received) noexcept
        : expected_(expected), received_(received) {}
    Inconsistency(std::uint16_t expected, std::uint16_t received,
                  ::Orvo::Exception::Abstract const& cause)
        : Exception(cause), expected_(expected), received_(received) {}
    Inconsistency(Inconsistency const& other);
    ~Inconsistency() override;
    char const* name() const noexcept override;
    std::uint16_t expected() const noexcept { return expected_; }
    std::uint16_t received() const noexcept { return received_; }

private:
    ::Orvo::Exception::Abstract* clone() const override;
    std::uint16_t expected_;
    std::uint16_t received_;
};

} // namespace Petrel
} // namespace Orvo
