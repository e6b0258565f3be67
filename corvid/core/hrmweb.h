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

private:
    QList<Corvid::Monitor::Abstract*> m_monitors;
    QString m_identifier;
};
