// Waits for the device service at start-up: keeps trying to construct the
// device listener until it succeeds, and tells once when it stops waiting
// quickly.
#pragma once

#include <QObject>
#include <QTimer>

class ListenerExtension;

class Initializer : public QObject {
    Q_OBJECT
public:
    explicit Initializer(QObject* parent);

    // Tries at once; the retry timer starts only when that try failed.
    void start();

signals:
    void daemonInitialized(ListenerExtension* listener);
    void initializationFailure();

public slots:
    // One attempt; nothing once a listener was made.
    void init();

private:
    QTimer* timer;
    // Handed to the receiver of daemonInitialized, not owned.
    ListenerExtension* listener = nullptr;
    int failures = 0;
};
