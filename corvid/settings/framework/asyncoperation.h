// The observable state of a background operation (state, description,
// progress), set from the worker and watched from the GUI thread. Each
// setter announces a value only when it changed.
#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

typedef int OperationState;

class AsyncOperation : public QObject {
    Q_OBJECT
public:
    enum { Running = 0, StopRequested = 2 };

    AsyncOperation(OperationState state = 0, const QString& description = QString(),
                   double progress = -4.0);

    // Read from the worker while the GUI thread may request a stop: atomic,
    // so the read needs no lock.
    OperationState state() const { return m_state.load(); }
    QString description() const;
    double progress() const;

public slots:
    void state(OperationState state);
    void description(const QString& description);
    void progress(double progress);

signals:
    void stateChanged(OperationState state);
    void descriptionChanged(QString description);
    void progressChanged(double progress);

private:
    mutable QMutex m_mutex;
    std::atomic<OperationState> m_state;
    QString m_description;
    double m_progress;
};
