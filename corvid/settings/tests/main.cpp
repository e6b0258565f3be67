// The settings tests run under a widget application (the page views are
// widgets), in a home of their own, with the application log open so that
// they can read what the models log.
#include "corvid/ground/applog.h"
#include "corvid/ground/tests/offscreenleaks.h"
#include "corvid/ground/tests/temporaryhome.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

namespace {
QString settingsLogPathValue;
}

QString settingsTestLogPath() {
    return settingsLogPathValue;
}

int main(int argc, char** argv) {
    CorvidTests::useTemporaryHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    settingsLogPathValue = AppLog::open(QStringLiteral("_settingslog.txt"), QStringLiteral("distribution"),
                 QStringLiteral("2.8.1.2019"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
