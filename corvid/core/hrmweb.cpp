// The owner of a run's web monitors.
#include "corvid/core/hrmweb.h"

#include "corvid/web/monitor/abstract.h"

HRMWeb::HRMWeb(const QList<Corvid::Monitor::Abstract*>& monitors, QObject* parent,
               const QString& identifier)
    : QObject(parent), m_monitors(monitors), m_identifier(identifier) {}

HRMWeb::~HRMWeb() {
    qDeleteAll(m_monitors);
}
