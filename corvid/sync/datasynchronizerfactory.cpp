// The phase plan of a device, the web monitors of a synchronisation run
// with their element names, and the run built from them.
#include "corvid/sync/datasynchronizerfactory.h"

#include "corvid/ground/applog.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/sync/activitysyncphase.h"
#include "corvid/sync/cancellationsyncphase.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/equipmentsyncphase.h"
#include "corvid/sync/eventsyncphase.h"
#include "corvid/sync/exercisetargetsyncphase.h"
#include "corvid/sync/exercisesyncphase.h"
#include "corvid/sync/productsyncphase.h"
#include "corvid/sync/programsyncphase.h"
#include "corvid/sync/reservationsyncphase.h"
#include "corvid/sync/sportsyncphase.h"
#include "corvid/sync/strengthsyncphase.h"
#include "corvid/sync/teachingsyncphase.h"
#include "corvid/sync/testsyncphase.h"
#include "corvid/sync/usersyncphase.h"
#include "corvid/sync/versionsyncphase.h"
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
#include "corvid/web/soap/transformtypes.h"
#include "liborvo/activity/activity.h"
#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calendar/monitor.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/cardio/program.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/strength/strength.h"
#include "liborvo/user/monitor.h"

#include <QList>
#include <QtGlobal>

namespace {

using Kind = DataSynchronizerFactory::PhaseKind;

// A sideways cast: the capability interfaces are separate base classes of the concrete monitor, so
// the answer depends on the object's real class at run time. A null monitor gives a null cast and
// thus false, which is why phasePlan needs no null check of its own.
template <typename Interface>
bool factoryMonitorIs(Orvo::Monitor::Abstract* monitor) {
    return dynamic_cast<Interface*>(monitor) != nullptr;
}

// The phase of the kind.
SyncPhase* makeFactoryPhase(Kind kind, int index, CorvidGlobals::LinkType::Type linkType) {
    // The type is a fixed number of the kind, the index the place in this device's list, and the
    // two drift apart once a kind is left out. An Ibis with the equipment interface gets its
    // equipment phase at index 1, right after Version, while the type stays 3.
    const int type = DataSynchronizerFactory::phaseType(kind);
    // No default label, so that a compiler with switch warnings on can point out a kind added to
    // the enum but not here. A new kind also needs a name in phaseClassName and a condition in
    // phasePlan.
    switch (kind) {
    case Kind::Version:
        return new VersionSyncPhase(index, linkType, type);
    case Kind::Product:
        return new ProductSyncPhase(index, linkType, type);
    case Kind::User:
        return new UserSyncPhase(index, linkType, type);
    case Kind::Equipment:
        return new EquipmentSyncPhase(index, linkType, type);
    case Kind::Sport:
        return new SportSyncPhase(index, linkType, type);
    case Kind::Exercise:
        return new ExerciseSyncPhase(index, linkType, type);
    case Kind::Test:
        return new TestSyncPhase(index, linkType, type);
    case Kind::Activity:
        return new ActivitySyncPhase(index, linkType, type);
    case Kind::ExerciseTarget:
        return new ExerciseTargetSyncPhase(index, linkType, type);
    case Kind::Program:
        return new ProgramSyncPhase(index, linkType, type);
    case Kind::Strength:
        return new StrengthSyncPhase(index, linkType, type);
    case Kind::Teaching:
        return new TeachingSyncPhase(index, linkType, type);
    case Kind::Cancellation:
        return new CancellationSyncPhase(index, linkType, type);
    case Kind::Reservation:
        return new ReservationSyncPhase(index, linkType, type);
    case Kind::Event:
        return new EventSyncPhase(index, linkType, type);
    }
    // Reached only with a value that is none of the enumerators; createPhases leaves such an entry
    // out.
    return nullptr;
}

} // namespace

// The factory keeps no state between calls, so one object can build any number of runs.
DataSynchronizerFactory::DataSynchronizerFactory(QObject* parent) : QObject(parent) {
    AppLog::write(0, QStringLiteral(" ------ DataSynchronizerFactory - constructor"));
}

// Fetches the shared type model and leaves the building to the overload below, which also deals
// with a null model. Only this overload is virtual; a subclass that overrides it hides the
// three-argument one from calls through the subclass, unless it brings that in with a using
// declaration.
DataSynchronizer* DataSynchronizerFactory::create(QObject* parent, HRMLocal* hrmLocal) {
    return create(parent, hrmLocal, Common::getTransformTypes());
}

// Builds the run in three steps: the phases that suit the device, the web monitors, and the thread
// object that receives both. The web side does not depend on the plan, so a run can hold monitors
// for which it has no phase, such as the product monitor of an Ibis.
DataSynchronizer* DataSynchronizerFactory::create(QObject* parent, HRMLocal* hrmLocal,
                                                  const Transform::Types* types) {
    // Tested before anything is allocated: on a later return nobody would own the phases and the
    // web side already made.
    if (!types) {
        qWarning("Transform types not created!");
        return nullptr;
    }
    const QList<SyncPhase*> phases = createPhases(hrmLocal);
    HRMWeb* web = createWebMonitors(parent, hrmLocal);
    return new DataSynchronizer(parent, phases, hrmLocal, web, types);
}

