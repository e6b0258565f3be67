// One connected training computer as the web side sees it.
#include "corvid/core/hrmlocal.h"

HRMLocal::HRMLocal(Orvo::Monitor::Abstract* monitor, const QString& identifier,
                   const QString& model)
    : QObject(nullptr), m_monitor(monitor), m_identifier(identifier), m_model(model) {}
