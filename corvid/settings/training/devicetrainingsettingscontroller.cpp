/*
 * Carries edits between a training settings form and the data object held by a model. A form
 * signal reaches its slot, which edits a copy of the model's data and hands that copy back through
 * setData. In the other direction, onModelDataChanged writes a data object into the attached form.
 * Edits are stored without range checks; validate applies the limits later and shows a message for
 * the first one broken. The limits come from the data object itself, so they can differ from one
 * data set to another.
 */
#include "corvid/settings/training/devicetrainingsettingscontroller.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/timespan.h"
#include "corvid/settings/framework/view.h"
#include "corvid/settings/training/devicetrainingsettingsdata.h"
#include "corvid/settings/training/devicetrainingsettingsmodel.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/ui/corvidadopteddialog.h"

#include <cmath>

namespace {

QString trainingCheckNumber(double value) {
    return QString::number(value, 'g', 6);
}

// The cast applies before the multiplication, so a fraction of a second is cut off, not rounded:
// 59.9 is formatted as 59 seconds.
QString trainingCheckSpan(double seconds) {
    return TimeSpan(static_cast<std::int64_t>(seconds) * TimeSpan::kSecondMs).toString(QStringLiteral("h:mm:ss"));
}

} // namespace

DeviceTrainingSettingsController::DeviceTrainingSettingsController(DeviceTrainingSettingsModel* model,
                                                                   QObject* parent)
    : PageController(model, parent), m_trainingModel(model) {
    updateDataFromModel(model);
}

// Swaps the attached form. Passing the form already attached does nothing, which keeps its signals
// from being connected twice and each edit from being applied twice. Passing null only detaches
// the old form.
void DeviceTrainingSettingsController::view(TrainingSettingsWidget* view) {
    if (view == m_form)
        return;
    // Cuts every connection from the old form to this controller, so a form that is still alive
    // but no longer attached cannot change the model.
    if (m_form)
        disconnect(m_form, nullptr, this, nullptr);
    m_form = view;
    if (m_form) {
        TrainingSettingsWidget* form = m_form;
        connect(form, &TrainingSettingsWidget::speedUnitsChanged, this,
                &DeviceTrainingSettingsController::speedUnitsChanged);
        connect(form, &TrainingSettingsWidget::trainingSoundsChanged, this,
                &DeviceTrainingSettingsController::trainingSoundsChanged);
        connect(form, &TrainingSettingsWidget::pulseTapChanged, this,
                &DeviceTrainingSettingsController::pulseTapChanged);
        connect(form, &TrainingSettingsWidget::paceLockChanged, this,
                &DeviceTrainingSettingsController::paceLockChanged);
        connect(form, &TrainingSettingsWidget::paceLockLimitsChanged, this,
                &DeviceTrainingSettingsController::paceLockLimitsChanged);
        connect(form, &TrainingSettingsWidget::autoLapChanged, this,
                &DeviceTrainingSettingsController::autoLapChanged);
        connect(form, &TrainingSettingsWidget::autoLapDistanceChanged, this,
                &DeviceTrainingSettingsController::autoLapDistanceChanged);
        connect(form, &TrainingSettingsWidget::reminderChanged, this,
                &DeviceTrainingSettingsController::reminderChanged);
        connect(form, &TrainingSettingsWidget::reminderNameChanged, this,
                &DeviceTrainingSettingsController::reminderNameChanged);
        connect(form, &TrainingSettingsWidget::reminderValueChanged, this,
                &DeviceTrainingSettingsController::reminderValueChanged);
        connect(form, &TrainingSettingsWidget::reminderUnitsChanged, this,
                &DeviceTrainingSettingsController::reminderUnitsChanged);
    }
    updateDataFromModel(m_trainingModel);
}

// Shared path of the edit slots: copy the present data, let the callable alter the copy, then pass
// it to the model. The model's own object is not touched before setData, so the model can still
// compare old and new. If the model holds no data, or data of another type, the edit is dropped
// silently.
template <typename Change>
void DeviceTrainingSettingsController::change(Change change) {
    const auto* present = qobject_cast<const DeviceTrainingSettingsData*>(m_trainingModel->data());
    if (!present)
        return;
    DeviceTrainingSettingsData changed(*present);
    change(changed);
    // The pointer refers to a local that is gone when this function returns, so the receiver must
    // not keep it.
    m_trainingModel->setData(&changed);
}

void DeviceTrainingSettingsController::speedUnitsChanged(int value) {
    change([value](DeviceTrainingSettingsData& d) { d.speedUnit = value; });
}

void DeviceTrainingSettingsController::trainingSoundsChanged(int value) {
    change([value](DeviceTrainingSettingsData& d) { d.soundLevel = value; });
}

