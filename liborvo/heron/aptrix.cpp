// The Heron fitness-test results.
#include "liborvo/heron/aptrix.h"

#include "liborvo/finch/common.h"

namespace Orvo {
namespace Heron {
namespace Aptrix {

Tester::Tester() : tests_() {}
Tester::~Tester() {}

std::vector<::Orvo::Aptrix::Test> const& Tester::tests() {
    ::Orvo::Finch::Common::FetchTests(*this, tests_);
    return tests_;
}

} // namespace Aptrix
} // namespace Heron
} // namespace Orvo
