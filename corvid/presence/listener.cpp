/*
 * Turns the library's notifications about transfer units, units in range and mounted units into Qt
 * signals. Listener passes them on almost as they come, with a guard for each monitor.
 * ListenerExtension filters by trademark and model, and keeps its own description copies by
 * address text and its handles by monitor. Each handler holds _mutex to its end, signals included,
 * so the maps change under one lock, and a directly connected receiver must not set off another
 * notification from inside its slot. Objects taken out of the maps go to retire(), because
 * receivers may still hold bare pointers to them.
 */
#include "corvid/presence/listener.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"

#include "liborvo/connection/exception.h"
#include "liborvo/system/exception.h"

#include <QThread>

namespace {

QString listenerText(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

QString listenerTimeText(const Orvo::Optional<Orvo::DateTime>& time) {
    return QString::fromStdString(std::string(time.value()));
}

// Runs from the Listener constructor, before a signal can be queued. Qt looks the types up by
// these texts, so they must match the parameter types as the signals spell them.
void registerListenerTypes() {
    // Queued deliveries copy their arguments through these names.
    qRegisterMetaType<const Orvo::Monitor::Channel*>("const Orvo::Monitor::Channel*");
    qRegisterMetaType<const Orvo::Monitor::Description*>("const Orvo::Monitor::Description*");
    qRegisterMetaType<HRMLocal*>("HRMLocal*");
    qRegisterMetaType<Connection*>("Connection*");
}

const QString kListenerIbis = QStringLiteral("ibis");

} // namespace

Listener::Listener() {
    registerListenerTypes();
}

Listener::~Listener() {
    // A notification may be running on a library thread; only stopping the
    // link waits for it, and it uses the members below.
    close();
}

// Authenticates with a session id; an empty one is refused before the library is asked, and
// password stays untouched. After a real try password is overwritten with what authenticate() left
// in the text, even when the result is false, so callers must look at the result first.
bool Listener::pair(const Orvo::Monitor::Description& description, const QString& sessionId, QString& password) {
    if (sessionId.isEmpty())
        return false;
    std::u16string returned;
    const bool accepted =
        authenticate(description.session(), description.address(), sessionId.toStdU16String(), returned);
    password = QString::fromStdU16String(returned);
    return accepted;
}

// The counterpart of pair(): the session id goes in empty and the known password takes the place
// of the returned one. It is passed as a local copy, so the caller's text cannot change.
bool Listener::authenticateWithPassword(const Orvo::Monitor::Description& description, const QString& password) {
    if (password.isEmpty())
        return false;
    std::u16string text = password.toStdU16String();
    return authenticate(description.session(), description.address(), std::u16string(), text);
}

void Listener::available(const Orvo::Monitor::Channel* channel) {
    std::lock_guard<std::mutex> locker(_mutex);
    emit channelAvailable(channel);
}

void Listener::unavailable(const Orvo::Monitor::Channel* channel) {
    std::lock_guard<std::mutex> locker(_mutex);
    emit channelUnavailable(channel);
}

void Listener::appeared(const Orvo::Monitor::Description* description) {
    std::lock_guard<std::mutex> locker(_mutex);
    emit descriptionAppeared(description);
}

// Only logs; no signal tells receivers of Listener about a reappearance.
void Listener::reappeared(const Orvo::Monitor::Description* description) {
    std::lock_guard<std::mutex> locker(_mutex);
    const auto& touched = description->touched();
    AppLog::writeTrainingComputer(
        1, QStringLiteral("Listener::reappeared(%1) with timestamp %2")
               .arg(Common::addressText(description->address()),
                    touched.valid() ? Common::clockTimeText(Common::toQDateTime(*touched))
                                    : QStringLiteral("touched() not usable")));
}

void Listener::disappeared(const Orvo::Monitor::Description* description) {
    std::lock_guard<std::mutex> locker(_mutex);
    // Passes on the first description instead of the changed one, so that receivers can match it
    // with what they listed.
    emit descriptionDisappeared(&description->original());
}

void Listener::connected(Orvo::Monitor::Abstract* monitor) {
    std::lock_guard<std::mutex> locker(_mutex);
    auto guard = std::make_shared<Connection>(monitor);
    // A guard still filed under this monitor's address is retired before the new one takes its
    // place. The map's share keeps the new guard alive after this method returns, which the bare
    // pointer in the signal relies on.
    retire(_connections.take(monitor));
    _connections.insert(monitor, guard);
    emit wuConnected(guard.get());
}

void Listener::disconnected(Orvo::Monitor::Abstract* monitor) {
    std::lock_guard<std::mutex> locker(_mutex);
    std::shared_ptr<Connection> guard = _connections.take(monitor);
    // Invalidated before the signal, so receivers already get a guard that no longer leads to the
    // monitor. For an unknown monitor the signal carries null.
    if (guard)
        guard->invalidate();
    emit wuDisconnected(guard.get());
    retire(std::move(guard));
}

void Listener::offline(Orvo::Monitor::Abstract* monitor) {
    std::lock_guard<std::mutex> locker(_mutex);
    // A monitor without an entry gives an empty share, so receivers must be ready for null here
    // and in online().
    emit wuOffline(_connections.value(monitor).get());
}

void Listener::online(Orvo::Monitor::Abstract* monitor) {
    std::lock_guard<std::mutex> locker(_mutex);
    emit wuOnline(_connections.value(monitor).get());
}

ListenerExtension::ListenerExtension() = default;

ListenerExtension::~ListenerExtension() {
    // Stops the link while _devices, _descriptions and _superseded still exist: a notification
    // running on a library thread uses them.
    close();
}

bool ListenerExtension::isChannelSupported(const Orvo::Monitor::Channel& channel) {
    const QString trademark = listenerText(channel.trademark());
    // The trademark must match exactly, including case, unlike the model, which is lowered before
    // it is compared.
    if (trademark == QLatin1String("Ferrule") || trademark == QLatin1String("Grommet") ||
        trademark == QLatin1String("Tethra"))
        return true;
    AppLog::write(1, QStringLiteral("%0 not supported.").arg(trademark));
    return false;
}

bool ListenerExtension::isModelSupported(const QString& lowerCaseModel) {
    const bool ibis = lowerCaseModel == kListenerIbis;
    // Service mode 1 takes "ibis" alone and every other mode takes anything but "ibis": with mode
    // 1 "ibis" passes and "heron" fails, with mode 0 it is the other way round. Callers must pass
    // the model in lower case, or "Ibis" would count as another model.
    const bool supported = AppSettings::serviceMode() == 1 ? ibis : !ibis;
    if (!supported)
        AppLog::write(1, QStringLiteral("Wrist Unit not supported."));
    return supported;
}

bool ListenerExtension::isMonitorSupported(Orvo::Monitor::Abstract& monitor) {
    return isModelSupported(listenerText(monitor.info().model()).toLower());
}

bool ListenerExtension::isDescriptionSupported(const Orvo::Monitor::Description& description) {
    // A description that names no model is refused here without the log line of
    // isModelSupported().
    if (!description.model().valid())
        return false;
    return isModelSupported(listenerText(*description.model()).toLower());
}

bool ListenerExtension::isIdentifierValid(const QString& lowerCaseModel,
                                          const Orvo::Optional<std::u16string>& identifier) {
    // Refuses one fixed identifier text, in any case, and only for "ibis". A missing identifier
    // passes as valid, as does any identifier of another model.
    if (lowerCaseModel == kListenerIbis && identifier.valid() &&
        listenerText(*identifier).compare(QLatin1String("!N,qts8W-!s8N"), Qt::CaseInsensitive) ==
            0) {
        AppLog::write(1, QStringLiteral("This identifier of Wrist Unit is corrupted."));
        return false;
    }
    return true;
}

bool ListenerExtension::connectionAlive() const {
    try {
        // An exception from the library counts as a dead link, so callers need not catch anything
        // of its kind.
        return connection().transceiving();
    } catch (const Orvo::Exception::Abstract&) {
        return false;
    }
}

void ListenerExtension::available(const Orvo::Monitor::Channel* channel) {
    std::lock_guard<std::mutex> locker(_mutex);
    if (!isChannelSupported(*channel))
        return;
    AppLog::write(1, QStringLiteral("Data transfer unit available."));
    emit SIGNAL_available(channel);
}

void ListenerExtension::unavailable(const Orvo::Monitor::Channel* channel) {
    std::lock_guard<std::mutex> locker(_mutex);
    if (!isChannelSupported(*channel))
        return;
    AppLog::write(1, QStringLiteral("Data transfer unit unavailable."));
    emit SIGNAL_unavailable(channel);
}

void ListenerExtension::appeared(const Orvo::Monitor::Description* description) {
    std::lock_guard<std::mutex> locker(_mutex);
    const QString key = Common::addressText(description->address());
    if (isDescriptionSupported(*description)) {
        AppLog::write(1, QStringLiteral("Training computer %0 appeared.")
                             .arg(listenerText(description->identifier())));
        if (description->touched().valid())
            AppLog::write(0, QStringLiteral(" ..... touched time %0. original time %1")
                                 .arg(listenerTimeText(description->touched()),
                                      listenerTimeText(description->original().touched())));
        // Receivers keep the pointer after this call returns, so they get a copy that this object
        // holds, not the library's description.
        auto own = std::make_shared<Orvo::Monitor::Description>(*description);
        // A second unit may appear under the same address text before the first has gone. The
        // earlier copy is set aside, not dropped, because a list may still point to it;
        // disappeared() brings it back.
        if (auto earlier = _descriptions.take(key))
            _superseded.insert(key, std::move(earlier));
        _descriptions.insert(key, own);
        emit SIGNAL_appeared(own.get());
        return;
    }
    const bool hasModel = description->model().valid();
    const QString model = hasModel ? listenerText(*description->model()).toLower() : QString();
    AppLog::write(0, QStringLiteral("allow returned false - training computer address=%0, "
                                    "model.usable()=%1, modelname=%2")
                         .arg(key, hasModel ? QStringLiteral("1") : QStringLiteral("0"), model));
    // An unsupported unit is reported only when it names its model; a missing or empty one is just
    // logged.
    if (hasModel && !model.isEmpty())
        emit SIGNAL_unsupportedWristUnitMounted();
}

void ListenerExtension::reappeared(const Orvo::Monitor::Description* description) {
    std::lock_guard<std::mutex> locker(_mutex);
    if (!isDescriptionSupported(*description))
        return;
    const int kind = static_cast<int>(description->modification());
    AppLog::write(1, QStringLiteral("Training computer %0 reappeared. DMod %1")
                         .arg(listenerText(description->identifier()))
                         .arg(kind));
    // Uses the address of the first description, so the lookup does not depend on what changed
    // since. The result is null when nothing is stored under it.
    const QString key = Common::addressText(description->original().address());
    Orvo::Monitor::Description* stored = _descriptions.value(key).get();
    // Without a touched time nothing is told and the stored copy stays as it was.
    if (!description->touched().valid()) {
        AppLog::write(0, QStringLiteral("Training computer touched was unusable."));
        return;
    }
    AppLog::write(0, QStringLiteral(" .....informing new touched time %0. original time %1")
                         .arg(listenerTimeText(description->touched()),
                              listenerTimeText(description->original().touched())));
    // Carries the address text instead of a pointer, so it can go out even when no copy is stored.
    emit SIGNAL_touchedChanged(key, Common::toQDateTime(*description->touched()));
    if (!stored)
        return;
    // The models read the stored description in this object's thread: it
    // changes there, while the library's thread waits.
    const auto refresh = [&] {
        *stored = Orvo::Monitor::Description(*stored, description->touched(),
                                             description->modification());
    };
    // A blocking call queued to the thread it comes from would wait for itself forever, hence the
    // direct call. From a library thread the wait also keeps the captured references valid. _mutex
    // stays locked meanwhile, so the object's thread must not be waiting for it. The assignment
    // changes the copy in place, and pointers given out earlier stay good.
    if (QThread::currentThread() == thread())
        refresh();
    else
        QMetaObject::invokeMethod(this, refresh, Qt::BlockingQueuedConnection);
    // Taking the unit out and listing it again under the same pointer lets a list place it anew.
    // The copy was refreshed before, so the second signal shows the new state.
    if (kind == 1) {
        emit SIGNAL_disappeared(stored);
        emit SIGNAL_appeared(stored);
    }
}

void ListenerExtension::disappeared(const Orvo::Monitor::Description* description) {
    std::lock_guard<std::mutex> locker(_mutex);
    if (!isDescriptionSupported(*description))
        return;
    AppLog::write(1, QStringLiteral("Training computer %0 disappeared.")
                         .arg(listenerText(description->identifier())));
    const QString key = Common::addressText(description->original().address());
    // Sent before the removal below, while receivers still list the unit, and only for an
    // unmodified description.
    if (description->touched().valid() &&
        description->modification() == Orvo::Monitor::Description::Modification::Unmodified) {
        AppLog::write(0, QStringLiteral(" .....informing new touched time %0. original time %1")
                             .arg(listenerTimeText(description->touched()),
                                  listenerTimeText(description->original().touched())));
        emit SIGNAL_touchedChanged(key, Common::toQDateTime(*description->touched()));
    }
    // With copies A and then B under one address, the first disappearance takes B and puts A back
    // as the current one, and the next takes A. With no entry the signal below carries null.
    std::shared_ptr<Orvo::Monitor::Description> stored = _descriptions.take(key);
    if (_superseded.contains(key))
        _descriptions.insert(key, _superseded.take(key));
    emit SIGNAL_disappeared(stored.get());
    retire(std::move(stored));
}

// Callers hold _mutex. The device is read while the handle is being built, so an exception there
// leaves _devices unchanged. The bare pointer returned lives through the share in the map.
HRMLocal* ListenerExtension::createDevice(Orvo::Monitor::Abstract* monitor) {
    QSharedPointer<HRMLocal> handle = HRMLocal::create(monitor);
    // Born on a library thread; its holders live in ours.
    handle->moveToThread(thread());
    // The map is keyed by the monitor's address, which may be reused; a handle left under it must
    // not stand for the new monitor.
    retire(_devices.take(monitor));
    _devices.insert(monitor, handle);
    const Orvo::Monitor::Info& info = monitor->info();
    AppLog::write(1, QStringLiteral("Training computer connected:"));
    AppLog::write(0, QStringLiteral("  id (esn) = %0").arg(handle->identifier()));
    AppLog::write(1, QStringLiteral("  model = %0").arg(listenerText(info.name())));
    AppLog::write(1, QStringLiteral("  release = %0").arg(info.release()));
    return handle.get();
}

void ListenerExtension::connected(Orvo::Monitor::Abstract* monitor) {
    std::lock_guard<std::mutex> locker(_mutex);
    if (!isMonitorSupported(*monitor)) {
        emit SIGNAL_unsupportedWristUnitMounted();
        return;
    }
    try {
        HRMLocal* handle = createDevice(monitor);
        // The handle is already in _devices when the identifier is checked. A refused unit is
        // therefore not announced as connected, yet disconnected() still finds its handle and
        // sends its signals.
        if (isIdentifierValid(listenerText(monitor->info().model()).toLower(),
                              monitor->identifier()))
            emit SIGNAL_connected(handle);
        else
            emit SIGNAL_uninitializedIdentifier();
    } catch (const Orvo::Connection::Offline& e) {
        AppLog::write(1, QStringLiteral("mount, hrm offline"));
        AppLog::write(0, QStringLiteral("ex: %0").arg(QString::fromLatin1(e.name())));
        emit SIGNAL_showOfflineWristUnitMessage();
    } catch (const Orvo::Connection::Exception& e) {
        AppLog::write(1, QStringLiteral("mount, hrm disconnected while reading first message"));
        AppLog::write(0, QStringLiteral("ex: %0").arg(QString::fromLatin1(e.name())));
    } catch (const Orvo::Exception::Abstract& e) {
        AppLog::write(0, QStringLiteral("ex: %0").arg(QString::fromLatin1(e.name())));
    }
}

void ListenerExtension::online(Orvo::Monitor::Abstract* monitor) {
    std::lock_guard<std::mutex> locker(_mutex);
    HRMLocal* handle = _devices.value(monitor).get();
    // No handle means that connected() did not get one made, so the unit is announced as connected
    // now instead of merely online.
    if (!handle) {
        try {
            emit SIGNAL_connected(createDevice(monitor));
        } catch (const Orvo::Connection::Offline& e) {
            AppLog::write(1, QStringLiteral("mount, hrm offline"));
            AppLog::write(0, QStringLiteral("ex: %0").arg(QString::fromLatin1(e.name())));
        } catch (const Orvo::Connection::Exception& e) {
            AppLog::write(1,
                          QStringLiteral("mount, hrm disconnected while reading first message"));
            AppLog::write(0, QStringLiteral("ex: %0").arg(QString::fromLatin1(e.name())));
        }
        return;
    }
    AppLog::write(0, QStringLiteral("Training computer %0 online").arg(handle->identifier()));
    handle->setOnline(true);
    emit SIGNAL_wuOnline(handle);
}

void ListenerExtension::offline(Orvo::Monitor::Abstract* monitor) {
    std::lock_guard<std::mutex> locker(_mutex);
    HRMLocal* handle = _devices.value(monitor).get();
    if (!handle)
        return;
    // Sent before the flag changes, so a directly connected receiver still sees the handle online;
    // SIGNAL_wuOffline follows once it is not.
    emit SIGNAL_deviceAboutToBeOffline(handle);
    AppLog::write(0, QStringLiteral("Training computer %0 offline").arg(handle->identifier()));
    handle->setOnline(false);
    emit SIGNAL_wuOffline(handle);
}

void ListenerExtension::disconnected(Orvo::Monitor::Abstract* monitor) {
    std::lock_guard<std::mutex> locker(_mutex);
    if (!isMonitorSupported(*monitor)) {
        // Says nothing, but a handle made when the unit came online must
        // not outlive its monitor, which the library deletes once this
        // returns: left under its address, it would be taken for the
        // handle of the next unit whose monitor lands there.
        if (QSharedPointer<HRMLocal> handle = _devices.take(monitor)) {
            handle->invalidate();
            handle->setOnline(false);
            retire(std::move(handle));
        }
        return;
    }
    QSharedPointer<HRMLocal> handle = _devices.take(monitor);
    // Both signals still go out for a unit without a handle, so their receivers must accept null.
    if (!handle) {
        AppLog::write(1, QStringLiteral("unmount, unidentified wrist unit"));
        emit SIGNAL_deviceAboutToBeDisconnected(nullptr);
        emit SIGNAL_disconnected(nullptr);
        return;
    }
    // The order matters: directly connected receivers of this signal can still use the handle,
    // while those of SIGNAL_disconnected get one that is invalidated and marked offline. The
    // monitor itself can still be read for the log until this method returns.
    emit SIGNAL_deviceAboutToBeDisconnected(handle.get());
    handle->invalidate();
    const Orvo::Monitor::Info& info = monitor->info();
    AppLog::write(1, QStringLiteral("Training computer unconnected:"));
    AppLog::write(0, QStringLiteral("  id = %0").arg(handle->identifier()));
    AppLog::write(1, QStringLiteral("  model = %0").arg(listenerText(info.name())));
    AppLog::write(1, QStringLiteral("  release = %0").arg(info.release()));
    handle->setOnline(false);
    emit SIGNAL_disconnected(handle.get());
    // Receivers that keep the handle took their share while the signal ran;
    // queued deliveries get theirs through this.
    retire(std::move(handle));
}
