// The bikes of the training computer as the equipment pages hold them: one
// EquipmentItem per equipment profile, with the limits the unit allows,
// all bikes together in EquipmentData, and the bike in use in
// EquipmentDataIndex. Lengths are millimetres and weights grams here; the
// models convert from and to the unit's centimetres and kilograms.
#pragma once

#include "corvid/settings/framework/data.h"

#include <QChar>
#include <QList>
#include <QMetaType>
#include <QString>

// One bike. The defaults are what a bike shows before any unit was read,
// and what a loaded bike keeps where its profile supplies nothing.
struct EquipmentItem {
    QString name;
    // Only meaningful when nameUsable; the defaults keep the name checks
    // sound for a unit whose name limit is unusable.
    int nameMinLength = 1;
    int nameMaxLength = 14;
    bool nameUsable = true;
    // Ascending.
    QList<QChar> allowedCharacters;

    double wheelSize = 210.0;
    double wheelSizeMin = 100.0;
    double wheelSizeMax = 399.0;
    bool wheelUsable = true;

    bool autoStart = true;
    bool autoStartSupported = true;

    bool speedSensorOn = true;
    bool speedSensorPresent = true;
    bool speedSensorTaught = false;
    bool powerSensorOn = true;
    bool powerSensorPresent = true;
    bool powerSensorTaught = false;
    bool cadenceSensorOn = true;
    bool cadenceSensorPresent = true;
    bool cadenceSensorTaught = false;

    bool chainWeightUsable = true;
    bool chainSpanUsable = true;
    bool chainLengthUsable = true;
    double chainWeight = 200.0;
    double chainWeightMin = 200.0;
    double chainWeightMax = 399.0;
    double chainSpan = 30.0;
    double chainSpanMin = 30.0;
    double chainSpanMax = 59.9;
    double chainLength = 100.0;
    double chainLengthMin = 100.0;
    double chainLengthMax = 199.9;

    // The three chain usable flags take no part: they follow the unit's
    // limits, which the other bounds already show.
    bool operator==(const EquipmentItem& o) const;
    bool operator!=(const EquipmentItem& o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(EquipmentItem)

class EquipmentData : public Data {
    Q_OBJECT
public:
    EquipmentData();
    EquipmentData(const EquipmentData& other);
    EquipmentData& operator=(const EquipmentData& other);

    bool operator==(const EquipmentData& o) const { return items == o.items; }
    bool operator!=(const EquipmentData& o) const { return !(*this == o); }

    // In the unit's profile order: item i is profile i, bike number i + 1.
    QList<EquipmentItem> items;
};

class EquipmentDataIndex : public Data {
    Q_OBJECT
public:
    EquipmentDataIndex() = default;
    EquipmentDataIndex(const EquipmentDataIndex& other);
    EquipmentDataIndex& operator=(const EquipmentDataIndex& other);

    bool operator==(const EquipmentDataIndex& o) const { return index == o.index && supported == o.supported; }
    bool operator!=(const EquipmentDataIndex& o) const { return !(*this == o); }

    // The bike in use, from 0.
    int index = 0;
    // Whether the unit keeps a bike in use at all.
    bool supported = false;
};
