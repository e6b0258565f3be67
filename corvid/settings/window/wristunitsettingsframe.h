// The content of a training computer's settings window: hosts the settings
// widget and its controller, passes the device, transfer-unit and online
// notifications on to the controller, shows the model's background picture
// and the info strip, tells the device that a program works with it while
// the window holds it, and keeps one use of its handle meanwhile.
#pragma once

#include "corvid/ground/corvidglobals.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class ConfigWidget;
class ConfigWidgetController;
class HRMLocal;
class QLabel;
class TrainingComputerInfo;

namespace Orvo {
namespace Monitor {
class Abstract;
class Channel;
}
} // namespace Orvo

class WristUnitSettingsFrame : public QFrame {
    Q_OBJECT
public:
    // `hrm` may be null: the frame then hosts no settings widget.
    WristUnitSettingsFrame(HRMLocal* hrm, int linkType, QWidget* parent = nullptr);
    ~WristUnitSettingsFrame() override;

    const QString& address() const { return m_address; }
    const QDateTime& touchedTime() const { return m_touchedTime; }
    int linkType() const { return m_linkType; }

    HRMLocal* hrm() const { return m_hrm; }
    ConfigWidgetController* controller() const { return m_controller; }
    ConfigWidget* configWidget() const;
    QWidget* container() const { return m_container; }
    QLabel* backgroundLabel() const { return m_backgroundLabel; }
    TrainingComputerInfo* infoStrip() const { return m_tcInfo; }
    // The background picture shown, as a resource path.
    const QString& backgroundPath() const { return m_backgroundPath; }
    // Whether the frame holds its use of the handle.
    bool holdsReservation() const { return m_reserved != nullptr; }

    // Closing as the window's own Close does: unsaved changes are asked
    // about, a save of Yes, a load or an export under way ends first. True
    // when the window closes (SIGNAL_close(), now or once that ended),
    // false when it stays (Cancel). A close that waited and will not come
    // after all is told by SIGNAL_closeAbandoned().
    bool requestClose();
    // The same for the program's exit: the question says that the program
    // ends, and while the window waits it says that the program ends once
    // the wait is over.
    bool requestExit();

signals:
    void SIGNAL_sizeChanged();
    void SIGNAL_disableButton(QDialogButtonBox::StandardButton button, bool disable);
    void SIGNAL_setIcon(QPixmap icon);
    void SIGNAL_setTitle(QString title);
    void SIGNAL_close();
    void SIGNAL_closeAbandoned();
    void SIGNAL_tryToReestablishConnection(QString descIdentifier);
    void SIGNAL_reEstablishingConnectionFailed();

public slots:
    void SLOT_rejected();
    void SLOT_closeWristUnitSettingsDialog();
    void SLOT_deviceConnected(HRMLocal* hrm);
    void SLOT_disconnected(HRMLocal* hrm);
    void SLOT_online(HRMLocal* hrm);
    void SLOT_offline();
    void SLOT_updateDeviceView();
    void SLOT_tryToReestablishConnection();
    void SLOT_channelOpen(const Orvo::Monitor::Channel* channel);
    void SLOT_channelClosed(const Orvo::Monitor::Channel* channel);
    void SLOT_reEstablishingConnectionFailed(QString wristUnitAddress);
    void SLOT_detachHRM();
    void SLOT_synchronized();

private:
    bool closeFor(bool exiting);
    void buildFrame();
    void showBackground(const QString& modelName);
    // Takes the handle, tells its device that the window works with it and
    // holds one use of it (one at most, whatever the number of calls).
    void takeDevice(HRMLocal* hrm);
    void showDevice();
    void releaseDevice();

    int m_linkType;
    HRMLocal* m_hrm;
    // Keeps the handle alive after its unit goes, where it is shared.
    QSharedPointer<HRMLocal> m_hrmShare;
    QWidget* m_container = nullptr;
    QLabel* m_backgroundLabel = nullptr;
    QString m_backgroundPath;
    QString m_address;
    QDateTime m_touchedTime;
    TrainingComputerInfo* m_tcInfo = nullptr;
    ConfigWidgetController* m_controller = nullptr;
    QPointer<ConfigWidget> m_configWidget;
    // The handle whose use the frame holds, or none.
    HRMLocal* m_reserved = nullptr;
    // The monitor told that the window works with it and not yet told
    // that it is done, or none; compared only, never used once its unit
    // goes.
    Orvo::Monitor::Abstract* m_marked = nullptr;
};
