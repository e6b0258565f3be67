/*
 * Carries the bike settings between the unit's profiles and the plain items the pages edit.
 * readDevice() turns each profile into an item through equipmentItemOf(), converting centimetres
 * to millimetres and kilograms to grams and recording which values the unit offers. writeDevice()
 * goes the other way: it compares the working items with the device copy, reads the profile of
 * each changed bike again and lays the item over it with equipmentApplyItem(). Item i stands for
 * profile i in both directions. The bike in use has a separate, smaller model.
 */
#include "corvid/settings/equipment/equipmentmodel.h"

#include "liborvo/distance/length.h"
#include "liborvo/equipment/bike.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/equipment/profile.h"
#include "liborvo/equipment/sensor.h"
#include "liborvo/weight/weight.h"

namespace {

namespace OE = Orvo::Equipment;

// The sensor slots of a bike profile.
constexpr unsigned int kEquipmentSpeedSlot = 2;
constexpr unsigned int kEquipmentCadenceSlot = 4;
constexpr unsigned int kEquipmentPowerSlot = 8;

// The mask bit and the sensor type share one number, so a slot tested in sensors() can be looked
// up directly. Pass single bits only.
OE::Sensor::Type equipmentSlotType(unsigned int bit) {
    return static_cast<OE::Sensor::Type>(bit);
}

// Present, taught and on, as the profile holds the slot.
void equipmentReadSensor(const OE::Profile& profile, unsigned int bit, bool& present, bool& taught, bool& on) {
    present = (profile.sensors() & bit) != 0;
    taught = false;
    on = false;
    if (!present)
        return;
    const OE::Sensor& sensor = profile.sensor(equipmentSlotType(bit));
    taught = sensor.taught();
    on = sensor.state().value() == OE::Sensor::Enabled;
}

// Switches a present slot; an untaught one only when `evenUntaught`.
void equipmentWriteSensor(OE::Profile& profile, unsigned int bit, bool taught, bool on, bool evenUntaught) {
    if (!(profile.sensors() & bit))
        return;
    OE::Sensor sensor(profile.sensor(equipmentSlotType(bit)));
    // An untaught speed or cadence slot keeps the state just read from the profile, whatever the
    // item says; the power slot is passed with `evenUntaught` and is switched anyway.
    if (taught || evenUntaught)
        sensor.enabled(on);
    profile.sensor(equipmentSlotType(bit), sensor);
}

// A length limit in millimetres: the upper bound, which the unit excludes,
// shown one lower. False, and nothing changed, for an unusable limit.
bool equipmentReadLength(const Orvo::Limited<Orvo::Length::Sample>& limited, double& value, double& lower,
                         double& upper) {
    const auto& limit = limited.limit();
    if (!(limit.minimum() < limit.maximum()))
        return false;
    value = limited.value().centimeters() * 10.0;
    lower = limit.minimum().centimeters() * 10.0;
    // Limits of 100 and 300 centimetres become 1000 and 2999 millimetres, so the upper value stays
    // below the excluded bound. The value itself is not clamped.
    upper = limit.maximum().centimeters() * 10.0 - 1.0;
    return true;
}

// The same in grams.
bool equipmentReadWeight(const Orvo::Limited<Orvo::Weight::Sample>& limited, double& value, double& lower,
                         double& upper) {
    const auto& limit = limited.limit();
    if (!(limit.minimum() < limit.maximum()))
        return false;
    value = limited.value().kilograms() * 1000.0;
    lower = limit.minimum().kilograms() * 1000.0;
    upper = limit.maximum().kilograms() * 1000.0 - 1.0;
    return true;
}

Orvo::Weight::Sample equipmentGrams(double grams) {
    Orvo::Weight::Sample sample;
    sample.kilograms(grams / 1000.0);
    return sample;
}

EquipmentItem equipmentItemOf(const OE::Profile& profile, int number) {
    EquipmentItem item;
    const Orvo::Limited<std::u16string>& name = profile.name();
    if (name.usable()) {
        item.name = QString::fromStdU16String(name.value());
        item.nameUsable = true;
        item.nameMinLength = static_cast<int>(name.limit().minimum());
        // The limit's maximum is excluded here too: 15 allows names of up to 14 characters.
        item.nameMaxLength = static_cast<int>(name.limit().maximum()) - 1;
        for (char16_t c : name.set())
            item.allowedCharacters.append(QChar(c));
    } else {
        item.nameUsable = false;
        // Display text only: with nameUsable false, equipmentApplyItem() does not write it to the
        // profile. The number counts from 1, and the constructor uses the same translated text.
        item.name = EquipmentModel::tr("Bike %1").arg(number);
    }

    item.autoStartSupported = profile.autostart().usable();
    item.autoStart = item.autoStartSupported && profile.autostart().value();

    equipmentReadSensor(profile, kEquipmentSpeedSlot, item.speedSensorPresent, item.speedSensorTaught,
                        item.speedSensorOn);
    equipmentReadSensor(profile, kEquipmentCadenceSlot, item.cadenceSensorPresent, item.cadenceSensorTaught,
                        item.cadenceSensorOn);
    equipmentReadSensor(profile, kEquipmentPowerSlot, item.powerSensorPresent, item.powerSensorTaught,
                        item.powerSensorOn);

    // A profile without a valid bike leaves the wheel and chain fields at the item's defaults.
    // Otherwise each value has its own usable flag, so a chain length can be offered without a
    // span.
    if (profile.bike().valid()) {
        const OE::Bike& bike = *profile.bike();
        item.wheelUsable =
            equipmentReadLength(bike.wheel().perimeter(), item.wheelSize, item.wheelSizeMin, item.wheelSizeMax);
        const OE::Chain& chain = bike.chain();
        item.chainWeightUsable =
            equipmentReadWeight(chain.weight(), item.chainWeight, item.chainWeightMin, item.chainWeightMax);
        item.chainLengthUsable =
            equipmentReadLength(chain.length(), item.chainLength, item.chainLengthMin, item.chainLengthMax);
        item.chainSpanUsable =
            equipmentReadLength(chain.span(), item.chainSpan, item.chainSpanMin, item.chainSpanMax);
    }
    return item;
}

// The profile as read, with what the pages own taken from the item.
void equipmentApplyItem(OE::Profile& profile, const EquipmentItem& item) {
    if (item.nameUsable)
        profile.name(item.name.toStdU16String());
    if (item.autoStartSupported)
        profile.autostart(item.autoStart);
    equipmentWriteSensor(profile, kEquipmentSpeedSlot, item.speedSensorTaught, item.speedSensorOn, false);
    equipmentWriteSensor(profile, kEquipmentCadenceSlot, item.cadenceSensorTaught, item.cadenceSensorOn, false);
    equipmentWriteSensor(profile, kEquipmentPowerSlot, item.powerSensorTaught, item.powerSensorOn, true);
    if (!profile.bike().valid())
        return;
    // Bike, wheel and chain are changed as copies and put back from the inside out; leaving out
    // one of the later calls would drop the edits. A wheel size of 2100 millimetres goes back as
    // 210 centimetres.
    OE::Bike bike(*profile.bike());
    if (item.wheelUsable) {
        OE::Wheel wheel(bike.wheel());
        wheel.perimeter(Orvo::Length::Sample(item.wheelSize / 10.0));
        bike.wheel(wheel);
    }
    OE::Chain chain(bike.chain());
    if (item.chainLengthUsable)
        chain.length(Orvo::Length::Sample(item.chainLength / 10.0));
    if (item.chainWeightUsable)
        chain.weight(equipmentGrams(item.chainWeight));
    if (item.chainSpanUsable)
        chain.span(Orvo::Length::Sample(item.chainSpan / 10.0));
    bike.chain(chain);
    profile.bike(bike);
}

} // namespace

