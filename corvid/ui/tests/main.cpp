// The window tests run in a QApplication on the offscreen platform (an
// 800 x 600 primary screen), with a settings store of their own and the
// program's resources registered.
#include "corvid/ground/tests/offscreenleaks.h"
#include "corvid/ground/tests/temporaryhome.h"
#include "corvid/ui/resources.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CorvidTests::useTemporaryHome();
    QApplication app(argc, argv);
    initCorvidResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
