/*
 * Moves the user's physical data between the training computer and the settings page. readDevice()
 * fills a UserSettingsData with values, bounds and usable flags; retranslate() then derives the
 * display texts of the two choices from their value lists. writeDevice() goes the other way: it
 * starts from the device's present settings, replaces the fields that are usable and within
 * bounds, and sends the result in one call. The base class holds a working and a device copy, and
 * changes that are not the user's edits, such as language or unit system, go to both so that they
 * do not count as a modification.
 */
#include "corvid/settings/user/usersettingsmodel.h"

#include "corvid/settings/framework/tools.h"
#include "liborvo/product/monitor.h"
#include "liborvo/user/monitor.h"

#include <QMetaType>

#include <cmath>

namespace {

// Numbers that form no calendar date give an invalid QDate. Tools::toOrvoDate() makes the way back
// in writeDevice().
QDate userPageDate(const Orvo::Date& date) {
    return QDate(date.year(), date.month(), date.day());
}

// The display text of a sex or an activity level; another value has none.
QString userSexText(int value) {
    switch (value) {
    case 0:
        return UserSettingsModel::tr("Male");
    case 1:
        return UserSettingsModel::tr("Female");
    default:
        return QString();
    }
}

QString userActivityText(int value) {
    switch (value) {
    case 0:
        return UserSettingsModel::tr("Low");
    case 1:
        return UserSettingsModel::tr("Moderate");
    case 2:
        return UserSettingsModel::tr("High");
    case 3:
        return UserSettingsModel::tr("Top");
    default:
        return QString();
    }
}

// Value and bounds come from the same held field, so whatever lies inside the range fits an
// unsigned char again when writeDevice() casts it back.
void takeUserByte(IntegerRange& range, const Orvo::Limited<unsigned char>& held) {
    range.take(held.value(), held.limit().minimum(), held.limit().maximum());
}

// The device's value of a choice: the value at the index, when the choice
// is usable and the index inside its list.
bool userChoiceValue(const Choice& choice, int& value) {
    // The check comes before at(), which must not be given an index outside the list. On false,
    // `value` is left as it was, so the caller may use it only after true.
    if (!choice.usable || !choice.chosen())
        return false;
    value = choice.values.at(choice.index);
    return true;
}

bool userWritable(const IntegerRange& range) {
    return range.usable && range.inside();
}

} // namespace

UserSettingsModel::UserSettingsModel(QObject* parent) : PageModel<UserSettingsData>(parent) {
    // Registered by name so that a queued connection to measurementSystem() can carry the
    // argument.
    qRegisterMetaType<QLocale::MeasurementSystem>("QLocale::MeasurementSystem");
}

void UserSettingsModel::retranslate(UserSettingsData* data) {
    if (!data)
        return;
    // Emptied first, because the texts are appended and a second language change would otherwise
    // double them. Each value adds exactly one text, an empty one if unknown, so an index into the
    // values also fits the names.
    data->sex.names.clear();
    for (int value : data->sex.values)
        data->sex.names.append(userSexText(value));
    data->activity.names.clear();
    for (int value : data->activity.values)
        data->activity.names.append(userActivityText(value));
}

// Both copies get their new texts before they are compared, so a change of language alone cannot
// make them differ.
void UserSettingsModel::retranslate() {
    retranslate(&working());
    retranslate(&device());
    setModified(&working(), working() != device());
}

// Set in both copies, since a unit system in the working copy alone would look like an edit by the
// user. retranslate() then announces the result.
void UserSettingsModel::measurementSystem(QLocale::MeasurementSystem system) {
    working().unitSystem = system;
    device().unitSystem = system;
    retranslate();
}

