/*
 * Hosts the settings window in a fixed-size frame and passes the connection events of the unit's
 * handle on to the window's controller. SLOT_updateDeviceView() builds the controller and the
 * window and then hands over the first handle; later handles arrive through the connected and
 * online slots, which share takeDevice(). Closing runs from closeFor() through the controller's
 * question and closeApplication() to SLOT_closeWristUnitSettingsDialog(), which gives the handle's
 * use back before it emits SIGNAL_close().
 */
#include "corvid/settings/window/wristunitsettingsframe.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/window/configwidget.h"
#include "corvid/settings/window/configwidgetcontroller.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "corvid/ui/transferunitimage.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/monitor/description.h"
#include "liborvo/system/exception.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

namespace {

// The size holds until SLOT_updateDeviceView() replaces it with that of the finished window.
constexpr int kWristFrameWidth = 662;
constexpr int kWristFrameHeight = 531;

// Tells the unit that the window works with it, or that it is done; a unit
// that is going or not mounted refuses, which changes nothing here.
void wristFrameTell(const Orvo::Monitor::Abstract& monitor, bool working) {
    try {
        if (working)
            monitor.synchronizing();
        else
            monitor.synchronized();
    } catch (const Orvo::Exception::Abstract& e) {
        AppLog::writeTrainingComputer(1, QStringLiteral("Settings window could not mark the unit: %1")
                                             .arg(QString::fromLatin1(e.name())));
    }
}

} // namespace

WristUnitSettingsFrame::WristUnitSettingsFrame(HRMLocal* hrm, int linkType, QWidget* parent)
    : QFrame(parent), m_linkType(linkType), m_hrm(hrm) {
    setObjectName(QStringLiteral("SettingsFrame"));
    // m_hrm is a raw pointer; this share keeps its object alive while the frame stores it.
    if (hrm)
        m_hrmShare = hrm->sharedFromThis();
    buildFrame();
    setWindowModality(Qt::NonModal);
    // Without a handle the constructor builds neither controller nor window, and closeFor() then
    // closes without a question.
    if (hrm)
        SLOT_updateDeviceView();
}

WristUnitSettingsFrame::~WristUnitSettingsFrame() {
    // The pages go with the widget before their controllers.
    delete m_configWidget;
    delete m_controller;
    // A frame that goes without closing lets the handle go all the same,
    // so that the device's invalidation never waits for it.
    releaseDevice();
}

void WristUnitSettingsFrame::buildFrame() {
    auto* layout = new QGridLayout(this);
    // The window inside is as large as the frame itself: a margin around it
    // would push its right and bottom edges (the export button among them)
    // out of the frame.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_backgroundLabel = new QLabel(this);
    m_backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));
    showBackground(QString());
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("container"));
    // Both widgets take the same grid cell, so the container, created second, lies over the
    // background picture.
    layout->addWidget(m_backgroundLabel, 0, 0);
    layout->addWidget(m_container, 0, 0);
    for (QWidget* widget : {static_cast<QWidget*>(this), m_container, static_cast<QWidget*>(m_backgroundLabel)})
        widget->setFixedSize(kWristFrameWidth, kWristFrameHeight);
    emit SIGNAL_sizeChanged();
    m_tcInfo = new TrainingComputerInfo(AppSettings::serviceMode(), this, 0);
}

