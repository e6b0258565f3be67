// The program's entry for what the device service reports: each
// notification of the device library is recorded under one mutex and
// re-emitted as a Qt signal for the GUI thread.
#pragma once

#include "corvid/ground/connection.h"

#include "liborvo/monitor/mounter.h"

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <memory>
#include <mutex>

class HRMLocal;

Q_DECLARE_METATYPE(const Orvo::Monitor::Channel*)
Q_DECLARE_METATYPE(const Orvo::Monitor::Description*)

class Listener : public QObject, public Orvo::Monitor::Mounter {
    Q_OBJECT
public:
    // Connects to the device service on this machine; throws when it is
    // not reachable.
    Listener();
    ~Listener() override;

    void available(const Orvo::Monitor::Channel* channel) override;
    void unavailable(const Orvo::Monitor::Channel* channel) override;
    void appeared(const Orvo::Monitor::Description* description) override;
    void reappeared(const Orvo::Monitor::Description* description) override;
    void disappeared(const Orvo::Monitor::Description* description) override;
    void connected(Orvo::Monitor::Abstract* monitor) override;
    void disconnected(Orvo::Monitor::Abstract* monitor) override;
    void offline(Orvo::Monitor::Abstract* monitor) override;
    void online(Orvo::Monitor::Abstract* monitor) override;

    // Pairs with the unit of the description: sends the session identifier
    // with an empty password and waits (without limit) until the user has
    // answered on the unit. True when the unit accepted; `password` then
    // holds the text the unit will take from now on (empty on a refusal).
    // An empty session identifier is false at once, `password` unchanged.
    // What the library throws passes on. Takes no lock of the listener's.
    bool pair(const Orvo::Monitor::Description& description, const QString& sessionId, QString& password);
    // Proves a pairing made before with the text the unit handed out then;
    // no user action. An empty text is false at once.
    bool authenticateWithPassword(const Orvo::Monitor::Description& description, const QString& password);

    // The notifications take the very pointers these signals carry, so the
    // signals take names of their own.
signals:
    void wuConnected(Connection* conn);
    void wuDisconnected(Connection* conn);
    void descriptionAppeared(const Orvo::Monitor::Description* desc);
    void descriptionDisappeared(const Orvo::Monitor::Description* desc);
    void channelAvailable(const Orvo::Monitor::Channel* channel);
    void channelUnavailable(const Orvo::Monitor::Channel* channel);
    void wuOnline(Connection* conn);
    void wuOffline(Connection* conn);

protected:
    // Keeps what a signal carried alive until every delivery already queued
    // in this object's thread has run, then frees it (also when the listener
    // goes first).
    template <typename Held>
    void retire(Held held) {
        if (held)
            QMetaObject::invokeMethod(
                this, [held]() mutable { held = Held(); }, Qt::QueuedConnection);
    }

    // Held for the whole of every notification, its signals included. A
    // standard one rather than Qt's: the thread checker sees through it.
    std::mutex _mutex;

private:
    QHash<Orvo::Monitor::Abstract*, std::shared_ptr<Connection>> _connections;
};

class ListenerExtension : public Listener {
    Q_OBJECT
public:
    ListenerExtension();
    ~ListenerExtension() override;

    void available(const Orvo::Monitor::Channel* channel) override;
    void unavailable(const Orvo::Monitor::Channel* channel) override;
    void appeared(const Orvo::Monitor::Description* description) override;
    void reappeared(const Orvo::Monitor::Description* description) override;
    void disappeared(const Orvo::Monitor::Description* description) override;
    void connected(Orvo::Monitor::Abstract* monitor) override;
    void disconnected(Orvo::Monitor::Abstract* monitor) override;
    void offline(Orvo::Monitor::Abstract* monitor) override;
    void online(Orvo::Monitor::Abstract* monitor) override;

    // Whether the link to the device service still carries traffic.
    bool connectionAlive() const;

    static bool isChannelSupported(const Orvo::Monitor::Channel& channel);
    static bool isModelSupported(const QString& lowerCaseModel);
    static bool isMonitorSupported(Orvo::Monitor::Abstract& monitor);
    static bool isDescriptionSupported(const Orvo::Monitor::Description& description);
    static bool isIdentifierValid(const QString& lowerCaseModel,
                                  const Orvo::Optional<std::u16string>& identifier);

signals:
    void SIGNAL_connected(HRMLocal* local);
    void SIGNAL_disconnected(HRMLocal* local);
    void SIGNAL_appeared(const Orvo::Monitor::Description* desc);
    void SIGNAL_reappeared(const Orvo::Monitor::Description* desc);
    void SIGNAL_disappeared(const Orvo::Monitor::Description* desc);
    void SIGNAL_available(const Orvo::Monitor::Channel* channel);
    void SIGNAL_unavailable(const Orvo::Monitor::Channel* channel);
    void SIGNAL_unsupportedWristUnitMounted();
    void SIGNAL_uninitializedIdentifier();
    void SIGNAL_deviceAboutToBeDisconnected(HRMLocal* local);
    void SIGNAL_deviceAboutToBeOffline(HRMLocal* local);
    void SIGNAL_touchedChanged(QString address, QDateTime newTouched);
    void SIGNAL_showOfflineWristUnitMessage();
    void SIGNAL_wuOnline(HRMLocal* local);
    void SIGNAL_wuOffline(HRMLocal* local);

private:
    // Makes and enters the handle; what the library throws passes on.
    HRMLocal* createDevice(Orvo::Monitor::Abstract* monitor);

    // The listener's share of each mounted unit's handle.
    QHash<Orvo::Monitor::Abstract*, QSharedPointer<HRMLocal>> _devices;
    // Our own copy of each appeared description, by address text: the
    // library's are const and gone after its notification, while the
    // signals need one object per unit that later reports update.
    QHash<QString, std::shared_ptr<Orvo::Monitor::Description>> _descriptions;
    // A unit seen by two transfer units appears twice under one address:
    // the earlier copy waits here, still listed by the models, and takes the
    // address over again when the later one leaves.
    QMultiHash<QString, std::shared_ptr<Orvo::Monitor::Description>> _superseded;
};
