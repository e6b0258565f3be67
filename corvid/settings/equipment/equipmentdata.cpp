/*
 * Supplies the comparison, copying and metatype registration of the equipment data. Copies let the
 * controller prepare an edit apart from the model's own object, and the comparisons tell whether
 * two states differ.
 */
#include "corvid/settings/equipment/equipmentdata.h"

// The doubles are compared exactly, so 59.9 and a rounded 60 count as different. A new field must
// be added here, or a change to it alone goes unnoticed.
bool EquipmentItem::operator==(const EquipmentItem& o) const {
    return name == o.name && nameMinLength == o.nameMinLength && nameMaxLength == o.nameMaxLength &&
           nameUsable == o.nameUsable && allowedCharacters == o.allowedCharacters && wheelSize == o.wheelSize &&
           wheelSizeMin == o.wheelSizeMin && wheelSizeMax == o.wheelSizeMax && wheelUsable == o.wheelUsable &&
           autoStart == o.autoStart && autoStartSupported == o.autoStartSupported &&
           speedSensorOn == o.speedSensorOn && speedSensorPresent == o.speedSensorPresent &&
           speedSensorTaught == o.speedSensorTaught && powerSensorOn == o.powerSensorOn &&
           powerSensorPresent == o.powerSensorPresent && powerSensorTaught == o.powerSensorTaught &&
           cadenceSensorOn == o.cadenceSensorOn && cadenceSensorPresent == o.cadenceSensorPresent &&
           cadenceSensorTaught == o.cadenceSensorTaught && chainWeight == o.chainWeight &&
           chainWeightMin == o.chainWeightMin && chainWeightMax == o.chainWeightMax && chainSpan == o.chainSpan &&
           chainSpanMin == o.chainSpanMin && chainSpanMax == o.chainSpanMax && chainLength == o.chainLength &&
           chainLengthMin == o.chainLengthMin && chainLengthMax == o.chainLengthMax;
}

EquipmentData::EquipmentData() {
    // Registering again with each new object is harmless, as Qt returns the id it already has.
    qRegisterMetaType<EquipmentItem>("EquipmentItem");
}

EquipmentData::EquipmentData(const EquipmentData& other) : Data(other), items(other.items) {}

// Only the items are assigned. QObject forbids assignment, so this object keeps its own parent and
// connections.
EquipmentData& EquipmentData::operator=(const EquipmentData& other) {
    items = other.items;
    return *this;
}

EquipmentDataIndex::EquipmentDataIndex(const EquipmentDataIndex& other)
    : Data(other), index(other.index), supported(other.supported) {}

EquipmentDataIndex& EquipmentDataIndex::operator=(const EquipmentDataIndex& other) {
    index = other.index;
    supported = other.supported;
    return *this;
}
