// The content of the training-computer settings window as the main
// controller sees it: which unit it edits, the unit's touched time when the
// window opened, and the presence reports the controller passes on. The
// frame holds no pages yet.
#pragma once

#include <QDateTime>
#include <QFrame>
#include <QString>

class HRMLocal;

namespace Orvo {
namespace Monitor {
class Channel;
}
} // namespace Orvo

class WristUnitSettingsFrame : public QFrame {
    Q_OBJECT
public:
    WristUnitSettingsFrame(HRMLocal* device, int linkType, QWidget* window);

    // The edited unit's address text; empty for a unit without one.
    QString address() const { return m_address; }
    // The unit's touched time as the frame recorded it.
    QDateTime touchedTime() const { return m_touchedTime; }
    int linkType() const { return m_linkType; }

signals:
    void SIGNAL_tryToReestablishConnection(QString wristUnitAddress);

public slots:
    void SLOT_synchronized();
    void SLOT_deviceConnected(HRMLocal* device);
    void SLOT_online(HRMLocal* device);
    void SLOT_channelOpen(const Orvo::Monitor::Channel* channel);
    void SLOT_channelClosed(const Orvo::Monitor::Channel* channel);
    void SLOT_disconnected(HRMLocal* device);
    void SLOT_offline();
    void SLOT_reEstablishingConnectionFailed(QString wristUnitAddress);

private:
    QString m_address;
    QDateTime m_touchedTime;
    int m_linkType = 0;
};