EquipmentModel::EquipmentModel(QObject* parent) : PageModel<EquipmentData>(parent) {
    for (int number = 1; number <= 3; ++number) {
        EquipmentItem item;
        item.name = tr("Bike %1").arg(number);
        working().items.append(item);
    }
    // Both sides start equal, so the default bikes do not count as a change.
    device() = working();
    setModified(&working(), false);
}

void EquipmentModel::reset() {
    // In place: the pages may still hold the working value's address.
    working() = EquipmentData();
    device() = EquipmentData();
    setFirstLoad(true);
    emit dataChanged(&working(), false);
}

// Appends, so `data` must come in without bikes, or item and profile positions would no longer
// match. A monitor without the equipment interface fails the cast and leaves `data` as it was.
void EquipmentModel::readDevice(Orvo::Monitor::Abstract& monitor, EquipmentData& data) {
    auto* bikes = dynamic_cast<OE::Monitor*>(&monitor);
    if (!bikes)
        return;
    const unsigned int count = bikes->profiles();
    for (unsigned int i = 0; i < count; ++i)
        data.items.append(equipmentItemOf(bikes->profile(i), static_cast<int>(i) + 1));
}

void EquipmentModel::writeDevice(Orvo::Monitor::Abstract& monitor, const EquipmentData& working,
                                 const EquipmentData& device) {
    auto* bikes = dynamic_cast<OE::Monitor*>(&monitor);
    if (!bikes)
        return;
    for (int i = 0; i < working.items.size(); ++i) {
        const EquipmentItem& item = working.items.at(i);
        // With three bikes and only the second changed, just profile 1 is read and written. An
        // item beyond the end of the device copy has nothing to compare with and is written.
        if (i < device.items.size() && item == device.items.at(i))
            continue;
        const unsigned int at = static_cast<unsigned int>(i);
        // Starting from the unit's present profile keeps the settings that no item field covers.
        OE::Profile profile(bikes->profile(at));
        equipmentApplyItem(profile, item);
        bikes->profile(at, profile);
    }
}

EquipmentIndexModel::EquipmentIndexModel(QObject* parent) : PageModel<EquipmentDataIndex>(parent) {}

void EquipmentIndexModel::reset() {
    working() = EquipmentDataIndex();
    device() = EquipmentDataIndex();
    setFirstLoad(true);
    emit dataChanged(&working(), false);
}

void EquipmentIndexModel::readDevice(Orvo::Monitor::Abstract& monitor, EquipmentDataIndex& data) {
    auto* bikes = dynamic_cast<OE::Monitor*>(&monitor);
    if (!bikes)
        return;
    // The index is read only when the unit lets a bike be selected; otherwise it keeps the value
    // it came in with.
    data.supported = bikes->selectable();
    if (data.supported)
        data.index = static_cast<int>(bikes->current());
}

// The device copy is not compared, so an unchanged choice is written too. Whether a bike can be
// selected is asked of the unit again, not taken from `working`.
void EquipmentIndexModel::writeDevice(Orvo::Monitor::Abstract& monitor, const EquipmentDataIndex& working,
                                      const EquipmentDataIndex&) {
    auto* bikes = dynamic_cast<OE::Monitor*>(&monitor);
    if (bikes && bikes->selectable())
        bikes->current(static_cast<unsigned int>(working.index));
}
