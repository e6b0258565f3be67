// The common base of the web monitors: one per kind of service data, each
// posting its kind's operations through the run's data transfer provider.
// QObject is its only, non-virtual base, so every monitor forms one chain
// QObject -> Corvid::Monitor::Abstract -> <Kind>::Monitor -> <Kind>::SoapMonitor.
#pragma once

#include <QObject>

namespace Corvid {
namespace Monitor {

class Abstract : public QObject {
    Q_OBJECT
public:
    explicit Abstract(QObject* parent = nullptr) : QObject(parent) {}
    ~Abstract() override = default;
};

} // namespace Monitor
} // namespace Corvid
