// One connected training computer as the web side sees it: its identifier,
// its model name and the device monitor through which its clock is set.
#pragma once

#include <QString>

namespace Orvo {
namespace Monitor {
class Abstract;
}
} // namespace Orvo

class HRMLocal {
public:
    // The monitor is not owned and may be null (no device attached).
    HRMLocal(const QString& identifier, const QString& modelName,
             Orvo::Monitor::Abstract* deviceMonitor)
        : m_identifier(identifier), m_modelName(modelName), m_deviceMonitor(deviceMonitor) {}
    virtual ~HRMLocal() = default;

    const QString& identifier() const { return m_identifier; }
    const QString& modelName() const { return m_modelName; }
    Orvo::Monitor::Abstract* deviceMonitor() const { return m_deviceMonitor; }

private:
    QString m_identifier;
    QString m_modelName;
    Orvo::Monitor::Abstract* m_deviceMonitor;
};
