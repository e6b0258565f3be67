// The handle of one connected training computer: a guard around the
// library's monitor (reserve before use, release after) that also carries
// what the program knows about the device without asking it again.
#pragma once

#include "corvid/ground/connection.h"
#include "corvid/ground/corvidglobals.h"
#include "corvid/web/objects/records.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// The listener and every holder of a mounted unit (a model row, a sync run,
// an open window) share its handle: it outlives the unit's disconnection
// for as long as one of them keeps it, and goes with the last of them.
// Holders that get a bare pointer from a signal take their share with
// sharedFromThis().
class HRMLocal : public QObject, public Connection, public QEnableSharedFromThis<HRMLocal> {
    Q_OBJECT
public:
    // Reads the identifier, the identity, the address and, of a product
    // monitor, the label from the device; what the library throws passes
    // on. Built by the listener on a library thread.
    explicit HRMLocal(Orvo::Monitor::Abstract* monitor);
    ~HRMLocal() override;

    // A handle under shared ownership. The last holder may let go on any
    // thread; the handle is deleted in its own thread.
    static QSharedPointer<HRMLocal> create(Orvo::Monitor::Abstract* monitor);

    virtual Orvo::Monitor::Abstract* reserve();
    virtual void release();
    virtual bool connected();
    virtual void invalidate();

    const QString& identifier() const { return _identifier; }
    const QString& unitIdentifier() const { return _unitIdentifier; }
    void setUnitIdentifier(const QString& identifier) { _unitIdentifier = identifier; }
    const QString& name() const { return _name; }
    const QString& model() const { return _model; }
    const QString& address() const { return _address; }
    const QString& label() const { return _label; }
    void setLabel(const QString& label) { _label = label; }
    bool teachingDone() const { return _teachingDone; }
    void setTeachingDone(bool done) { _teachingDone = done; }
    bool defaultsWritten() const { return _defaultsWritten; }
    void setDefaultsWritten(bool written) { _defaultsWritten = written; }
    bool historyHandled() const { return _historyHandled; }
    void setHistoryHandled(bool handled) { _historyHandled = handled; }
    QDateTime touched() const { return _touched; }
    void setTouched(const QDateTime& touched) { _touched = touched; }
    CorvidGlobals::LinkType::Type linkType() const { return _linkType; }
    bool online() const { return _online; }
    void setOnline(bool online) { _online = online; }

    // The per-run flags of the sync phases; nothing else.
    void clearSyncFlags();

    // The headers of every exercise on the device, as the exercise phase
    // last built them.
    const QList<Corvid::Object::Exercises::ExerciseHeader>& exerciseHeaders() const {
        return _exerciseHeaders;
    }
    void setExerciseHeaders(const QList<Corvid::Object::Exercises::ExerciseHeader>& headers) {
        _exerciseHeaders = headers;
    }

    // The unit's activity days as the activity phase converted them.
    const QList<Corvid::Object::Activity::ActivityRecord>& activityRecords() const {
        return _activityRecords;
    }
    void setActivityRecords(const QList<Corvid::Object::Activity::ActivityRecord>& records) {
        _activityRecords = records;
    }

private:
    QString _identifier;
    QString _unitIdentifier;
    QString _name;
    QString _model;
    QString _address;
    QString _label;
    bool _teachingDone = false;
    bool _defaultsWritten = false;
    bool _historyHandled = false;
    QDateTime _touched;
    CorvidGlobals::LinkType::Type _linkType = CorvidGlobals::LinkType::Undefined;
    bool _online = true;
    QList<Corvid::Object::Exercises::ExerciseHeader> _exerciseHeaders;
    QList<Corvid::Object::Activity::ActivityRecord> _activityRecords;
};
