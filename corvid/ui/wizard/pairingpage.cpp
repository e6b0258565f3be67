/*
 * Holds the details of the pairing in progress and draws them with a picture and an arrow
 * animation. setPairingInfo has to run before the page is entered, because initializePage chooses
 * the picture from the stored model. The arrow is built on the first visit and kept for later
 * ones.
 */
#include "corvid/ui/wizard/pairingpage.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/uitext.h"

#include <QImageReader>
#include <QLabel>
#include <QMovie>

PairingPage::PairingPage(QWizard* parent, int linkType, int topOffset) : WizardPage(parent, linkType, topOffset) {
    AppLog::write(0, QStringLiteral(" *** PairingPage - constructor"));
}

void PairingPage::setPairingInfo(const QString& sid, const QString& identifier, const QString& address,
                                 const QString& model) {
    setHeader(uiText(31));
    textLabel()->setText(uiText(32).arg(sid, identifier));
    textLabel()->show();
    m_sid = sid;
    m_identifier = identifier;
    m_address = address;
    m_model = model;
}

void PairingPage::initializePage() {
    textLabel()->show();
    setPicture(Corvid::PAGE_PAIRING, m_model);
    pictureLabel()->move(200, 0);
    if (m_arrowMovie)
        return;
    m_arrowMovie = new QMovie(QStringLiteral(":/images/arrow_anim.gif"), QByteArray(), contentArea());
    if (!m_arrowMovie->isValid())
        m_arrowMovie->setFileName(QStringLiteral(":/images/arrow_anim.png"));
    // The speed is a percentage: at 40 a frame meant for 100 ms stays for 250 ms.
    m_arrowMovie->setSpeed(40);
    m_arrowLabel = new QLabel(contentArea());
    m_arrowLabel->move(160, 250);
    QSize size = QImageReader(QStringLiteral(":/images/arrow_anim.gif")).size();
    // Without the animation its still picture gives the size.
    if (!size.isValid())
        size = QImageReader(m_arrowMovie->fileName()).size();
    if (size.isValid())
        m_arrowLabel->resize(size);
    m_arrowLabel->setMovie(m_arrowMovie);
    m_arrowMovie->start();
}

// The header and text keep their last wording until setPairingInfo runs again.
void PairingPage::cleanupPage() {
    m_sid.clear();
    m_identifier.clear();
    m_address.clear();
    QWizardPage::cleanupPage();
}
