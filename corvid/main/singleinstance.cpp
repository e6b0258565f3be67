/*
 * Lets one running program take text messages from later starts over a local socket. The sender
 * connects, writes one length-prefixed frame and blocks until a single confirming byte returns or
 * its time is up. The receiver first probes for an instance that answers, then binds the name,
 * collects each frame from the event loop, emits the text and confirms it. Both ends must use the
 * same server name, and the receiver answers one message per connection.
 */
#include "corvid/main/singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <unistd.h>

namespace {

// The byte that confirms a message was taken.
constexpr char kSingleInstanceAck = 1;
// A peer that connects and stays silent is let go after this long.
constexpr int kSingleInstancePeerPatience = 10000;

// Keeps a negative value out of the socket waits, where -1 means waiting without limit.
int singleInstanceRemaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

} // namespace

QString SingleInstance::defaultServerName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The user id in the name gives each user an own instance, even when the folder is the shared
    // temporary one.
    return QDir(folder).filePath(QStringLiteral("orvo-corvid-%0").arg(::getuid()));
}

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), m_serverName(serverName) {}

SingleInstance::~SingleInstance() = default;

// True only once the confirming byte has arrived. One deadline covers all steps: of 500 ms, a
// connection that took 200 leaves 300 for writing and the answer.
bool SingleInstance::sendMessage(const QString& message, int timeout) {
    const QByteArray text = message.toUtf8();
    // The limit counts UTF-8 bytes, not characters; the receiver applies the same one to the
    // length it reads.
    if (text.size() > kMaxMessageBytes)
        return false;
    const QDeadlineTimer deadline(qMax(0, timeout));
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(singleInstanceRemaining(deadline)))
        return false;
    QByteArray frame(4, '\0');
    // The length goes first, high byte first: "hi" becomes 00 00 00 02 68 69.
    qToBigEndian<quint32>(static_cast<quint32>(text.size()), frame.data());
    frame += text;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(singleInstanceRemaining(deadline)))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(singleInstanceRemaining(deadline)))
            return false;
    }
    char ack = 0;
    return socket.read(&ack, 1) == 1 && ack == kSingleInstanceAck;
}

bool SingleInstance::listen() {
    if (isListening())
        return true;
    // Someone answering there is the running instance. Otherwise a socket
    // left behind goes: a new one would replace it all the same, since the
    // server binds beside it and renames.
    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(1000))
            return false;
    }
    QLocalServer::removeServer(m_serverName);
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::SLOT_newConnection);
    }
    return m_server->listen(m_serverName);
}

bool SingleInstance::isListening() const {
    return m_server && m_server->isListening();
}

void SingleInstance::setActivationWindow(QWidget* window, bool activateOnMessage) {
    m_window = window;
    // A repeated call with the same flag only swaps the window; connecting again would activate it
    // twice per message.
    if (activateOnMessage == m_activateOnMessage)
        return;
    m_activateOnMessage = activateOnMessage;
    if (activateOnMessage)
        connect(this, &SingleInstance::messageReceived, this, &SingleInstance::SLOT_activateWindow);
    else
        disconnect(this, &SingleInstance::messageReceived, this, &SingleInstance::SLOT_activateWindow);
}

void SingleInstance::SLOT_activateWindow() {
    if (!m_window)
        return;
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
}

void SingleInstance::SLOT_newConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        // The socket is the timer's context, so a peer deleted earlier cancels the call.
        QTimer::singleShot(kSingleInstancePeerPatience, socket, &QLocalSocket::abort);
        // Bytes that came before readyRead was connected raise no new signal, so they are read
        // here.
        readMessage(socket);
    }
}

// Runs again whenever bytes arrive and consumes nothing until the frame is whole: with a length of
// 2 it waits for 6 bytes.
void SingleInstance::readMessage(QLocalSocket* socket) {
    if (socket->property("orvoAnswered").toBool() || socket->bytesAvailable() < 4)
        return;
    const QByteArray header = socket->peek(4);
    const quint32 length = qFromBigEndian<quint32>(header.constData());
    if (length > static_cast<quint32>(kMaxMessageBytes)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + static_cast<qint64>(length))
        return;
    socket->read(4);
    const QString message = QString::fromUtf8(socket->read(length));
    // Set before the signal, so that a slot running an event loop cannot have the same socket
    // answered twice.
    socket->setProperty("orvoAnswered", true);
    // Taken first, confirmed then: the sender's start ends on the answer.
    emit messageReceived(message);
    socket->write(&kSingleInstanceAck, 1);
    socket->flush();
    socket->disconnectFromServer();
}
