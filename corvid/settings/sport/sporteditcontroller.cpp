/*
 * Runs the sport edit page between two models, one for the sport profile and one for the bikes. A
 * user edit arrives as a signal from the page, is made on a copy of the model's data and goes back
 * with setData; the models' dataChanged signals then refill the page through showSport. What the
 * page shows is adapted on a further copy, so display rules do not reach the stored profile.
 * Saving first checks the page and both models, then writes the models in a commit thread whose
 * end is handled in onCommitFinished. The bikes are also kept in m_equipment, which showSport
 * reads, so that copy has to follow the equipment model.
 */
#include "corvid/settings/sport/sporteditcontroller.h"

#include "corvid/ground/appsettings.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/ground/timespan.h"
#include "corvid/settings/framework/tools.h"
#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/sport/selectsporticonwidget.h"
#include "corvid/settings/sport/sportdata.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportmodel.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/ui/corvidadopteddialog.h"
#include "liborvo/distance/distance.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/measure.h"

#include <QPixmap>

#include <cmath>
#include <cstdint>

namespace {

// Training-view items that need a speed or a cadence, and the two that
// fill a whole view.
bool sportEditNeedsSpeed(int param) {
    // This is a range test on the enum, so it depends on the enum's order: an item placed between
    // these two ends is treated as needing a speed.
    return param >= TrainingViewSpeed && param <= TrainingViewLapDistance;
}

bool sportEditNeedsCadence(int param) {
    return param == TrainingViewCadence || param == TrainingViewCadenceAvg;
}

bool sportEditFillsView(int param) {
    return param == TrainingViewTiming || param == TrainingViewSportZones;
}

// Six significant digits without trailing zeros, so 238.0 reads "238" and 0.1 reads "0.1". From a
// million on the text turns to exponent form.
QString sportEditNumber(double value) {
    return QString::number(value, 'g', 6);
}

// The fraction of a second is cut off before the change to milliseconds: 86399.9 becomes 86399
// seconds and reads 23:59:59. The cast comes first, so the product is formed in 64 bits.
QString sportEditSpan(double seconds) {
    return TimeSpan(static_cast<std::int64_t>(seconds) * TimeSpan::kSecondMs).toString(QStringLiteral("h:mm:ss"));
}

// A pace in minutes with fraction; none (0) for a speed without pace.
double sportEditPaceMinutes(float speed, bool imperial) {
    try {
        const Orvo::Duration pace = imperial ? Orvo::Pace::Mph2PerMile(speed) : Orvo::Pace::Kmh2PerKm(speed);
        // The fraction is in minutes, not seconds: 8 km/h is a pace of 7:30 per kilometre and
        // gives 7.5.
        return Tools::toTimeSpan(pace).totalMinutes();
    } catch (const Orvo::Exception::Abstract&) {
        return 0.0;
    }
}

// Stops at the first character outside the set and reports it through missing, which is left
// untouched on success. Empty text passes even with an empty set, so the checks for a missing name
// have to be made separately.
bool sportEditContains(const QList<QChar>& set, const QString& text, QChar* missing) {
    for (const QChar character : text) {
        if (!set.contains(character)) {
            *missing = character;
            return false;
        }
    }
    return true;
}

} // namespace

// Takes the models from the caller and runs without a page until setView supplies one.
SportEditController::SportEditController(SportModel* sportModel, EquipmentModel* equipmentModel,
                                         SportListModel* sportListModel, QObject* parent)
    : Controller(parent), m_sportModel(sportModel), m_equipmentModel(equipmentModel),
      m_sportListModel(sportListModel) {
    // The two types are arguments of page signals; registering them by name lets Qt carry them
    // through a queued connection too.
    qRegisterMetaType<SensorState>("SensorState");
    qRegisterMetaType<DisplaySettings>("DisplaySettings");
    connect(m_sportModel, &Model::dataChanged, this, &SportEditController::onModelDataChanged);
    connect(m_equipmentModel, &Model::dataChanged, this, &SportEditController::onModelDataChanged);
    connect(this, &Controller::buttonClickedSave, this, &SportEditController::buttonClickedSave);
    connect(this, &Controller::buttonClickedCancel, this, &SportEditController::buttonClickedCancel);
    // The models may have been filled before the connections above existed, so their present data
    // is asked for once.
    updateDataFromModel(m_sportModel);
    updateDataFromModel(m_equipmentModel);
}

SportEditController::~SportEditController() {
    // A commit still running would save into models their owner deletes next.
    abandonCommit(m_commitLock, m_commitThread);
}

