// Conversions between the training computer's product values and the web
// objects: its general settings both ways, its reminder towards the web,
// the activity program and the product defaults towards the device; the
// cardio program and the weekly summaries towards the web are the web
// client's (cardioconversions.h).
#pragma once

#include "corvid/web/monitor/cardioconversions.h"
#include "corvid/web/objects/product.h"
#include "corvid/web/objects/program.h"

#include "liborvo/activity/activity.h"
#include "liborvo/product/settings.h"

#include <QList>
#include <QString>

#include <vector>

namespace Orvo {
namespace Product {
class Monitor;
}
namespace Reminder {
class Monitor;
}
} // namespace Orvo

// The device's settings as the web keeps them; only what the device can
// take is set (face and label only for the Ibis). The language and the
// keylock state never go to the web. A null pointer gives empty settings.
Corvid::Object::Product::ProductSettings
convertOrvoSettingsToCorvidSettings(const QString& model, const Orvo::Product::Settings* device);

// A copy of the device's settings with each web value applied that the
// device can take; a false web autolap and an empty web language change
// nothing, and the Ibis gets its key sound on when the web has none. The
// label, the change time and the keylock state are never written.
Orvo::Product::Settings
convertCorvidSettingsToOrvoSettings(const QString& model, const Orvo::Product::Settings& device,
                                    const Corvid::Object::Product::ProductSettings& web);

// The device's reminder target `index` as the web's reminder.
Corvid::Object::Product::ProductReminder
convertOrvoReminderToCorvidReminder(Orvo::Reminder::Monitor& reminders, unsigned int index);

// A copy of the device's activity program with the web goal and start
// applied, switched on.
Orvo::Activity::Program convertCorvidActivityProgramToOrvoActivityProgram(
    const QString& model, const Orvo::Activity::Program& device,
    const Corvid::Object::Program::TrainingProgramInfo& web);

namespace Common {

// The device's own settings with the product defaults applied; default
// settings without a device.
Orvo::Product::Settings defaultProductSettings(Orvo::Product::Monitor* device);
// The face shows the label and the settings are unlocked, where the
// settings have those.
Orvo::Product::Settings applyProductDefaults(const Orvo::Product::Settings& settings);

} // namespace Common
