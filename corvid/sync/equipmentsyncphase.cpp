// The equipment phase.
#include "corvid/sync/equipmentsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/productsyncphase.h"
#include "corvid/sync/unitconverters.h"
#include "corvid/web/monitor/equipmentmonitor.h"

#include "liborvo/equipment/monitor.h"
#include "liborvo/equipment/profile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <cmath>

using Corvid::Object::Equipments::Equipment;
using Corvid::Object::Equipments::EquipmentSensor;

namespace {

// The device's change time in UTC; without one noon on 1 January 2009, and
// noon on 1 January 1970 for a year of 1970 or before (local times).
QDateTime equipmentPhaseUpdated(const Orvo::Optional<Orvo::DateTime>& timestamp) {
    // The optional is dereferenced only when valid. The 2009 date lets an undated device entry
    // lose to a web entry changed after that day, yet win against one that has no usable time.
    QDateTime updated = timestamp.valid()
                            ? Common::instantOfClockTime(Common::toQDateTime(*timestamp))
                            : QDateTime(QDate(2009, 1, 1), QTime(12, 0), Qt::LocalTime);
    // Also catches an invalid date, whose year Qt gives as 0. Noon rather than midnight keeps the
    // UTC date on 1 January 1970 in zones from UTC-11 to UTC+12; local midnight would fall in 1969
    // everywhere east of Greenwich.
    if (updated.date().year() <= 1970)
        updated = QDateTime(QDate(1970, 1, 1), QTime(12, 0), Qt::LocalTime);
    return updated;
}

// The UTC calendar fields of an entry's time as a web duration; zero
// without an entry.
Corvid::Object::Duration equipmentPhaseDuration(const Equipment* entry) {
    if (!entry)
        return Corvid::Object::Duration::zero();
    // The result is a point in time written into the fields of a duration, not a time elapsed: 5
    // March 2012, 10:20:30 UTC becomes 2012 years, 3 months, 5 days, 10 hours, 20 minutes and 30
    // seconds.
    const QDateTime utc = entry->updated().toUTC();
    return Corvid::Object::Duration(utc.date().year(), utc.date().month(), utc.date().day(),
                                    utc.time().hour(), utc.time().minute(), utc.time().second(), 0);
}

QString equipmentPhaseBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

EquipmentSyncPhase::EquipmentSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                                       int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ EquipmentSyncPhase - constructor"));
    _resultMessage = uiText(141);
    // The same value that the comparison sets for a slot won by the device; 2 stands for one won
    // by the web. It remains the result when the phase ends before any slot is compared.
    _syncDirection = 3;
}

// Starts the phase and returns before the web has answered; the rest happens in the two slots.
// False means that there was nothing to do and the end is already reported, true that the work has
// passed to SLOT_loadEquipmentsReady, directly or through the signal.
bool EquipmentSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("EquipmentSyncPhase", "Checking equipment data..."));
    AppLog::write(1, QStringLiteral("Synching equipment data..."));
    AppLog::write(0, QStringLiteral("EquipmentSyncPhase::run"));
    _unitIdentifier = hrmLocal ? hrmLocal->identifier() : QString();
    // Kept in a member because the slot needs the model again when run has long returned.
    _model = hrmLocal ? hrmLocal->model() : QString();
    // Null when the device has no equipment interface. The pointer is borrowed and used again in
    // the slot, so the monitor has to live until the device's profiles have been read there.
    _equipmentMonitor =
        hrmLocal ? dynamic_cast<Orvo::Equipment::Monitor*>(hrmLocal->monitor()) : nullptr;
    _webMonitor = hrmWeb ? hrmWeb->equipmentMonitor() : nullptr;
    _productIdentifier = buildProductIdentifier(hrmLocal);
    // Both sides are needed even for the models that skip the read, since their bikes are still
    // sent through the web monitor.
    if (!_equipmentMonitor || !_webMonitor) {
        report(100, Corvid::PHASE_DONE);
        return false;
    }
    report(20, Corvid::PHASE_RUNNING);
    // A null receiver removes every connection to the signal, whoever made it. Qt calls a slot
    // once per connection, so one left from an earlier run would handle the same answer twice and
    // could send the equipment twice.
    disconnect(_webMonitor, SIGNAL(equipmentsSaved()), nullptr, nullptr);
    disconnect(_webMonitor, SIGNAL(equipmentsLoaded()), nullptr, nullptr);
    connect(_webMonitor, SIGNAL(equipmentsSaved()), this, SLOT(SLOT_saveEquipmentsReady()));
    connect(_webMonitor, SIGNAL(equipmentsLoaded()), this, SLOT(SLOT_loadEquipmentsReady()));
    // Provider and connections are in place before the load begins, so an answer that arrives
    // during the call itself is not missed.
    _webMonitor->setProvider(_provider);
    // The web keeps no bikes of these models to read.
    static const QStringList withoutRead{"Heron", "Egret", "Plover", "Finch"};
    // Calls the slot as a plain function, so for these models the device is read and the save
    // begun before run returns.
    if (withoutRead.contains(_model))
        SLOT_loadEquipmentsReady();
    else
        _webMonitor->loadEquipments(_productIdentifier);
    return true;
}

