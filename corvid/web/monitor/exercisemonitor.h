// The exercise monitor: sends the headers of the training computer's
// exercises in a check and uploads exercises in a save; both are answered
// by a list of exercise headers.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/records.h"

#include <QDomDocument>
#include <QList>
#include <QString>

class DataTransferProvider;

namespace Corvid {
namespace Exercise {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void load(QList<Corvid::Object::Exercises::ExerciseHeader> headers) = 0;
    virtual void save(QList<Corvid::Object::Exercises::Exercise> exercises) = 0;

signals:
    void SIGNAL_loadExerciseHeadersReady(
        QList<Corvid::Object::Exercises::ExerciseHeader> localExerciseHeaders);
    void SIGNAL_saveExercisesReady(
        QList<Corvid::Object::Exercises::ExerciseHeader> localExerciseHeaders);
    // A save failed after it went out: the service may hold its exercises.
    // With a receiver, a save ends so instead of failing the run.
    void SIGNAL_saveExercisesUncertain();

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName,
                const QString& checkRequestName, const QString& checkResponseName,
                const QString& saveRequestName, const QString& saveResponseName);

    void setProvider(DataTransferProvider* provider) override;
    void load(QList<Corvid::Object::Exercises::ExerciseHeader> headers) override;
    // Sends at once.
    void save(QList<Corvid::Object::Exercises::Exercise> exercises) override;

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    void SLOT_processUncertain(QString pendingRequestName);

private:
    Corvid::Monitor::SoapLink m_link;
};

} // namespace Exercise
} // namespace Corvid
