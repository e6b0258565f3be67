// The Heron fitness-test results.
#include "liborvo/heron/aptrix.h"

#include "liborvo/connection/exception.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/heron/features.h"
#include "liborvo/petrel/exception.h"

namespace Orvo {
namespace Heron {
namespace Aptrix {

namespace {
constexpr std::uint16_t Code = 1;
constexpr std::size_t RecordSize = 8;
} // namespace

Command::Command() : ::Orvo::Finch::Command(Code, 0) {}
Command::~Command() {}

Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 1) {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    return 2 + 1;
}
std::uint32_t Reply::maximum() const {
    return 2 + Most;
}
void Reply::assign(unsigned char const* payload) {
    payload_.assign(payload, payload + length());
}

void Reply::tests(std::vector<::Orvo::Aptrix::Test>& tests) const {
    std::size_t const count = payload_[0];
    if (1 + count * RecordSize > payload_.size())
        throw ::Orvo::Petrel::Corrupted(code());
    tests.clear();
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char const* const record = payload_.data() + 1 + i * RecordSize;
        unsigned const word = record[1] | (record[2] << 8);
        DateTime const when(1920 + static_cast<int>(word >> 9),
                            static_cast<unsigned char>((word >> 5) & 0x0F),
                            static_cast<unsigned short>(word & 0x1F),
                            static_cast<unsigned char>(FromBcd(record[5])),
                            static_cast<unsigned char>(FromBcd(record[4])), 0);
        tests.emplace_back(when, record[3]);
    }
}

Tester::Tester() : tests_() {}
Tester::~Tester() {}

std::vector<::Orvo::Aptrix::Test> const& Tester::tests() {
    Command command;
    Reply reply(command);
    Run(*this, command, reply);
    ::Orvo::Gannet::Answered(reply);
    try {
        reply.tests(tests_);
    } catch (::Orvo::Petrel::Exception const& refused) {
        throw ::Orvo::Connection::Exception(refused);
    }
    return tests_;
}

} // namespace Aptrix
} // namespace Heron
} // namespace Orvo