// Compares both sides slot by slot. The phase ends here when neither side has equipment or the
// device wins no slot; otherwise the end is reported by SLOT_saveEquipmentsReady, once the web has
// confirmed the save.
void EquipmentSyncPhase::SLOT_loadEquipmentsReady() {
    AppLog::write(0, QStringLiteral("EquipmentSyncPhase::SLOT_loadEquipmentsReady()"));
    guardDeviceWork(QStringLiteral("equipments"), [this] {
        // Must name the same models as the list in run. For these no load was made, so the web
        // monitor's list is not an answer to this run and an empty one takes its place.
        static const QStringList withoutRead{"Heron", "Egret", "Plover", "Finch"};
        const QList<Equipment> remote =
            withoutRead.contains(_model) ? QList<Equipment>() : _webMonitor->equipments();
        const QList<Equipment> local = getEquipmentsFromMonitor(*_equipmentMonitor, _model);
        report(20, Corvid::PHASE_RUNNING);
        AppLog::write(0, QStringLiteral(" remoteEquipments.size() = %0, localEquipments.size() "
                                        "= %1")
                             .arg(remote.size())
                             .arg(local.size()));
        // Both must be empty. With equipment on the device alone the loop still has to find it and
        // send it.
        if (remote.isEmpty() && local.isEmpty()) {
            AppLog::write(0, QStringLiteral("No equipments at all. End syncphase."));
            report(100, Corvid::PHASE_DONE);
            // Leaves only the lambda, which is enough because nothing follows it in the slot.
            return;
        }
        AppLog::write(0, QStringLiteral("Going through equipments..."));
        bool save = false;
        // Only the first three slots are compared; a save sends the rest too.
        for (int a = 0; a < 3; ++a) {
            // Entries are paired by position, not by name or identifier. With two bikes on the
            // device and one on the web, slot 0 is compared, slot 1 exists only on the device and
            // is sent, and slot 2 has neither and is passed over.
            const Equipment* localEntry = a < local.size() ? &local.at(a) : nullptr;
            const Equipment* remoteEntry = a < remote.size() ? &remote.at(a) : nullptr;
            // The durations serve the log line only; the decision below uses the date-times.
            const Corvid::Object::Duration localDuration = equipmentPhaseDuration(localEntry);
            const Corvid::Object::Duration remoteDuration = equipmentPhaseDuration(remoteEntry);
            AppLog::write(0, QStringLiteral("local updated = %0, remote updated = %1")
                                 .arg(localDuration.toString(), remoteDuration.toString()));
            // Whole UTC date-times: months counted as 30 days would let the
            // older side win at a month's end. The device wins ties.
            const QDateTime localTime = localEntry ? localEntry->updated().toUTC() : QDateTime();
            // A service's "never" (no time a unit holds, or the epoch) is
            // none, and no time is newer than the device's.
            const QDateTime remoteTime =
                remoteEntry ? Common::changeTime(remoteEntry->updated(),
                                                 {QStringLiteral("change time of the equipment"),
                                                  QStringLiteral("the training computer's "
                                                                 "equipment wins")})
                            : QDateTime();
            // A web entry without a counterpart wins whatever its time. Against a device entry of
            // 10:00 a web time of 10:01 wins, while 10:00 or no valid time leaves the slot to the
            // device.
            const bool remoteNewer =
                remoteEntry &&
                (!localEntry || (remoteTime.isValid() && localTime < remoteTime.toUTC()));
            if (remoteNewer) {
                // This branch records the direction and logs; the device's own entry stays as it
                // is.
                _syncDirection = 2;
                AppLog::write(2, QStringLiteral("Saving equipment nbr %0 %1 to wrist unit. "
                                                "Equipment updated %2 (UTC time).")
                                     .arg(a)
                                     .arg(remoteEntry->objectName(),
                                          remoteEntry->updated().toUTC().toString(Qt::ISODate)));
                AppLog::write(2, QStringLiteral("EQUIPMENT WRITING TO TRAINING COMPUTER DURING "
                                                "SYNC IS DISABLED"));
            } else if (localEntry) {
                // Reached when the device is newer, on a tie, and when the web has no entry or no
                // valid time. Each slot with an entry sets the direction anew, so the last such
                // slot decides what the phase reports.
                _syncDirection = 3;
                AppLog::write(2,
                              QStringLiteral("Saving equipment nbr %0 %1 to server. Equipment "
                                             "updated %2 (UTC time).")
                                  .arg(a)
                                  .arg(localEntry->shortName(), localTime.toString(Qt::ISODate)));
                save = true;
            }
        }
        // One slot won by the device is enough, and the complete local list goes out, not just the
        // winners. No end is reported in this branch, because the answer is still to come.
        if (save) {
            _webMonitor->saveEquipments(local, _productIdentifier);
        } else {
            AppLog::write(0, QStringLiteral("don't save equipments to remote. End syncphase."));
            report(100, Corvid::PHASE_DONE);
        }
    });
}

