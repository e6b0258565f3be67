/*
 * Translates between the device's product and power-save settings and the page's indexes into
 * lists of values. Reading fills the values, and the texts are built from them in a separate step,
 * so a language change needs no device. Writing starts from the settings the monitor holds,
 * replaces the entries the page covers and hands the whole back. The flag set at the end of a
 * write tells save() whether there is something to report.
 */
#include "corvid/settings/general/generalsettingsmodel.h"

#include "corvid/web/soap/common.h"
#include "corvid/settings/framework/tools.h"
#include "liborvo/monitor/description.h"
#include "liborvo/powersave/monitor.h"
#include "liborvo/product/monitor.h"

#include <QLocale>

namespace {

// Turns away -1, which indexOf and a combo box without a selection give, and an index past the
// end: with a size of 2 only 0 and 1 pass.
bool generalPageChosen(int index, int size) {
    return index >= 0 && index < size;
}

} // namespace

GeneralSettingsModel::GeneralSettingsModel(QObject* parent) : PageModel<GeneralSettingsData>(parent) {}

QString GeneralSettingsModel::languageName(const QString& code) {
    if (code == QLatin1String("de"))
        return tr("German");
    if (code == QLatin1String("en"))
        return tr("English");
    if (code == QLatin1String("es"))
        return tr("Spanish");
    if (code == QLatin1String("fi"))
        return tr("Finnish");
    if (code == QLatin1String("fr"))
        return tr("French");
    if (code == QLatin1String("it"))
        return tr("Italian");
    if (code == QLatin1String("pt"))
        return tr("Portuguese");
    if (code == QLatin1String("sv"))
        return tr("Swedish");
    // Qt gives these names in English whatever the application's language, and a code it does not
    // know falls back to the C locale.
    return QLocale::languageToString(QLocale(code).language());
}

void GeneralSettingsModel::retranslate(GeneralSettingsData* data) {
    if (!data)
        return;
    // The texts are rebuilt in the order of the values, because the combo box row is used as the
    // value's index: {false, true} gives "Off" in row 0 and "On" in row 1.
    data->soundTexts.clear();
    for (bool on : data->soundValues)
        data->soundTexts.append(on ? tr("On") : tr("Off"));
    // Values without a text of their own get none: the combo lists fewer
    // entries then.
    data->keylockTexts.clear();
    for (int type : data->keylockValues) {
        if (type == 0)
            data->keylockTexts.append(tr("Manual"));
        else if (type == 1)
            data->keylockTexts.append(tr("Automatic"));
    }
    data->unitTexts.clear();
    for (int units : data->unitValues) {
        if (units == 0)
            data->unitTexts.append(tr("Metric"));
        else if (units == 1)
            data->unitTexts.append(tr("Imperial"));
    }
    data->languageTexts.clear();
    for (const QString& code : data->languageCodes)
        data->languageTexts.append(languageName(code));
}

void GeneralSettingsModel::retranslate() {
    retranslate(&working());
    retranslate(&device());
    // The comparison ignores texts, so new ones alone leave the flag as it was.
    setModified(&working(), working() != device());
}

void GeneralSettingsModel::useAPTimeFormat(bool twelveHour) {
    if (working().twelveHourClock == twelveHour)
        return;
    working().twelveHourClock = twelveHour;
    device().twelveHourClock = twelveHour;
    setModified(&working(), working() != device());
}

int GeneralSettingsModel::save() {
    // Cleared first, so that a write left over from an earlier save that failed is not reported
    // now.
    m_wrote = false;
    const int result = PageModel<GeneralSettingsData>::save();
    // A result of 0 alone does not suffice: without a device write the flag is still false and no
    // action is sent. The exchange reads and clears it in one step.
    if (result == 0 && m_wrote.exchange(false))
        emit actionComplete(SaveCompleted);
    return result;
}

