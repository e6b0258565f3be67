/*
 * Carries the training page's values between the page's data object and a device monitor,
 * converting units both ways. Reading and writing each have two independent halves, one for
 * product settings and one for the reminder in slot 0, and a half is skipped when the monitor
 * lacks that interface. The product half comes first when reading because it settles the unit
 * system that the reminder's distances use. Writing starts from copies of what the monitor holds,
 * changes the page's values in them and hands them back whole; those copies and values are
 * members, so they outlive the call.
 */
#include "corvid/settings/training/devicetrainingsettingsmodel.h"

#include "liborvo/product/monitor.h"
#include "liborvo/reminder/monitor.h"

#include <algorithm>
#include <cmath>

namespace {

// System 0 gives kilometres and any other number gives miles.
double trainingModelDistance(const Orvo::Distance::Sample& sample, int measurementSystem) {
    return measurementSystem == 0 ? sample.kilometers() : sample.miles();
}

// Whole seconds; the milliseconds do not count.
double trainingModelSeconds(const Orvo::Duration& duration) {
    // Widening the days first keeps the whole sum in 64 bits. One day, one hour, one minute and
    // one second give ((24 + 1) * 60 + 1) * 60 + 1 = 90061.
    return double(((static_cast<long long>(duration.days()) * 24 + duration.hours()) * 60 + duration.minutes()) * 60 +
                  duration.seconds());
}

} // namespace

DeviceTrainingSettingsModel::DeviceTrainingSettingsModel(QObject* parent)
    : PageModel<DeviceTrainingSettingsData>(parent) {}

void DeviceTrainingSettingsModel::readDevice(Orvo::Monitor::Abstract& monitor, DeviceTrainingSettingsData& data) {
    if (auto* product = dynamic_cast<Orvo::Product::Monitor*>(&monitor)) {
        const Orvo::Product::Settings& read = product->settings();
        const auto& units = read.units().value();
        // Without a usable unit the system already in the data stays, and the distances below
        // follow it.
        if (units.usable())
            data.measurementSystem = static_cast<int>(units.value());
        data.pulseTapShown = false;
        data.speedUnitsShown = false;
        data.autoLapShown = true;

        const auto& held = read.autolap().value();
        // An invalid lap is replaced by a default one, so the state, distance and bounds below
        // still have an object to come from.
        const Orvo::Product::Autolap autolap = held.valid() ? held.value() : Orvo::Product::Autolap();
        data.autoLapOn = autolap.state().value() == Orvo::Product::Autolap::On;
        data.autoLapDistanceValue = trainingModelDistance(autolap.distance().value(), data.measurementSystem);
        data.autoLapDistanceMin = trainingModelDistance(autolap.distance().limit().minimum(), data.measurementSystem);
        data.autoLapDistanceMax = trainingModelDistance(autolap.distance().limit().maximum(), data.measurementSystem);

        // The upper bound of a Limited is never taken.
        const auto& volume = read.volume().value();
        data.soundLevelWritable = true;
        data.soundLevel = static_cast<int>(volume.value());
        data.soundLevelMin = static_cast<int>(volume.limit().minimum());
        // A maximum of 11 therefore becomes a highest level of 10.
        data.soundLevelMax = static_cast<int>(volume.limit().maximum()) - 1;
    }

    auto* reminders = dynamic_cast<Orvo::Reminder::Monitor*>(&monitor);
    if (!reminders)
        return;
    const Orvo::Reminder::Target target = reminders->reminder(0);
    data.reminderOn = target.active();
    data.reminderText = QString::fromStdU16String(target.name().value());
    // At least one character is asked for even where the device's own minimum is 0.
    data.reminderNameMinLength = std::max(1, static_cast<int>(target.name().limit().minimum()));
    data.reminderNameMaxLength = static_cast<int>(target.name().limit().maximum());
    // The data may still hold the characters of an earlier read, and appending to them would
    // double the list.
    data.reminderNameCharacters.clear();
    for (char16_t character : target.name().set())
        data.reminderNameCharacters.append(character);
    data.reminderUnitItems = {ReminderUnitDuration, ReminderUnitKilocalories,
                              data.measurementSystem == 0 ? ReminderUnitKilometers : ReminderUnitMiles};

    const auto& consumption = target.consumption();
    // A minimum that is not below the maximum is taken as no range at all, and the value and
    // bounds already in the data stay. The distance and the duration below follow the same rule.
    if (consumption.limit().minimum() < consumption.limit().maximum()) {
        data.reminderConsumption = consumption.value().calories() / 1000.0;
        data.reminderConsumptionMin = consumption.limit().minimum().calories() / 1000.0;
        // The device counts calories and the page kilocalories. The upper bound is then lowered by
        // one kilocalorie: 239000 calories become 239 and then 238.
        data.reminderConsumptionMax = consumption.limit().maximum().calories() / 1000.0 - 1;
    }
    const auto& distance = target.distance();
    if (distance.limit().minimum() < distance.limit().maximum() &&
        (data.measurementSystem == 0 || data.measurementSystem == 1)) {
        data.reminderDistance = trainingModelDistance(distance.value(), data.measurementSystem);
        data.reminderDistanceMin = trainingModelDistance(distance.limit().minimum(), data.measurementSystem);
        data.reminderDistanceMax = trainingModelDistance(distance.limit().maximum(), data.measurementSystem);
    }
    const auto& duration = target.duration();
    if (duration.limit().minimum() < duration.limit().maximum()) {
        data.reminderDuration = trainingModelSeconds(duration.value());
        data.reminderDurationMin = trainingModelSeconds(duration.limit().minimum());
        data.reminderDurationMax = trainingModelSeconds(duration.limit().maximum());
    }
    switch (target.type()) {
    case Orvo::Reminder::Target::ByDuration:
        data.reminderUnit = ReminderUnitDuration;
        break;
    case Orvo::Reminder::Target::ByDistance:
        data.reminderUnit = data.measurementSystem == 0 ? ReminderUnitKilometers : ReminderUnitMiles;
        break;
    case Orvo::Reminder::Target::ByConsumption:
        data.reminderUnit = ReminderUnitKilocalories;
        break;
    // Any other type leaves the unit as it was in the data.
    default:
        break;
    }
}

