// The training computer's identity, general settings and training reminder,
// and the user's equipment with its sensors.
#pragma once

#include "corvid/web/objects/collections.h"
#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/usertype.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Object {

namespace Product {

// Which training computer a message is about. Only the serial is written;
// the link type and the device's address and name stay on this side.
class ProductIdentifier : public QObject {
    Q_OBJECT
    Q_ENUMS(LinkType)
    Q_PROPERTY(QString esn READ esn WRITE setEsn)
public:
    // Fixed to int: a nullable may hold a value without a key (-1).
    enum LinkType : int { UNDEFINED = 0, FERRULE = 1, GROMMET = 2, TETHRA = 3, BLUETOOTH = 4 };

    // Starts with empty strings and no link type, so the identifier names no device until the
    // setters are called.
    ProductIdentifier() = default;
    // The link type is taken as setLinkType takes it.
    ProductIdentifier(const QString& esn, int linkType, const QString& deviceAddress,
                      const QString& deviceName);
    // QObject forbids copying, so this class needs copy code of its own. A field added below has
    // to be carried over there too, or copies will silently lack it.
    ProductIdentifier(const ProductIdentifier& other);
    // Takes the object name too.
    ProductIdentifier& operator=(const ProductIdentifier& other);

    // The only value here that is declared as a property, so it is the only one that code walking
    // the meta-object finds. The reference points into this object and shows later changes by
    // setEsn.
    const QString& esn() const { return m_esn; }
    void setEsn(const QString& esn) { m_esn = esn; }
    // Check for presence before using the value. After setLinkType(3) it holds TETHRA; after
    // setLinkType(0) it is absent, although UNDEFINED has the number 0.
    Nullable<LinkType> linkType() const { return m_linkType; }
    // 1 to 4 are kept; any other value leaves no link type.
    void setLinkType(int linkType);
    // Reachable only through this getter: without a Q_PROPERTY entry the meta-object does not list
    // it. Adding one would expose the address to code that walks the properties.
    const QString& deviceAddress() const { return m_deviceAddress; }
    void setDeviceAddress(const QString& address) { m_deviceAddress = address; }
    const QString& deviceName() const { return m_deviceName; }
    void setDeviceName(const QString& name) { m_deviceName = name; }

private:
    QString m_esn;
    // Set from a plain int, so the range check belongs to setLinkType and the constructor that
    // follows it; writing here directly would bypass it.
    Nullable<LinkType> m_linkType;
    QString m_deviceAddress;
    QString m_deviceName;
};

// The training computer's general settings; only the values the device has
// are set, the others stay absent. The keylock state is no property.
class ProductSettings : public QObject {
    Q_OBJECT
    Q_ENUMS(Volume Face KeylockType)
    Q_PROPERTY(Corvid::Nullable<Volume> volume READ volume WRITE setVolume)
    Q_PROPERTY(Corvid::Nullable<bool> autolap READ autolap WRITE setAutolap)
    Q_PROPERTY(Corvid::Nullable<double> autolapDistance READ autolapDistance WRITE
                   setAutolapDistance)
    Q_PROPERTY(QDateTime updated READ updated WRITE setUpdated)
    Q_PROPERTY(QString label READ label WRITE setLabel)
    Q_PROPERTY(Corvid::Nullable<bool> buttonSound READ buttonSound WRITE setButtonSound)
    Q_PROPERTY(Corvid::Nullable<bool> calorieView READ calorieView WRITE setCalorieView)
    Q_PROPERTY(Corvid::Nullable<Face> face READ face WRITE setFace)
    Q_PROPERTY(Corvid::Nullable<KeylockType> keylockType READ keylockType WRITE setKeylockType)
    Q_PROPERTY(QString language READ language WRITE setLanguage)
    Q_PROPERTY(Corvid::Nullable<bool> settingsLock READ settingsLock WRITE setSettingsLock)
    Q_PROPERTY(Corvid::Nullable<Units> units READ units WRITE setUnits)
public:
    // Silence is a real setting with the number 0, not a missing one. Q_ENUMS makes the keys
    // available by name through the meta-object, so renaming a key changes the name found there.
    enum Volume : int { NO_SOUND = 0, SOFT = 1, LOUD = 2, VERY_LOUD = 3 };
    // The fixed int type lets a value outside 0 to 3, such as -1, be held without undefined
    // behaviour. Code that switches over the faces has to expect one without a key.
    enum Face : int { USERNAME = 0, MONITORID = 1, DATE = 2, LOGO = 3 };
    // How the lock is engaged, as opposed to whether it is engaged now, which keylockState tells.
    enum KeylockType : int { MANUAL = 0, AUTOMATIC = 1 };
    // The user's units, as the user type declares them.
    typedef UserType::Units Units;

