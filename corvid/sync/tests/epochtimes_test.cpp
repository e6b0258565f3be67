// Whole runs of the demo units against a service that writes the epoch, as
// gSOAP writes a time_t never set, wherever the plain reply leaves a time
// out: the watch time, the change time of the user and of the product
// settings an account holds without one, and the time of each target
// planned without one. A Finch or a Heron whose user was never changed
// reports the device library's "never", 1970-01-01 00:00 on this
// computer's clock: in UTC the epoch's very instant, east of UTC an hour
// before it. The epoch is no change time all the same, so the unit's user
// stays and goes to the service, and every run ends as the plain one.
#include "corvid/sync/tests/replyruns.h"

#include "corvid/ground/tests/localzone.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ReplyRunTest;

class EpochTimes : public ReplyRuns {};

// Each account holds a user that differs from every unit's (its units,
// gender and activity level none of them the first key, its maximum heart
// rate and birthday) and product settings, neither with a change time. In
// UTC and in Berlin, the demo Finch, Heron, Siskin and Dunlin, a Wren and
// the Herons with many exercises and with hill repeats (indices into
// unitCases) end each run as the plain one, having asked the same of the
// unit (syncUnderReaderForms): no clock set, no target given a day, the
// user never written to the unit.
TEST_F(EpochTimes, AnAccountNeverChangedLeavesTheUnitsUserInUtcAndEastOfIt) {
    accountAdds = [](SoapServer::Server& service, const QString& email) {
        service.setUser(email, "<units>IMPERIAL</units><gender>FEMALE</gender>"
                               "<activity-level>HIGH</activity-level><hr-max>180</hr-max>"
                               "<birthday>1985-03-04</birthday>");
        service.setProduct(email, "<volume>LOUD</volume>", QByteArray());
    };
    const std::vector<int> units{6, 1, 3, 4, wrenUnit, 0, 7};
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        const CorvidTests::LocalZone local(zone);
        syncUnderReaderForms({
            {"the epoch as gSOAP writes it", namedHabits({"zero-times=epoch"}), "zero-times",
             units, {}},
        });
    }
    expectShapedOn("zero-times",
                   {"ClientCheckTask", "UserReadTask", "ProductReadTask", "ExerciseTargetReadTask"});
}

} // namespace
