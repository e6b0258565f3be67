// Conversions of the product settings, reminder and activity program
// between the device and the web.
#include "corvid/sync/programconversions.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"

#include "liborvo/product/monitor.h"
#include "liborvo/reminder/monitor.h"

#include <QDate>

namespace {

using Corvid::Object::Product::ProductReminder;
using Corvid::Object::Product::ProductSettings;

// Translates values between the device library's Orvo objects and the web's Corvid objects, and
// sends nothing to either side. Towards the web, a new object is built, and a field is filled in
// when the device reports it through valid(), usable() or present(). Towards the device, the
// result starts as a copy of the device's own object, so whatever the web leaves null keeps its
// present value. Grouped values such as autolap, buttons, face and keylock are copied out, edited
// and put back whole. Distances are kilometres on the device side and metres on the web side.
const QLatin1String productIbisModel("Ibis");

// Turns a plain value into a non-null web field. Nullable is built from a pointer, and the const
// reference gives even a temporary such as kilometers() * 1000.0 an address for the length of the
// call. T is deduced from the argument, so callers must pass exactly the type the setter takes.
template <typename T>
Corvid::Nullable<T> productNullable(const T& value) {
    return Corvid::Nullable<T>(&value);
}

// Both values are long long so that bools, enums and unsigned numbers can share one log format.
// Each arg() fills the lowest marker left, so ("units", 0, 1) gives "units tc=0, remote=1".
QString productTcLine(const char* what, long long device, long long web) {
    return QStringLiteral("%0 tc=%1, remote=%2").arg(QLatin1String(what)).arg(device).arg(web);
}

} // namespace

