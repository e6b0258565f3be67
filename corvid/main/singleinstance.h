// One running program per user session: the first start listens on a local
// socket of the user's own, and every later start hands its request there
// instead of starting again. The socket lives in the user's runtime folder
// and only its owner may connect; a message is a length and UTF-8 text,
// answered with one byte once the running instance has taken it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWidget;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The user's own name: a socket in the per-user runtime folder (which
    // only the user may enter), with the user id in its name.
    static QString defaultServerName();
    // The longest message taken; longer ones are dropped unanswered.
    static constexpr int kMaxMessageBytes = 64 * 1024;

    explicit SingleInstance(const QString& serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the text to the running instance; true once it confirmed taking
    // it within the time-out (milliseconds), false when none runs.
    bool sendMessage(const QString& message, int timeout);
    // Becomes the running instance. A socket left behind by an instance that
    // ended without removing it is replaced; false while another instance
    // answers on it, or when the socket cannot be made.
    bool listen();
    bool isListening() const;
    QString serverName() const { return m_serverName; }

    // On every message the window is un-minimised, raised and activated
    // (when activateOnMessage), before messageReceived is delivered to
    // receivers connected later.
    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    QWidget* activationWindow() const { return m_window; }

signals:
    void messageReceived(const QString& message);

private slots:
    void SLOT_newConnection();
    void SLOT_activateWindow();

private:
    void readMessage(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
    bool m_activateOnMessage = false;
};
