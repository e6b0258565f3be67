/*
 * Guards an operation's description and progress with one mutex and keeps its state in an atomic;
 * each setter compares, stores and emits while holding the lock.
 */
#include "corvid/settings/framework/asyncoperation.h"

#include <QMetaType>
#include <QMutexLocker>

// The mutex is recursive because signals go out under it: a slot called directly may use the
// getters or setters on the same thread without deadlock.
AsyncOperation::AsyncOperation(OperationState state, const QString& description, double progress)
    : m_mutex(QMutex::Recursive), m_state(state), m_description(description),
      m_progress(progress) {
    // Queued signals between threads look the argument type up by this name.
    qRegisterMetaType<OperationState>("OperationState");
}

QString AsyncOperation::description() const {
    QMutexLocker lock(&m_mutex);
    return m_description;
}

double AsyncOperation::progress() const {
    QMutexLocker lock(&m_mutex);
    return m_progress;
}

void AsyncOperation::state(OperationState state) {
    QMutexLocker lock(&m_mutex);
    if (m_state.load() == state)
        return;
    m_state.store(state);
    emit stateChanged(state);
}

void AsyncOperation::description(const QString& description) {
    QMutexLocker lock(&m_mutex);
    if (m_description == description)
        return;
    m_description = description;
    emit descriptionChanged(description);
}

void AsyncOperation::progress(double progress) {
    QMutexLocker lock(&m_mutex);
    if (m_progress == progress)
        return;
    m_progress = progress;
    emit progressChanged(progress);
}