// May be called again with another page or with null. The old page is cut off first, otherwise its
// edits would still change the profile now shown on the new one.
void SportEditController::setView(SportEditWidget* view) {
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    // The training settings widget sends its own signals, so disconnecting the page alone would
    // leave it attached.
    if (m_view && m_view->trainingSettingsWidget())
        disconnect(m_view->trainingSettingsWidget(), nullptr, this, nullptr);
    m_view = view;
    if (m_view) {
        SportEditWidget* v = m_view;
        // The flag may have been set before there was a page, so the stored value is passed on
        // now.
        v->hideSportSelectionEnabled(m_hideSportSelectionEnabled);
        connect(v, &SportEditWidget::buttonSportIconClicked, this, &SportEditController::onSportIconClicked);
        connect(v, &SportEditWidget::buttonDisplaySettingsClicked, this,
                &SportEditController::displaySettingsClicked);
        connect(v, &SportEditWidget::sportNameChanged, this, &SportEditController::sportNameChanged);
        connect(v, &SportEditWidget::sportTypeChanged, this, &SportEditController::sportTypeChanged);
        connect(v, &SportEditWidget::sportBikeChanged, this, &SportEditController::sportBikeChanged);
        connect(v, &SportEditWidget::sensorHeartRateChanged, this, &SportEditController::sensorHeartRateChanged);
        connect(v, &SportEditWidget::sensorGPSChanged, this, &SportEditController::sensorGPSChanged);
        connect(v, &SportEditWidget::sensorStrideChanged, this, &SportEditController::sensorStrideChanged);
        connect(v, &SportEditWidget::sensorStrideCalibrationChanged, this,
                &SportEditController::sensorStrideCalibrationChanged);
        connect(v, &SportEditWidget::sensorSpeedChanged, this, &SportEditController::sensorSpeedChanged);
        connect(v, &SportEditWidget::sportBikeNameChanged, this, &SportEditController::equipmentNameChanged);
        connect(v, &SportEditWidget::wheelSizeChanged, this, &SportEditController::wheelSizeChanged);
        connect(v, &SportEditWidget::autoStartTrainingChanged, this,
                &SportEditController::autoStartTrainingChanged);
        connect(v, &SportEditWidget::sensorPowerChanged, this, &SportEditController::sensorPowerChanged);
        connect(v, &SportEditWidget::sensorCadenceChanged, this, &SportEditController::sensorCadenceChanged);
        connect(v, &SportEditWidget::hideSportSelectionChanged, this,
                &SportEditController::hideSportSelectionChanged);
        connect(v, &SportEditWidget::trainingViewShowNumbersChanged, this,
                &SportEditController::updateShowNumbersData);
        connect(v, &SportEditWidget::trainingViewDataChanged, this, &SportEditController::updateDisplayData);
        TrainingSettingsWidget* t = v->trainingSettingsWidget();
        connect(t, &TrainingSettingsWidget::speedUnitsChanged, this, &SportEditController::speedUnitsChanged);
        connect(t, &TrainingSettingsWidget::trainingSoundsChanged, this,
                &SportEditController::trainingSoundsChanged);
        connect(t, &TrainingSettingsWidget::pulseTapChanged, this, &SportEditController::pulseTapChanged);
        connect(t, &TrainingSettingsWidget::paceLockChanged, this, &SportEditController::paceLockChanged);
        connect(t, &TrainingSettingsWidget::paceLockLimitsChanged, this,
                &SportEditController::paceLockLimitsChanged);
        connect(t, &TrainingSettingsWidget::autoLapChanged, this, &SportEditController::autoLapChanged);
        connect(t, &TrainingSettingsWidget::autoLapDistanceChanged, this,
                &SportEditController::autoLapDistanceChanged);
        connect(t, &TrainingSettingsWidget::reminderChanged, this, &SportEditController::reminderChanged);
        connect(t, &TrainingSettingsWidget::reminderNameChanged, this, &SportEditController::reminderNameChanged);
        // This must stay a direct connection from the widget to the slot: reminderValueChanged
        // finds the form through sender(), which a relay through another object would change.
        connect(t, &TrainingSettingsWidget::reminderValueChanged, this,
                &SportEditController::reminderValueChanged);
        connect(t, &TrainingSettingsWidget::reminderUnitsChanged, this,
                &SportEditController::reminderUnitsChanged);
    }
    // Comes after the connections and fills the new page from both models.
    viewActivated();
}

// Either model is enough, because a bike edit leaves the sport profile as it is and Save writes
// both.
bool SportEditController::isModified() const {
    return m_sportModel->isModified() || m_equipmentModel->isModified();
}

bool SportEditController::isCommitting() const {
    return isCommitRunning(m_commitLock, m_commitThread);
}

// The value is kept as well as passed on, so that a page set later starts with it.
void SportEditController::hideSportSelectionEnabled(bool enabled) {
    m_hideSportSelectionEnabled = enabled;
    if (m_view)
        m_view->hideSportSelectionEnabled(enabled);
}

void SportEditController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_sportModel);
    updateDataFromModel(m_equipmentModel);
    if (m_view)
        m_view->showFirstTab();
}

bool SportEditController::closeApplication() {
    return requestCommitStop(m_commitLock, m_commitThread);
}

// Null while the model holds no data or data of another type, so callers have to test it. The
// object belongs to the model: read it and let it go before handing the model new data.
const SportData* SportEditController::currentSport() const {
    return qobject_cast<const SportData*>(m_sportModel->data());
}

// The way in for the edits of the profile. Without a profile the edit is dropped. The change runs
// before this returns, which is why callers may capture their arguments by reference.
void SportEditController::changeSport(const std::function<void(SportData&)>& change) {
    const SportData* current = currentSport();
    if (!current)
        return;
    SportData copy(*current);
    change(copy);
    // The address is that of a local copy, valid for this call only.
    m_sportModel->setData(&copy);
}

// Edits the bike chosen in the current sport. Bike numbers start at 1 and 0 means none, so
// equipment 2 changes items[1]. With no sport, no bike list or a number outside the list the edit
// is dropped. The sport holds just the number, so the change lands in the shared equipment list.
void SportEditController::changeBike(const std::function<void(EquipmentItem&)>& change) {
    const SportData* sport = currentSport();
    const auto* bikes = qobject_cast<const EquipmentData*>(m_equipmentModel->data());
    if (!sport || !bikes || sport->equipment < 1 || sport->equipment > bikes->items.size())
        return;
    EquipmentData copy(*bikes);
    change(copy.items[sport->equipment - 1]);
    m_equipmentModel->setData(&copy);
}

// Showing the profile.

