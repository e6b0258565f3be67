// The sync engine's tests run under an application object, so that the
// network replies of the web run have an event loop to arrive in, and in a
// home of their own.
#include "corvid/ground/tests/freedmemoryfill.h"
#include "corvid/ground/tests/temporaryhome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    CorvidTests::useTemporaryHome();
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // Objects that the last tests handed to deleteLater go before the
    // application object does, which would drop them undeleted; deleting
    // some hands on more.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return failed;
}