    // Every nullable starts absent, the strings start empty and the time starts invalid, so a
    // fresh object states no setting at all.
    ProductSettings() = default;
    // Leaves the object name; assignment takes it.
    ProductSettings(const ProductSettings& other);
    // After b = a, b carries the object name of a, while an object constructed as a copy of a does
    // not. Replacing one form by the other therefore changes the name.
    ProductSettings& operator=(const ProductSettings& other);

    // Absent and NO_SOUND are different answers: the first says nothing about the volume, the
    // second says it is off.
    Nullable<Volume> volume() const { return m_volume; }
    void setVolume(const Nullable<Volume>& volume) { m_volume = volume; }
    // Has three states: on, off, and not stated. Treating absent as false would turn a missing
    // value into a setting.
    Nullable<bool> autolap() const { return m_autolap; }
    void setAutolap(const Nullable<bool>& on) { m_autolap = on; }
    // Metres.
    Nullable<double> autolapDistance() const { return m_autolapDistance; }
    // Stored independently of autolap: giving a distance, say 1000.0 for one kilometre, does not
    // switch autolap on, and switching it off does not clear the distance.
    void setAutolapDistance(const Nullable<double>& distance) { m_autolapDistance = distance; }
    // The time of the last change.
    QDateTime updated() const { return m_updated; }
    // No other setter touches this time, so whoever changes a setting has to set it as well.
    void setUpdated(const QDateTime& time) { m_updated = time; }
    const QString& label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }
    Nullable<bool> buttonSound() const { return m_buttonSound; }
    void setButtonSound(const Nullable<bool>& on) { m_buttonSound = on; }
    Nullable<bool> calorieView() const { return m_calorieView; }
    void setCalorieView(const Nullable<bool>& on) { m_calorieView = on; }
    // USERNAME has the number 0, so test for presence and not for a nonzero value.
    Nullable<Face> face() const { return m_face; }
    void setFace(const Nullable<Face>& face) { m_face = face; }
    // Independent of keylockState; setting one leaves the other as it was.
    Nullable<KeylockType> keylockType() const { return m_keylockType; }
    void setKeylockType(const Nullable<KeylockType>& type) { m_keylockType = type; }
    const QString& language() const { return m_language; }
    void setLanguage(const QString& language) { m_language = language; }
    Nullable<bool> settingsLock() const { return m_settingsLock; }
    void setSettingsLock(const Nullable<bool>& on) { m_settingsLock = on; }
    // The local typedef lets the property declaration name the type simply as Units, while the
    // values remain those of the user type.
    Nullable<Units> units() const { return m_units; }
    void setUnits(const Nullable<Units>& units) { m_units = units; }
    // Available to callers in code only, since the meta-object does not list it.
    Nullable<bool> keylockState() const { return m_keylockState; }
    void setKeylockState(const Nullable<bool>& locked) { m_keylockState = locked; }

private:
    Nullable<Volume> m_volume;
    Nullable<bool> m_autolap;
    Nullable<double> m_autolapDistance;
    // Needs no Nullable: a default QDateTime is invalid, and that stands for no time.
    QDateTime m_updated;
    // Needs no Nullable either; an empty string is the unset state.
    QString m_label;
    Nullable<bool> m_buttonSound;
    Nullable<bool> m_calorieView;
    Nullable<Face> m_face;
    Nullable<KeylockType> m_keylockType;
    QString m_language;
    Nullable<bool> m_settingsLock;
    Nullable<Units> m_units;
    // Copied by hand like the rest, although it has no property; code that copies by walking the
    // properties would miss it.
    Nullable<bool> m_keylockState;
};