int SportEditController::swapSpeedPace(int param) {
    // The swap works in both directions, so applying it twice gives the item back;
    // validateDisplayData relies on that. Items without a counterpart pass through.
    switch (param) {
    case TrainingViewSpeed:
        return TrainingViewPace;
    case TrainingViewSpeedAvg:
        return TrainingViewAvgPace;
    case TrainingViewSpeedMax:
        return TrainingViewMaxPace;
    case TrainingViewPace:
        return TrainingViewSpeed;
    case TrainingViewAvgPace:
        return TrainingViewSpeedAvg;
    case TrainingViewMaxPace:
        return TrainingViewSpeedMax;
    default:
        return param;
    }
}

// Brings one view in line with its first row and with the speed unit. It changes the profile it is
// given: showSport passes a copy for display, updateDisplayData the copy about to be stored. An
// unknown view number is ignored.
void SportEditController::validateDisplayData(SportData& sport, int viewId) {
    if (viewId < 0 || viewId >= sport.displaySettings.views.size())
        return;
    DisplaySettings& view = sport.displaySettings.views[viewId];
    // An item that fills the view leaves no room below it, so rows from 1 on are hidden; any other
    // first item makes them visible again. With four visible rows and TrainingViewTiming first,
    // the flags become true, false, false, false. Row 0 keeps its own flag.
    const bool rowsLeft = view.params.isEmpty() || !sportEditFillsView(view.params.first());
    for (int row = 1; row < view.paramVisible.size(); ++row)
        view.paramVisible[row] = rowsLeft;
    // With pace units the model and the page hold opposite forms. A stored TrainingViewSpeed is
    // shown as TrainingViewPace; when the page sends that back, updateDisplayData runs this swap
    // again and TrainingViewSpeed is stored. Leaving out either pass would flip the item at each
    // edit.
    if (sport.speedUnit == SpeedUnitPace) {
        for (TrainingViewParam& param : view.params)
            param = TrainingViewParam(swapSpeedPace(param));
    }
}

// Overrides the reported support flags by sport type, on the copy showSport displays. It has to
// run before anything is derived from those flags. Heart rate is left as reported for all types,
// and an unknown type changes nothing.
void SportEditController::applyTypeRules(SportData& sport) {
    switch (sport.type) {
    case SportTypeOther:
    case SportTypeCycling:
        sport.strideSupported = false;
        sport.calibrationSupported = false;
        sport.autolapSupported = true;
        sport.speedUnitSupported = true;
        break;
    case SportTypeRunning:
        // Calibration belongs to the stride sensor, so a running profile offers it exactly when
        // that sensor is supported.
        sport.calibrationSupported = sport.strideSupported;
        sport.autolapSupported = true;
        sport.speedUnitSupported = true;
        break;
    case SportTypeSwimming:
        sport.gpsSupported = false;
        sport.strideSupported = false;
        sport.calibrationSupported = false;
        sport.autolapSupported = false;
        sport.speedUnitSupported = false;
        break;
    default:
        break;
    }
}

// Serves both models and tells them apart by the type of the data.
void SportEditController::onModelDataChanged(const Data* data, bool) {
    if (const auto* bikes = qobject_cast<const EquipmentData*>(data)) {
        // Copied before anything is shown, because showSport takes the bikes from here and not
        // from the model.
        m_equipment = *bikes;
        // The profile's bike choices follow the list: three bikes give {1, 2, 3}. If they differ,
        // the profile is updated and its own dataChanged refills the page, so showSport is not
        // called here as well. The comparison also keeps an unchanged list from causing another
        // edit.
        QList<int> ids;
        for (int i = 1; i <= m_equipment.items.size(); ++i)
            ids.append(i);
        const SportData* current = currentSport();
        if (current && current->allowedEquipment != ids) {
            changeSport([&ids](SportData& s) { s.allowedEquipment = ids; });
        } else if (m_view && current) {
            // The profile is the same, the bike it shows is not.
            showSport(*current);
        }
    } else if (const auto* sport = qobject_cast<const SportData*>(data)) {
        if (m_view)
            showSport(*sport);
    }
    showButtonState();
}

// A modified model clears the progress mark with -1. Without changes the mark is left alone, so
// the result of the last save can stay visible, and Save drops out of the second set.
void SportEditController::showButtonState() {
    if (isModified()) {
        emit setupProgressValue(-1.0);
        emit setupButtonState(Buttons(Save | Cancel), Buttons(Save | Cancel));
    } else {
        emit setupButtonState(Buttons(Save | Cancel), Buttons(Cancel));
    }
}

