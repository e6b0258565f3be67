// The web monitors of a synchronisation run and their element names.
#include "corvid/sync/datasynchronizerfactory.h"

#include "corvid/core/hrmlocal.h"
#include "corvid/core/hrmweb.h"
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

#include <QList>

HRMWeb* DataSynchronizerFactory::createWebMonitors(QObject*, HRMLocal* hrmLocal) {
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
    return new HRMWeb(monitors, nullptr, esn);
}
