// The web side of a run: the fifteen monitors in their fixed order, owned
// by a new HRMWeb per call, and the kind finders the phases and the
// reservation monitor use.
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/web/monitor/activitymonitor.h"
#include "corvid/web/monitor/cancellationmonitor.h"
#include "corvid/web/monitor/equipmentmonitor.h"
#include "corvid/web/monitor/eventmonitor.h"
#include "corvid/web/monitor/exercisemonitor.h"
#include "corvid/web/monitor/exercisetargetmonitor.h"
#include "corvid/web/monitor/productmonitor.h"
#include "corvid/web/monitor/programmonitor.h"
#include "corvid/web/monitor/reservationmonitor.h"
#include "corvid/web/monitor/sportmonitor.h"
#include "corvid/web/monitor/strengthmonitor.h"
#include "corvid/web/monitor/teachingmonitor.h"
#include "corvid/web/monitor/testsmonitor.h"
#include "corvid/web/monitor/usermonitor.h"
#include "corvid/web/monitor/versionmonitor.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Corvid;

// Tells whether a monitor is of the given kind by a runtime cast, so a class derived from Kind
// also passes and a null pointer gives false. Each instantiation has the same signature, which
// lets the order table below hold them as plain predicates.
template <typename Kind>
bool is(Monitor::Abstract* monitor) {
    return dynamic_cast<Kind*>(monitor) != nullptr;
}

TEST(WebMonitorFactory, FifteenMonitorsInTheirOrderForEachRun) {
    CorvidTest::FakeMonitor unit(u"Plover", u"esn-42");
    // The device keeps to a unit declared before it, so the unit is destroyed after it.
    HRMLocal device(&unit);
    std::unique_ptr<HRMWeb> web(DataSynchronizerFactory::createWebMonitors(nullptr, &device));
    ASSERT_TRUE(web);
    EXPECT_EQ(web->identifier(), "esn-42");
    // Without a QObject parent, the unique_ptr is the sole owner of the web side.
    EXPECT_EQ(web->parent(), nullptr);

    // The index in this table is the expected position: Version at 0, Event at 14.
    const std::vector<std::function<bool(Monitor::Abstract*)>> order{
        is<Version::SoapMonitor>,      is<User::SoapMonitor>,
        is<Tests::SoapMonitor>,        is<Activity::SoapMonitor>,
        is<Exercise::SoapMonitor>,     is<Strength::SoapMonitor>,
        is<Program::SoapMonitor>,      is<Product::SoapMonitor>,
        is<Equipment::SoapMonitor>,    is<Sport::SoapMonitor>,
        is<Teaching::SoapMonitor>,     is<Reservation::SoapMonitor>,
        is<Cancellation::SoapMonitor>, is<ExerciseTarget::SoapMonitor>,
        is<Event::SoapMonitor>,
    };
    // A fatal check, because the loop indexes the monitors by the table's positions and must not
    // run past a shorter list.
    ASSERT_EQ(web->monitors().size(), int(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_TRUE(order[i](web->monitors()[int(i)])) << "position " << i;

    // The finders must return the very objects in the list, at the positions of User, Program and
    // Product in the table. The casts bring both sides to the base pointer type.
    EXPECT_EQ(static_cast<Monitor::Abstract*>(web->userMonitor()), web->monitors()[1]);
    EXPECT_EQ(static_cast<Monitor::Abstract*>(web->programMonitor()), web->monitors()[6]);
    EXPECT_EQ(static_cast<Monitor::Abstract*>(web->productMonitor()), web->monitors()[7]);

    // A second run gets monitors of its own.
    std::unique_ptr<HRMWeb> second(DataSynchronizerFactory::createWebMonitors(nullptr, &device));
    // The first set is still alive here, so equal addresses could only mean a shared monitor, not
    // reused memory.
    for (int i = 0; i < 15; ++i)
        EXPECT_NE(second->monitors()[i], web->monitors()[i]);

    // The HRMWeb takes its monitors with it.
    QPointer<QObject> watched(web->monitors()[14]);
    // The QPointer was taken before this and turns null when its object is destroyed, so it can be
    // read afterwards.
    web.reset();
    EXPECT_TRUE(watched.isNull());
}

TEST(WebMonitorFactory, KindFindersAnswerNullWithoutTheKind) {
    auto* event = new Event::SoapMonitor("esn", "Plover", "a", "b", "c", "d");
    auto* program = new Program::SoapMonitor("esn", "Plover", "a", "b", "c", "d", "e", "f");
    auto* other = new Program::SoapMonitor("esn", "Plover", "a", "b", "c", "d", "e", "f");
    // Two monitors of one kind, neither at the front: the finder has to skip the event at 0 and
    // settle on the program at 1, not the one at 2.
    HRMWeb web({event, program, other}, nullptr, "esn");
    EXPECT_EQ(web.programMonitor(), program);
    // A kind missing from the list yields null, so a caller has to check before use.
    EXPECT_EQ(web.userMonitor(), nullptr);
    EXPECT_EQ(web.productMonitor(), nullptr);
}

} // namespace
