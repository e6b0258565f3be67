// The synchroniser factory: which phases a device gets from its model name
// and its monitor's interfaces (kit units, and the Finch and the Heron
// mounted on the device-service simulator), the phases it builds with their
// dense indices, the reservation while it looks, and a run without a type
// model.
#include "corvid/sync/tests/synckit.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/syncphase.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/finchdemo.h"
#include "tools/orvod-sim/herondemo.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Factory = DataSynchronizerFactory;

// Strips "SyncPhase" from each class name, so "VersionSyncPhase" compares as "Version" in the
// tables below. The order of the plan is kept, and the monitor may be null, as the last case of
// the first test passes it.
QStringList planNames(const QString& model, Orvo::Monitor::Abstract* monitor) {
    QStringList names;
    for (Factory::PhaseKind kind : Factory::phasePlan(model, monitor))
        names << Factory::phaseClassName(kind).remove("SyncPhase");
    return names;
}

TEST(PhasePlan, ByModelNameAndInterfaces) {
    using namespace SyncKit;
    Fake<ActivityFeature, CalendarFeature> ibis(u"Ibis");
    // Same interfaces as the unit above, so the name alone makes the difference: this one gains
    // Product and loses Teaching, Cancellation and Reservation.
    Fake<ActivityFeature, CalendarFeature> ibisInOtherCase(u"IBIS");
    Fake<UserFeature, EquipmentFeature, SportFeature, ExerciseFeature, SchedulerFeature,
         ActivityFeature>
        trainer(u"Plover");
    // Same interfaces as the trainer. Under this name the plan drops Product, User and Exercise
    // and ends with Teaching, Cancellation and Reservation, which therefore do not need the
    // calendar.
    Fake<UserFeature, EquipmentFeature, SportFeature, ExerciseFeature, SchedulerFeature,
         ActivityFeature>
        trainerNamedIbis(u"Ibis");
    Fake<> bare(u"Plover");
    // With no interface the name still drops Product, but it does not bring Teaching, Cancellation
    // and Reservation: those need more than the name.
    Fake<> bareIbis(u"Ibis");
    const struct {
        const char* what;
        Orvo::Monitor::Abstract* monitor;
        QStringList phases;
    } cases[] = {
        {"Ibis recorder with calendar",
         &ibis,
         {"Version", "Activity", "Teaching", "Cancellation", "Reservation", "Event"}},
        {"the name compares exactly",
         &ibisInOtherCase,
         {"Version", "Product", "Activity", "Event"}},
        {"trainer",
         &trainer,
         {"Version", "Product", "User", "Equipment", "Sport", "Exercise", "Activity",
          "ExerciseTarget"}},
        {"trainer named Ibis",
         &trainerNamedIbis,
         {"Version", "Equipment", "Sport", "Activity", "ExerciseTarget", "Teaching", "Cancellation",
          "Reservation"}},
        {"no interfaces", &bare, {"Version", "Product"}},
        {"no interfaces, named Ibis", &bareIbis, {"Version"}},
        {"no monitor", nullptr, {"Version", "Product"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a monitor there is no info to ask for a model, so that case takes a fixed name.
        const QString model =
            c.monitor ? QString::fromStdU16String(c.monitor->info().model()) : "Plover";
        // The lists compare element by element, so a phase in the wrong place fails as a missing
        // one does.
        EXPECT_EQ(planNames(model, c.monitor), c.phases);
    }
}

TEST(PhasePlan, PhaseTypesFollowTheKindsWithVersionAndProductSharingOne) {
    // One entry per kind, in enum order. Kind 0 maps to type 1; from kind 1 on the type equals the
    // kind's number, so kinds 0 and 1 share type 1 and kind 14 has type 14.
    const QList<int> expected{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    QList<int> types;
    // The loop takes Event as the last kind. A kind inserted before it lengthens the list and
    // fails the comparison; one added after it would go untested.
    for (int kind = 0; kind <= static_cast<int>(Factory::PhaseKind::Event); ++kind)
        types << Factory::phaseType(static_cast<Factory::PhaseKind>(kind));
    EXPECT_EQ(types, expected);
}

// Counts what the factory does with the handle.
class CountingHandle : public HRMLocal {
public:
    using HRMLocal::HRMLocal;
    // Counts the call before passing it on, so it counts whatever the base returns, and the handle
    // otherwise behaves as a plain one.
    Orvo::Monitor::Abstract* reserve() override {
        ++reserved;
        return HRMLocal::reserve();
    }
    void release() override {
        ++released;
        HRMLocal::release();
    }
    int reserved = 0;
    int released = 0;
};

TEST(SynchronizerFactory, BuildsTheRunWithDenseIndicesUnderAReservation) {
    SyncKit::Fake<SyncKit::ActivityFeature, SyncKit::CalendarFeature> unit(u"Ibis");
    // Declared after the unit it points to, so it is destroyed first.
    CountingHandle device(&unit);
    Factory factory;
    const QList<SyncPhase*> phases = factory.createPhases(&device);
    // One reservation covers the whole look at the device, however many phases come of it, and it
    // has been given back by the time the list is returned.
    EXPECT_EQ(device.reserved, 1);
    EXPECT_EQ(device.released, 1);
    // Ends the test here on an empty list, since first() below needs an element.
    ASSERT_FALSE(phases.isEmpty());
    for (int i = 0; i < phases.size(); ++i)
        EXPECT_EQ(phases.at(i)->phaseIndex(), i);
    // className() returns a plain char pointer; the QByteArray makes this compare the text, not
    // the addresses.
    EXPECT_EQ(phases.first()->metaObject()->className(), QByteArray("VersionSyncPhase"));
    EXPECT_EQ(phases.first()->phaseType(), 1);
    // The caller owns the phases that createPhases returns.
    qDeleteAll(phases);

    std::unique_ptr<DataSynchronizer> run(factory.create(nullptr, &device));
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->hrmWeb(), nullptr);
    // This count does not follow the plan: a unit with this name and these interfaces gets only
    // six phases.
    EXPECT_EQ(run->hrmWeb()->monitors().size(), 15);
    EXPECT_EQ(run->hrmWeb()->identifier(), device.identifier());
}

// The phases built so far come out in plan order with their types and
// directions; kinds not built yet are left out.
TEST(SynchronizerFactory, BuildsTheProductUserEquipmentSportExerciseAndActivityPhasesOfATrainer) {
    // No scheduler here, unlike the trainer of the plan test, so the list ends at Activity with no
    // ExerciseTarget after it.
    SyncKit::Fake<SyncKit::UserFeature, SyncKit::EquipmentFeature, SyncKit::SportFeature,
                  SyncKit::ExerciseFeature, SyncKit::ActivityFeature>
        unit(u"Plover");
    CountingHandle device(&unit);
    Factory factory;
    const QList<SyncPhase*> phases = factory.createPhases(&device);
    QStringList classes;
    QList<int> types, directions;
    for (SyncPhase* phase : phases) {
        classes << phase->metaObject()->className();
        types << phase->phaseType();
        directions << phase->syncDirection();
    }
    EXPECT_EQ(classes, (QStringList{"VersionSyncPhase", "ProductSyncPhase", "UserSyncPhase",
                                    "EquipmentSyncPhase", "SportSyncPhase", "ExerciseSyncPhase",
                                    "ActivitySyncPhase"}));
    // Types identify the kind and may have gaps, while indices are dense: 6 belongs to the Test
    // phase, which this unit does not get, so Exercise's 5 is followed by 7.
    EXPECT_EQ(types, (QList<int>{1, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(directions, (QList<int>{1, 1, 1, 3, 3, 3, 3}));
    // The messages are read from phases that have not run; they hold these texts from the start,
    // which is why the training count below is 0.
    EXPECT_EQ(phases.at(1)->resultMessage(), "Product data synchronized");
    EXPECT_EQ(phases.at(2)->resultMessage(), "User data synchronized");
    EXPECT_EQ(phases.at(3)->resultMessage(), "Equipments synchronized");
    EXPECT_EQ(phases.at(4)->resultMessage(), "Sports transferred");
    EXPECT_EQ(phases.at(5)->resultMessage(), "0 trainings synchronized");
    EXPECT_EQ(phases.at(6)->resultMessage(), "Activity data synchronized");
    qDeleteAll(phases);
}

TEST(SynchronizerFactory, BuildsTheExerciseTargetAndEventPhases) {
    SyncKit::Fake<SyncKit::SchedulerFeature, SyncKit::CalendarFeature> unit(u"Heron");
    CountingHandle device(&unit);
    Factory factory;
    const QList<SyncPhase*> phases = factory.createPhases(&device);
    // Version and Product come first for this name, then one phase for each of the two interfaces.
    // The check also guards the at(2) and at(3) below.
    ASSERT_EQ(phases.size(), 4);
    EXPECT_EQ(phases.at(2)->metaObject()->className(), QByteArray("ExerciseTargetSyncPhase"));
    EXPECT_EQ(phases.at(2)->phaseType(), 8);
    EXPECT_EQ(phases.at(2)->syncDirection(), 2);
    EXPECT_EQ(phases.at(2)->resultMessage(), "0 targets synchronized");
    EXPECT_EQ(phases.at(3)->metaObject()->className(), QByteArray("EventSyncPhase"));
    EXPECT_EQ(phases.at(3)->phaseType(), 14);
    EXPECT_EQ(phases.at(3)->syncDirection(), 1);
    EXPECT_EQ(phases.at(3)->resultMessage(), "Event synchronized");
    qDeleteAll(phases);
}

// At namespace scope because a Qt message handler is a plain function and cannot capture a local
// list.
QStringList factoryWarnings;
void keepFactoryWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Other message types are dropped, so debug output cannot upset the exact comparison of the
    // list.
    if (type == QtWarningMsg)
        factoryWarnings << text;
}

TEST(SynchronizerFactory, NoTypeModelNoRun) {
    SyncKit::Fake<> unit(u"Plover");
    CountingHandle device(&unit);
    Factory factory;
    // The list outlives a single test, so it is emptied before use.
    factoryWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepFactoryWarning);
    DataSynchronizer* run = factory.create(nullptr, &device, nullptr);
    // Put back before the checks, so that whatever they report no longer passes through the
    // collecting handler.
    qInstallMessageHandler(previous);
    EXPECT_EQ(run, nullptr);
    EXPECT_EQ(factoryWarnings, QStringList{"Transform types not created!"});
    // Nothing was looked at or built.
    EXPECT_EQ(device.reserved, 0);
}

TEST(SynchronizerFactory, TheFinchAndTheHeronOnTheSimulator) {
    SyncKit::Service service;
    // The two numbers match the link type and monitor type of the mount below, 1 and 6 for the
    // Finch and 1 and 7 for the Heron. The lambda ignores the mount and hands the demo unit over
    // as a plain device.
    service.sim().setEmulator(1, 6,
                              [](const orvodsim::Mount&) -> std::unique_ptr<orvodsim::Device> {
                                  return orvodsim::DemoFinch();
                              });
    service.sim().setEmulator(1, 7, orvodsim::heronDemo);
    ASSERT_TRUE(service.start());

    orvodsim::Mount finch;
    finch.session = 1;
    finch.key[7] = 1;
    finch.linkType = 1;
    finch.monitorType = 6;
    finch.address = {0x0f, 0x01};
    finch.identification = orvodsim::FinchDevice::identification(orvodsim::DemoFinchRelease, 1);
    orvodsim::Mount heron;
    // Session, key and address differ from the Finch's, as both units are mounted on the one
    // service together.
    heron.session = 2;
    heron.key[7] = 2;
    heron.linkType = 1;
    heron.monitorType = 7;
    heron.address = {0x0e, 0x02};
    heron.identification = orvodsim::Bytes(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 1};
    // The five release bytes land at offsets 2 to 6 of the 59; the rest stay zero.
    std::copy(release.begin(), release.end(), heron.identification.begin() + 2);

    HRMLocal* finchHandle = service.mount(finch);
    ASSERT_NE(finchHandle, nullptr);
    // Model and monitor come from the mounted handle here, so the plan rests on what the service
    // reports and not on a kit unit's chosen features.
    EXPECT_EQ(planNames(finchHandle->model(), finchHandle->monitor()),
              (QStringList{"Version", "Product", "User", "Equipment", "Exercise"}));
    HRMLocal* heronHandle = service.mount(heron);
    ASSERT_NE(heronHandle, nullptr);
    // The only plan here that contains Test, between Exercise and ExerciseTarget; there is no
    // Activity.
    EXPECT_EQ(planNames(heronHandle->model(), heronHandle->monitor()),
              (QStringList{"Version", "Product", "User", "Equipment", "Sport", "Exercise", "Test",
                           "ExerciseTarget", "Event"}));
}

} // namespace
