// The activity monitor: exchanges daily activity records with the web
// service in a check, a read and a save. For the model "Ibis" it speaks the
// activity service's dialect: other body element names, the user id and the
// target dates, and three service faults reported as SIGNAL_serverError.
#pragma once

#include "corvid/ground/states.h"
#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/program.h"
#include "corvid/web/objects/records.h"

#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QString>

class DataTransferProvider;

namespace Corvid {
namespace Activity {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void load(QList<Corvid::Object::Activity::ActivityRecord> records,
                      QString productName, QString userId) = 0;
    virtual void read(QString productName) = 0;
    virtual void save(QList<Corvid::Object::Activity::ActivityRecord> records,
                      QString productName, QString userId,
                      Corvid::Object::Program::TrainingProgramInfo* target) = 0;
    virtual QString userId() = 0;
    virtual int timeZoneOffset() = 0;
    virtual QDateTime watchTime() = 0;
    virtual Corvid::Nullable<int> timeFormat() = 0;

signals:
    void SIGNAL_loadActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord> activityRec);
    void SIGNAL_readActivitiesReady();
    void SIGNAL_saveActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord> activityRec);
    void SIGNAL_serverError(Corvid::SyncPhaseState state, QString message);
    // A save failed after it went out: the service may hold its days. With
    // a receiver, a save ends so instead of failing the run.
    void SIGNAL_saveActivitiesUncertain();

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName,
                const QString& checkRequestName, const QString& checkResponseName,
                const QString& readRequestName, const QString& readResponseName,
                const QString& saveRequestName, const QString& saveResponseName);

    void setProvider(DataTransferProvider* provider) override;
    // Each operation keeps the product name: the last one decides the
    // dialect of the next reply.
    void load(QList<Corvid::Object::Activity::ActivityRecord> records, QString productName,
              QString userId) override;
    void read(QString productName) override;
    // Sends at once; the target (never null) goes only as its two dates, in
    // the dialect.
    void save(QList<Corvid::Object::Activity::ActivityRecord> records, QString productName,
              QString userId, Corvid::Object::Program::TrainingProgramInfo* target) override;
    QString userId() override { return m_userId; }
    int timeZoneOffset() override { return m_timeZoneOffset; }
    QDateTime watchTime() override { return m_watchTime; }
    Corvid::Nullable<int> timeFormat() override { return m_timeFormat; }

signals:
    // Declared again under the Monitor's signatures; these are emitted, and a
    // connection by signature on the object finds them.
    void SIGNAL_loadActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord> activityRec);
    void SIGNAL_readActivitiesReady();
    void SIGNAL_saveActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord> activityRec);

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    void SLOT_processUncertain(QString pendingRequestName);

private:
    bool dialect() const;
    void keepHeaderValues(const Corvid::Object::CorvidParams& header);

    Corvid::Monitor::SoapLink m_link;
    QString m_productName;
    QString m_userId;
    int m_timeZoneOffset = 0;
    QDateTime m_watchTime;
    Corvid::Nullable<int> m_timeFormat;
};

} // namespace Activity
} // namespace Corvid