void WristUnitSettingsFrame::showBackground(const QString& modelName) {
    if (!modelName.isEmpty()) {
        const QString wanted = QStringLiteral(":/images/bg_%0.png").arg(modelName.toLower());
        // A model name "ABC" asks for ":/images/bg_abc.png". If that very path comes back, the
        // picture is aligned left; a different path means a substitute picture, which is aligned
        // right.
        m_backgroundPath = transferUnitImagePath(m_linkType, wanted, 0);
        m_backgroundLabel->setAlignment(m_backgroundPath == wanted ? Qt::AlignLeft | Qt::AlignTop
                                                                   : Qt::AlignRight | Qt::AlignTop);
    } else {
        m_backgroundPath = transferUnitImagePath(m_linkType, QString(), 0);
        m_backgroundLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    m_backgroundLabel->setPixmap(QPixmap(m_backgroundPath));
}

void WristUnitSettingsFrame::SLOT_updateDeviceView() {
    // Taking the application's sheet off and putting the same one back makes Qt apply it to the
    // widgets afresh.
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(QString());
    qApp->setStyleSheet(sheet);

    m_controller = new ConfigWidgetController();
    m_controller->channelConnected(static_cast<CorvidGlobals::LinkType::Type>(m_linkType));
    m_configWidget = new ConfigWidget(m_container);
    m_configWidget->setController(m_controller);

    connect(m_controller, SIGNAL(setupIcon(QPixmap)), this, SIGNAL(SIGNAL_setIcon(QPixmap)));
    connect(m_controller, SIGNAL(setupTitle(QString)), this, SIGNAL(SIGNAL_setTitle(QString)));
    connect(m_controller, SIGNAL(tryToReestablishConnection()), this, SLOT(SLOT_tryToReestablishConnection()));
    connect(this, SIGNAL(SIGNAL_reEstablishingConnectionFailed()), m_controller,
            SLOT(reEstablishingConnnectionFailed()));
    // Queued, so that the close runs from the event loop and not in the middle of the controller's
    // code. Should closeApplication() emit this before it answers false, closeFor() still disables
    // the dialog first and the slot enables it afterwards.
    connect(m_controller, SIGNAL(readyForClosing()), this, SLOT(SLOT_closeWristUnitSettingsDialog()),
            Qt::QueuedConnection);
    connect(m_controller, SIGNAL(closeAbandoned()), this, SIGNAL(SIGNAL_closeAbandoned()));

    m_configWidget->show();
    m_configWidget->setStyleSheet(QString::fromUtf8(Tools::loadStyleSheet(QStringLiteral("stylesheet"))));
    // Read only now, because showing and styling the window can both change its size.
    const QSize size = m_configWidget->size();
    for (QWidget* widget :
         {static_cast<QWidget*>(this), m_container, static_cast<QWidget*>(m_backgroundLabel)})
        widget->setFixedSize(size);
    emit SIGNAL_sizeChanged();

    showBackground(m_hrm ? m_hrm->model() : QString());
    // Comes after the connections, so that signals the controller emits while it binds the unit
    // reach the frame.
    SLOT_deviceConnected(m_hrm);
}

// When the same handle and monitor are announced twice, the first call marks and reserves and the
// second does neither, so one release() is enough.
void WristUnitSettingsFrame::takeDevice(HRMLocal* hrm) {
    if (hrm != m_hrm) {
        m_hrm = hrm;
        m_hrmShare = hrm ? hrm->sharedFromThis() : QSharedPointer<HRMLocal>();
    }
    if (!hrm)
        return;
    // Each notification used to mark the unit again while the window
    // unmarked it once, so the service kept it marked after the window
    // had gone: one mark at most is held, as one use is.
    Orvo::Monitor::Abstract* monitor = hrm->monitor();
    if (monitor && monitor != m_marked) {
        wristFrameTell(*monitor, true);
        m_marked = monitor;
    }
    // Likewise each used to take a use of its own while the frame let go
    // of one only, so the unit's invalidation waited for ever.
    if (m_reserved == hrm)
        return;
    releaseDevice();
    hrm->reserve();
    m_reserved = hrm;
}

void WristUnitSettingsFrame::showDevice() {
    if (!m_hrm)
        return;
    // The address outlives the handle here: SLOT_disconnected() compares against it and a
    // reconnection attempt is made with it.
    m_address = m_hrm->address();
    m_touchedTime = m_hrm->touched();
    m_tcInfo->SLOT_tcConnected(m_hrm->model(), m_hrm->label(), m_hrm->unitIdentifier());
    m_tcInfo->show();
}

void WristUnitSettingsFrame::releaseDevice() {
    if (!m_reserved)
        return;
    // The member is cleared before release() is called, so a call that returns here meanwhile
    // finds nothing to give back. Closing, detaching and the destructor may therefore all call
    // this in turn.
    HRMLocal* held = m_reserved;
    m_reserved = nullptr;
    held->release();
}

void WristUnitSettingsFrame::SLOT_deviceConnected(HRMLocal* hrm) {
    takeDevice(hrm);
    if (!m_hrm)
        return;
    // The type is worked out from the handle's address and model for each connection, not taken
    // from m_linkType, which was fixed at construction.
    const auto type = CorvidGlobals::LinkType::of(!m_hrm->address().isEmpty(), m_hrm->model());
    if (m_controller)
        m_controller->deviceConnected(m_hrm->monitor(), type, m_hrm->unitIdentifier());
    showDevice();
}

void WristUnitSettingsFrame::SLOT_online(HRMLocal* hrm) {
    takeDevice(hrm);
    // Unlike SLOT_deviceConnected(), this hands the controller no monitor, link type or
    // identifier.
    if (m_controller)
        m_controller->deviceOnline();
    showDevice();
}

// The handle and its use are kept while the unit is offline, so SLOT_online() with the same handle
// reserves nothing new.
void WristUnitSettingsFrame::SLOT_offline() {
    if (m_controller)
        m_controller->deviceOffline();
    m_tcInfo->SLOT_tcDisconnected();
}

void WristUnitSettingsFrame::SLOT_channelOpen(const Orvo::Monitor::Channel* channel) {
    if (m_controller && channel)
        m_controller->channelConnected(static_cast<CorvidGlobals::LinkType::Type>(
            Common::linkTypeFromName(QString::fromStdU16String(channel->trademark()))));
}

void WristUnitSettingsFrame::SLOT_channelClosed(const Orvo::Monitor::Channel* channel) {
    // The trademark must be mapped as in SLOT_channelOpen(), or the type removed would not be the
    // one added there.
    if (m_controller && channel)
        m_controller->channelDisconnected(static_cast<CorvidGlobals::LinkType::Type>(
            Common::linkTypeFromName(QString::fromStdU16String(channel->trademark()))));
}

void WristUnitSettingsFrame::SLOT_disconnected(HRMLocal* hrm) {
    // A null handle leaves no unit to unbind and counts as a failed reconnection, provided a unit
    // with an address was shown before.
    if (!hrm) {
        if (!m_address.isEmpty())
            SLOT_reEstablishingConnectionFailed(m_address);
        return;
    }
    // Units are told apart by address, not by pointer, so another handle object with the same
    // address still counts as this unit.
    if (hrm->address() != m_address)
        return;
    if (m_controller)
        m_controller->deviceDisconnected(hrm->monitor());
    if (m_hrm && m_reserved == m_hrm)
        releaseDevice();
    m_tcInfo->SLOT_tcDisconnected();
}

void WristUnitSettingsFrame::SLOT_tryToReestablishConnection() { emit SIGNAL_tryToReestablishConnection(m_address); }

void WristUnitSettingsFrame::SLOT_reEstablishingConnectionFailed(QString) {
    emit SIGNAL_reEstablishingConnectionFailed();
}

void WristUnitSettingsFrame::SLOT_synchronized() {
    // Only the monitor that takeDevice() marked is unmarked, and only while connected. Clearing
    // m_marked afterwards lets a later notification mark it again.
    if (m_hrm && m_hrm->monitor() && m_hrm->connected() && m_hrm->monitor() == m_marked) {
        wristFrameTell(*m_hrm->monitor(), false);
        m_marked = nullptr;
    }
}

void WristUnitSettingsFrame::SLOT_rejected() { requestClose(); }

bool WristUnitSettingsFrame::requestClose() { return closeFor(false); }

bool WristUnitSettingsFrame::requestExit() { return closeFor(true); }

// True means that the window closes now or once a save has succeeded; false means that it stays.
// After Yes, mayClose() answers false but isClosePending() is true, so the result is true; after
// Cancel both are false, and so is the result.
bool WristUnitSettingsFrame::closeFor(bool exiting) {
    if (!m_controller) {
        SLOT_closeWristUnitSettingsDialog();
        return true;
    }
    // Unsaved changes are asked about first; a save for closing ends in
    // the controller's own closeApplication().
    if (!m_controller->mayClose(exiting))
        return m_controller->isClosePending();
    // False means that closing is not finished yet: the dialog takes no input until
    // readyForClosing() leads to the slot that enables it again.
    if (!m_controller->closeApplication()) {
        if (QWidget* dialog = parentWidget())
            dialog->setEnabled(false);
    }
    return true;
}

void WristUnitSettingsFrame::SLOT_closeWristUnitSettingsDialog() {
    if (QWidget* dialog = parentWidget())
        dialog->setEnabled(true);
    // The use is given back first, so directly connected receivers of SIGNAL_close() find the
    // handle already released.
    releaseDevice();
    emit SIGNAL_close();
}

// Only the use is given back; m_hrm and its share stay, so a later notification for the same
// handle reserves it again.
void WristUnitSettingsFrame::SLOT_detachHRM() { releaseDevice(); }

ConfigWidget* WristUnitSettingsFrame::configWidget() const { return m_configWidget; }
