// The product phase.
#include "corvid/sync/productsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/programconversions.h"
#include "corvid/web/monitor/productmonitor.h"

#include "liborvo/product/monitor.h"
#include "liborvo/reminder/monitor.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <limits>
#include <optional>

using Corvid::Object::Product::ProductReminder;
using Corvid::Object::Product::ProductSettings;

namespace {

// The calendar fields of a time taken as UTC, as the web's times are.
QDateTime productPhaseAsUtc(const QDateTime& time) {
    // Relabels the time without shifting it: 14:30 local time becomes 14:30 UTC, whatever the
    // zone. Both sides of a comparison must pass through here, or the zone's offset would decide
    // which is newer. An invalid time stays invalid.
    return QDateTime(time.date(), time.time(), Qt::UTC);
}

// Serves only the log line that shows the compared times. An invalid time is shown as zero, and
// fractions of a second are dropped.
Corvid::Object::Duration productPhaseDuration(const QDateTime& time) {
    if (!time.isValid())
        return Corvid::Object::Duration::zero();
    const QDate date = time.date();
    const QTime clock = time.time();
    return Corvid::Object::Duration(date.year(), date.month(), date.day(), clock.hour(),
                                    clock.minute(), clock.second(), 0);
}

} // namespace

// Without a device the result is a default identifier, so callers need no null check of their own.
Corvid::Object::Product::ProductIdentifier buildProductIdentifier(HRMLocal* hrmLocal) {
    if (!hrmLocal)
        return Corvid::Object::Product::ProductIdentifier();
    return Corvid::Object::Product::ProductIdentifier(hrmLocal->identifier(),
                                                      static_cast<int>(hrmLocal->linkType()),
                                                      hrmLocal->address(), QString());
}

// After run() has asked for the web's settings, SLOT_productSettingsRead() compares the change
// times and picks one direction. A write to the device ends the phase in writeToDevice(); an
// upload ends it in SLOT_productSettingsSaved(), when the web has replied.
ProductSyncPhase::ProductSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                                   int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ ProductSyncPhase - constructor"));
    _resultMessage = uiText(139);
    _syncDirection = 1;
}

bool ProductSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("ProductSyncPhase", "Checking product data..."));
    AppLog::write(1, QStringLiteral("Synching product settings..."));
    AppLog::write(0, QStringLiteral("ProductSyncPhase::run"));
    Orvo::Monitor::Abstract* device = hrmLocal ? hrmLocal->monitor() : nullptr;
    // Settings and reminders are two separate abilities of the same device object. Either pointer
    // may be null while the other is not, so each is checked on its own wherever it is used.
    _productMonitor = dynamic_cast<Orvo::Product::Monitor*>(device);
    _reminderMonitor = dynamic_cast<Orvo::Reminder::Monitor*>(device);
    _webMonitor = hrmWeb ? hrmWeb->productMonitor() : nullptr;
    _model = hrmLocal ? hrmLocal->model() : QString();
    // These models carry no product settings here; a Finch's reminder
    // still crosses.
    static const QStringList withoutSettings{"Heron", "Egret", "Finch", "Plover"};
    // From here on such a model is treated like a device without settings: its settings go to the
    // web as an empty object, and the web's are never written to it, since that direction needs
    // device settings to compare.
    if (withoutSettings.contains(_model))
        _productMonitor = nullptr;
    // Kept in a member because the later save must name the same product as the load.
    _productIdentifier = buildProductIdentifier(hrmLocal);

    if (!_webMonitor) {
        _resultMessage = uiText(139);
        report(100, Corvid::PHASE_DONE);
        return false;
    }
    report(20, Corvid::PHASE_RUNNING);
    // Drops all receivers of the two signals before connecting, so that a repeated run does not
    // handle one reply twice.
    disconnect(_webMonitor, SIGNAL(productSettingsRead()), nullptr, nullptr);
    disconnect(_webMonitor, SIGNAL(productSettingsSaved()), nullptr, nullptr);
    connect(_webMonitor, SIGNAL(productSettingsRead()), this, SLOT(SLOT_productSettingsRead()));
    connect(_webMonitor, SIGNAL(productSettingsSaved()), this, SLOT(SLOT_productSettingsSaved()));
    guardDeviceWork(QStringLiteral("Offline error in reading product settings.. Message: %0"),
                    QStringLiteral("Connection error in reading product settings. Message: %0"),
                    QStringLiteral("Error in reading product settings. Message: %0"), [this] {
                        _webMonitor->setProvider(_provider);
                        _webMonitor->load(_productIdentifier);
                    });
    return true;
}