// Needs a page: both callers test m_view first. Everything below works on a copy, so the type
// rules, swapped items and removed choices are for display and do not mark the profile as changed.
void SportEditController::showSport(const SportData& shown) {
    SportEditWidget* v = m_view;
    SportData sport(shown);
    applyTypeRules(sport);

    const QList<EquipmentItem>& bikes = m_equipment.items;
    // A number beyond the list, for example 3 with two bikes left, counts as no bike.
    const bool bikeChosen = sport.equipment > 0 && !bikes.isEmpty() && sport.equipment <= bikes.size();
    const EquipmentItem* bike = bikeChosen ? &bikes.at(sport.equipment - 1) : nullptr;
    // Speed can come from GPS, the stride sensor or a speed sensor on the bike; cadence from the
    // latter two sources only, with the bike's own cadence sensor. The calibration flag stands for
    // the stride sensor here, as the type rules leave it set for running alone. A swimming profile
    // without a bike thus has neither.
    const bool speed = (sport.gpsSupported && sport.gpsPaired) ||
                       (sport.calibrationSupported && sport.stridePaired) || (bike && bike->speedSensorPresent);
    const bool cadence = (sport.calibrationSupported && sport.stridePaired) || (bike && bike->cadenceSensorPresent);

    // Training views: the rows the first row leaves room for, the pace
    // forms with pace units, and in each row only the items the sport can
    // show.
    const bool pace = sport.speedUnit == SpeedUnitPace;
    // The length of paramTypes is used as the number of item types, and the loop below counts
    // through their enum values from 0.
    const int types = sport.displaySettings.paramTypes.size();
    for (int viewId = 0; viewId < sport.displaySettings.views.size(); ++viewId) {
        validateDisplayData(sport, viewId);
        DisplaySettings& view = sport.displaySettings.views[viewId];
        for (auto row = view.paramChoices.begin(); row != view.paramChoices.end(); ++row) {
            QList<TrainingViewParam>& choices = row.value();
            for (int type = 0; type < types; ++type) {
                bool allowed = true;
                // The tests go from special to general. The empty item is never a choice, a
                // view-filling item fits the first row only, and the rest depend on a source of
                // speed or cadence. Items that match none of these stay allowed.
                if (type == TrainingViewEmpty)
                    allowed = false;
                else if (sportEditFillsView(type))
                    allowed = row.key() == 0;
                else if (sportEditNeedsSpeed(type))
                    allowed = speed;
                else if (sportEditNeedsCadence(type))
                    allowed = cadence;
                const auto item = TrainingViewParam(type);
                if (allowed && pace && item >= TrainingViewSpeed && item <= TrainingViewSpeedMax) {
                    // The pace item takes the place of the speed item, so the order of the choices
                    // stays. A row that does not offer the item gives -1 and is skipped.
                    const int at = choices.indexOf(item);
                    if (at >= 0)
                        choices[at] = TrainingViewParam(swapSpeedPace(item));
                } else if (!allowed) {
                    choices.removeAll(item);
                }
            }
        }
    }

    // Numbers and names are passed as two lists matched by position, so they must be equally long.
    // If a second bike has arrived while the profile still lists {1}, the bike part is blanked
    // until onModelDataChanged has updated the profile.
    if (bike && sport.allowedEquipment.size() == bikes.size()) {
        v->bikeSensorsSupported(bike->powerSensorPresent, bike->cadenceSensorPresent, bike->speedSensorPresent);
        // A taught power sensor counts as a paired cadence sensor too: with power taught and
        // cadence not, the page gets true for both.
        v->bikeSensorsPaired(bike->powerSensorTaught, bike->cadenceSensorTaught || bike->powerSensorTaught,
                             bike->speedSensorTaught);
        v->sensorSpeed(bike->speedSensorOn);
        v->sensorPower(bike->powerSensorOn);
        v->sensorCadence(bike->cadenceSensorOn);
        v->wheelSize(bike->wheelSizeMin, bike->wheelSizeMax, bike->wheelSize);
        v->autoStartTraining(bike->autoStart);
        QList<EquipmentType> ids;
        for (int id : sport.allowedEquipment)
            ids.append(id);
        QList<QString> names;
        for (const EquipmentItem& item : bikes)
            names.append(item.name);
        v->sportBikeItems(ids, names);
        v->bikeName(bike->name, bike->nameMinLength, bike->nameMaxLength);
        // A bike without a name leaves the equipment part disabled.
        v->sportEquipmentEnabled(!bike->name.isEmpty());
    } else {
        // Clears what an earlier bike may have left on the page.
        v->bikeSensorsSupported(false, false, false);
        v->bikeSensorsPaired(false, false, false);
        v->sensorSpeed(false);
        v->sensorPower(false);
        v->sensorCadence(false);
        v->sportEquipmentEnabled(false);
    }

    v->sportName(sport.name, sport.nameMaxLength);
    v->sportPixmap(QPixmap::fromImage(sport.icon));
    QList<SportType> typeItems;
    for (int type : sport.allowedTypes)
        typeItems.append(SportType(type));
    // Lists and ranges are handed over before the value chosen from them, here and for the
    // training settings below.
    v->sportTypeItems(typeItems);
    v->sportType(sport.type);
    v->sportBike(sport.equipment);
    v->sensorsSupported(sport.hrSupported, sport.gpsSupported, sport.strideSupported, sport.calibrationSupported);
    // The stride pairing goes in twice, since calibration depends on the same sensor and has no
    // pairing of its own.
    v->sensorsPaired(sport.hrPaired, sport.gpsPaired, sport.stridePaired, sport.stridePaired);
    v->sportEquipmentSupported(sport.type == SportTypeCycling);
    v->sensorHeartRate(SensorState(sport.hrState));
    v->sensorGPS(SensorState(sport.gpsState));
    v->sensorStride(SensorState(sport.strideState));
    v->sensorStrideCalibration(sport.calibration, sport.calibrationMin, sport.calibrationMax);
    const bool imperial = sport.unitSystem == QLocale::ImperialSystem;
    v->unitSystem(QLocale::MeasurementSystem(sport.unitSystem));
    v->hideSportSelection(sport.hideSportSelection);

    TrainingSettingsWidget* t = v->trainingSettingsWidget();
    t->unitSystem(QLocale::MeasurementSystem(sport.unitSystem));
    t->speedUnitsSupported(sport.speedUnitSupported);
    QList<SpeedUnit> speedUnits;
    for (int unit : sport.allowedSpeedUnits)
        speedUnits.append(SpeedUnit(unit));
    t->speedUnitsItems(speedUnits);
    t->speedUnits(sport.speedUnit);
    t->trainingSoundsItems(sport.volumeMin, sport.volumeMax);
    t->trainingSounds(sport.volume);
    t->pulseTapSupported(sport.pulseTapSupported);
    QList<PulseTap> taps;
    for (int tap : sport.allowedPulseTap)
        taps.append(PulseTap(tap));
    t->pulseTapItems(taps);
    t->pulseTap(sport.pulseTap);
    t->paceLockTitle(pace ? tr("PaceLock") : tr("SpeedLock"));
    // Both forms are stored, so the unit system selects one and nothing is converted. The lock is
    // offered when the unit has the function and this form of it is usable.
    const SportSpeedBound& lock = imperial ? sport.paceLockMph : sport.paceLockKmh;
    const bool lockSupported = sport.paceLockSupported && lock.usable;
    // The arguments are minimum, maximum and value. With bounds of 6 and 12 km/h and a value of
    // 10, pace units pass 5, 10 and 6 minutes, while speed units pass 6, 12 and 10.
    if (pace) {
        // The upper speed is the shortest pace.
        t->paceLock(lockSupported, sport.paceLockEnabled, sportEditPaceMinutes(float(lock.upper), imperial),
                    sportEditPaceMinutes(float(lock.lower), imperial),
                    sportEditPaceMinutes(float(lock.value), imperial));
    } else {
        t->paceLock(lockSupported, sport.paceLockEnabled, lock.lower, lock.upper, lock.value);
    }
    t->autoLapSupported(sport.autolapSupported);
    t->autoLap(sport.autolapEnabled);
    if (imperial)
        t->autoLapDistance(sport.autolapMiles, sport.autolapMinMiles, sport.autolapMaxMiles);
    else
        t->autoLapDistance(sport.autolapKm, sport.autolapMinKm, sport.autolapMaxKm);
    t->reminder(sport.reminderOn);
    t->reminderName(sport.reminderName, sport.reminderNameMaxLength);
    QList<ReminderUnitType> kinds;
    for (int kind : sport.allowedReminderKinds)
        kinds.append(ReminderUnitType(kind));
    t->reminderUnitsItems(kinds);
    t->reminderUnits(sport.reminderKind);
    t->reminderConsumptionValue(sport.reminderCalories);
    t->reminderDistanceValue(sport.reminderDistance);
    t->reminderDurationValue(sport.reminderDuration);

    v->sportNameEnabled(!sport.preset);
    v->sportTypeEnabled(!sport.preset);
    v->sportIconEnabled(!sport.preset);
    // These are the views prepared above, with pace forms and reduced choices, not those in the
    // model.
    v->displaySettings(sport.displaySettings);
}