void DeviceTrainingSettingsController::pulseTapChanged(int value) {
    change([value](DeviceTrainingSettingsData& d) { d.pulseTapAction = value; });
}

void DeviceTrainingSettingsController::paceLockChanged(bool value) {
    change([value](DeviceTrainingSettingsData& d) { d.paceLockOn = value; });
}

void DeviceTrainingSettingsController::paceLockLimitsChanged(double value) {
    change([value](DeviceTrainingSettingsData& d) { d.paceLockLimit = value; });
}

void DeviceTrainingSettingsController::autoLapChanged(bool value) {
    change([value](DeviceTrainingSettingsData& d) { d.autoLapOn = value; });
}

// An out-of-range distance is stored as it comes; validate rejects it later, and only while
// autolap is on.
void DeviceTrainingSettingsController::autoLapDistanceChanged(double value) {
    change([value](DeviceTrainingSettingsData& d) { d.autoLapDistanceValue = value; });
}

void DeviceTrainingSettingsController::reminderChanged(bool value) {
    change([value](DeviceTrainingSettingsData& d) { d.reminderOn = value; });
}

void DeviceTrainingSettingsController::reminderNameChanged(QString value) {
    // Spaces at both ends are removed before storing, so "  Drink " becomes "Drink". Capturing by
    // reference is fine because change runs the callable before it returns.
    change([&value](DeviceTrainingSettingsData& d) { d.reminderText = value.trimmed(); });
}

// One signal serves three stored values, so the slot has to ask the form which one is meant. It
// works only when invoked by a form's signal: in a direct call sender() is null and the value is
// ignored.
void DeviceTrainingSettingsController::reminderValueChanged(double value) {
    // The value belongs to the page the sending form shows.
    const auto* form = qobject_cast<const TrainingSettingsWidget*>(sender());
    if (!form)
        return;
    // Read before the edit starts, so the target field is settled before setData can set off any
    // update of the form. A page other than the three below leaves the copy unaltered.
    const int page = form->reminderValuePage();
    change([value, page](DeviceTrainingSettingsData& d) {
        if (page == TrainingSettingsWidget::ConsumptionPage)
            d.reminderConsumption = value;
        else if (page == TrainingSettingsWidget::DistancePage)
            d.reminderDistance = value;
        else if (page == TrainingSettingsWidget::DurationPage)
            d.reminderDuration = value;
    });
}

void DeviceTrainingSettingsController::reminderUnitsChanged(int value) {
    change([value](DeviceTrainingSettingsData& d) { d.reminderUnit = value; });
}

// Fills the form only if one is attached and the data is of the training type; null data leaves
// the form as it is.
void DeviceTrainingSettingsController::onModelDataChanged(const Data* data, bool isModified) {
    const auto* shown = qobject_cast<const DeviceTrainingSettingsData*>(data);
    if (m_form && shown) {
        TrainingSettingsWidget& form = *m_form;
        // The unit system goes first (the speed texts depend on it), and
        // every list before its selection.
        form.unitSystem(static_cast<QLocale::MeasurementSystem>(shown->measurementSystem));
        form.speedUnitsSupported(shown->speedUnitsShown);
        form.speedUnitsItems(shown->speedUnitItems);
        form.speedUnits(shown->speedUnit);
        form.trainingSoundsItems(shown->soundLevelMin, shown->soundLevelMax);
        form.trainingSounds(shown->soundLevel);
        form.pulseTapSupported(shown->pulseTapShown);
        form.pulseTapItems(shown->pulseTapItems);
        form.pulseTap(shown->pulseTapAction);
        form.autoLapSupported(shown->autoLapShown);
        form.autoLap(shown->autoLapOn);
        form.autoLapDistance(shown->autoLapDistanceValue, shown->autoLapDistanceMin, shown->autoLapDistanceMax);
        form.reminder(shown->reminderOn);
        form.reminderName(shown->reminderText, shown->reminderNameMaxLength);
        form.reminderUnitsItems(shown->reminderUnitItems);
        form.reminderUnits(shown->reminderUnit);
        // All three values are filled whichever unit is selected, so each page holds its own
        // stored value when the unit changes.
        form.reminderConsumptionValue(shown->reminderConsumption);
        form.reminderDistanceValue(shown->reminderDistance);
        form.reminderDurationValue(shown->reminderDuration);
    }
    // Runs with or without a form. The base class gets null in place of the data and so learns
    // only the modified flag from this call.
    PageController::onModelDataChanged(nullptr, isModified);
}

