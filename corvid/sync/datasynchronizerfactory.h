// The builder of a synchronisation run: the phases that fit the training
// computer, chosen from its model name and the capability interfaces of its
// monitor, the web side with one web monitor of every kind, and the run that
// takes them.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class DataSynchronizer;
class HRMLocal;
class HRMWeb;
class SyncPhase;

namespace Orvo {
namespace Monitor {
class Abstract;
}
} // namespace Orvo

namespace Transform {
class Types;
}

class DataSynchronizerFactory : public QObject {
    Q_OBJECT
public:
    // The kinds of phase in their fixed run order.
    enum class PhaseKind {
        Version,
        Product,
        User,
        Equipment,
        Sport,
        Exercise,
        Test,
        Activity,
        ExerciseTarget,
        Program,
        Strength,
        Teaching,
        Cancellation,
        Reservation,
        Event
    };

    explicit DataSynchronizerFactory(QObject* parent = nullptr);

    // A new run for the device with its phases and web side, owned by the
    // caller; null, with nothing built, when there is no type model.
    // Virtual so that a stand-in can hand out runs of its own making.
    virtual DataSynchronizer* create(QObject* parent, HRMLocal* hrmLocal);
    DataSynchronizer* create(QObject* parent, HRMLocal* hrmLocal, const Transform::Types* types);

    // The phases of the device in run order, indexed by their position.
    // The handle is reserved while its model and monitor are read.
    QList<SyncPhase*> createPhases(HRMLocal* hrmLocal);

    // Which kinds of phase a device of the model whose monitor is `monitor`
    // (null: none of the interfaces) gets, in run order.
    static QList<PhaseKind> phasePlan(const QString& model, Orvo::Monitor::Abstract* monitor);
    // The kind's class name ("VersionSyncPhase") and its phase type, the
    // key of the run's result table (the Version and Product phases share
    // 1).
    static QString phaseClassName(PhaseKind kind);
    static int phaseType(PhaseKind kind);

    // The fifteen web monitors of one run, in their fixed order, each given
    // the training computer's identifier and model name and the element
    // names of its operations, in a new HRMWeb that owns them. The owner is
    // not used; the caller owns the result.
    static HRMWeb* createWebMonitors(QObject* owner, HRMLocal* hrmLocal);
};
