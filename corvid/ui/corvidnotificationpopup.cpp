/*
 * Builds a message frame with two timers and runs it through a short life. showMessage() starts
 * both timers and shows the frame; one raises the opacity until it is full, the other announces
 * the end of the display time. A click stops both timers, closes the frame and reports itself.
 */
#include "corvid/ui/corvidnotificationpopup.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/tools.h"

#include <QTimer>

CorvidNotificationPopup::CorvidNotificationPopup(QWidget* parent, const QString& title, const QString& message,
                                                 int displayTime)
    : QWidget(parent), m_displayTime(displayTime) {
    CorvidDialog::ButtonMap buttons;
    buttons.insert(4194304, uiText(167));
    const int mode = AppSettings::serviceMode();
    m_frame = new CorvidDialog(title, buttons, false, nullptr, mode, AppSettings::modePrefix(), true);
    // The user keeps working in other windows while the message shows.
    m_frame->setWindowModality(Qt::NonModal);
    m_frame->setContent(new TextFrame(message, m_frame));
    if (mode == 1)
        decorateDialog(m_frame);
    m_frame->setMessageClickable(this, true);
    Tools::placeNearParent(m_frame, nullptr);
    m_frame->setWindowOpacity(0.1);

    m_fadeTimer = new QTimer(this);
    connect(m_fadeTimer, &QTimer::timeout, this, &CorvidNotificationPopup::SLOT_setLessOpaque);
    m_closeTimer = new QTimer(this);
    connect(m_closeTimer, &QTimer::timeout, this, &CorvidNotificationPopup::SIGNAL_msgCloseTimerEnd);
    // Connected after the signal above, so listeners hear of the end first. The timer repeats, so
    // stopping it here keeps the signal to one per showing.
    connect(m_closeTimer, &QTimer::timeout, this, &CorvidNotificationPopup::SLOT_closeTimers);
}

CorvidNotificationPopup::~CorvidNotificationPopup() {
    // The frame was built without a parent, so it has to be deleted here.
    delete m_frame;
}

void CorvidNotificationPopup::showMessage() {
    m_fadeTimer->start(30);
    m_closeTimer->start(m_displayTime);
    m_frame->show();
    m_frame->raise();
}

void CorvidNotificationPopup::SLOT_setLessOpaque() {
    const qreal opacity = m_frame->windowOpacity();
    m_frame->setWindowOpacity(opacity + 0.1);
    // The value tested was read before the raise, so the timer stops one tick after full opacity;
    // from 0.1 that takes about a third of a second.
    if (opacity >= 1.0)
        m_fadeTimer->stop();
}

void CorvidNotificationPopup::SLOT_closeTimers() {
    m_fadeTimer->stop();
    m_closeTimer->stop();
}

void CorvidNotificationPopup::SLOT_msgClicked() {
    // With the timers stopped first, no end-of-display signal follows a click.
    SLOT_closeTimers();
    m_frame->close();
    close();
    emit SIGNAL_clicked(QStringLiteral("popup"));
}

void CorvidNotificationPopup::mousePressEvent(QMouseEvent* /*event*/) {
    SLOT_msgClicked();
}
