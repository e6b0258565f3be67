// The test phase: uploads the fitness and relaxation test results a unit
// stores to the web service, leaving out those the web already holds (same
// time, with an id of its own).
#pragma once

#include "corvid/sync/syncphase.h"
#include "corvid/web/objects/records.h"

#include <QList>

#include <vector>

namespace Corvid {
namespace Tests {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace Aptrix {
class Test;
}
namespace Calmur {
class Test;
}
} // namespace Orvo

class TestSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    TestSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 6);
    ~TestSyncPhase() override;

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

    // One web test per device result, relaxation results first; a null
    // collection adds nothing. The caller owns the list and its tests.
    static QList<Corvid::Object::Tests::Test*>*
    convertTests(const std::vector<Orvo::Aptrix::Test>* aptrixResults,
                 const std::vector<Orvo::Calmur::Test>* calmurResults);
    // Leaves in the upload list the device's tests the web does not hold.
    bool synchronize();

public slots:
    void SLOT_loadTestsReady();
    void SLOT_saveTestsReady();
    // The save went out and got no reply of its own: the service is asked
    // again which tests it holds before the rest is sent, unless the reply
    // did not come in time, which ends the run (the next run's check asks).
    void SLOT_saveTestsUncertain();

protected:
    HRMLocal* _hrmLocal = nullptr;
    HRMWeb* _hrmWeb = nullptr;
    Corvid::Tests::Monitor* _remote = nullptr;
    // The web's tests after a check, then the device's tests to upload.
    QList<Corvid::Object::Tests::Test*> _uploadTests;
    // Owned by the phase.
    QList<Corvid::Object::Tests::Test*> _deviceTests;
    // Whether the check after a save without reply was made (a second
    // such save ends the run).
    bool _checkedAgain = false;
};