// Expects `data` with an empty activity list, because the levels are appended to it. Fields the
// device does not offer keep the values `data` came with.
void UserSettingsModel::readDevice(Orvo::Monitor::Abstract& monitor, UserSettingsData& data) {
    // The unit system follows the device's own setting where it has one.
    if (auto* product = dynamic_cast<Orvo::Product::Monitor*>(&monitor)) {
        const auto& units = product->settings().units().value();
        // Without a usable unit setting the unit system stays as given. A usable value other than
        // Imperial counts as metric.
        if (units.usable())
            data.unitSystem = units.value() == Orvo::Product::Settings::Imperial
                                  ? UserSettingsData::Imperial
                                  : UserSettingsData::Metric;
    }
    auto* user = dynamic_cast<Orvo::User::Monitor*>(&monitor);
    if (!user)
        return;
    const Orvo::User::Settings& read = user->settings();

    const auto& name = read.name().value();
    data.nameUsable = name.usable();
    if (data.nameUsable)
        data.name = QString::fromStdU16String(name.value());

    const auto& birthday = read.birthday().value();
    // A birthday is taken only when its bounds span something. The upper bound is exclusive: with
    // a range of 1920 up to 2010, the last day of 2009 is usable and the first day of 2010 is not.
    if (birthday.limit().minimum() < birthday.limit().maximum()) {
        data.birthday = userPageDate(birthday.value());
        data.birthdayLower = userPageDate(birthday.limit().minimum());
        data.birthdayUpper = userPageDate(birthday.limit().maximum());
        data.birthdayUsable =
            data.birthdayLower <= data.birthday && data.birthday < data.birthdayUpper;
    }

    const auto& weight = read.weight().value();
    // Both units are read from the device's own sample, each with its own bounds, so neither form
    // is computed from the other here.
    data.kilograms.take(weight.value().kilograms(), weight.limit().minimum().kilograms(),
                        weight.limit().maximum().kilograms());
    data.pounds.take(weight.value().pounds(), weight.limit().minimum().pounds(),
                     weight.limit().maximum().pounds());

    const auto& height = read.height().value();
    data.centimeters.take(double(height.value().metric()), double(height.limit().minimum().metric()),
                          double(height.limit().maximum().metric()));
    data.inches.take(double(height.value().imperial()),
                     double(height.limit().minimum().imperial()),
                     double(height.limit().maximum().imperial()));

    takeUserByte(data.hrMax, read.hrmax().value());
    takeUserByte(data.hrSit, read.hrsit().value());
    takeUserByte(data.vo2Max, read.vo2max().value());

    const auto& sex = read.gender().value();
    if (sex.valid()) {
        // The order matters: the form maps index 0 to its male button and index 1 to its female
        // one. A value in neither place gives index -1.
        data.sex.values = {Orvo::Male, Orvo::Female};
        data.sex.index = data.sex.values.indexOf(static_cast<int>(sex.value()));
        data.sex.usable = data.sex.chosen();
    }

    const auto& activity = read.activity().value();
    if (activity.usable()) {
        // The set keeps its values in ascending order.
        for (Orvo::Activity::Level level : activity.variations())
            data.activity.values.append(static_cast<int>(level));
        // The index is a position in the device's list, not the level itself. If a device offers
        // levels 1, 2 and 3, level 2 has index 1 and shows as "High".
        data.activity.index = data.activity.values.indexOf(static_cast<int>(activity.value()));
        data.activity.usable = data.activity.chosen();
    }
}

void UserSettingsModel::writeDevice(Orvo::Monitor::Abstract& monitor,
                                    const UserSettingsData& working, const UserSettingsData& device) {
    auto* user = dynamic_cast<Orvo::User::Monitor*>(&monitor);
    if (!user)
        return;
    // Changed on a fresh read, so that what the page does not show keeps
    // what the device holds now.
    Orvo::User::Settings changed(user->settings());

    if (working.nameUsable)
        changed.name(working.name.toStdU16String());
    // The bounds are tested again because the date may have been edited since the read. A date
    // outside them leaves the device's birthday in place.
    if (working.birthdayUsable && working.birthdayLower <= working.birthday &&
        working.birthday < working.birthdayUpper)
        changed.birthday(Tools::toOrvoDate(working.birthday));

    // A weight the person left as it was keeps the device's own sample: the
    // way back from kilograms to the pounds most units hold does not come
    // out whole (166 lb -> 75.296 kg -> 165.99999 lb), and the unit would
    // store a pound less. Either form as the device gave it means untouched;
    // an edit in either unit changes both.
    const bool weightTouched = working.kilograms.value != device.kilograms.value &&
                               working.pounds.value != device.pounds.value;
    if (weightTouched && working.kilograms.usable && working.pounds.usable && working.kilograms.inside() &&
        working.pounds.inside()) {
        // The sample is set in the unit the user works in, so a typed 166 lb goes out as 166 lb
        // without a detour through kilograms.
        Orvo::Weight::Sample weight;
        if (working.imperial())
            weight.pounds(working.pounds.value);
        else
            weight.kilograms(working.kilograms.value);
        changed.weight(weight);
    }
    if (working.centimeters.usable && working.inches.usable && working.centimeters.inside() &&
        working.inches.inside()) {
        // The sample takes whole numbers in both units, and fractions are cut rather than rounded:
        // 177.8 cm is written as 177.
        changed.height(Orvo::Height::Sample(
            Orvo::Height::Metric(static_cast<unsigned int>(std::trunc(working.centimeters.value))),
            Orvo::Height::Imperial(static_cast<unsigned int>(std::trunc(working.inches.value)))));
    }

    if (userWritable(working.hrMax))
        changed.hrmax(static_cast<unsigned char>(working.hrMax.value));
    if (userWritable(working.hrSit))
        changed.hrsit(static_cast<unsigned char>(working.hrSit.value));
    if (userWritable(working.vo2Max))
        changed.vo2max(static_cast<unsigned char>(working.vo2Max.value));

    int value = 0;
    if (userChoiceValue(working.sex, value))
        changed.gender(static_cast<Orvo::Gender>(value));
    if (userChoiceValue(working.activity, value))
        changed.activity(static_cast<Orvo::Activity::Level>(value));

    // Nothing reaches the device before this call; the setters above only change the local copy.
    user->settings(changed);
}