// User edits of the profile.

void SportEditController::sportNameChanged(QString name) {
    // Stored trimmed, whereas validate measures the text as it stands in the field.
    changeSport([&name](SportData& s) { s.name = name.trimmed(); });
}

void SportEditController::sportTypeChanged(int type) {
    // A sport other than cycling has no bike, so unsaved bike edits are dropped. This comes before
    // the type change, while the profile still names the bike those edits were made on.
    if (type != SportTypeCycling)
        m_equipmentModel->revert();
    // Type and bike change in one step, so no listener sees a cycling profile without a bike.
    // Going from running to cycling turns equipment 0 into 1; choosing cycling again with bike 2
    // keeps 2.
    changeSport([type](SportData& s) {
        s.type = type;
        if (type != SportTypeCycling)
            s.equipment = 0;
        else if (s.equipment == 0)
            s.equipment = 1;
    });
}

void SportEditController::sportBikeChanged(int bike) {
    // Keeps the same rule from the other side: 0 for the other types, and for cycling the first
    // bike in place of none.
    changeSport([bike](SportData& s) {
        s.equipment = bike;
        if (s.type != SportTypeCycling)
            s.equipment = 0;
        else if (bike == 0)
            s.equipment = 1;
    });
}

void SportEditController::sensorHeartRateChanged(SensorState state) {
    changeSport([state](SportData& s) { s.hrState = state; });
}

void SportEditController::sensorGPSChanged(SensorState state) {
    changeSport([state](SportData& s) { s.gpsState = state; });
}

void SportEditController::sensorStrideChanged(SensorState state) {
    changeSport([state](SportData& s) { s.strideState = state; });
}

void SportEditController::sensorStrideCalibrationChanged(double value) {
    changeSport([value](SportData& s) { s.calibration = value; });
}

void SportEditController::speedUnitsChanged(int value) {
    // The unit alone changes. Lock speeds stay stored as speeds and showSport turns them into
    // paces when needed.
    changeSport([value](SportData& s) { s.speedUnit = value; });
}

void SportEditController::trainingSoundsChanged(int value) {
    changeSport([value](SportData& s) { s.volume = value; });
}

void SportEditController::pulseTapChanged(int value) {
    changeSport([value](SportData& s) { s.pulseTap = value; });
}

void SportEditController::paceLockChanged(bool on) {
    changeSport([on](SportData& s) { s.paceLockEnabled = on; });
}

// The page sends a speed, or minutes per kilometre or mile when pace units are set, so the meaning
// of value depends on the profile. What is stored is a speed either way.
void SportEditController::paceLockLimitsChanged(double value) {
    const SportData* current = currentSport();
    if (!current)
        return;
    const bool imperial = current->unitSystem == QLocale::ImperialSystem;
    float speed = float(value);
    if (current->speedUnit == SpeedUnitPace) {
        try {
            // 60000 milliseconds make a minute: 7.5 becomes 450000 ms, a pace of 7:30, and per
            // kilometre that is 8 km/h. Fractions of a millisecond are cut off.
            const Orvo::Duration pace = Tools::toOrvoDuration(TimeSpan(static_cast<std::int64_t>(value * 60000.0)));
            speed = imperial ? Orvo::Speed::PerMile2Mph(pace) : Orvo::Speed::PerKm2Kmh(pace);
        } catch (const Orvo::Exception::Abstract&) {
            // A negative pace is no pace: the page keeps the stored one.
            updateDataFromModel(m_sportModel);
            return;
        }
    }
    // Both forms are written so that they describe one speed: 10 km/h also stores about 6.21 mph.
    // Writing one alone would leave an old limit to appear after a change of unit system.
    changeSport([imperial, speed](SportData& s) {
        if (imperial) {
            s.paceLockMph.value = speed;
            s.paceLockKmh.value = Orvo::Speed::Mph2Kmh(speed);
        } else {
            s.paceLockKmh.value = speed;
            s.paceLockMph.value = Orvo::Speed::Kmh2Mph(speed);
        }
    });
}

