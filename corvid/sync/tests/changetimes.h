// The change times a service may send against a unit's own, for the tests
// of each phase that decides by them which side is newer (the user's, the
// product settings', the bikes'): the epoch, as gSOAP writes a time_t never
// set, in forms east and west of UTC and as the instant 13 hours ahead a
// zone's clock ran in 1970, a time before it, a real time newer and one
// older than the unit's change (2010-05-01 or 2010-05-02 at noon on this
// computer's clock, in any zone), and none.
#pragma once

#include <vector>

namespace ChangeTimes {

struct WebChangeTime {
    const char* web;  // as the service wrote it; null: none
    bool aside;       // no change time, set aside with a note
    bool overChanged; // newer than a unit's change
    bool overNever;   // newer than a unit never changed
};

inline std::vector<WebChangeTime> webChangeTimes() {
    return {
        {"1970-01-01T00:00:00Z", true, false, false},
        {"1970-01-01T01:00:00+01:00", true, false, false},
        {"1969-12-31T19:00:00-05:00", true, false, false},
        {"1970-01-01T13:00:00+13:00", true, false, false},
        {"1969-12-31T23:59:59Z", true, false, false},
        {"2012-06-01T08:00:00.000Z", false, true, true},
        {"2005-01-01T00:00:00.000Z", false, false, true},
        {nullptr, false, false, false},
    };
}

} // namespace ChangeTimes
