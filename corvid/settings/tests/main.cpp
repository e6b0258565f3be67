// The settings tests run under a widget application (the page views are
// widgets), in a home of their own, with the application log open so that
// they can read what the models log.
#include "corvid/ground/applog.h"
#include "corvid/ground/tests/temporaryhome.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

// The offscreen platform of Qt 5.15 never frees its screen (the screen
// object and what it holds stay reachable only from one another at exit);
// the leak checker of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:libqoffscreen.so\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n";
}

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
