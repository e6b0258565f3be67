// Construction and copying of the product and equipment objects.
#include "corvid/web/objects/product.h"

namespace Corvid {
namespace Object {

namespace Product {

// Copies product and equipment data between QObjects, which Qt gives no copying of their own:
// members are carried over one by one, onto a fresh QObject base in the copy constructors. A link
// type arrives as a plain int and is checked on the way in, so it is held either as a LinkType
// within range or as absent. Equipment also has a view built on its own sensor list, which is set
// up anew in each object and not copied. A member added to one of these classes has to be added to
// its copying code by hand.
ProductIdentifier::ProductIdentifier(const QString& esn, int linkType,
                                     const QString& deviceAddress, const QString& deviceName)
    : m_esn(esn), m_deviceAddress(deviceAddress), m_deviceName(deviceName) {
    setLinkType(linkType);
}

ProductIdentifier::ProductIdentifier(const ProductIdentifier& other)
    : QObject(), m_esn(other.m_esn), m_linkType(other.m_linkType),
      m_deviceAddress(other.m_deviceAddress), m_deviceName(other.m_deviceName) {}

// Takes the object name as well, which the copy constructor leaves behind with the rest of the
// QObject base.
ProductIdentifier& ProductIdentifier::operator=(const ProductIdentifier& other) {
    setObjectName(other.objectName());
    m_esn = other.m_esn;
    m_linkType = other.m_linkType;
    m_deviceAddress = other.m_deviceAddress;
    m_deviceName = other.m_deviceName;
    return *this;
}

// Accepts the values from FERRULE to BLUETOOTH, both included. Any other number makes the link
// type absent, even if a valid one was held before. An enumerator added outside these bounds would
// be dropped unless the check is widened.
void ProductIdentifier::setLinkType(int linkType) {
    if (linkType >= FERRULE && linkType <= BLUETOOTH) {
        const LinkType type = static_cast<LinkType>(linkType);
        // Nullable makes its own copy of the pointed-to value, so the pointer to a local variable
        // does not outlive this call.
        m_linkType = Nullable<LinkType>(&type);
    } else {
        m_linkType = Nullable<LinkType>();
    }
}

ProductSettings::ProductSettings(const ProductSettings& other)
    : QObject(), m_volume(other.m_volume), m_autolap(other.m_autolap),
      m_autolapDistance(other.m_autolapDistance), m_updated(other.m_updated),
      m_label(other.m_label), m_buttonSound(other.m_buttonSound),
      m_calorieView(other.m_calorieView), m_face(other.m_face),
      m_keylockType(other.m_keylockType), m_language(other.m_language),
      m_settingsLock(other.m_settingsLock), m_units(other.m_units),
      m_keylockState(other.m_keylockState) {}

// Keep this list and the copy constructor's in step: a member left out there starts at its default
// in a copy, and one left out here keeps its old value.
ProductSettings& ProductSettings::operator=(const ProductSettings& other) {
    setObjectName(other.objectName());
    m_volume = other.m_volume;
    m_autolap = other.m_autolap;
    m_autolapDistance = other.m_autolapDistance;
    m_updated = other.m_updated;
    m_label = other.m_label;
    m_buttonSound = other.m_buttonSound;
    m_calorieView = other.m_calorieView;
    m_face = other.m_face;
    m_keylockType = other.m_keylockType;
    m_language = other.m_language;
    m_settingsLock = other.m_settingsLock;
    m_units = other.m_units;
    m_keylockState = other.m_keylockState;
    return *this;
}

ProductReminder::ProductReminder(const ProductReminder& other)
    : QObject(), m_type(other.m_type), m_name(other.m_name), m_shortName(other.m_shortName),
      m_distance(other.m_distance), m_duration(other.m_duration), m_calories(other.m_calories),
      m_enabled(other.m_enabled) {}

ProductReminder& ProductReminder::operator=(const ProductReminder& other) {
    setObjectName(other.objectName());
    m_type = other.m_type;
    m_name = other.m_name;
    m_shortName = other.m_shortName;
    m_distance = other.m_distance;
    m_duration = other.m_duration;
    m_calories = other.m_calories;
    m_enabled = other.m_enabled;
    return *this;
}

} // namespace Product

namespace Equipments {

EquipmentSensor::EquipmentSensor(const EquipmentSensor& other)
    : QObject(), m_typeName(other.m_typeName), m_enabled(other.m_enabled),
      m_sensorPairingId(other.m_sensorPairingId), m_updated(other.m_updated) {}

EquipmentSensor& EquipmentSensor::operator=(const EquipmentSensor& other) {
    setObjectName(other.objectName());
    m_typeName = other.m_typeName;
    m_enabled = other.m_enabled;
    m_sensorPairingId = other.m_sensorPairingId;
    m_updated = other.m_updated;
    return *this;
}

namespace {
// The item type of the sensor list as text, shared by both constructors. The compiler does not
// check it against the class, so a renamed class or namespace must be changed here too.
const char* const kSensorType = "Corvid::Object::Equipments::EquipmentSensor";
}

Equipment::Equipment() : m_sensorsView(kSensorType, &m_sensors, nullptr) {}

// The view is given the address of this object's own list, as in the default constructor; one
// taken from the other equipment would refer to that object's sensors. The assignment then fills
// in the values.
Equipment::Equipment(const Equipment& other)
    : QObject(), m_sensorsView(kSensorType, &m_sensors, nullptr) {
    *this = other;
}

// Leaves out m_sensorsView on purpose, since it belongs to this object's list. The object name is
// not taken either.
Equipment& Equipment::operator=(const Equipment& other) {
    m_shortName = other.m_shortName;
    m_type = other.m_type;
    m_wheelSize = other.m_wheelSize;
    m_chainWeight = other.m_chainWeight;
    m_chainLength = other.m_chainLength;
    m_spanLength = other.m_spanLength;
    m_autoStart = other.m_autoStart;
    m_updated = other.m_updated;
    m_inUse = other.m_inUse;
    // Replaces the contents of the list but not its address, so the view still refers to the right
    // list.
    m_sensors = other.m_sensors;
    return *this;
}

} // namespace Equipments

} // namespace Object
} // namespace Corvid
