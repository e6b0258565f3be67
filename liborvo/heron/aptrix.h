// The Heron fitness-test results: Orvo::Heron::Aptrix::Tester and the one
// command that returns every stored result: a count byte, then 8 bytes a
// result (date word, fitness index, BCD minute and hour).
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/finch/message.h"
#include "liborvo/gannet/monitor.h"

#include <vector>

namespace Orvo {
namespace Heron {
namespace Aptrix {

class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// 1 to 481 bytes, kept as they came.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Most = 481;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;
    // Replaces `tests` with the results in the unit's order. A count
    // beyond the bytes received is refused with Petrel::Corrupted before
    // `tests` changes; a date or time that is none throws what DateTime
    // throws, after the results before it.
    void tests(std::vector<::Orvo::Aptrix::Test>& tests) const;
};

class ORVO_EXPORT Tester : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Aptrix::Tester {
public:
    Tester();
    ~Tester() override;
    std::vector<::Orvo::Aptrix::Test> const& tests() override;

private:
    std::vector<::Orvo::Aptrix::Test> tests_;
};

} // namespace Aptrix
} // namespace Heron
} // namespace Orvo