void SportEditController::autoLapChanged(bool on) {
    changeSport([on](SportData& s) { s.autolapEnabled = on; });
}

void SportEditController::autoLapDistanceChanged(double value) {
    // The entered form is stored as typed and the other is derived, so 5 km also stores about 3.11
    // miles. The two have to move together because validate checks each against its own bounds.
    changeSport([value](SportData& s) {
        const Orvo::Distance::Converter converter;
        if (s.unitSystem == QLocale::ImperialSystem) {
            s.autolapMiles = value;
            s.autolapKm = converter.kilometers(value);
        } else {
            s.autolapKm = value;
            s.autolapMiles = converter.miles(value);
        }
    });
}

void SportEditController::hideSportSelectionChanged(bool hide) {
    changeSport([hide](SportData& s) { s.hideSportSelection = hide; });
}

void SportEditController::reminderChanged(bool on) {
    changeSport([on](SportData& s) { s.reminderOn = on; });
}

void SportEditController::reminderNameChanged(QString name) {
    changeSport([&name](SportData& s) { s.reminderName = name.trimmed(); });
}

void SportEditController::reminderUnitsChanged(int value) {
    changeSport([value](SportData& s) { s.reminderKind = value; });
}

void SportEditController::reminderValueChanged(double value) {
    // Null when this is called directly instead of through the form's signal; the value is then
    // dropped, as nothing tells what it measures.
    auto* form = qobject_cast<TrainingSettingsWidget*>(sender());
    if (!form)
        return;
    // One signal serves calories, distance and duration, and the form's current page tells which
    // is meant. It is read before the change, because the refill that follows may switch pages.
    const int page = form->reminderValuePage();
    changeSport([page, value](SportData& s) {
        switch (page) {
        case TrainingSettingsWidget::ConsumptionPage:
            s.reminderCalories = value;
            break;
        case TrainingSettingsWidget::DistancePage:
            s.reminderDistance = value;
            break;
        case TrainingSettingsWidget::DurationPage:
            s.reminderDuration = value;
            break;
        default:
            break;
        }
    });
}

void SportEditController::updateShowNumbersData(bool show) {
    changeSport([show](SportData& s) { s.displaySettings.showNumbers = show; });
}

void SportEditController::updateDisplayData(int viewId, DisplaySettings settings) {
    const SportData* current = currentSport();
    // The page sends only the views it was filled with: a number that names
    // no view of the profile is no edit of it.
    if (!current || viewId < 0 || viewId >= current->displaySettings.views.size())
        return;
    changeSport([viewId, &settings](SportData& s) {
        DisplaySettings& view = s.displaySettings.views[viewId];
        view.name = settings.name;
        view.enabled = settings.enabled;
        // Copies as many rows as both sides have, so the page cannot change the number of rows.
        // The choices are deliberately not taken back: the page has the reduced lists, and storing
        // them would lose items that a sensor paired later makes possible.
        for (int row = 0; row < settings.params.size() && row < view.params.size(); ++row)
            view.params[row] = settings.params.at(row);
        for (int row = 0; row < settings.paramVisible.size() && row < view.paramVisible.size(); ++row)
            view.paramVisible[row] = settings.paramVisible.at(row);
        // Runs after the rows are in place, as it depends on the new first item and turns the
        // page's pace forms back for storage.
        validateDisplayData(s, viewId);
    });
}

// User edits of the bike.

void SportEditController::wheelSizeChanged(double value) {
    changeBike([value](EquipmentItem& b) { b.wheelSize = value; });
}

void SportEditController::equipmentNameChanged(QString name) {
    // Unlike the sport name, the bike's name is stored with its outer spaces, and those count
    // towards its length in validate.
    changeBike([&name](EquipmentItem& b) { b.name = name; });
    updateDataFromModel(m_sportModel);
}

void SportEditController::autoStartTrainingChanged(bool on) {
    changeBike([on](EquipmentItem& b) { b.autoStart = on; });
}

void SportEditController::sensorSpeedChanged(bool on) {
    changeBike([on](EquipmentItem& b) { b.speedSensorOn = on; });
}

void SportEditController::sensorPowerChanged(bool on) {
    changeBike([on](EquipmentItem& b) { b.powerSensorOn = on; });
}

void SportEditController::sensorCadenceChanged(bool on) {
    changeBike([on](EquipmentItem& b) { b.cadenceSensorOn = on; });
}

// The icon.

void SportEditController::onSportIconClicked() {
    // Loaded in table order, so the index the chooser returns is also the table row. A picture
    // that fails to load still takes its place and keeps the numbers aligned.
    QList<QImage> icons;
    for (const SportIconRow& row : SportData::iconTable())
        icons.append(QImage(QString::fromLatin1(row.resource)));
    SelectSportIconWidget chooser(icons, m_view, -1);
    const int result = chooser.exec();
    const int chosen = chooser.chosenIndex();
    // Covers a cancelled dialog and one closed without a choice; the profile keeps its icon.
    if (!result || chosen < 0 || chosen >= icons.size())
        return;
    // The page shows the icon as the unit will: in its monochrome form.
    const QImage icon = Tools::toQImage(Tools::toMonochrome(icons.at(chosen)));
    // Picture and row number are set together. With iconIndex still at -1 the new picture would
    // show on the page while the unit kept its own.
    changeSport([&icon, chosen](SportData& s) {
        s.icon = icon;
        s.iconIndex = chosen;
    });
}