// Runs on the web monitor's equipmentsSaved signal and is the only place that ends the phase after
// a save.
void EquipmentSyncPhase::SLOT_saveEquipmentsReady() {
    report(100, Corvid::PHASE_DONE);
}

QList<Equipment> EquipmentSyncPhase::getEquipmentsFromMonitor(Orvo::Equipment::Monitor& monitor,
                                                              const QString& model) {
    AppLog::write(0, QStringLiteral("getEquipmentsFromMonitor"));
    // Switches the model's converter to metric before any profile is read; nothing here switches
    // it back.
    Converters::UnitConverters::UnitConverterRegistry::converterFor(model)->imperial = 0;
    QList<Equipment> result;
    const unsigned int count = monitor.profiles();
    // Every profile yields an entry, even one that is not a bike, so the position in the list
    // stays equal to the profile number on which the slot comparison relies.
    for (unsigned int i = 0; i < count; ++i)
        result.append(convertOrvoEquipmentToCorvidEquipment(i, monitor.profile(i), model));
    return result;
}

// Turns one device profile into a web bike. A profile of another type or without bike data comes
// back as a default-constructed entry that only holds its place.
Equipment EquipmentSyncPhase::convertOrvoEquipmentToCorvidEquipment(
    unsigned int index, const Orvo::Equipment::Profile& profile, const QString& model) {
    AppLog::write(0, QStringLiteral("convertOrvoEquipmentToCorvidEquipment"));
    Converters::UnitConverters::UnitConverterRegistry::converterFor(model)->imperial = 0;
    Equipment bike;
    if (profile.type() != Orvo::Equipment::Profile::BikeProfile)
        return bike;
    // The type is tested before the bike data is asked for, and the data before it is
    // dereferenced.
    if (!profile.bike().valid()) {
        AppLog::write(0, QStringLiteral("Bike not usable"));
        return bike;
    }
    const Orvo::Equipment::Bike& device = *profile.bike();
    const QString name = QString::fromStdU16String(profile.name().value());
    // The profile number counts from 0 and the name from 1, so an unnamed first profile becomes
    // "Bike 1".
    bike.setShortName(name.isEmpty() ? QStringLiteral("Bike %0").arg(index + 1) : name);
    // Centimetres times ten are millimetres: a chain of 137 cm is sent as 1370. The span and the
    // wheel perimeter are treated alike.
    bike.setChainLength(device.chain().length().value().centimeters() * 10);
    bike.setSpanLength(device.chain().span().value().centimeters() * 10);
    // Kilograms become whole grams with the fraction cut off, not rounded: 0.3049 kg gives 304.9
    // and is sent as 304.
    bike.setChainWeight(std::trunc(device.chain().weight().value().kilograms() * 1000.0));
    bike.setWheelSize(device.wheel().perimeter().value().centimeters() * 10);
    bike.setAutoStart(profile.autostart().value());
    bike.setInUse(true);
    bike.setUpdated(equipmentPhaseUpdated(profile.timestamp()));

    // The supported sensors come as a bit mask, and each bit is tried in turn. A mask of 12 has
    // bits 2 and 3 set, giving t = 4 and t = 8: a cadence and a power sensor, added in that order.
    for (int bit = 0; bit < 32; ++bit) {
        // The unsigned 1 keeps the shift to bit 31 out of the sign bit.
        const std::uint32_t t = 1u << bit;
        if (!(profile.sensors() & t)) {
            AppLog::write(0, QStringLiteral("sensor not supported"));
            continue;
        }
        // Asked for only when its bit is set; the single bit doubles as the enumerator of the
        // sensor type.
        const Orvo::Equipment::Sensor& sensor =
            profile.sensor(static_cast<Orvo::Equipment::Sensor::Type>(t));
        EquipmentSensor web;
        if (sensor.state().value() == Orvo::Equipment::Sensor::Enabled)
            web.setEnabled(true);
        QStringList bytes;
        // Two lower-case hex digits per byte, padded with a zero and joined by colons: the bytes
        // 10 and 243 become "0a:f3". An empty address leaves an empty pairing id.
        for (unsigned char byte : sensor.address().value())
            bytes << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
        web.setSensorPairingId(bytes.join(QLatin1Char(':')));
        // Whatever is neither 4 nor 8 counts as a speed sensor.
        if (t == 4)
            web.setTypeName(EquipmentSensor::CADENCE);
        else if (t == 8)
            web.setTypeName(EquipmentSensor::POWER);
        else
            web.setTypeName(EquipmentSensor::SPEED);
        // The sensor has a change time of its own, with the same substitute dates as the bike.
        web.setUpdated(equipmentPhaseUpdated(sensor.timestamp()));
        AppLog::write(
            0, QStringLiteral(" sensor.getEnabled() = %0").arg(equipmentPhaseBool(web.enabled())));
        AppLog::write(
            0, QStringLiteral(" sensor.getTypeName = %0").arg(static_cast<int>(web.typeName())));
        AppLog::write(0,
                      QStringLiteral(" sensor.setSensorPairingId = %0").arg(web.sensorPairingId()));
        AppLog::write(0, QStringLiteral(" sensor.timestamp() = %0 (UTC time)")
                             .arg(web.updated().toUTC().toString(Qt::ISODate)));
        bike.addSensor(web);
    }

    // The values are read back from the finished bike, so the log shows what was stored rather
    // than what the device gave. Six significant digits limit only the printed text: 1234567 would
    // appear as 1.23457e+06 but be sent in full.
    AppLog::write(0, QStringLiteral("Values are taken to remote server in these formats:"));
    AppLog::write(0, QStringLiteral(" bike.name() = %0").arg(bike.objectName()));
    AppLog::write(0, QStringLiteral(" bike.shortname() = %0").arg(bike.shortName()));
    AppLog::write(
        0, QStringLiteral(" bike.autostart() = %0").arg(equipmentPhaseBool(bike.autoStart())));
    AppLog::write(0, QStringLiteral(" bike.inuse() = %0").arg(equipmentPhaseBool(bike.inUse())));
    AppLog::write(0, QStringLiteral(" bike.chain().length().centimeters() * 10 = %0")
                         .arg(bike.chainLength(), 0, 'g', 6));
    AppLog::write(0, QStringLiteral(" bike.chain().span().centimeters() * 10 = %0")
                         .arg(bike.spanLength(), 0, 'g', 6));
    AppLog::write(0, QStringLiteral(" bike.chain().weight().kilograms() * 1000.000 = %0")
                         .arg(bike.chainWeight(), 0, 'g', 6));
    AppLog::write(0, QStringLiteral(" bike.wheel().perimeter().centimeters() * 10 = %0")
                         .arg(bike.wheelSize(), 0, 'g', 6));
    AppLog::write(0, QStringLiteral(" bike.timestamp() = %0 (UTC time)")
                         .arg(bike.updated().toUTC().toString(Qt::ISODate)));
    return bike;
}
