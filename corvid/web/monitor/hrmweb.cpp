// The owner of a run's web monitors.
#include "corvid/web/monitor/hrmweb.h"

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/equipmentmonitor.h"
#include "corvid/web/monitor/productmonitor.h"
#include "corvid/web/monitor/programmonitor.h"
#include "corvid/web/monitor/sportmonitor.h"
#include "corvid/web/monitor/usermonitor.h"

namespace {

// Finds a run's web monitors by type in one owned list. The typed getters share a search that
// tries dynamic_cast on the entries in order and returns the first match, or null. With a list of
// sport, user, user, userMonitor() returns the second entry.
template <typename Kind>
Kind* firstOf(const QList<Corvid::Monitor::Abstract*>& monitors) {
    for (Corvid::Monitor::Abstract* monitor : monitors)
        if (Kind* found = dynamic_cast<Kind*>(monitor))
            return found;
    return nullptr;
}

} // namespace

HRMWeb::HRMWeb(const QList<Corvid::Monitor::Abstract*>& monitors, QObject* parent,
               const QString& identifier)
    : QObject(parent), m_monitors(monitors), m_identifier(identifier) {}

HRMWeb::~HRMWeb() {
    // Pointers handed out by the getters or monitors() end here, so callers must neither delete
    // them nor use them after this object.
    qDeleteAll(m_monitors);
}

Corvid::User::Monitor* HRMWeb::userMonitor() const {
    return firstOf<Corvid::User::Monitor>(m_monitors);
}

Corvid::Program::Monitor* HRMWeb::programMonitor() const {
    return firstOf<Corvid::Program::Monitor>(m_monitors);
}

Corvid::Product::Monitor* HRMWeb::productMonitor() const {
    return firstOf<Corvid::Product::Monitor>(m_monitors);
}

Corvid::Equipment::Monitor* HRMWeb::equipmentMonitor() const {
    return firstOf<Corvid::Equipment::Monitor>(m_monitors);
}

Corvid::Sport::Monitor* HRMWeb::sportMonitor() const {
    return firstOf<Corvid::Sport::Monitor>(m_monitors);
}
