// The Heron fitness-test results: Orvo::Heron::Aptrix::Tester and the one
// command that returns every stored result: a count byte, then 8 bytes a
// result (date word, fitness index, BCD minute and hour).
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/finch/generic.h"
#include "liborvo/gannet/monitor.h"

#include <vector>

namespace Orvo {
namespace Heron {
namespace Aptrix {

using ::Orvo::Finch::Aptrix::Command;
using ::Orvo::Finch::Aptrix::Reply;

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