// Each block tests that the device has the value before reading it. A value the device lacks
// leaves its web field as the new ProductSettings has it, which keeps "not there" apart from
// "switched off". The null test must stay ahead of the first use of device.
ProductSettings convertOrvoSettingsToCorvidSettings(const QString& model,
                                                    const Orvo::Product::Settings* device) {
    AppLog::write(0, QStringLiteral("convertOrvoSettingsToCorvidSettings()"));
    ProductSettings web;
    if (!device)
        return web;
    const bool ibis = model == productIbisModel;
    // Without a valid change time on the device, updated() stays as constructed; no substitute
    // time is made up here.
    if (device->touched().valid())
        web.setUpdated(Common::instantOfClockTime(Common::toQDateTime(*device->touched())));
    // The numbers 1, 2 and 3 become SOFT, LOUD and VERY_LOUD; 0 and any other number become
    // NO_SOUND. A device value of 2 gives LOUD, and a usable but unlisted 7 still sets the field,
    // to NO_SOUND.
    if (device->volume().value().usable()) {
        ProductSettings::Volume volume = ProductSettings::NO_SOUND;
        switch (device->volume().value().value()) {
        case 1:
            volume = ProductSettings::SOFT;
            break;
        case 2:
            volume = ProductSettings::LOUD;
            break;
        case 3:
            volume = ProductSettings::VERY_LOUD;
            break;
        default:
            break;
        }
        web.setVolume(productNullable(volume));
    }
    const Orvo::Optional<Orvo::Product::Autolap>& autolap = device->autolap().value();
    if (autolap.valid()) {
        // The state goes over both ways, as true or false, once the device has autolap at all. Any
        // state other than On counts as off.
        const bool on = (*autolap).state().value() == Orvo::Product::Autolap::On;
        web.setAutolap(productNullable(on));
        // A distance goes with autolap only while it is on: 0.5 km becomes 500.0 metres. When it
        // is off the distance is set to null, so the web does not receive a length that is not in
        // use.
        if (on)
            web.setAutolapDistance(
                productNullable((*autolap).distance().value().kilometers() * 1000.0));
        else
            web.setAutolapDistance(Corvid::Nullable<double>());
    }
    if (ibis)
        web.setLabel(QString::fromStdU16String(device->label().value().value()));
    // The group has to be valid before its sound member may be looked at, which the order of the
    // && terms ensures. The cast makes the deduced type bool rather than the library's own type.
    const Orvo::Optional<Orvo::Product::Buttons>& buttons = device->buttons().value();
    if (buttons.valid() && (*buttons).sound().valid())
        web.setButtonSound(productNullable(static_cast<bool>(*(*buttons).sound())));
    // present() says whether the display knows the calorie view at all, active() whether it is
    // switched on. A device without the view leaves the web field unset instead of false.
    const Orvo::Optional<Orvo::Product::Face>& face = device->face().value();
    if (face.valid() && (*face).present(Orvo::Product::Face::Consumption))
        web.setCalorieView(productNullable((*face).active(Orvo::Product::Face::Consumption)));
    // DATE is the starting value, so it stands for the date mode and for any mode without a case
    // of its own. Other models leave the web's face unset even when they have a face group.
    if (ibis && face.valid()) {
        ProductSettings::Face mode = ProductSettings::DATE;
        switch ((*face).mode().value()) {
        case Orvo::Product::Face::ShowLogo:
            mode = ProductSettings::LOGO;
            break;
        case Orvo::Product::Face::ShowLabel:
            mode = ProductSettings::MONITORID;
            break;
        case Orvo::Product::Face::ShowUserName:
            mode = ProductSettings::USERNAME;
            break;
        default:
            break;
        }
        web.setFace(productNullable(mode));
    }
    // The type is a two-way choice: whatever is not Automatic is sent as MANUAL. An unusable type
    // sends nothing.
    const Orvo::Optional<Orvo::Product::Keylock>& keylock = device->keylock().value();
    if (keylock.valid() && (*keylock).type().usable())
        web.setKeylockType(
            productNullable((*keylock).type().value() == Orvo::Product::Keylock::Automatic
                                ? ProductSettings::AUTOMATIC
                                : ProductSettings::MANUAL));
    if (device->state().value().usable())
        web.setSettingsLock(
            productNullable(device->state().value().value() == Orvo::Product::Settings::Locked));
    // Anything other than Imperial is sent as METRIC, so a usable value always gives the web one
    // of the two.
    if (device->units().value().usable())
        web.setUnits(
            productNullable(device->units().value().value() == Orvo::Product::Settings::Imperial
                                ? Corvid::Object::UserType::IMPERIAL
                                : Corvid::Object::UserType::METRIC));

    AppLog::write(0, QStringLiteral("return ProducSettings values:\n updated = %0\n volume = %1\n "
                                    "autolap = %2\n autolap dist = %3\n")
                         .arg(web.updated().toString(Qt::ISODate))
                         .arg(static_cast<int>(web.volume().value()))
                         .arg(web.autolap().value() ? 1 : 0)
                         .arg(web.autolapDistance().value(), 0, 'g', 6));
    AppLog::write(0, QStringLiteral("return ProducSettings values:\n label = %0\n button_sound = "
                                    "%1\n calorie_view = %2\n face = %3\n")
                         .arg(web.label())
                         .arg(web.buttonSound().value() ? 1 : 0)
                         .arg(web.calorieView().value() ? 1 : 0)
                         .arg(static_cast<int>(web.face().value())));
    // The language and keylock state printed here are those of a new ProductSettings, as no step
    // above sets them.
    AppLog::write(0,
                  QStringLiteral("return ProducSettings values:\n keylock_type = %0\n "
                                 "keylock_state = %1\n language = %2\n settingslock_state = %3\n")
                      .arg(static_cast<int>(web.keylockType().value()))
                      .arg(web.keylockState().value() ? 1 : 0)
                      .arg(web.language())
                      .arg(web.settingsLock().value() ? 1 : 0));
    return web;
}

