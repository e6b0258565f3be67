// A monitor that answers its identity from members and talks to nobody:
// the handle tests and the web side's tests build handles from it.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/monitor/description.h"

#include <string>
#include <vector>

namespace CorvidTest {

class FakeMonitor : public virtual Orvo::Monitor::Abstract {
public:
    // An empty identifier makes one the unit does not report yet; a null
    // address one of a model without addresses.
    explicit FakeMonitor(const std::u16string& model = u"Ibis",
                         const std::u16string& identifier = u"ESN1",
                         const std::vector<unsigned char>* address = nullptr,
                         const std::u16string& name = u"unit")
        : m_info(model, name, u"", 0), m_address(address),
          m_identifier(identifier.empty() ? nullptr : &identifier) {}

    Orvo::Connection::Abstract& connection() const override {
        throw Orvo::Connection::Offline();
    }
    long long state() const override { return 0; }
    std::uint64_t session() const override { return 0; }
    const Orvo::Monitor::Info& info() const override { return m_info; }
    const Orvo::Optional<std::vector<unsigned char>>& address() const override {
        return m_address;
    }
    const Orvo::Optional<std::u16string>& identifier() const override { return m_identifier; }

private:
    Orvo::Monitor::Info m_info;
    Orvo::Optional<std::vector<unsigned char>> m_address;
    Orvo::Optional<std::u16string> m_identifier;
};

} // namespace CorvidTest
