// One connected training computer as the web side sees it: its identifier,
// its model name and its device monitor. Only what the web client reads is
// here; reservations and the per-run bookkeeping come with the device
// handles of the application core.
#pragma once

#include <QObject>
#include <QString>

namespace Orvo {
namespace Monitor {
class Abstract;
}
} // namespace Orvo

class HRMLocal : public QObject {
    Q_OBJECT
public:
    // The monitor is not owned and may be null (no device behind the handle).
    HRMLocal(Orvo::Monitor::Abstract* monitor, const QString& identifier, const QString& model);

    // The device library's identifier of the training computer, "" when it has none.
    const QString& identifier() const { return m_identifier; }
    // The model name of the device's information, for example "Plover".
    const QString& model() const { return m_model; }
    Orvo::Monitor::Abstract* monitor() const { return m_monitor; }

private:
    Orvo::Monitor::Abstract* m_monitor;
    QString m_identifier;
    QString m_model;
};
