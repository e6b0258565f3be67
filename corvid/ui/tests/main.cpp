// The window tests run in a QApplication on the offscreen platform (an
// 800 x 600 primary screen), with a settings store of their own and the
// program's resources registered.
#include "corvid/ground/tests/temporaryhome.h"
#include "corvid/ui/resources.h"

#include <QApplication>

#include <gtest/gtest.h>

// The offscreen platform of Qt 5.15 never frees its screen (the screen
// object and what it holds stay reachable only from one another at exit);
// the leak checker of the sanitizer build is told so. Leaks of our own
// objects are still reported from where they were made.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:libqoffscreen.so\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CorvidTests::useTemporaryHome();
    QApplication app(argc, argv);
    initCorvidResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