void DeviceTrainingSettingsController::showMessage(const QString& title, const QString& text) {
    // The dialog's parent is the form's grandparent widget. Without a form, or without a parent
    // above it, the dialog is opened with no parent.
    QWidget* parent = m_form && m_form->parentWidget() ? m_form->parentWidget()->parentWidget() : nullptr;
    CorvidAdoptedDialog dialog(title, text, parent, AppSettings::serviceMode(), AppSettings::modePrefix());
    // Blocks in a nested event loop until the user closes the message, so validate returns its
    // false only after that.
    dialog.exec();
}

// Stops at the first failure, so the user sees one message per call. The order is name length,
// name characters, autolap distance, then the value for the selected reminder unit. With no
// training data in the model there is nothing to check and the result is true.
bool DeviceTrainingSettingsController::validate() {
    const auto* present = qobject_cast<const DeviceTrainingSettingsData*>(m_trainingModel->data());
    if (!present)
        return true;
    const DeviceTrainingSettingsData data(*present);
    // With a form attached, its own text is checked instead of the trimmed name in the model.
    const QString name = m_form ? m_form->reminderNameText() : data.reminderText;

    // The blank test is separate from the length test: with limits of 1 and 10, three spaces have
    // a valid length but are still refused. Length counts UTF-16 units.
    if (data.reminderOn && (name.size() < data.reminderNameMinLength || name.size() > data.reminderNameMaxLength ||
                            name.trimmed().isEmpty())) {
        showMessage(tr("Invalid reminder name"), tr("Reminder name must be between %1 and %2 characters in length")
                                                     .arg(data.reminderNameMinLength)
                                                     .arg(data.reminderNameMaxLength));
        return false;
    }
    // Checked with the reminder off too: the name is written either way.
    for (const QChar character : name) {
        // Compares one UTF-16 unit at a time, so a character stored as a surrogate pair needs both
        // halves in the permitted set. The first unit not found ends the check.
        if (!data.reminderNameCharacters.contains(character.unicode())) {
            showMessage(tr("Invalid character"),
                        tr("Reminder name cannot contain the following character: %1").arg(character));
            return false;
        }
    }
    // Both limits are themselves allowed: with 1 and 50, a distance of 50 passes and 50.5 fails.
    if (data.autoLapOn &&
        (data.autoLapDistanceValue < data.autoLapDistanceMin || data.autoLapDistanceValue > data.autoLapDistanceMax)) {
        showMessage(tr("Invalid autolap"), tr("Autolap value must be between %1 and %2")
                                               .arg(trainingCheckNumber(data.autoLapDistanceMin),
                                                    trainingCheckNumber(data.autoLapDistanceMax)));
        return false;
    }
    // The value limits matter only for an active reminder, so an out-of-range value does not block
    // saving while it is off.
    if (!data.reminderOn)
        return true;
    switch (data.reminderUnit) {
    case ReminderUnitDuration: {
        // Value and limits are all cut to whole seconds, matching what the message displays. With
        // a maximum of 3600, a value of 3600.9 counts as 3600 and passes, while 3601 fails.
        const double value = std::trunc(data.reminderDuration);
        const double minimum = std::trunc(data.reminderDurationMin);
        const double maximum = std::trunc(data.reminderDurationMax);
        if (value < minimum || value > maximum) {
            showMessage(tr("Invalid value"), tr("Value must be between %1 and %2")
                                                 .arg(trainingCheckSpan(minimum), trainingCheckSpan(maximum)));
            return false;
        }
        break;
    }
    // Both energy units share one stored value and one pair of limits; nothing is converted here,
    // so the value and its limits must already be in the same unit.
    case ReminderUnitKilocalories:
    case ReminderUnitJoules:
        if (data.reminderConsumption < data.reminderConsumptionMin ||
            data.reminderConsumption > data.reminderConsumptionMax) {
            showMessage(tr("Invalid value"), tr("Value must be between %1 and %2")
                                                 .arg(trainingCheckNumber(data.reminderConsumptionMin),
                                                      trainingCheckNumber(data.reminderConsumptionMax)));
            return false;
        }
        break;
    // As with energy, both distance units use the same value and limits without conversion.
    case ReminderUnitKilometers:
    case ReminderUnitMiles:
        if (data.reminderDistance < data.reminderDistanceMin || data.reminderDistance > data.reminderDistanceMax) {
            showMessage(tr("Invalid value"), tr("Value must be between %1 and %2")
                                                 .arg(trainingCheckNumber(data.reminderDistanceMin),
                                                      trainingCheckNumber(data.reminderDistanceMax)));
            return false;
        }
        break;
    // Any other unit has no limits to test and is accepted.
    default:
        break;
    }
    return true;
}
