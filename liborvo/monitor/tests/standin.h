// Stand-ins for what a model provides, for tests of the capability
// interfaces: a downloaded exercise, and a monitor part that is mounted
// nowhere (no link, no description), from which a test's fake monitor
// derives the interfaces it implements.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace OrvoTest {

namespace O = Orvo;

class Exercise : public O::Exercise::Abstract {
public:
    explicit Exercise(unsigned int index) : index_(index) {}
    unsigned int index() const override { return index_; }
    std::vector<unsigned char> const& identifier() const override {
        return O::Exercise::Empty<std::vector<unsigned char>>();
    }
    O::Optional<std::u16string> const& name() const override {
        return O::Exercise::Empty<O::Optional<std::u16string>>();
    }
    O::DateTime const& start() const override { return start_; }
    O::Duration const& duration() const override { return duration_; }

private:
    unsigned int index_;
    O::DateTime start_;
    O::Duration duration_;
};

class Unmounted : public virtual O::Monitor::Abstract {
public:
    O::Connection::Abstract& connection() const override { throw O::Exception::Unsupported<>(); }
    long long state() const override { return 0; }
    std::uint64_t session() const override { return 0; }
    O::Monitor::Info const& info() const override { throw O::Exception::Unsupported<>(); }
    O::Optional<std::vector<unsigned char>> const& address() const override {
        return O::Exercise::Empty<O::Optional<std::vector<unsigned char>>>();
    }
    O::Optional<std::u16string> const& identifier() const override {
        return O::Exercise::Empty<O::Optional<std::u16string>>();
    }
};

} // namespace OrvoTest