void ProductSyncPhase::SLOT_productSettingsRead() {
    guardDeviceWork(
        QStringLiteral("Offline error in synchronizing product settings. Message: %0"),
        QStringLiteral("Connection error in synchronizing product settings. Message: %0"),
        QStringLiteral("Error in synchronizing product settings. Message: %0"), [this] {
            const Orvo::Product::Settings* device =
                _productMonitor ? &_productMonitor->settings() : nullptr;
            // Copied: a save reply replaces what the monitor holds.
            const ProductSettings* webSettings = _webMonitor->productSettings();
            const ProductReminder* webReminder = _webMonitor->productReminder();
            const std::optional<ProductReminder> reminder =
                webReminder ? std::optional<ProductReminder>(*webReminder) : std::nullopt;
            report(40, Corvid::PHASE_RUNNING);
            // With no settings on the web there is no time to compare, and the device's side goes
            // up at once.
            if (!webSettings) {
                AppLog::write(0, QStringLiteral("No remote settings found. Write product "
                                                "settings to remote."));
                writeToWeb();
                return;
            }
            const ProductSettings web(*webSettings);

            // The start value for a device that states no change time, so that any later time from
            // the web counts as newer. Only its calendar fields are used further on, so the local
            // zone does not matter.
            QDateTime local(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
            if (device && device->touched().valid())
                local = Common::instantOfClockTime(Common::toQDateTime(*device->touched()));
            // The later of the two change times stands for the whole device. With settings changed
            // on 10 May, the reminder on 12 May and the web on 11 May, the device wins and both
            // its parts go up.
            if (_reminderMonitor && _reminderMonitor->reminders() > 0) {
                const Orvo::Reminder::Target target = _reminderMonitor->reminder(0);
                if (target.touched().valid()) {
                    const QDateTime touched =
                        Common::instantOfClockTime(Common::toQDateTime(*target.touched()));
                    if (productPhaseAsUtc(touched) > productPhaseAsUtc(local))
                        local = touched;
                }
            }
            // Without device settings the local time is left invalid, even if a reminder time was
            // found above; the choice below then falls to the upload.
            const QDateTime localUtc = device ? productPhaseAsUtc(local) : QDateTime();
            // A service's "never" (no time a unit holds, or the epoch) is
            // none.
            const QDateTime remoteUtc = productPhaseAsUtc(Common::changeTime(
                web.updated(), {QStringLiteral("change time of the product settings"),
                                QStringLiteral("the training computer's settings win")}));
            AppLog::write(0, QStringLiteral("Compare product settings timestamps. Local = %0, "
                                            "Remote = %1")
                                 .arg(productPhaseDuration(localUtc).toString(),
                                      productPhaseDuration(remoteUtc).toString()));
            // Whole UTC date-times: months counted as 30 days would let the
            // older side win at a month's end. The device wins ties.
            const bool webNewer = device && remoteUtc.isValid() && localUtc < remoteUtc;
            // Settings and reminder travel together in the chosen direction; they are not merged
            // field by field.
            if (webNewer) {
                AppLog::write(0, QStringLiteral("Write product settings to wrist unit."));
                writeToDevice(web, reminder ? &*reminder : nullptr);
            } else {
                AppLog::write(0, QStringLiteral("Write product settings to remote."));
                writeToWeb();
            }
        });
}

// Needs a product monitor, which the caller ensures by coming here only when device settings were
// there to compare. Settings and reminder have a guard each, so a failure is logged under the part
// it belongs to.
void ProductSyncPhase::writeToDevice(const ProductSettings& web,
                                     const ProductReminder* webReminder) {
    guardDeviceWork(
        QStringLiteral("Offline error in writing product settings in product phase. Message: %0"),
        QStringLiteral(
            "Connection error in writing product settings in product phase. Message: %0"),
        QStringLiteral("Error in writing product settings in product phase. Message: %0"),
        [this, &web] {
            // The conversion takes the device's present settings and the model along with the
            // web's settings, so the present ones are read before they are replaced.
            const Orvo::Product::Settings device(_productMonitor->settings());
            _productMonitor->settings(convertCorvidSettingsToOrvoSettings(_model, device, web));
        });
    // The web may hold settings without a reminder; the device's reminder then stays as it is.
    if (webReminder)
        guardDeviceWork(
            QStringLiteral(
                "Offline error in writing product reminder in product phase. Message: %0"),
            QStringLiteral(
                "Connection error in writing product reminder in product phase. Message: %0"),
            QStringLiteral("Error in writing product reminder in product phase. Message: %0"),
            [this, webReminder] { writeReminderToDevice(*webReminder); });
    _resultMessage = uiText(139);
    report(100, Corvid::PHASE_DONE);
}

// Writes the web's reminder into the first slot, the only one this phase uses. Without a slot, or
// when the web's reminder has no type, the device keeps what it has.
void ProductSyncPhase::writeReminderToDevice(const ProductReminder& web) {
    if (!_reminderMonitor || web.type().isNull() || _reminderMonitor->reminders() == 0)
        return;
    // Starts from the reminder in the slot, because its goals also carry the device's limits, and
    // because the goals of the other types are to keep their values.
    Orvo::Reminder::Target target = _reminderMonitor->reminder(0);
    target.active(web.enabled().value());
    target.name(web.name().toStdU16String());
    // The device's upper limits are exclusive: the largest value it takes
    // lies one step below.
    switch (web.type().value()) {
    case ProductReminder::CALORIE: {
        // The web's whole kilocalories against the device's range, which
        // the library states in thousandths: the range's whole kilocalories
        // are compared, and the value used goes in as whole kilocalories.
        const Orvo::Limit<Orvo::Consumption::Sample>& limit = target.consumption().limit();
        // Rounds the lower limit up, as rounding down would allow a value below the range: 1500
        // thousandths give 2 whole kilocalories.
        const long long minimum = (static_cast<long long>(limit.minimum().calories()) + 999) / 1000;
        // Takes one off before dividing, so that the excluded limit itself is not reached: a
        // maximum of 5000 gives 4, while 5500 gives 5. The outer max keeps the upper bound from
        // falling below the minimum in a very narrow range.
        const long long upper =
            std::max(minimum, (static_cast<long long>(limit.maximum().calories()) - 1) / 1000);
        const long long wanted = web.calories().value();
        long long used = wanted;
        if (used > upper)
            used = upper;
        else if (used < minimum)
            used = minimum;
        if (used != wanted)
            AppLog::write(2, QStringLiteral("! NOTE: Remote calorie value lowered inside maximum "
                                            "value %0 -> %1.")
                                 .arg(wanted)
                                 .arg(used));
        Orvo::Consumption::Sample calories;
        // The sample takes thousandths, so 300 kilocalories go in as 300000. The product is formed
        // in 64 bits and capped before the cast, which would otherwise wrap a large value to a
        // small one.
        calories.calories(static_cast<unsigned int>(
            std::min<long long>(used * 1000, std::numeric_limits<unsigned int>::max())));
        target.consumption(calories);
        break;
    }
    case ProductReminder::DISTANCE: {
        const Orvo::Limit<Orvo::Distance::Sample>& limit = target.distance().limit();
        const double minimum = limit.minimum().kilometers();
        // The step for distances is 0.1 km, so a maximum of 100 km allows 99.9 km.
        const double upper = limit.maximum().kilometers() - 0.1;
        // The web states metres and the device kilometres: 5250 becomes 5.25.
        const double wanted = web.distance().value() / 1000.0;
        double used = wanted;
        if (used > upper)
            used = upper;
        else if (used < minimum)
            used = minimum;
        // An exact comparison of doubles is enough here, as the value is either the untouched wish
        // or one of the bounds.
        if (used != wanted)
            AppLog::write(2, QStringLiteral("! NOTE: Remote distance value lowered inside maximum "
                                            "value %0 -> %1.")
                                 .arg(wanted, 0, 'g', 6)
                                 .arg(used, 0, 'g', 6));
        target.distance(Orvo::Distance::Sample(used));
        break;
    }
    // Takes every type other than calories and distance, so a reminder of any further type would
    // be written as a duration.
    default: {
        const Orvo::Limit<Orvo::Duration>& limit = target.duration().limit();
        const long long minimum = static_cast<long long>(limit.minimum());
        // The step for durations is a single unit of the limit's whole number: a maximum of
        // 86400000 allows 86399999.
        const long long upper = static_cast<long long>(limit.maximum()) - 1;
        const long long wanted = static_cast<long long>(web.duration().toMilliseconds());
        long long used = wanted;
        if (used > upper)
            used = upper;
        else if (used < minimum)
            used = minimum;
        if (used != wanted)
            AppLog::write(2, QStringLiteral("! NOTE: Remote duration value lowered inside maximum "
                                            "value %0 -> %1.")
                                 .arg(web.duration().toString(),
                                      Corvid::Object::Duration(Orvo::Duration(used)).toString()));
        target.duration(Orvo::Duration(used));
        break;
    }
    }
    // All changes above were made to the local target; this one call hands the finished reminder
    // to the slot.
    _reminderMonitor->reminder(0, target);
}

// Sends the device's side as a whole. Parts the device lacks go as empty objects, because the save
// takes settings and reminder together.
void ProductSyncPhase::writeToWeb() {
    const ProductSettings settings =
        _productMonitor ? convertOrvoSettingsToCorvidSettings(_model, &_productMonitor->settings())
                        : ProductSettings();
    // A device without reminder slots sends an empty reminder.
    const ProductReminder reminder = _reminderMonitor && _reminderMonitor->reminders() > 0
                                         ? convertOrvoReminderToCorvidReminder(*_reminderMonitor, 0)
                                         : ProductReminder();
    // No report follows here: the phase stays open until the web's reply reaches
    // SLOT_productSettingsSaved().
    _webMonitor->save(_productIdentifier, settings, reminder);
}

// Ends the upload direction only; a write to the device has already made its final report and
// sends nothing to the web.
void ProductSyncPhase::SLOT_productSettingsSaved() {
    _resultMessage = uiText(139);
    report(100, Corvid::PHASE_DONE);
}
