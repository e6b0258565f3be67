#include "corvid/settings/user/usersettingscontroller.h"

#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/framework/modelfeaturetable.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/user/usersettingsdata.h"
#include "corvid/settings/user/usersettingsmodel.h"
#include "corvid/settings/user/usersettingswidget.h"
#include "corvid/settings/window/configwidgetdata.h"
#include "liborvo/distance/length.h"
#include "liborvo/weight/weight.h"

namespace {

// Below lower: lower; at or above upper: upper less `step`.
template <typename T>
bool clampUserEntry(UserRange<T>& range, T step) {
    if (range.value < range.lower) {
        range.value = range.lower;
        return true;
    }
    if (range.value >= range.upper) {
        range.value = range.upper - step;
        return true;
    }
    return false;
}

// The unit form computed from the shown one, kept inside its own range:
// the two bounds of a unit are not exact conversions of each other (the
// Finch's 212 cm against 83 in), and the writer skips a pair with either
// value outside. Not shown, so not counted as a change.
template <typename T>
void keepUserPairInside(UserRange<T>& range, T step) {
    if (range.usable)
        clampUserEntry(range, step);
}

} // namespace

UserSettingsController::UserSettingsController(UserSettingsModel* model, Model* configModel,
                                               QObject* parent)
    : PageController(model, parent), m_userModel(model) {
    if (configModel)
        connect(configModel, &Model::dataChanged, this, &UserSettingsController::onModelDataChanged);
    retranslate();
}

UserSettingsController::~UserSettingsController() {
    // The model it writes goes with the window.
    abandonCommit(m_commitLock, m_commitThread);
}

bool UserSettingsController::normalize(UserSettingsData& data, double weightStep) {
    bool changed = false;
    if (data.birthdayUsable) {
        if (data.birthday < data.birthdayLower) {
            data.birthday = data.birthdayLower;
            changed = true;
        } else if (data.birthday >= data.birthdayUpper) {
            data.birthday = data.birthdayUpper.addDays(-1);
            changed = true;
        }
    }
    const Orvo::Weight::Converter weights;
    if (data.kilograms.usable || data.pounds.usable) {
        if (data.imperial()) {
            changed |= clampUserEntry(data.pounds, weightStep);
            data.kilograms.value = weights.kilograms(data.pounds.value);
            keepUserPairInside(data.kilograms, weightStep);
        } else {
            changed |= clampUserEntry(data.kilograms, weightStep);
            data.pounds.value = weights.pounds(data.kilograms.value);
            keepUserPairInside(data.pounds, weightStep);
        }
    }
    const Orvo::Length::Converter lengths;
    if (data.centimeters.usable || data.inches.usable) {
        if (data.imperial()) {
            changed |= clampUserEntry(data.inches, 1.0);
            data.centimeters.value = lengths.inches(data.inches.value);
            keepUserPairInside(data.centimeters, 1.0);
        } else {
            changed |= clampUserEntry(data.centimeters, 1.0);
            data.inches.value = lengths.centimeters(data.centimeters.value);
            keepUserPairInside(data.inches, 1.0);
        }
    }
    for (IntegerRange* range : {&data.hrMax, &data.hrSit, &data.vo2Max}) {
        if (range->usable)
            changed |= clampUserEntry(*range, 1);
    }
    return changed;
}

void UserSettingsController::view(UserSettingsWidget* widget) {
    bindView(widget);
}

void UserSettingsController::onModelDataChanged(const Data* data, bool isModified) {
    if (const auto* identity = qobject_cast<const ConfigWidgetData*>(data)) {
        auto* widget = qobject_cast<UserSettingsWidget*>(boundView());
        if (widget) {
            const bool doubleWeight = ModelFeatureTable::hasDoubleWeight(identity->model) != 0;
            m_weightStep = doubleWeight ? 0.1 : 1.0;
            widget->doubleWeightSupported(doubleWeight);
        }
    }
    PageController::onModelDataChanged(data, isModified);
}

void UserSettingsController::onViewDataChanged(const Data* data) {
    const auto* shown = qobject_cast<const UserSettingsData*>(data);
    if (!shown)
        return;
    UserSettingsData corrected(*shown);
    const bool clamped = normalize(corrected, m_weightStep);
    if (clamped && boundView())
        boundView()->data(&corrected);
    model()->setData(&corrected);
    // Told, not only shown: the unit would otherwise hold another value
    // than the one typed without a word.
    if (clamped) {
        m_clamped = true;
        emit setupProgressMessage(clampedText());
        emit setupProgressValue(-3.0);
    }
}

QString UserSettingsController::clampedText() const {
    return tr("A value was changed to fit the training computer's range.");
}

void UserSettingsController::buttonClickedSaveSlot() {
    // One save at a time, and one the window can wait for when it closes:
    // a thread left running would be destroyed with this controller.
    startCommit(m_commitLock, m_commitThread, {model()}, {tr("Saving user data...")}, nullptr,
                [this] { onCommitFinished(); });
}

void UserSettingsController::onCommitFinished() {
    finishCommit(m_commitLock, m_commitThread, [this](MonitorDataCommitThread* commit) {
        if (commit->results().isEmpty() || commit->results().contains(true))
            setupProgressValueCommitFailed();
        else
            setupProgressValueCommitSuccessed();
    });
}

bool UserSettingsController::closeApplication() {
    return requestCommitStop(m_commitLock, m_commitThread);
}

void UserSettingsController::setupProgressValueCommitSuccessed() {
    // Saved, with what was pulled into range told again.
    emit setupProgressMessage(m_clamped ? tr("Settings saved. %1").arg(clampedText())
                                        : tr("Settings saved"));
    m_clamped = false;
    emit setupProgressValue(-2.0);
    emit saveEnded(true);
}

void UserSettingsController::setupProgressValueCommitFailed() {
    emit setupProgressMessage(tr("Failed to save settings"));
    emit setupProgressValue(-3.0);
    emit saveEnded(false);
}

void UserSettingsController::onMeasurementSystemChanged(QLocale::MeasurementSystem system) {
    m_userModel->measurementSystem(system);
}
