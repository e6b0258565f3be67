// The web side of one training computer during a synchronisation: the web
// monitors of the run, which it owns, and the computer's identifier.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Monitor {
class Abstract;
}
namespace User {
class Monitor;
}
namespace Program {
class Monitor;
}
namespace Product {
class Monitor;
}
} // namespace Corvid

class HRMWeb : public QObject {
    Q_OBJECT
public:
    // Keeps the list in its order and deletes every monitor with itself.
    HRMWeb(const QList<Corvid::Monitor::Abstract*>& monitors, QObject* parent,
           const QString& identifier);
    ~HRMWeb() override;

    const QList<Corvid::Monitor::Abstract*>& monitors() const { return m_monitors; }
    const QString& identifier() const { return m_identifier; }
    // The web user's unit system (0 metric, otherwise imperial), carried to
    // a retry of the run.
    int unitSystem() const { return m_unitSystem; }
    void setUnitSystem(int unitSystem) { m_unitSystem = unitSystem; }

    // The first monitor of the kind in the list, or null; still owned here.
    Corvid::User::Monitor* userMonitor() const;
    Corvid::Program::Monitor* programMonitor() const;
    Corvid::Product::Monitor* productMonitor() const;

private:
    QList<Corvid::Monitor::Abstract*> m_monitors;
    QString m_identifier;
    int m_unitSystem = 0;
};
