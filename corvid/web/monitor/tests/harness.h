// What the monitor tests share: a provider whose posts go nowhere (a closed
// loopback port; the test never runs the event loop while one is pending),
// the body and names of what a monitor posted, replies handed to the
// monitor the way the provider hands them on, and a phase double that
// records the signals it is connected to.
#pragma once

#include "corvid/ground/states.h"
#include "corvid/web/objects/header.h"
#include "corvid/web/objects/records.h"
#include "corvid/web/soap/datatransferprovider.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace MonitorTests {

// Stands in for a sync phase: connects to a monitor's signals by
// signature, as the phases do, and records each emission by its name.
class PhaseDouble : public QObject {
    Q_OBJECT
public:
    // Connects one signal of the monitor, given as SIGNAL(...).
    void listen(QObject* monitor, const char* signal);

    QStringList received;
    Corvid::SyncPhaseState state = Corvid::PHASE_RUNNING;
    QString message;
    Corvid::Object::ClientData clientData;
    QList<Corvid::Object::Activity::ActivityRecord> records;
    QList<Corvid::Object::Exercises::ExerciseHeader> headers;
    // Runs inside every recorded emission, after the recording (the phase's
    // own reaction, which may throw).
    std::function<void()> reaction;

public slots:
    void onSignal();
    void onClientData(Corvid::Object::ClientData data);
    void onStateAndText(Corvid::SyncPhaseState state, QString message);
    void onRecords(QList<Corvid::Object::Activity::ActivityRecord> records);
    void onHeaders(QList<Corvid::Object::Exercises::ExerciseHeader> headers);

private:
    void record();
};

class MonitorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The root element of the body the provider posted last.
    QDomElement postedBody() const;
    // The request names posted since the test began, in order.
    QStringList postedNames() const;
    // The application log written since the test began.
    QString logSince() const;
    // A reply as the provider passes it on: the first element of the SOAP
    // body, under the name of the request it answers.
    void reply(const QString& requestName, const QString& xml);

    std::unique_ptr<DataTransferProvider> provider;
    static QString ns;

private:
    qint64 m_logStart = 0;
};

} // namespace MonitorTests
