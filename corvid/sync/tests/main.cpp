// The sync engine's tests run under an application object, so that the
// network replies of the web run have an event loop to arrive in, and in a
// home of their own.
#include "corvid/core/tests/temporaryhome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    CorvidTests::useTemporaryHome();
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
