/*
 * Fills the welcome page each time the wizard initialises it and turns a click on one of its large
 * buttons into two signals for the wizard. The texts and the picture are set on each call, while
 * the buttons are built on the first and kept. Both click slots report the choice before they ask
 * for the next page, so a directly connected wizard knows the action by the time it moves on.
 */
#include "corvid/ui/wizard/welcomepage.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/ui/tools.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

WelcomePage::WelcomePage(QWizard* parent, int linkType, int topOffset)
    : WizardPage(parent, linkType, topOffset) {}

QToolButton* WelcomePage::makeChoiceButton(const QString& caption, const QString& icon,
                                           int iconHeight) {
    auto* button = new QToolButton(contentArea());
    button->setText(caption);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The width follows from the height by the picture's proportions. The icon size is then set to
    // the result, because the button would otherwise draw the icon at the style's smaller default.
    const QPixmap picture = QPixmap(icon).scaledToHeight(iconHeight, Qt::SmoothTransformation);
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size());
    button->setStyleSheet(
        QString::fromUtf8(Tools::loadStyleSheet(QStringLiteral(":/style/corvid_basicpushbutton.css")) +
                          Tools::loadStyleSheet(QStringLiteral(":/style/corvid_bigpushbutton.css"))));
    QFont font = Tools::textFont(1);
    font.setPixelSize(font.pixelSize() - 2);
    button->setFont(font);
    return button;
}

void WelcomePage::initializePage() {
    textLabel()->show();
    setHeader(uiText(79));
    headerLabel()->setStyleSheet(headerLabel()->styleSheet() + QStringLiteral(" color: rgb(170, 0, 0); "));
    textLabel()->setText(QStringLiteral("<p>") +
                         uiText(80).replace(QStringLiteral("%0"), AppSettings::loginToUrl().host()) +
                         QStringLiteral("</p>"));
    setPicture(Corvid::PAGE_WELCOME, QString());

    const bool activity = AppSettings::serviceMode() == 1;
    // The null check keeps a second call from stacking another button in the same grid cell.
    if (!m_syncButton) {
        m_syncButton = activity
                           ? makeChoiceButton(uiText(177), QStringLiteral(":/images/synchronize_hrm_stridewell.png"), 140)
                           : makeChoiceButton(uiText(177), QStringLiteral(":/images/synchronize_hrm_cmrk.png"), 120);
        m_syncButton->setMaximumWidth(200);
        connect(m_syncButton, &QToolButton::clicked, this, &WelcomePage::SLOT_syncSelected);
        // A column span of -1 reaches the grid's right edge: the only button takes the whole row,
        // otherwise column 1 stays free for the settings button.
        gridLayout()->addWidget(m_syncButton, 2, 0, 1, activity ? -1 : 1);
    }
    // This check also guards the note below, which is created only together with the button.
    if (!m_settingsButton && !activity) {
        m_settingsButton =
            makeChoiceButton(uiText(182), QStringLiteral(":/images/heart_rate_monitor.png"), 120);
        connect(m_settingsButton, &QToolButton::clicked, this, &WelcomePage::SLOT_tcSettingsSelected);
        gridLayout()->addWidget(m_settingsButton, 2, 1);
        auto* note = new QLabel(uiText(52), contentArea());
        note->setStyleSheet(QStringLiteral("color: #999;"));
        note->setContentsMargins(5, 0, 0, 0);
        note->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        note->setWordWrap(true);
        note->setFont(Tools::textFont(2));
        gridLayout()->addWidget(note, 3, 0, 1, -1);
    }
}

void WelcomePage::SLOT_syncSelected() {
    emit SIGNAL_setWelcomeSelection(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    emit SIGNAL_nextPage();
}

void WelcomePage::SLOT_tcSettingsSelected() {
    emit SIGNAL_setWelcomeSelection(Corvid::CVSelectedAction::SELECTED_TC_SETTINGS);
    emit SIGNAL_nextPage();
}
