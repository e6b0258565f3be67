// The strength monitor: reads the user's favourite and calendar strength
// workouts and converts them at once into the device library's workouts
// for the strength phase to write to the training computer.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/strength.h"

#include "liborvo/strength/strength.h"

#include <QDomDocument>
#include <QList>
#include <QString>

#include <map>

class DataTransferProvider;

namespace Corvid {
namespace Strength {

// Workouts keyed by their position in the reply's list, from 0.
typedef std::map<int, Orvo::Strength::Workout> Workouts;

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void load() = 0;
    virtual Workouts* favourites() = 0;
    virtual Workouts* calendar() = 0;

signals:
    void workoutsLoaded();

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName, const QString& requestName,
                const QString& responseName);

    void setProvider(DataTransferProvider* provider) override;
    void load() override;
    // Owned by the monitor and valid while it lives; each reply replaces
    // their content.
    Workouts* favourites() override { return &m_favourites; }
    Workouts* calendar() override { return &m_calendar; }

    // The device library's form of a list of web workouts, keyed by
    // position. A workout with a value the device library refuses is left
    // out (and logged); the others are kept.
    static Workouts convert(const QList<Corvid::Object::Strength::Workout>& workouts);

public slots:
    // The monitor's one operation: a reply of another name is not its own.
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;

private:
    Corvid::Monitor::SoapLink m_link;
    Workouts m_favourites;
    Workouts m_calendar;
};

} // namespace Strength
} // namespace Corvid
