// The exercise target monitor: reads the exercise targets planned on the
// web and reports back which of them were written to the training
// computer.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/exercise.h"

#include <QDomDocument>
#include <QList>
#include <QString>

class DataTransferProvider;

namespace Corvid {
namespace ExerciseTarget {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void readExerciseTargets() = 0;
    // The identifiers of the targets written to the unit, as decimal
    // numbers joined by ",".
    virtual void saveExerciseTargets(const QString& ids) = 0;
    // The targets of the last read reply.
    virtual const QList<Object::Exercises::ExerciseTarget>& exerciseTargets() const = 0;

signals:
    void SIGNAL_readExerciseTargetsReady();
    void SIGNAL_saveExerciseTargetsReady();

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName, const QString& readRequest,
                const QString& readResponse, const QString& saveRequest,
                const QString& saveResponse);

    void setProvider(DataTransferProvider* provider) override;
    void readExerciseTargets() override;
    void saveExerciseTargets(const QString& ids) override;
    const QList<Object::Exercises::ExerciseTarget>& exerciseTargets() const override {
        return m_exerciseTargets;
    }

signals:
    void exerciseTargetsSaving();

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    void doSave();

private:
    enum Operation { Read, Save };

    QString m_ids;
    QList<Object::Exercises::ExerciseTarget> m_exerciseTargets;
    Corvid::Monitor::SoapLink m_link;
};

} // namespace ExerciseTarget
} // namespace Corvid