// One training reminder, by duration, calories or distance.
class ProductReminder : public QObject {
    Q_OBJECT
    Q_ENUMS(ReminderType)
    Q_PROPERTY(Corvid::Nullable<ReminderType> type READ type WRITE setType)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString shortName READ shortName WRITE setShortName)
    Q_PROPERTY(Corvid::Nullable<double> distance READ distance WRITE setDistance)
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
    Q_PROPERTY(Corvid::Nullable<int> calories READ calories WRITE setCalories)
    Q_PROPERTY(Corvid::Nullable<bool> enabled READ enabled WRITE setEnabled)
public:
    // Names the measure the reminder goes by. The numbers start at 0, so DURATION has to be told
    // from an absent type by presence.
    enum ReminderType : int { DURATION = 0, CALORIE = 1, DISTANCE = 2 };

    ProductReminder() = default;
    // Leaves the object name; assignment takes it.
    ProductReminder(const ProductReminder& other);
    ProductReminder& operator=(const ProductReminder& other);

    Nullable<ReminderType> type() const { return m_type; }
    // Changes the type alone. Values stored for the other measures stay, so going from DISTANCE to
    // CALORIE leaves the old distance in place until it is set to absent.
    void setType(const Nullable<ReminderType>& type) { m_type = type; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& shortName() const { return m_shortName; }
    void setShortName(const QString& name) { m_shortName = name; }
    // Held whatever the type is; absent means no distance was given, which differs from a distance
    // of 0.
    Nullable<double> distance() const { return m_distance; }
    void setDistance(const Nullable<double>& distance) { m_distance = distance; }
    // No unit present until set: not written.
    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }
    Nullable<int> calories() const { return m_calories; }
    void setCalories(const Nullable<int>& calories) { m_calories = calories; }
    // Absent means not stated, not switched off.
    Nullable<bool> enabled() const { return m_enabled; }
    void setEnabled(const Nullable<bool>& enabled) { m_enabled = enabled; }

private:
    Nullable<ReminderType> m_type;
    QString m_name;
    QString m_shortName;
    Nullable<double> m_distance;
    // Not wrapped in a Nullable because a Duration itself records which units are present.
    Duration m_duration;
    Nullable<int> m_calories;
    Nullable<bool> m_enabled;
};

} // namespace Product

namespace Equipments {

// One sensor belonging to a piece of equipment, which holds its sensors by value in a QList; hence
// the copy constructor and assignment. No field is nullable, so an untouched sensor reads as a
// disabled SPEED sensor, and readers cannot tell these defaults from values that were set.
class EquipmentSensor : public QObject {
    Q_OBJECT
    Q_ENUMS(EquipmentSensorTypeName EquipmentSensorType)
    Q_PROPERTY(EquipmentSensorTypeName typeName READ typeName WRITE setTypeName)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(QString sensorPairingId READ sensorPairingId WRITE setSensorPairingId)
    Q_PROPERTY(QDateTime updated READ updated WRITE setUpdated)
public:
    // Unlike the enums of the product settings, this one is used without a Nullable, so there is
    // no separate absent state.
    enum EquipmentSensorTypeName : int { SPEED = 0, CADENCE = 1, POWER = 2 };
    // Declared by the service's schema; no property uses it.
    enum EquipmentSensorType : int { PRODUCT = 0, EQUIPMENT = 1 };

    EquipmentSensor() = default;
    // Leaves the object name; assignment takes it.
    EquipmentSensor(const EquipmentSensor& other);
    // Also used when an element of a sensor list is overwritten, which then takes the object name
    // of the source.
    EquipmentSensor& operator=(const EquipmentSensor& other);

