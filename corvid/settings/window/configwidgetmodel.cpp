/*
 * Reads the bound unit's release, model and name into one ConfigWidgetData, with the load mutex
 * keeping a load apart from a change of its monitor. load() answers 0 on success, 1 without a
 * monitor and -1 after an exception, and the last two leave the identity cleared. save() has
 * nothing to write.
 */
#include "corvid/settings/window/configwidgetmodel.h"

#include "liborvo/monitor/abstract.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/exception.h"

#include <QMutexLocker>

ConfigWidgetModel::ConfigWidgetModel(QObject* parent) : Model(parent), m_data(new ConfigWidgetData) {}

ConfigWidgetModel::~ConfigWidgetModel() = default;

void ConfigWidgetModel::setMonitor(Orvo::Monitor::Abstract* monitor) {
    QMutexLocker lock(&m_loadMutex);
    m_loadMonitor = monitor;
    Model::setMonitor(monitor);
}

void ConfigWidgetModel::clearIdentity() {
    m_data->model.clear();
    m_data->name.clear();
    m_data->identifier.clear();
    m_data->release = -1;
}

int ConfigWidgetModel::load() {
    QMutexLocker lock(&m_loadMutex);
    if (!m_loadMonitor) {
        clearIdentity();
        return 1;
    }
    try {
        ConfigWidgetData fresh;
        {
            // The unit is locked just for these three reads; the converted strings are copies, so
            // nothing of info is needed afterwards.
            Orvo::Monitor::Lock guard(*m_loadMonitor);
            const Orvo::Monitor::Info& info = m_loadMonitor->info();
            fresh.release = static_cast<int>(info.release());
            fresh.model = QString::fromStdU16String(info.model());
            fresh.name = QString::fromStdU16String(info.name());
        }
        fresh.identifier = m_identifier;
        if (isFirstLoad() || fresh != *m_data) {
            *m_data = fresh;
            setFirstLoad(false);
        }
        setModified(m_data.get(), false);
        return 0;
    } catch (...) {
        // Any failure, a library refusal included, leaves no identity.
        clearIdentity();
        return -1;
    }
}

int ConfigWidgetModel::save() {
    QMutexLocker lock(&m_loadMutex);
    return 0;
}

int ConfigWidgetModel::revert() {
    emit dataChanged(m_data.get(), false);
    return 0;
}

void ConfigWidgetModel::reset() {
    // This deletes the old object, so a pointer taken from data() earlier must not be used after a
    // reset.
    m_data.reset(new ConfigWidgetData);
    setFirstLoad(true);
    emit dataChanged(m_data.get(), false);
}

void ConfigWidgetModel::addChannel(CorvidGlobals::LinkType::Type type) {
    // A type is listed once however often it connects, so two connects and one disconnect leave it
    // absent.
    if (!m_channels.contains(type))
        m_channels.append(type);
}

void ConfigWidgetModel::removeChannel(CorvidGlobals::LinkType::Type type) {
    m_channels.removeAll(type);
}