// The working copy is written whole; the device's values, the last parameter, are not compared
// with it.
void DeviceTrainingSettingsModel::writeDevice(Orvo::Monitor::Abstract& monitor,
                                              const DeviceTrainingSettingsData& working,
                                              const DeviceTrainingSettingsData&) {
    if (auto* product = dynamic_cast<Orvo::Product::Monitor*>(&monitor)) {
        m_settings.reset();
        // Starting from the monitor's current settings carries along the ones this page does not
        // edit.
        m_settings.emplace(product->settings());
        Orvo::Product::Settings& changed = *m_settings;
        // A device without an automatic lap or a volume has nothing to take
        // them: storing one there is refused, and the reminder after it
        // would never be written.
        const auto& held = changed.autolap().value();
        if (held.valid()) {
            m_autolap.reset();
            m_autolap.emplace(held.value());
            m_autolapDistance = Orvo::Distance::Sample();
            if (working.measurementSystem == 0)
                m_autolapDistance.kilometers(working.autoLapDistanceValue);
            else if (working.measurementSystem == 1)
                m_autolapDistance.miles(working.autoLapDistanceValue);
            m_autolap->distance(m_autolapDistance);
            m_autolapState = working.autoLapOn ? Orvo::Product::Autolap::On : Orvo::Product::Autolap::Off;
            m_autolap->state(m_autolapState);
            // The lap was edited in a copy of its own, so it has to be put back into the settings
            // before they are handed over.
            changed.autolap(*m_autolap);
        }
        if (working.soundLevelWritable && changed.volume().value().usable()) {
            // The clamp comes before the cast, because a negative level would wrap to a huge
            // unsigned number.
            m_volume = static_cast<unsigned int>(std::max(0, working.soundLevel));
            changed.volume(m_volume);
        }
        product->settings(changed);
    }

    auto* reminders = dynamic_cast<Orvo::Reminder::Monitor*>(&monitor);
    if (!reminders)
        return;
    m_target.reset();
    m_target.emplace(reminders->reminder(0));
    Orvo::Reminder::Target& target = *m_target;
    m_name = working.reminderText.toStdU16String();
    target.name(m_name);
    target.active(working.reminderOn);
    // Fractions of a second are dropped and a negative time becomes zero: 59.9 gives 59.
    const long long seconds = std::max(0LL, static_cast<long long>(std::trunc(working.reminderDuration)));
    switch (working.reminderUnit) {
    case ReminderUnitDuration:
        // Splits the seconds so that hours stay below 24 and minutes and seconds below 60, which
        // fits the narrow types. 93784 seconds give 1 day, 2 hours, 3 minutes and 4 seconds.
        m_duration = Orvo::Duration(static_cast<unsigned int>(seconds / 86400),
                                    static_cast<unsigned char>((seconds / 3600) % 24),
                                    static_cast<unsigned char>((seconds / 60) % 60),
                                    static_cast<unsigned char>(seconds % 60), 0);
        target.duration(m_duration);
        break;
    case ReminderUnitKilocalories:
        m_consumption = Orvo::Consumption::Sample();
        // Back from kilocalories to whole calories: 100.5 becomes 100500.
        m_consumption.calories(static_cast<unsigned int>(std::trunc(working.reminderConsumption * 1000)));
        target.consumption(m_consumption);
        break;
    // The number is taken as joules without a factor. readDevice() does not choose this unit.
    case ReminderUnitJoules:
        m_consumption = Orvo::Consumption::Sample();
        m_consumption.joules(static_cast<unsigned int>(std::trunc(working.reminderConsumption)));
        target.consumption(m_consumption);
        break;
    // The reminder's own unit picks the conversion here, not the measurement system.
    case ReminderUnitKilometers:
        m_distance = Orvo::Distance::Sample();
        m_distance.kilometers(working.reminderDistance);
        target.distance(m_distance);
        break;
    case ReminderUnitMiles:
        m_distance = Orvo::Distance::Sample();
        m_distance.miles(working.reminderDistance);
        target.distance(m_distance);
        break;
    // An unknown unit sets no quantity, but the name and the on state are still stored below.
    default:
        break;
    }
    reminders->reminder(0, target);
}