void GeneralSettingsModel::readDevice(Orvo::Monitor::Abstract& monitor, GeneralSettingsData& data) {
    // Product and power-save settings are separate interfaces of the monitor, each looked for by
    // its own cast. A device without one of them skips that half.
    if (auto* product = dynamic_cast<Orvo::Product::Monitor*>(&monitor)) {
        const Orvo::Product::Settings& read = product->settings();

        const auto& buttons = read.buttons().value();
        // The buttons and the sound within them can each be absent, so the sound is asked for only
        // once the buttons are known to be valid.
        data.soundSupported = buttons.valid() && buttons.value().sound().valid();
        if (data.soundSupported) {
            data.soundValues = {false, true};
            data.soundIndex = data.soundValues.indexOf(buttons.value().sound().value());
        }

        const auto& keylock = read.keylock().value();
        data.keylockSupported = keylock.valid();
        if (data.keylockSupported) {
            // The list holds the type numbers themselves, so type 1 gets index 1; a type outside
            // the list gets -1 and no entry is chosen.
            data.keylockValues = {0, 1};
            data.keylockIndex = data.keylockValues.indexOf(static_cast<int>(keylock.value().type().value()));
        }

        // The sets hold their values in ascending order.
        const auto& units = read.units().value();
        // The values are appended, so the data must arrive with its unit and language lists empty.
        for (Orvo::Product::Settings::Units value : units.variations())
            data.unitValues.append(static_cast<int>(value));
        data.unitsIndex = data.unitValues.indexOf(static_cast<int>(units.value()));
        // A present value that is missing from the device's own variations gives -1 and makes the
        // setting unsupported, so writeDevice leaves it alone.
        data.unitsSupported = data.unitsIndex >= 0;

        const auto& language = read.language().value();
        for (const std::u16string& code : language.variations())
            data.languageCodes.append(QString::fromStdU16String(code));
        data.languageIndex = data.languageCodes.indexOf(QString::fromStdU16String(language.value()));
        data.languageSupported = data.languageIndex >= 0;
    }

    auto* powerSave = dynamic_cast<Orvo::PowerSave::Monitor*>(&monitor);
    if (!powerSave) {
        data.powerSaveShown = false;
        return;
    }
    // The Plover's period is read and written back, but not shown.
    data.powerSaveShown = monitor.info().model() != u"Plover";
    const Orvo::PowerSave::Settings& read = powerSave->settings();
    data.powerSaveSupported = true;
    data.powerSaveOn = read.lcd_onoff_enabled();
    // The display goes off when the sleep period begins, hence the off time is its start and the
    // on time its end.
    data.sleepFrom = Common::toQTime(read.lcd_off_time());
    data.sleepTo = Common::toQTime(read.lcd_on_time());
}

void GeneralSettingsModel::writeDevice(Orvo::Monitor::Abstract& monitor, const GeneralSettingsData& working,
                                       const GeneralSettingsData&) {
    if (auto* product = dynamic_cast<Orvo::Product::Monitor*>(&monitor)) {
        m_settings.reset();
        // Copying the monitor's present settings keeps those the page does not show; a fresh
        // object would overwrite them.
        m_settings.emplace(product->settings());
        Orvo::Product::Settings& changed = *m_settings;

        const auto& buttons = changed.buttons().value();
        if (working.soundSupported && buttons.valid() && buttons.value().sound().valid() &&
            generalPageChosen(working.soundIndex, working.soundValues.size())) {
            m_buttons.reset();
            // The buttons are copied whole for the same reason: only the sound is replaced before
            // they go back.
            m_buttons.emplace(buttons.value());
            m_sound = working.soundValues[working.soundIndex];
            m_buttons->sound(m_sound);
            changed.buttons(*m_buttons);
        }

        // A key lock, unit system or language is written only where the
        // device has one and a listed entry is chosen: an index of -1 names
        // nothing to write.
        const auto& keylock = changed.keylock().value();
        if (working.keylockSupported && keylock.valid() &&
            generalPageChosen(working.keylockIndex, working.keylockValues.size())) {
            m_keylock.reset();
            m_keylock.emplace(keylock.value());
            m_keylockType = static_cast<Orvo::Product::Keylock::Type>(working.keylockValues[working.keylockIndex]);
            m_keylock->type(m_keylockType);
            changed.keylock(*m_keylock);
        }

        if (working.unitsSupported && generalPageChosen(working.unitsIndex, working.unitValues.size())) {
            m_units = static_cast<Orvo::Product::Settings::Units>(working.unitValues[working.unitsIndex]);
            changed.units(m_units);
        }

        if (working.languageSupported &&
            generalPageChosen(working.languageIndex, working.languageCodes.size())) {
            m_language = working.languageCodes[working.languageIndex].toStdU16String();
            changed.language(m_language);
        }
        // All changes reach the monitor in this one call, made even when no entry above was
        // replaced.
        product->settings(changed);
    }

    if (auto* powerSave = dynamic_cast<Orvo::PowerSave::Monitor*>(&monitor)) {
        m_powerSave.reset();
        m_powerSave.emplace(powerSave->settings());
        // Without support the settings read from the monitor go back as they were.
        if (working.powerSaveSupported) {
            // Built whole, so that exchanging the two times never passes
            // through a period whose ends are equal.
            *m_powerSave = Orvo::PowerSave::Settings(working.powerSaveOn, Tools::toOrvoTime(working.sleepFrom),
                                                     Tools::toOrvoTime(working.sleepTo));
        }
        powerSave->settings(*m_powerSave);
    }
    // An exception from a call above skips this line, so a refused write is never reported as
    // completed.
    m_wrote = true;
}