// Checks and commit.

void SportEditController::showMessage(const QString& title, const QString& text) {
    // Uses the widget two levels above the page as the dialog's parent, or none if that chain is
    // broken.
    QWidget* parent = m_view && m_view->parentWidget() ? m_view->parentWidget()->parentWidget() : nullptr;
    CorvidAdoptedDialog message(title, text, parent, AppSettings::serviceMode(), AppSettings::modePrefix());
    // Blocks until the user closes the message, so validate continues only after that.
    message.exec();
}

// Checks run from the name to the bike and stop at the first failure, so the user gets one message
// at a time. Without a profile the result is false and no message appears. Nothing is corrected
// here.
bool SportEditController::validate() {
    const SportData* current = currentSport();
    if (!current)
        return false;
    const SportData& sport = *current;
    // The page's fields are preferred to the model because they hold the raw entry. With a limit
    // of 10, nine letters and two trailing spaces are 11 characters and fail, although the trimmed
    // name would fit.
    const QString name = m_view ? m_view->sportNameText() : sport.name;
    const QString reminderName = m_view ? m_view->trainingSettingsWidget()->reminderNameText() : sport.reminderName;
    const double calibration = m_view ? m_view->strideCalibrationValue() : sport.calibration;
    QChar missing;

    // Tested before the length, so that a field of spaces gets the message about a missing name.
    if (name.trimmed().isEmpty()) {
        showMessage(tr("Invalid sport name"), tr("Sport name must have a value"));
        return false;
    }
    if (name.size() < sport.nameMinLength || name.size() > sport.nameMaxLength) {
        showMessage(tr("Invalid sport name"), tr("Sport name must be between %1 and %2 characters in length")
                                                  .arg(sport.nameMinLength)
                                                  .arg(sport.nameMaxLength));
        return false;
    }
    if (!sportEditContains(sport.allowedCharacters, name, &missing)) {
        showMessage(tr("Invalid character"), tr("Sport name cannot contain the following character: %1").arg(missing));
        return false;
    }
    // The name is stored trimmed, so " Run" would land beside "Run": the
    // trimmed names are compared (case matters on the unit).
    const QString stored = name.trimmed();
    if (const auto* list = qobject_cast<const SportListData*>(m_sportListModel->data())) {
        for (int i = 0; i < list->profiles.size(); ++i) {
            // The profile being edited is skipped by its index, otherwise an unchanged name would
            // clash with itself.
            if (i != m_currentSportIndex && list->profiles.at(i).name.trimmed() == stored) {
                showMessage(tr("Invalid sport name"),
                            tr("A sport with the following name already exists: %1").arg(stored));
                return false;
            }
        }
    }
    // The factor matters only with a paired stride sensor that can be calibrated. Both bounds are
    // allowed values.
    if (sport.calibrationSupported && sport.stridePaired &&
        (calibration < sport.calibrationMin || calibration > sport.calibrationMax)) {
        showMessage(tr("Invalid calibration factor"), tr("Calibration factor must be within the range %1 and %2")
                                                          .arg(sportEditNumber(sport.calibrationMin),
                                                               sportEditNumber(sport.calibrationMax)));
        return false;
    }
    if (sport.reminderOn && (reminderName.size() < sport.reminderNameMinLength ||
                             reminderName.size() > sport.reminderNameMaxLength || reminderName.trimmed().isEmpty())) {
        showMessage(tr("Invalid reminder name"), tr("Reminder name must be between %1 and %2 characters in length")
                                                     .arg(sport.reminderNameMinLength)
                                                     .arg(sport.reminderNameMaxLength));
        return false;
    }
    if (sport.reminderOn && reminderName == QStringLiteral("0000000000")) {
        showMessage(tr("Invalid reminder name"), tr("Invalid reminder name"));
        return false;
    }
    // Does not depend on reminderOn, so a character outside the set stops the save while the
    // reminder is off too. An empty name passes.
    if (!sportEditContains(sport.allowedCharacters, reminderName, &missing)) {
        showMessage(tr("Invalid character"),
                    tr("Reminder name cannot contain the following character: %1").arg(missing));
        return false;
    }
    // Both stored forms must lie within their bounds, while the message quotes the bounds in the
    // unit the user sees.
    if (sport.autolapEnabled &&
        (sport.autolapMiles < sport.autolapMinMiles || sport.autolapMiles > sport.autolapMaxMiles ||
         sport.autolapKm < sport.autolapMinKm || sport.autolapKm > sport.autolapMaxKm)) {
        const bool imperial = sport.unitSystem == QLocale::ImperialSystem;
        showMessage(tr("Invalid autolap"),
                    tr("Autolap value must be between %1 and %2")
                        .arg(sportEditNumber(imperial ? sport.autolapMinMiles : sport.autolapMinKm),
                             sportEditNumber(imperial ? sport.autolapMaxMiles : sport.autolapMaxKm)));
        return false;
    }
    if (sport.reminderOn && sport.reminderKind == 1) {
        // Compared in whole seconds, as the message shows them: 86399.6 counts as 86399 and passes
        // a maximum of 86399.
        const double value = std::trunc(sport.reminderDuration);
        const double minimum = std::trunc(sport.reminderDurationMin);
        const double maximum = std::trunc(sport.reminderDurationMax);
        if (value < minimum || value > maximum) {
            showMessage(tr("Invalid value"),
                        tr("Value must be between %1 and %2").arg(sportEditSpan(minimum), sportEditSpan(maximum)));
            return false;
        }
    }
    // Kinds 2 and 3 share one value and one pair of bounds, and so do kinds 4 and 5 below. Only
    // the active kind is checked, so a value left over from another kind does not stop the save.
    if (sport.reminderOn && (sport.reminderKind == 2 || sport.reminderKind == 3) &&
        (sport.reminderCalories < sport.reminderCaloriesMin || sport.reminderCalories > sport.reminderCaloriesMax)) {
        showMessage(tr("Invalid value"), tr("Value must be between %1 and %2")
                                             .arg(sportEditNumber(sport.reminderCaloriesMin),
                                                  sportEditNumber(sport.reminderCaloriesMax)));
        return false;
    }
    if (sport.reminderOn && (sport.reminderKind == 4 || sport.reminderKind == 5) &&
        (sport.reminderDistance < sport.reminderDistanceMin || sport.reminderDistance > sport.reminderDistanceMax)) {
        showMessage(tr("Invalid value"), tr("Value must be between %1 and %2")
                                             .arg(sportEditNumber(sport.reminderDistanceMin),
                                                  sportEditNumber(sport.reminderDistanceMax)));
        return false;
    }
    if (sport.icon.isNull()) {
        showMessage(tr("Invalid sport icon"), tr("Sport icon must be chosen"));
        return false;
    }
    // The remaining checks concern the bike, so the other types are finished here.
    if (sport.type != SportTypeCycling)
        return true;
    const auto* bikes = qobject_cast<const EquipmentData*>(m_equipmentModel->data());
    // A cycling profile needs an existing bike. This failure gives no message.
    if (!bikes || sport.equipment < 1 || sport.equipment > bikes->items.size())
        return false;
    const EquipmentItem& bike = bikes->items.at(sport.equipment - 1);
    // A name the unit does not offer for editing is not checked; the wheel size below follows the
    // same rule.
    if (bike.nameUsable) {
        if (bike.name.isNull() || bike.name.trimmed().isEmpty()) {
            showMessage(tr("Invalid equipment name"), tr("Equipment name must have a value"));
            return false;
        }
        // Fixed by this page, whatever longer names the unit would take.
        const int shortest = 1;
        const int longest = 14;
        if (bike.name.size() < shortest || bike.name.size() > longest) {
            showMessage(tr("Invalid equipment name"),
                        tr("Equipment name must be between %1 and %2 characters in length").arg(shortest).arg(longest));
            return false;
        }
        if (!sportEditContains(bike.allowedCharacters, bike.name, &missing)) {
            showMessage(tr("Invalid character"),
                        tr("Equipment name cannot contain the following character: %1").arg(missing));
            return false;
        }
    }
    if (bike.wheelUsable && (bike.wheelSize < bike.wheelSizeMin || bike.wheelSize > bike.wheelSizeMax)) {
        showMessage(tr("Invalid wheel size"), tr("Wheel size value must be between %1 and %2")
                                                  .arg(sportEditNumber(bike.wheelSizeMin),
                                                       sportEditNumber(bike.wheelSizeMax)));
        return false;
    }
    return true;
}

