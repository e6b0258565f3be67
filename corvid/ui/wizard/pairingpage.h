// Page 4 of the wizard (Grommet units only): shows the pairing identifier
// that the user accepts on the training computer while the pairing runs.
#pragma once

#include "corvid/ui/wizard/wizardpage.h"

class QMovie;

class PairingPage : public WizardPage {
    Q_OBJECT
public:
    PairingPage(QWizard* parent, int linkType, int topOffset);

    void initializePage() override;
    // Leaving backwards forgets the pairing but keeps the model, so the
    // picture stays.
    void cleanupPage() override;
    int nextId() const override { return Corvid::PAGE_AUTHORIZATION; }

    void setPairingInfo(const QString& sid, const QString& identifier, const QString& address,
                        const QString& model);
    QString sid() const { return m_sid; }
    QString identifier() const { return m_identifier; }
    QString address() const { return m_address; }
    QString model() const { return m_model; }
    QLabel* arrowLabel() const { return m_arrowLabel; }

private:
    QMovie* m_arrowMovie = nullptr;
    QLabel* m_arrowLabel = nullptr;
    QString m_sid;
    QString m_identifier;
    QString m_address;
    QString m_model;
};
