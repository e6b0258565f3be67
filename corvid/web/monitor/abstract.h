// The common base of every web monitor: the type under which a run's
// HRMWeb keeps its monitors and the sync phases find theirs by dynamic cast.
//
// A kind forms one single-inheritance chain (QObject is never a virtual
// base, which moc cannot handle):
//   QObject -> Corvid::Monitor::Abstract -> Corvid::<Kind>::Monitor
//           -> Corvid::<Kind>::SoapMonitor
// The Monitor declares the kind's signals and pure virtual operations, its
// first being setProvider and its last the slot
// SLOT_processResponse(QString,QDomDocument); the SoapMonitor implements them
// with a SoapLink (soaplink.h).
#pragma once

#include <QObject>

namespace Corvid {
namespace Monitor {

class Abstract : public QObject {
    Q_OBJECT
public:
    Abstract();
    // Receivers are cut off before the QObject goes, so no phase slot runs
    // for a monitor that is half destroyed.
    ~Abstract() override;

    Abstract(const Abstract&) = delete;
    Abstract& operator=(const Abstract&) = delete;
};

} // namespace Monitor
} // namespace Corvid
