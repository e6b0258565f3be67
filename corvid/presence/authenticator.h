// A first pairing with a training computer on the Grommet: it lasts as long
// as the user needs to accept it on the unit, so it runs in a thread of its
// own while the window shows the session identifier.
#pragma once

#include "liborvo/monitor/description.h"

#include <QString>
#include <QThread>

#include <vector>

class Listener;

class Authenticator : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;

    // Read once the thread has reported or finished.
    bool result() const { return _result; }
    QString password() const { return _password; }

protected:
    QString _sessionId;
    QString _password;
    bool _result = false;
};

class AuthenticatorExtension : public Authenticator {
    Q_OBJECT
public:
    AuthenticatorExtension(Listener* listener, const Orvo::Monitor::Description& description,
                           const QString& sessionId, QObject* parent);

    QString identifier() const { return _identifier; }
    virtual std::vector<unsigned char> address() const;
    QString sessionId() const { return _sessionId; }

signals:
    // The unit answered: result() and password() tell how. Not sent when
    // the pairing failed through an error.
    void SIGNAL_authenticated();

public slots:
    // The pairing runs on until the unit or the service answers, but
    // reports to nobody.
    void SLOT_cancelAuthentication();

protected:
    void run() override;

private:
    Listener* _listener;
    const Orvo::Monitor::Description _description;
    QString _identifier;
};