    EquipmentSensorTypeName typeName() const { return m_typeName; }
    void setTypeName(EquipmentSensorTypeName name) { m_typeName = name; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    const QString& sensorPairingId() const { return m_sensorPairingId; }
    void setSensorPairingId(const QString& id) { m_sensorPairingId = id; }
    QDateTime updated() const { return m_updated; }
    void setUpdated(const QDateTime& time) { m_updated = time; }

private:
    // Initialised explicitly, since a plain enum member would otherwise hold an indeterminate
    // value.
    EquipmentSensorTypeName m_typeName = SPEED;
    bool m_enabled = false;
    QString m_sensorPairingId;
    QDateTime m_updated;
};

// A bike, a shoe or other equipment. Copies share the sensor list until one
// of them changes it.
class Equipment : public QObject {
    Q_OBJECT
    Q_ENUMS(EquipmentType)
    Q_PROPERTY(QString shortName READ shortName WRITE setShortName)
    Q_PROPERTY(EquipmentType type READ type WRITE setType)
    Q_PROPERTY(double wheelSize READ wheelSize WRITE setWheelSize)
    Q_PROPERTY(double chainWeight READ chainWeight WRITE setChainWeight)
    Q_PROPERTY(double chainLength READ chainLength WRITE setChainLength)
    Q_PROPERTY(double spanLength READ spanLength WRITE setSpanLength)
    Q_PROPERTY(bool autoStart READ autoStart WRITE setAutoStart)
    Q_PROPERTY(QDateTime updated READ updated WRITE setUpdated)
    Q_PROPERTY(bool inUse READ inUse WRITE setInUse)
    Q_PROPERTY(List<Corvid::Object::Equipments::EquipmentSensor> equipmentSensors READ
                   equipmentSensors)
public:
    // BIKE is 0 and also the starting value, so a type that was never set reads as a bike.
    enum EquipmentType : int { BIKE = 0, SHOE = 1, OTHER = 2 };

    // The view has to be tied to this object's own m_sensors, because addSensor writes to that
    // list alone.
    Equipment();
    // The copy needs a view onto its own list. Taking over the view of the other object would
    // leave it showing the other's sensors.
    Equipment(const Equipment& other);
    Equipment& operator=(const Equipment& other);

    const QString& shortName() const { return m_shortName; }
    void setShortName(const QString& name) { m_shortName = name; }
    EquipmentType type() const { return m_type; }
    void setType(EquipmentType type) { m_type = type; }
    // A plain double that starts at 0, so 0 can also mean that no size was given. The same holds
    // for the chain and span values.
    double wheelSize() const { return m_wheelSize; }
    void setWheelSize(double size) { m_wheelSize = size; }
    double chainWeight() const { return m_chainWeight; }
    void setChainWeight(double weight) { m_chainWeight = weight; }
    double chainLength() const { return m_chainLength; }
    void setChainLength(double length) { m_chainLength = length; }
    double spanLength() const { return m_spanLength; }
    void setSpanLength(double length) { m_spanLength = length; }
    bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool on) { m_autoStart = on; }
    QDateTime updated() const { return m_updated; }
    void setUpdated(const QDateTime& time) { m_updated = time; }
    bool inUse() const { return m_inUse; }
    void setInUse(bool inUse) { m_inUse = inUse; }
    // The property has no WRITE part, so through the meta-object the sensors are reached by way of
    // this view.
    List<EquipmentSensor> equipmentSensors() const { return m_sensorsView; }
    // For plain iteration in code. Do not hold iterators across addSensor: appending may move the
    // elements.
    const QList<EquipmentSensor>& sensorList() const { return m_sensors; }
    // Appends a copy without looking for an equal one, so adding the same sensor twice gives two
    // entries. If another Equipment shares the list, QList detaches first and the other keeps its
    // old contents.
    void addSensor(const EquipmentSensor& sensor) { m_sensors.append(sensor); }

private:
    QString m_shortName;
    EquipmentType m_type = BIKE;
    double m_wheelSize = 0;
    double m_chainWeight = 0;
    double m_chainLength = 0;
    double m_spanLength = 0;
    bool m_autoStart = false;
    QDateTime m_updated;
    bool m_inUse = false;
    // Declared before the view so that it is constructed first and destroyed last; keep this
    // order.
    QList<EquipmentSensor> m_sensors;
    List<EquipmentSensor> m_sensorsView;
};

} // namespace Equipments

} // namespace Object
} // namespace Corvid
