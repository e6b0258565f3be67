// The base of every wizard page: the page picture on the left, chosen for
// the training computer model and the data transfer unit, a header and a
// text on the right over a grid for the page's own widgets, and the
// signals through which a page asks the wizard for something (the page
// never calls the wizard itself).
#pragma once

#include "corvid/ground/states.h"
#include "corvid/ui/wizard/wizardtypes.h"

#include <QString>
#include <QWizard>
#include <QWizardPage>

class QGridLayout;
class QLabel;

class WizardPage : public QWizardPage {
    Q_OBJECT
public:
    // parent: the wizard, whose size at this time sizes the page; topOffset:
    // the top of the wizard's geometry within its window.
    WizardPage(QWizard* parent, int linkType, int topOffset);

    // The picture path a page shows for a model, before the fall-back to
    // the transfer unit: the model name without "Orvo ", in lower case.
    // serviceMode 1 is the activity service.
    static QString picturePath(int pageId, const QString& modelName, int linkType, int serviceMode);
    // The resource path of the picture shown now (while the page is
    // hidden: the one it shows when it comes back).
    QString shownPicture() const { return m_shownPicture; }

    QLabel* pictureLabel() const { return m_pictureLabel; }
    QWidget* contentArea() const { return m_contentArea; }
    QGridLayout* gridLayout() const { return m_gridLayout; }
    QLabel* headerLabel() const { return m_headerLabel; }
    QLabel* textLabel() const { return m_textLabel; }

public slots:
    virtual void setPicture(int pageId, QString modelName, bool rightAligned);
    virtual void setPicture(int pageId, QString modelName);
    virtual void setHeader(QString text);
    virtual void setLinkType(int type);
    virtual int linkType() const;

signals:
    void SIGNAL_nextPage();
    void SIGNAL_wizCommand(Corvid::CVCommand command);
    void SIGNAL_showButton(QWizard::WizardButton button, bool show);
    void SIGNAL_enableButton(QWizard::WizardButton button, bool enable);
    void SIGNAL_focusButton(QWizard::WizardButton button);
    void SIGNAL_stopAndRemoveSyncProcess(QString hrmIdentifier);

protected:
    // QWizard shows the page it switches to and hides the one it leaves, so
    // each show of a hidden page starts a new visit; the wizard window's
    // own showing and hiding does not count.
    void setVisible(bool visible) override;
    // Only a page on screen holds its picture: one the wizard left, and the
    // current one while the window is closed (the wizard starts over, hidden,
    // when a run ends) or minimised, hold none.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    int visit() const { return m_visit; }

    int m_linkType;

private:
    QLabel* m_pictureLabel = nullptr;
    QWidget* m_contentArea = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QLabel* m_headerLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    void loadPicture();

    QString m_shownPicture;
    // What the last setPicture() asked for, loaded when the page is shown.
    QString m_picturePath;
    int m_pictureSide = 0;
    int m_pictureLinkType = 0;
    bool m_hasPicture = false;
    int m_visit = 0;
};
