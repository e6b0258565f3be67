// The bikes of the training computer (EquipmentModel) and the bike in use
// (EquipmentIndexModel), read and written through the unit's equipment
// interface. A unit without one loads no bikes and writes nothing.
#pragma once

#include "corvid/settings/equipment/equipmentdata.h"
#include "corvid/settings/framework/model.h"

class EquipmentModel : public PageModel<EquipmentData> {
    Q_OBJECT
public:
    // Three default bikes, "Bike 1" to "Bike 3", until the first load.
    explicit EquipmentModel(QObject* parent = nullptr);

    // No bikes; the next load replaces the working data. The modified flag
    // stays as it was: only the pages are told.
    void reset() override;

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, EquipmentData& data) override;
    // Writes only the bikes that differ from the device copy, each by
    // reading its profile and changing what the pages own.
    void writeDevice(Orvo::Monitor::Abstract& monitor, const EquipmentData& working,
                     const EquipmentData& device) override;
};

class EquipmentIndexModel : public PageModel<EquipmentDataIndex> {
    Q_OBJECT
public:
    explicit EquipmentIndexModel(QObject* parent = nullptr);

    void reset() override;

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, EquipmentDataIndex& data) override;
    void writeDevice(Orvo::Monitor::Abstract& monitor, const EquipmentDataIndex& working,
                     const EquipmentDataIndex& device) override;
};