void SportEditController::buttonClickedSave() {
    if (!validate()) {
        // A rejected entry is replaced on the page by the profile in the model, which still holds
        // the unsaved edits. The signal then ends the save for whoever waits for it.
        updateDataFromModel(m_sportModel);
        emit saveEnded(false);
        return;
    }
    // Models and progress texts are matched by position, equipment first. The number of models
    // also matters later: onCommitFinished expects two results. The callback does the rest once
    // the thread is done, so this returns before anything is known to be saved.
    startCommit(m_commitLock, m_commitThread, {m_equipmentModel, m_sportModel},
                {tr("Saving equipment data..."), tr("Saving sports data...")}, m_view,
                [this] { onCommitFinished(); });
}

// Both models go back, since one page edits both; changed(false) reports that nothing was saved.
void SportEditController::buttonClickedCancel() {
    m_sportModel->revert();
    m_equipmentModel->revert();
    emit changed(false);
}

void SportEditController::setupProgressValueCommitFinished() {
    const std::optional<QList<bool>> results = commitResults(m_commitLock, m_commitThread);
    // A true in the results means that a model failed. No results or an empty list count as
    // failure too, so a commit that never got to work is not reported as saved.
    showCommitResult(!results || results->contains(true) || results->isEmpty(),
                     tr("Failed to save sports"), tr("Sports saved"));
}

void SportEditController::onCommitFinished() {
    bool saved = false;
    const bool ended =
        finishCommit(m_commitLock, m_commitThread, [this, &saved](MonitorDataCommitThread* thread) {
            const QList<bool> results = thread->results();
            // Success needs both results and no failure: {false, false} is saved, {false, true} is
            // not, and neither is a lone {false} from a commit that ended early. Taken from the
            // thread now, as it is handed over for this callback.
            saved = results.size() == 2 && !results.contains(true);
            // Refilled first: still modified models clear the progress mark,
            // and the result must stay in view.
            updateDataFromModel(m_sportModel);
            updateDataFromModel(m_equipmentModel);
            setupProgressValueCommitFinished();
            // The page is enabled last, when it shows the final data and the result.
            if (m_view)
                m_view->setEnabled(true);
        });
    // Sent after finishCommit has returned, so a listener that reacts at once does not run inside
    // its callback.
    if (ended && saved)
        emit changed(true);
}
