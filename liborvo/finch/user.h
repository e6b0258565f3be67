// The Finch rider settings: birthday, gender, height, weight and the two
// heart rates, each with the unit's time of its last change. A read fetches
// all six in one exchange; a write sends only what differs from what the
// monitor last knew, in one exchange.
#pragma once

#include "liborvo/user/monitor.h"
#include "liborvo/user/settings.h"

namespace Orvo {
namespace Finch {
namespace Feature {

class ORVO_EXPORT UserSettings : public ::Orvo::User::Monitor {
public:
    UserSettings();
    ~UserSettings() override;
    // A value outside the Finch's limits is refused before anything is
    // sent; a failed exchange puts the previous settings back.
    void settings(::Orvo::User::Settings const& settings) override;
    // A reply that does not decode (a birthday of month 13) fails as the
    // connection; what the same exchange stored before it stays.
    ::Orvo::User::Settings const& settings() override;

private:
    ::Orvo::User::Settings cache_;
};

} // namespace Feature
} // namespace Finch
} // namespace Orvo