// Nearly every block asks two questions: can the device take the value, and does the web have one.
// If either answer is no, the copied device value stands. Since the result starts as a full copy,
// values without a block here, such as the label, pass through unchanged.
Orvo::Product::Settings convertCorvidSettingsToOrvoSettings(const QString& model,
                                                            const Orvo::Product::Settings& device,
                                                            const ProductSettings& web) {
    using namespace Orvo::Product;
    AppLog::write(0, QStringLiteral("convertCorvidSettingsToOrvoSettings"));
    Settings result(device);

    // The reverse of the device's numbering: SOFT is 1, LOUD 2 and VERY_LOUD 3. NO_SOUND and any
    // other web value give 0.
    if (result.volume().value().usable() && !web.volume().isNull()) {
        unsigned int volume = 0;
        switch (web.volume().value()) {
        case ProductSettings::SOFT:
            volume = 1;
            break;
        case ProductSettings::LOUD:
            volume = 2;
            break;
        case ProductSettings::VERY_LOUD:
            volume = 3;
            break;
        default:
            break;
        }
        result.volume(volume);
    }

    // State and distance are changed together, on a copy of the group. When the web says off, both
    // keep what the device has, so an autolap that is running stays on with its own distance.
    if (result.autolap().value().valid() && !web.autolap().isNull() && web.autolap().value()) {
        Autolap autolap(result.autolap().value().value());
        autolap.state(Autolap::On);
        // Metres become kilometres: a web distance of 400.0 is set as 0.4.
        autolap.distance(Orvo::Distance::Sample(web.autolapDistance().value() / 1000.0));
        result.autolap(autolap);
    }

    const Orvo::Optional<Buttons>& buttons = result.buttons().value();
    if (buttons.valid() && (*buttons).sound().valid()) {
        // The old value is taken as a plain bool before anything is changed, because both branches
        // log it next to the new one.
        const bool before = *(*buttons).sound();
        if (!web.buttonSound().isNull()) {
            AppLog::write(0, QStringLiteral("convert button sound values"));
            Buttons changed(*buttons);
            changed.sound(web.buttonSound().value());
            AppLog::write(0, productTcLine("buttons sound", before, web.buttonSound().value()));
            // This branch is reached when the web's sound is null. On models other than the Ibis
            // neither branch runs, and the device's own key sound stays.
            result.buttons(changed);
        } else if (model == productIbisModel) {
            AppLog::write(0, QStringLiteral("set button-sound default to ON"));
            Buttons changed(*buttons);
            changed.sound(true);
            AppLog::write(0, productTcLine("buttons sound", before, true));
            result.buttons(changed);
        }
    }

    if (result.face().value().valid()) {
        // The calorie view and the display mode live in the same group, so both edits go into this
        // one copy, which is written back once. Writing back separate copies of the old group
        // would lose whichever edit came first.
        Face face(result.face().value().value());
        bool changed = false;
        if (!web.calorieView().isNull() && face.present(Face::Consumption)) {
            AppLog::write(0, QStringLiteral("convert calorie view values"));
            const bool before = face.active(Face::Consumption);
            face.set(Face::Consumption, web.calorieView().value());
            AppLog::write(0, productTcLine("face Consumption", before, web.calorieView().value()));
            changed = true;
        }
        // The model is not tested here, unlike in the conversion towards the web. A null web face
        // is what keeps the device's mode.
        if (!web.face().isNull()) {
            AppLog::write(0, QStringLiteral("convert face values"));
            // ShowDate is preset, so DATE and any web value without a case lead to the date
            // display.
            Face::Mode mode = Face::ShowDate;
            switch (web.face().value()) {
            case ProductSettings::USERNAME:
                mode = Face::ShowUserName;
                AppLog::write(0, QStringLiteral("Face = UserName"));
                break;
            case ProductSettings::MONITORID:
                mode = Face::ShowLabel;
                AppLog::write(0, QStringLiteral("Face = Label"));
                break;
            case ProductSettings::LOGO:
                mode = Face::ShowLogo;
                AppLog::write(0, QStringLiteral("Face = Logo"));
                break;
            default:
                AppLog::write(0, QStringLiteral("Face = Date"));
                break;
            }
            const unsigned int before = face.mode().value();
            face.mode(mode);
            AppLog::write(0, productTcLine("face", before, mode));
            changed = true;
        }
        // With neither value given by the web, the setter is not called and the face stays exactly
        // as copied.
        if (changed)
            result.face(face);
    }

    // The group must be valid before its type can be read, so the order of these tests matters.
    // Only the type is changed in the copy; the rest of the keylock group goes back as it was.
    if (result.keylock().value().valid() && (*result.keylock().value()).type().usable() &&
        !web.keylockType().isNull()) {
        AppLog::write(0, QStringLiteral("convert keylock type values"));
        Keylock keylock(*result.keylock().value());
        const bool automatic = web.keylockType().value() == ProductSettings::AUTOMATIC;
        AppLog::write(0, automatic ? QStringLiteral("Keylock = Automatic")
                                   : QStringLiteral("Keylock = Manual"));
        const unsigned int before = keylock.type().value();
        keylock.type(automatic ? Keylock::Automatic : Keylock::Manual);
        AppLog::write(0, productTcLine("keylock type", before, automatic ? 1 : 0));
        result.keylock(keylock);
    }

    // The web's language is a plain string, so empty takes the place of null as the sign for "no
    // value".
    if (result.language().value().usable() && !web.language().isEmpty()) {
        AppLog::write(0, QStringLiteral("convert language values"));
        // The log line has to come before the setter, as it reads the old language from the
        // result. Both texts go into a single arg() call, so a percent marker inside the first is
        // not filled by the second.
        AppLog::write(0, QStringLiteral("language tc=%0, remote=%1")
                             .arg(QString::fromStdU16String(result.language().value().value()),
                                  web.language()));
        result.language(web.language().toStdU16String());
    }

    // A null web lock leaves the device's state alone; false is a real value and unlocks the
    // settings.
    if (result.state().value().usable() && !web.settingsLock().isNull()) {
        AppLog::write(0, QStringLiteral("convert settingslock state values"));
        const bool locked = web.settingsLock().value();
        AppLog::write(0, locked ? QStringLiteral("settingslock = Locked")
                                : QStringLiteral("settingslock = Unlocked"));
        const unsigned int before = result.state().value().value();
        result.state(locked ? Settings::Locked : Settings::Unlocked);
        AppLog::write(0, productTcLine("state", before, locked ? 1 : 0));
    }

    // Any web unit other than IMPERIAL sets Metric, matching the two-way choice made towards the
    // web.
    if (result.units().value().usable() && !web.units().isNull()) {
        AppLog::write(0, QStringLiteral("convert unit values"));
        const bool imperial = web.units().value() == Corvid::Object::UserType::IMPERIAL;
        AppLog::write(0, imperial ? QStringLiteral("unit = imperial")
                                  : QStringLiteral("unit = metric"));
        const unsigned int before = result.units().value().value();
        result.units(imperial ? Settings::Imperial : Settings::Metric);
        AppLog::write(0, productTcLine("units", before, imperial ? 1 : 0));
    }
    return result;
}

