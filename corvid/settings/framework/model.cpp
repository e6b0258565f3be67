/*
 * Keeps the modified flag and the bound monitor for the page models and wraps their device access.
 * One mutex covers binding, releasing and the whole of guardedDeviceCall(), so a rebinding waits
 * until a running load or save has ended.
 */
#include "corvid/settings/framework/model.h"

#include "corvid/ground/applog.h"
#include "corvid/settings/framework/tools.h"
#include "liborvo/connection/exception.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/exception.h"

#include <QMetaType>
#include <QMutexLocker>

Model::Model(QObject* parent) : QObject(parent) {
    qRegisterMetaType<Model::Action>("Model::Action");
    qRegisterMetaType<const Data*>("const Data*");
}

Model::~Model() = default;

void Model::setModified(const Data* data, bool modified) {
    // Stored before the signal, so a slot that asks isModified() sees the new value.
    m_modified = modified;
    emit dataChanged(data, modified);
}

void Model::setMonitor(Orvo::Monitor::Abstract* monitor) {
    QMutexLocker lock(&m_mutex);
    m_monitor = monitor;
}

void Model::releaseMonitor(Orvo::Monitor::Abstract* monitor) {
    QMutexLocker lock(&m_mutex);
    // A late release of an earlier monitor leaves its replacement bound.
    if (m_monitor == monitor)
        m_monitor = nullptr;
}

Orvo::Monitor::Abstract* Model::boundMonitor() {
    QMutexLocker lock(&m_mutex);
    return m_monitor;
}

void Model::logOutcome(const QString& ending) const {
    AppLog::writeTrainingComputer(1, QString::fromLatin1(metaObject()->className()) + ending);
}

int Model::guardedDeviceCall(bool saving,
                             const std::function<void(Orvo::Monitor::Abstract& monitor)>& body) {
    const QString verb = saving ? QStringLiteral(" saving") : QStringLiteral(" loading");
    // Held while body runs, including slots called directly from its dataChanged(); such a slot
    // must not call setMonitor() or boundMonitor(), because the mutex is not recursive.
    QMutexLocker lock(&m_mutex);
    if (!m_monitor) {
        logOutcome(verb + QStringLiteral(" failed: monitor not available"));
        return 1;
    }
    try {
        // Taken inside the try, so a failure to lock also ends as -1, and the lock is released
        // before a handler logs.
        Orvo::Monitor::Lock guard(*m_monitor);
        body(*m_monitor);
        logOutcome(verb + QStringLiteral(" completed"));
        return 0;
    } catch (const Orvo::Connection::Offline& e) {
        // Must stay ahead of the Abstract handler, which would otherwise catch this derived type
        // too.
        logOutcome(verb + QStringLiteral(" failed with Orvo::Connection::Offline exception: %1")
                              .arg(Tools::exceptionMessage(e)));
    } catch (const Orvo::Exception::Abstract& e) {
        logOutcome(verb + QStringLiteral(" failed with exception: %1").arg(Tools::exceptionMessage(e)));
    } catch (...) {
        logOutcome(verb + QStringLiteral(" failed with unknown exception"));
    }
    return -1;
}
