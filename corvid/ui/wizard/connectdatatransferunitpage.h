// Page 1 of the wizard: asks for a data transfer unit and moves on by
// itself as soon as it is shown with one present.
#pragma once

#include "corvid/ui/wizard/wizardpage.h"

class ConnectDataTransferUnitPage : public WizardPage {
    Q_OBJECT
public:
    ConnectDataTransferUnitPage(QWizard* parent, int linkType, int topOffset);

    // QWizard asks this whenever it updates its buttons; the page asks to
    // move on once per visit.
    bool isComplete() const override;
    int nextId() const override { return Corvid::PAGE_ACTIVATE; }

private:
    mutable int m_movedOnVisit = -1;
};