// The target is fetched once and all fields are taken from that copy, so they belong to the same
// reading. The index is passed on as given; the caller has to supply one the device has.
ProductReminder convertOrvoReminderToCorvidReminder(Orvo::Reminder::Monitor& reminders,
                                                    unsigned int index) {
    AppLog::write(0, QStringLiteral("convertOrvoReminderToCorvidReminder()"));
    const Orvo::Reminder::Target target = reminders.reminder(index);
    ProductReminder web;
    const QString name = QString::fromStdU16String(target.name().value());
    const QString remind = QStringLiteral("remind");
    // The web keeps the device's text as the short name.
    web.setName(target.name().usable() ? remind : name);
    // The fixed word fills whichever of the two names the device's text does not. A usable text
    // "Drink" gives the short name "Drink" and the name "remind"; with an unusable one the short
    // name is "remind".
    web.setShortName(target.name().usable() ? name : remind);
    web.setEnabled(productNullable(target.active()));
    // One of distance, calories and duration is set, together with the type that says which one
    // counts. The other two stay as constructed. A distance of 2.5 km is sent as 2500.0 metres,
    // and any type without a case is treated as a duration.
    switch (target.type()) {
    case Orvo::Reminder::Target::ByDistance:
        web.setDistance(productNullable(target.distance().value().kilometers() * 1000.0));
        web.setType(productNullable(ProductReminder::DISTANCE));
        break;
    case Orvo::Reminder::Target::ByConsumption:
        // The web counts whole kilocalories; the library keeps thousandths.
        web.setCalories(productNullable(Common::toKilocalories(target.consumption().value())));
        web.setType(productNullable(ProductReminder::CALORIE));
        break;
    default:
        web.setDuration(Corvid::Object::Duration(target.duration().value()));
        web.setType(productNullable(ProductReminder::DURATION));
        break;
    }
    AppLog::write(0, QStringLiteral("return ProductReminder values:\n short name = %0\n name = "
                                    "%1\n duration = %2\n distance = %3\n calories dist = %4\n "
                                    "type dist = %5")
                         .arg(web.shortName(), web.name(), web.duration().toString())
                         .arg(web.distance().value(), 0, 'g', 6)
                         .arg(web.calories().value())
                         .arg(static_cast<int>(web.type().value())));
    return web;
}

