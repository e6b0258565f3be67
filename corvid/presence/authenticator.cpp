/*
 * Runs one pairing on a thread of its own: run() stores the identifier, the result and the
 * password first and emits SIGNAL_authenticated last, so a receiver finds them complete. An
 * exception ends the thread with a false result and without that signal.
 */
#include "corvid/presence/authenticator.h"

#include "corvid/ground/applog.h"
#include "corvid/presence/listener.h"

#include "liborvo/system/exception.h"

AuthenticatorExtension::AuthenticatorExtension(Listener* listener, const Orvo::Monitor::Description& description,
                                               const QString& sessionId, QObject* parent)
    : Authenticator(parent), _listener(listener), _description(description) {
    _sessionId = sessionId;
}

std::vector<unsigned char> AuthenticatorExtension::address() const {
    return _description.address();
}

void AuthenticatorExtension::SLOT_cancelAuthentication() {
    // The null receiver and slot drop every connection to this one signal; run() is not
    // interrupted, and QThread's own finished() still reaches its receivers.
    disconnect(this, &AuthenticatorExtension::SIGNAL_authenticated, nullptr, nullptr);
}

void AuthenticatorExtension::run() {
    _identifier = QString::fromStdU16String(_description.identifier());
    try {
        QString password;
        // A null listener gives a false result, and the signal is still sent.
        _result = _listener && _listener->pair(_description, _sessionId, password);
        _password = password;
    } catch (const Orvo::Exception::Abstract& e) {
        _result = false;
        AppLog::write(0, QStringLiteral("Pairing failed with error! ex.name() = %0")
                             .arg(QString::fromLatin1(e.name())));
        return;
    } catch (...) {
        // No exception leaves a thread.
        _result = false;
        return;
    }
    emit SIGNAL_authenticated();
}
