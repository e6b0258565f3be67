/*
 * Builds the page that asks for a data transfer unit; once its link type is non-zero, QWizard's
 * completeness query itself triggers the move onward.
 */
#include "corvid/ui/wizard/connectdatatransferunitpage.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/uitext.h"

#include <QLabel>

ConnectDataTransferUnitPage::ConnectDataTransferUnitPage(QWizard* parent, int linkType, int topOffset)
    : WizardPage(parent, linkType, topOffset) {
    AppLog::write(0, QStringLiteral(" *** ConnectDataTransferUnitPage - constructor"));
    setHeader(uiText(34));
    textLabel()->setText(QStringLiteral("<p>") + uiText(35) + QStringLiteral("</p>"));
    setPicture(Corvid::PAGE_CONNECT_DTU, QString(), true);
    pictureLabel()->move(200, 60);
}

bool ConnectDataTransferUnitPage::isComplete() const {
    if (m_linkType == 0)
        return false;
    // The visit number is stored before the emit, so a nested completeness query during the same
    // visit cannot emit again.
    if (m_movedOnVisit != visit()) {
        m_movedOnVisit = visit();
        emit const_cast<ConnectDataTransferUnitPage*>(this)->SIGNAL_nextPage();
    }
    return true;
}
