// Page 2 of the wizard: asks the user to activate the training computer and
// decides, from the units in range and the connected ones, how the wizard
// goes on: to the device list, to a synchronisation, or to the training
// computer's settings.
#pragma once

#include "corvid/ui/wizard/wizardpage.h"

class ConnectionModel;
class DescriptionModel;
class HRMLocal;

class ActivateTrainingComputerPage : public WizardPage {
    Q_OBJECT
public:
    ActivateTrainingComputerPage(QWizard* parent, int linkType, int topOffset,
                                 DescriptionModel* availableDevices, ConnectionModel* connectedDevices);

    // Also run again whenever the wizard changes the pages' link type.
    void initializePage() override;
    // QWizard asks this again and again while the page is shown; the
    // answer is worked out each time, but the page acts on it (a
    // synchronisation, the settings or the next page) once per visit and
    // transfer unit, so one training computer never gets two runs.
    bool isComplete() const override;
    int nextId() const override;

    void setSelectedAction(int action) { m_selectedAction = action; }
    int selectedAction() const { return m_selectedAction; }

signals:
    void SIGNAL_addAndRunNewCorvidProcess(HRMLocal* hrmLocal);
    void SIGNAL_showWristUnitSettings(HRMLocal* hrmLocal);

private:
    DescriptionModel* m_availableDevices;
    ConnectionModel* m_connectedDevices;
    int m_selectedAction = 0;
    mutable int m_actedOnVisit = -1;
    mutable int m_actedLinkType = -1;
};