// Goal and start are applied independently: the web may give either, both or neither. The result
// is a changed copy, and the caller has to write it to the device.
Orvo::Activity::Program convertCorvidActivityProgramToOrvoActivityProgram(
    const QString&, const Orvo::Activity::Program& device,
    const Corvid::Object::Program::TrainingProgramInfo& web) {
    using Info = Corvid::Object::Program::TrainingProgramInfo;
    AppLog::write(0, QStringLiteral("convertCorvidActivityProgramToOrvoActivityProgram"));
    Orvo::Activity::Program result(device);
    if (!web.goal().isNull()) {
        // Goal60 is preset, so any non-null goal other than T90 and T120 ends up as 60.
        Orvo::Activity::Goal goal = Orvo::Activity::Goal60;
        switch (web.goal().value()) {
        case Info::T90:
            goal = Orvo::Activity::Goal90;
            AppLog::write(0, QStringLiteral("goal = 90"));
            break;
        case Info::T120:
            goal = Orvo::Activity::Goal120;
            AppLog::write(0, QStringLiteral("goal = 120"));
            break;
        default:
            AppLog::write(0, QStringLiteral("goal = 60"));
            break;
        }
        // Logged before the setter runs, while the result still holds the device's old goal.
        AppLog::write(0, productTcLine("goal", result.goal(), goal));
        result.goal(goal);
    }
    // A start the unit cannot hold (a service's "never") is none.
    const QDateTime start =
        Common::unitTime(web.start(),
                         {QStringLiteral("program start"),
                          QStringLiteral("the training computer keeps its own start")},
                         result.start().limit());
    // An invalid start means there is nothing to apply, and the copied device start remains. The
    // limit used above comes from the device's own start field, so what fits depends on the
    // device.
    if (start.isValid()) {
        AppLog::write(0,
                      QStringLiteral("start tc=%0, remote=%1")
                          .arg(Common::clockTimeText(Common::toQDateTime(result.start().value())),
                               Common::clockTimeText(start)));
        result.start(Common::toOrvoDateTime(start));
    }
    // Done whatever the web supplied: even with no goal and no usable start, the program comes
    // back switched on.
    result.active(true);
    return result;
}

// Reads the settings from the device during this call and returns a changed copy; the device
// itself is not written to.
Orvo::Product::Settings Common::defaultProductSettings(Orvo::Product::Monitor* device) {
    if (!device)
        return Orvo::Product::Settings();
    return applyProductDefaults(device->settings());
}

// Changes two values at most and keeps everything else, so it can be applied to settings from any
// source. Settings with neither a face nor a usable state come back unchanged.
Orvo::Product::Settings Common::applyProductDefaults(const Orvo::Product::Settings& settings) {
    Orvo::Product::Settings result(settings);
    AppLog::write(0, QStringLiteral("About to set default to Product::Settings object."));
    if (result.face().value().valid()) {
        // The face is edited as a copy so that its other contents, such as the calorie view,
        // survive the change of mode.
        Orvo::Product::Face face(*result.face().value());
        face.mode(Orvo::Product::Face::ShowLabel);
        result.face(face);
    }
    if (result.state().value().usable())
        result.state(Orvo::Product::Settings::Unlocked);
    return result;
}
