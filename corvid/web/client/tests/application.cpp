// The Qt application object that network access and timers need, and the
// home of the settings store and the log, made once before the first test
// of this program.
#include "corvid/ground/tests/temporaryhome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        CorvidTests::useTemporaryHome();
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "corvid_web_client_tests";
            static char* argv[] = {name, nullptr};
            m_app = new QCoreApplication(argc, argv);
        }
    }
    void TearDown() override {
        delete m_app;
        m_app = nullptr;
    }

private:
    QCoreApplication* m_app = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment());

} // namespace