QList<SyncPhase*> DataSynchronizerFactory::createPhases(HRMLocal* hrmLocal) {
    QList<SyncPhase*> phases;
    // Without a handle there is no model or monitor to choose by, so the list stays empty and
    // nothing is reserved.
    if (!hrmLocal)
        return phases;
    // Reserved, so that the monitor cannot go while its interfaces are
    // looked at; an invalidated handle offers none.
    Orvo::Monitor::Abstract* monitor = hrmLocal->reserve();
    // Model and monitor are both read between reserve and release. The plan that comes back holds
    // plain enumerators and no pointer into the monitor, so the reservation can end before the
    // first phase is built.
    const QList<PhaseKind> plan = phasePlan(hrmLocal->model(), monitor);
    // Pairs with the reserve above; an early return put between the two would leave the device
    // reserved. The monitor pointer must not be used after this line.
    hrmLocal->release();
    for (PhaseKind kind : plan) {
        // The index is the number of phases already in the list, not the position in the plan, so
        // a skipped kind leaves no gap. The run keeps its per-phase values by this index, so it
        // has to match the list position.
        SyncPhase* phase = makeFactoryPhase(kind, phases.size(), hrmLocal->linkType());
        if (!phase)
            continue;
        AppLog::write(0, QStringLiteral(" --> creating ") + phaseClassName(kind));
        phases.append(phase);
    }
    return phases;
}

// Each condition adds its kinds at the end, so the order of these statements is the run order and
// has to follow the enum. With the user and recorder interfaces alone, an ordinary model gets
// Version, Product, User, Activity; an Ibis gets Version, Activity, Teaching, Cancellation,
// Reservation.
QList<DataSynchronizerFactory::PhaseKind>
DataSynchronizerFactory::phasePlan(const QString& model, Orvo::Monitor::Abstract* monitor) {
    // An exact, case-sensitive match. It takes Product, User and Exercise out of the plan,
    // whatever the monitor offers, and opens the way for the three kinds that other models never
    // get.
    const bool ibis = model == QLatin1String("Ibis");
    // Looked up once because two decisions rest on it: the activity phase of every model and the
    // three extra phases of an Ibis.
    const bool recorder = factoryMonitorIs<Orvo::Activity::Recorder>(monitor);
    // Version depends on nothing, so even a null monitor yields a plan that is not empty.
    QList<PhaseKind> plan{Kind::Version};
    if (!ibis)
        plan << Kind::Product;
    if (!ibis && factoryMonitorIs<Orvo::User::Monitor>(monitor))
        plan << Kind::User;
    if (factoryMonitorIs<Orvo::Equipment::Monitor>(monitor))
        plan << Kind::Equipment;
    if (factoryMonitorIs<Orvo::Sport::Trainer>(monitor))
        plan << Kind::Sport;
    if (!ibis && factoryMonitorIs<Orvo::Exercise::Monitor>(monitor))
        plan << Kind::Exercise;
    // Either tester interface is enough. One joint condition keeps a monitor that has both from
    // getting two test phases.
    if (factoryMonitorIs<Orvo::Aptrix::Tester>(monitor) ||
        factoryMonitorIs<Orvo::Calmur::Tester>(monitor))
        plan << Kind::Test;
    if (recorder)
        plan << Kind::Activity;
    if (factoryMonitorIs<Orvo::Exercise::Scheduler>(monitor))
        plan << Kind::ExerciseTarget;
    if (factoryMonitorIs<Orvo::Cardio::Trainer>(monitor))
        plan << Kind::Program;
    if (factoryMonitorIs<Orvo::Strength::Trainer>(monitor))
        plan << Kind::Strength;
    // These three have no interface of their own to test for; they come with the recorder, and an
    // Ibis without it gets none of them.
    if (ibis && recorder)
        plan << Kind::Teaching << Kind::Cancellation << Kind::Reservation;
    if (factoryMonitorIs<Orvo::Calendar::Monitor>(monitor))
        plan << Kind::Event;
    return plan;
}

