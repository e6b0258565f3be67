// Page 0 of the wizard: the user chooses between synchronising and the
// training computer's settings (the activity service offers only the
// first).
#pragma once

#include "corvid/ui/wizard/wizardpage.h"

class QLabel;
class QToolButton;

class WelcomePage : public WizardPage {
    Q_OBJECT
public:
    WelcomePage(QWizard* parent, int linkType, int topOffset);

    void initializePage() override;
    int nextId() const override { return Corvid::PAGE_CONNECT_DTU; }

    QToolButton* syncButton() const { return m_syncButton; }
    // Null in the activity service.
    QToolButton* settingsButton() const { return m_settingsButton; }

signals:
    void SIGNAL_setWelcomeSelection(Corvid::CVSelectedAction::Selection selection);

private slots:
    void SLOT_syncSelected();
    void SLOT_tcSettingsSelected();

private:
    QToolButton* makeChoiceButton(const QString& caption, const QString& icon, int iconHeight);

    QToolButton* m_syncButton = nullptr;
    QToolButton* m_settingsButton = nullptr;
};
