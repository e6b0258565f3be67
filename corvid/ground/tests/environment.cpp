// What every test of the application core runs in: a home of its own, the
// Qt application object that translators need, and the compiled-in
// translation files.
#include "corvid/ground/tests/temporaryhome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

static void registerCoreTestResources() {
    Q_INIT_RESOURCE(corvid_translations);
}

namespace {

class CoreTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        CorvidTests::useTemporaryHome();
        registerCoreTestResources();
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "corvid_core_tests";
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

[[maybe_unused]] ::testing::Environment* const coreTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreTestEnvironment());

} // namespace