// The names are spelled out because C++ has no built-in way to turn an enumerator into text. They
// must be kept in step with the classes that makeFactoryPhase creates, since createPhases logs the
// one while building the other.
QString DataSynchronizerFactory::phaseClassName(PhaseKind kind) {
    switch (kind) {
    case Kind::Version:
        return QStringLiteral("VersionSyncPhase");
    case Kind::Product:
        return QStringLiteral("ProductSyncPhase");
    case Kind::User:
        return QStringLiteral("UserSyncPhase");
    case Kind::Equipment:
        return QStringLiteral("EquipmentSyncPhase");
    case Kind::Sport:
        return QStringLiteral("SportSyncPhase");
    case Kind::Exercise:
        return QStringLiteral("ExerciseSyncPhase");
    case Kind::Test:
        return QStringLiteral("TestSyncPhase");
    case Kind::Activity:
        return QStringLiteral("ActivitySyncPhase");
    case Kind::ExerciseTarget:
        return QStringLiteral("ExerciseTargetSyncPhase");
    case Kind::Program:
        return QStringLiteral("ProgramSyncPhase");
    case Kind::Strength:
        return QStringLiteral("StrengthSyncPhase");
    case Kind::Teaching:
        return QStringLiteral("TeachingSyncPhase");
    case Kind::Cancellation:
        return QStringLiteral("CancellationSyncPhase");
    case Kind::Reservation:
        return QStringLiteral("ReservationSyncPhase");
    case Kind::Event:
        return QStringLiteral("EventSyncPhase");
    }
    // A null string for a value outside the enum, the counterpart of the null phase above.
    return QString();
}

// The number is the enumerator's position: Version 0 becomes 1, Product 1 stays 1, User 2 stays 2,
// and so on to Event 14. A kind inserted in the middle of the enum would therefore shift the
// result keys of all the kinds after it.
int DataSynchronizerFactory::phaseType(PhaseKind kind) {
    // Version and Product share 1; the others follow in their order.
    return kind == Kind::Version ? 1 : static_cast<int>(kind);
}

// The handle must not be null, as it is read at once. The element names are matched by position,
// request before response for each operation, and are all plain string literals, so two swapped
// names would still compile and show up only in the exchange with the service.
HRMWeb* DataSynchronizerFactory::createWebMonitors(QObject*, HRMLocal* hrmLocal) {
    // Identifier and model are read once, so that all the monitors of a run speak for the same
    // device.
    const QString esn = hrmLocal->identifier();
    const QString model = hrmLocal->model();
    using namespace Corvid;
    // The element names and the operation words differ in form for some
    // kinds ("test" and "Tests", "vexa-reservation" and "Reservation"); the
    // monitors hold the words, these are the names.
    QList<Monitor::Abstract*> monitors{
        new Version::SoapMonitor(esn, model, "client-check-task-request",
                                 "client-check-task-response"),
        new User::SoapMonitor(hrmLocal, esn, model, "user-read-task-request",
                              "user-read-task-response", "user-save-task-request",
                              "user-save-task-response"),
        new Tests::SoapMonitor(esn, model, "test-check-task-request", "test-check-task-response",
                               "test-save-task-request", "test-save-task-response"),
        new Activity::SoapMonitor(esn, model, "activity-check-task-request",
                                  "activity-check-task-response", "activity-read-task-request",
                                  "activity-read-task-response", "activity-save-task-request",
                                  "activity-save-task-response"),
        new Exercise::SoapMonitor(esn, model, "exe-check-task-request", "exe-check-task-response",
                                  "exe-save-task-request", "exe-save-task-response"),
        new Strength::SoapMonitor(esn, model, "strength-read-task-request",
                                  "strength-read-task-response"),
        new Program::SoapMonitor(esn, model, "program-current-task-request",
                                 "program-current-task-response", "program-remove-task-request",
                                 "program-remove-task-response", "cardio-program-save-task-request",
                                 "cardio-program-save-task-response"),
        new Product::SoapMonitor(esn, model, "product-read-task-request",
                                 "product-read-task-response", "product-save-task-request",
                                 "product-save-task-response"),
        new Equipment::SoapMonitor(esn, model, "equipment-read-task-request",
                                   "equipment-read-task-response", "equipment-save-task-request",
                                   "equipment-save-task-response"),
        new Sport::SoapMonitor(esn, model, "sport-save-task-request", "sport-save-task-response"),
        new Teaching::SoapMonitor(esn, model, "teaching-read-task-request",
                                  "teaching-read-task-response", "teaching-save-task-request",
                                  "teaching-save-task-response"),
        new Reservation::SoapMonitor(
            esn, model, "vexa-reservation-read-task-request", "vexa-reservation-read-task-response",
            "vexa-reservation-save-task-request", "vexa-reservation-save-task-response"),
        new Cancellation::SoapMonitor(esn, model, "vexa-cancellation-read-task-request",
                                      "vexa-cancellation-read-task-response",
                                      "vexa-cancellation-save-task-request",
                                      "vexa-cancellation-save-task-response"),
        new ExerciseTarget::SoapMonitor(
            esn, model, "exercise-target-read-task-request", "exercise-target-read-task-response",
            "exercise-target-save-task-request", "exercise-target-save-task-response"),
        new Event::SoapMonitor(esn, model, "event-read-task-request", "event-read-task-response",
                               "event-save-task-request", "event-save-task-response"),
    };
    // Made last, from the complete list. The phases later ask this object for the monitor of their
    // kind, as the equipment phase does with equipmentMonitor().
    return new HRMWeb(monitors, nullptr, esn);
}
