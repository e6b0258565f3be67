// SportZonesModel: the sport zones, kept in memory only. A load and a save
// take the unit's lock like every settings model but ask nothing of the
// unit: a load gives the built-in zones, a save makes the edited zones the
// reference that Cancel returns to.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/sportzones/sportzonesdata.h"

class SportZonesModel : public PageModel<SportZonesData> {
    Q_OBJECT
public:
    explicit SportZonesModel(QObject* parent = nullptr);

    // The built-in zones: "Zone5" .. "Zone1" from 99 % (198 bpm) down in
    // steps of 10 % (20 bpm), with a sixth, unnamed limit below them, shown
    // in percent of an HR max of 200.
    static SportZonesData defaults();

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, SportZonesData& data) override;
    void writeDevice(Orvo::Monitor::Abstract& monitor, const SportZonesData& working,
                     const SportZonesData& device) override;
};
