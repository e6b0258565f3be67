// The tests monitor: sends the training computer's fitness and relaxation
// test results to the web account in a check, answered by a list of tests,
// and in a save.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/records.h"

#include <QDomDocument>
#include <QList>
#include <QString>

class DataTransferProvider;

namespace Corvid {
namespace Tests {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void load(QList<Corvid::Object::Tests::Test*> tests) = 0;
    virtual void save(QList<Corvid::Object::Tests::Test*> tests) = 0;
    virtual QList<Corvid::Object::Tests::Test*> tests() = 0;

signals:
    void SIGNAL_loadTestsReady();
    void SIGNAL_saveTestsReady();
    // A save failed after it went out: the service may hold its tests.
    // With a receiver, a save ends so instead of failing the run.
    void SIGNAL_saveTestsUncertain();

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName,
                const QString& checkRequestName, const QString& checkResponseName,
                const QString& saveRequestName, const QString& saveResponseName);
    // Frees every test that a reply made.
    ~SoapMonitor() override;

    void setProvider(DataTransferProvider* provider) override;
    // The tests stay the caller's.
    void load(QList<Corvid::Object::Tests::Test*> tests) override;
    void save(QList<Corvid::Object::Tests::Test*> tests) override;
    // The tests of the last reply, owned by the monitor and valid while it
    // lives, also after a later reply.
    QList<Corvid::Object::Tests::Test*> tests() override { return m_results; }

signals:
    void testResultsSaving();

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    void SLOT_processUncertain(QString pendingRequestName);
    void doSave();

private:
    // Replaces the results by the reply's tests, which the monitor then owns;
    // false for a reply that is no answer.
    template <typename Response>
    bool takeResults(int operation, const QDomDocument& response);

    Corvid::Monitor::SoapLink m_link;
    QList<Corvid::Object::Tests::Test*> m_results;
    QList<Corvid::Object::Tests::Test*> m_testsToSave;
    // Every test any reply made.
    QList<Corvid::Object::Tests::Test*> m_fromReplies;
};

} // namespace Tests
} // namespace Corvid
