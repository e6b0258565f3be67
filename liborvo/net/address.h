// Network addresses and endpoints: the abstract bases, and the IPv4 address
// (a host-order 32-bit value whose first dotted number is the most
// significant byte) and IPv4 endpoint (address and port) with their text
// forms and parsing.
#pragma once

#include "liborvo/system/export.h"

#include <string>

namespace Orvo {
namespace Net {

class ORVO_EXPORT Address {
public:
    virtual ~Address();
    virtual operator std::string() const = 0;
    virtual operator std::u16string() const = 0;
};

class ORVO_EXPORT Endpoint {
public:
    virtual ~Endpoint();
    virtual operator std::string() const = 0;
    virtual operator std::u16string() const = 0;
};

namespace IP {

class ORVO_EXPORT Address : public Net::Address {
public:
    virtual unsigned int octets() const = 0;
    virtual void octet(unsigned int index, unsigned char value) = 0;
    virtual unsigned char octet(unsigned int index) const = 0;
};

class ORVO_EXPORT Endpoint : public Net::Endpoint {
public:
    Endpoint() noexcept : port_(0) {}
    explicit Endpoint(unsigned short port) noexcept : port_(port) {}

    unsigned short port() const noexcept { return port_; }
    void port(unsigned short port) noexcept { port_ = port; }

private:
    unsigned short port_;
};

namespace V4 {

class ORVO_EXPORT Address : public IP::Address {
public:
    Address() noexcept : value_(0) {}
    // The host-order value.
    explicit Address(unsigned int value) noexcept : value_(value) {}
    // a.b.c.d
    Address(unsigned char a, unsigned char b, unsigned char c, unsigned char d) noexcept;
    // Four bytes taken as octets 0 to 3: {1, 0, 0, 127} is 127.0.0.1.
    explicit Address(unsigned char const* bytes) noexcept;
    // Dotted text, as "%d.%d.%d.%d" reads it with nothing after it; anything
    // else throws Orvo::Exception::Argument of the text, position 0.
    explicit Address(std::string const& text);
    explicit Address(std::u16string const& text);

    unsigned int binary() const noexcept { return value_; }
    void binary(unsigned int value) noexcept { value_ = value; }
    operator unsigned int() const noexcept { return value_; }

    unsigned int octets() const override { return 4; }
    // An index of 4 or more throws Orvo::Exception::OutOfRange<unsigned int>.
    void octet(unsigned int index, unsigned char value) override;
    unsigned char octet(unsigned int index) const override;

    bool operator==(Address const& other) const noexcept { return value_ == other.value_; }
    bool operator!=(Address const& other) const noexcept { return value_ != other.value_; }

    operator std::string() const override;
    operator std::u16string() const override;

    static Address const& Loopback();
    static Address const& None();
    static Address const& Any();

private:
    unsigned int value_;
};

class ORVO_EXPORT Endpoint : public IP::Endpoint {
public:
    Endpoint() noexcept {}
    explicit Endpoint(Address const& address) noexcept : address_(address) {}
    Endpoint(Address const& address, unsigned short port) noexcept
        : IP::Endpoint(port), address_(address) {}
    // "a.b.c.d:port", read as "%d.%d.%d.%d:%d" with nothing after it.
    explicit Endpoint(std::string const& text);
    explicit Endpoint(std::u16string const& text);

    Address const& address() const noexcept { return address_; }
    void address(Address const& address) noexcept { address_ = address; }

    bool operator==(Endpoint const& other) const noexcept {
        return address_ == other.address_ && port() == other.port();
    }
    bool operator!=(Endpoint const& other) const noexcept { return !(*this == other); }

    operator std::string() const override;
    operator std::u16string() const override;

private:
    Address address_;
};

} // namespace V4
} // namespace IP
} // namespace Net
} // namespace Orvo
