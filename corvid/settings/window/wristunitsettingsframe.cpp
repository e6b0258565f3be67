#include "corvid/settings/window/wristunitsettingsframe.h"

#include "corvid/core/hrmlocal.h"

WristUnitSettingsFrame::WristUnitSettingsFrame(HRMLocal* device, int linkType, QWidget* window)
    : QFrame(window), m_linkType(linkType) {
    setObjectName(QStringLiteral("WristUnitSettingsFrame"));
    if (device) {
        m_address = device->address();
        m_touchedTime = device->touched();
    }
}

void WristUnitSettingsFrame::SLOT_synchronized() {}

void WristUnitSettingsFrame::SLOT_deviceConnected(HRMLocal*) {}

void WristUnitSettingsFrame::SLOT_online(HRMLocal*) {}

void WristUnitSettingsFrame::SLOT_channelOpen(const Orvo::Monitor::Channel*) {}

void WristUnitSettingsFrame::SLOT_channelClosed(const Orvo::Monitor::Channel*) {}

void WristUnitSettingsFrame::SLOT_disconnected(HRMLocal*) {}

void WristUnitSettingsFrame::SLOT_offline() {}

void WristUnitSettingsFrame::SLOT_reEstablishingConnectionFailed(QString) {}
