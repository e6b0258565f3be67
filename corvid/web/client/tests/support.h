// What the web client's tests share: the test web service started on a
// port of its own with the client's settings pointing at it and trusting
// its authority, the application log of the test's own home, and waiting
// on the event loop for a condition.
#pragma once

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/web/soap/common.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/soap-server/server.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace ClientTests {

extern const QString email;
extern const QString password;
extern const QString ns;

const Transform::Types& model();

// The answer element `name` holding `children`, in the service namespace
// `ns` as the requests are written in.
QByteArray serviceAnswer(const QByteArray& name, const QByteArray& children = QByteArray());

// Runs the event loop until the condition holds or the deadline passes.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The application log written since the test began.
    QString log() const;

    SoapServer::Server server;
    QString logPath;
    qint64 logStart = 0;
};

} // namespace ClientTests
