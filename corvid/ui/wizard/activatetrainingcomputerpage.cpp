/*
 * Turns the presence of training computers into the wizard's next step. isComplete() counts the
 * rows of the two device models and, besides answering, emits the signal that starts a
 * synchronisation, opens the settings or moves on. nextId() separately names the page that
 * follows, from the link type, the selected action and the service mode.
 */
#include "corvid/ui/wizard/activatetrainingcomputerpage.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/uitext.h"

#include <QLabel>

ActivateTrainingComputerPage::ActivateTrainingComputerPage(QWizard* parent, int linkType, int topOffset,
                                                           DescriptionModel* availableDevices,
                                                           ConnectionModel* connectedDevices)
    : WizardPage(parent, linkType, topOffset), m_availableDevices(availableDevices),
      m_connectedDevices(connectedDevices) {
    // Registering the pointer type by name lets signals that carry it be delivered through queued
    // connections.
    qRegisterMetaType<HRMLocal*>("HRMLocal*");
}

void ActivateTrainingComputerPage::initializePage() {
    setHeader(uiText(87));
    switch (m_linkType) {
    case 2:
        textLabel()->setText(QStringLiteral("<p>") + uiText(85) + QStringLiteral("</p><p>") + uiText(94) +
                             QStringLiteral("</p>"));
        break;
    case 1:
        textLabel()->setText(QStringLiteral("<p>") + uiText(82) + QStringLiteral("</p>"));
        break;
    case 3:
        textLabel()->setText(QStringLiteral("<p>") +
                             uiText(80).replace(QStringLiteral("%0"), AppSettings::loginToUrl().host()) +
                             uiText(86) + QStringLiteral("</p>"));
        break;
    default:
        break;
    }
    setPicture(Corvid::PAGE_ACTIVATE, QString(), true);
    pictureLabel()->move(240, 0);
}

bool ActivateTrainingComputerPage::isComplete() const {
    const int available = m_availableDevices ? m_availableDevices->rowCount() : 0;
    const int connected = m_connectedDevices ? m_connectedDevices->rowCount() : 0;
    AppLog::write(0, QStringLiteral("available devices = %0, connected devices = %1")
                         .arg(available)
                         .arg(connected));
    // Link type 2 is content with a unit in range, the others need a connected one: with 3
    // available and 0 connected, type 2 is ready and type 1 is not.
    const bool ready = (available > 0 && m_linkType == 2) || connected > 0;
    if (!ready)
        return false;
    // isComplete() is const in QWizardPage while the signals are not, hence the cast; the two
    // acted-on fields are mutable for the same reason.
    auto* self = const_cast<ActivateTrainingComputerPage*>(this);
    // Another transfer unit while the page stays is a new decision too.
    const bool act = m_actedOnVisit != visit() || m_actedLinkType != m_linkType;
    if ((m_linkType == 1 || m_linkType == 3) && connected > 0) {
        HRMLocal* hrm = m_connectedDevices->findByLinkType(
            static_cast<CorvidGlobals::LinkType::Type>(m_linkType));
        // Leaving before the visit is marked lets a unit that comes online later still trigger the
        // action on a following call.
        if (!hrm || !hrm->online())
            return false;
        if (act) {
            // Marked before the signal goes out, so a slot that leads back into isComplete() does
            // not emit a second time.
            m_actedOnVisit = visit();
            m_actedLinkType = m_linkType;
            if (m_linkType == 3 && m_selectedAction == Corvid::CVSelectedAction::SELECTED_TC_SETTINGS)
                emit self->SIGNAL_showWristUnitSettings(hrm);
            else
                emit self->SIGNAL_addAndRunNewCorvidProcess(hrm);
        }
        return true;
    }
    // Link types 1 and 3 have returned by now; what remains simply moves to the next page.
    if (act) {
        m_actedOnVisit = visit();
        m_actedLinkType = m_linkType;
        emit self->SIGNAL_nextPage();
    }
    return true;
}

// Type 2 in service mode 1 and type 1 with the settings selected both fall through to the welcome
// page, whereas type 3 goes to the authorization page whatever the action.
int ActivateTrainingComputerPage::nextId() const {
    if (m_linkType == 2 && AppSettings::serviceMode() != 1)
        return Corvid::PAGE_DEVICE_LIST;
    if ((m_linkType == 1 && m_selectedAction != Corvid::CVSelectedAction::SELECTED_TC_SETTINGS) ||
        m_linkType == 3)
        return Corvid::PAGE_AUTHORIZATION;
    return Corvid::PAGE_WELCOME;
}
