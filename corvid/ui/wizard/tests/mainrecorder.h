// Stands in for the main controller: the wizard's signals reach slots of
// the same names as the controller's (and its header's title slot), and
// each call is recorded as text in the order it came.
#pragma once

#include "corvid/presence/hrmlocal.h"
#include "corvid/ui/wizard/corvidwizard.h"

#include "liborvo/monitor/description.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace WizardKit {

class MainRecorder : public QObject {
    Q_OBJECT
public:
    // Connects as the controller does, by signature.
    void attach(CorvidWizard* wizard) {
        connect(wizard, SIGNAL(SIGNAL_setWizardVisible(bool)), this, SLOT(SLOT_showNhide(bool)));
        connect(wizard, SIGNAL(SIGNAL_notifySyncProcessState(QString, QString, int, int, int, bool)), this,
                SLOT(SLOT_createCorvidMessage(QString, QString, int, int, int, bool)));
        connect(wizard, SIGNAL(SIGNAL_syncCompletedSuccessfully(QString, QString)), this,
                SLOT(SLOT_syncSuccessful(QString, QString)));
        connect(wizard, SIGNAL(SIGNAL_authenticate(Orvo::Monitor::Description)), this,
                SLOT(SLOT_authenticate(Orvo::Monitor::Description)));
        connect(wizard, SIGNAL(SIGNAL_shutDownCorvid()), this, SLOT(SLOT_quitCorvid()));
        connect(wizard, SIGNAL(SIGNAL_tryToReestablishConnection(QString)), this,
                SLOT(SLOT_tryToReestablishConnection(QString)));
        connect(wizard, SIGNAL(SIGNAL_showWristUnitSettings(HRMLocal*)), this,
                SLOT(SLOT_showWristUnitSettings(HRMLocal*)));
        connect(wizard, SIGNAL(SIGNAL_setWizardHeader(QString)), this, SLOT(SLOT_setTitle(QString)));
        connect(wizard, SIGNAL(SIGNAL_cancelAuthentication()), this, SLOT(cancelAuthentication()));
    }
    // The calls of one kind (the text before the first space).
    QStringList of(const QString& kind) const {
        QStringList found;
        for (const QString& call : calls)
            if (call.section(QLatin1Char(' '), 0, 0) == kind)
                found << call;
        return found;
    }

    QStringList calls;

public slots:
    void SLOT_showNhide(bool show) { calls << QStringLiteral("showNhide %0").arg(show); }
    void SLOT_createCorvidMessage(QString title, QString message, int processCount, int errorCount,
                                  int completeCount, bool resetWiz) {
        calls << QStringLiteral("message %0|%1|%2|%3|%4|%5")
                     .arg(title, message)
                     .arg(processCount)
                     .arg(errorCount)
                     .arg(completeCount)
                     .arg(resetWiz);
    }
    void SLOT_syncSuccessful(QString address, QString identifier) {
        calls << QStringLiteral("synced %0 %1").arg(address, identifier);
    }
    // The training computer asked for, by its identifier.
    void SLOT_authenticate(Orvo::Monitor::Description description) {
        calls << QStringLiteral("authenticate ") + QString::fromStdU16String(description.identifier());
    }
    void SLOT_quitCorvid() { calls << QStringLiteral("quit"); }
    void SLOT_tryToReestablishConnection(QString address) { calls << QStringLiteral("reestablish ") + address; }
    void SLOT_showWristUnitSettings(HRMLocal* hrm) {
        calls << QStringLiteral("settings ") + (hrm ? hrm->identifier() : QString());
    }
    void SLOT_setTitle(QString title) { calls << QStringLiteral("title ") + title; }
    void cancelAuthentication() { calls << QStringLiteral("cancelAuthentication"); }
};

} // namespace WizardKit
