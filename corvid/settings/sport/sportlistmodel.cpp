/*
 * Reads every sport profile of the connected training computer into plain SportData values, keeps
 * them for the pages and erases profiles on the unit. The constructor fills an ordered table of
 * conversions; readUnit runs it over each profile, after storing the support flags and pairings
 * the conversions test. m_device holds the state last read or saved and m_working the one the
 * pages edit, and load and setData get the modified flag by comparing the two. Only load and save
 * reach the unit, both through guardedDeviceCall; revert, setData and reset work on memory alone.
 */
#include "corvid/settings/sport/sportlistmodel.h"

#include "corvid/ground/applog.h"
#include "corvid/settings/framework/tools.h"
#include "liborvo/connection/exception.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/product/monitor.h"
#include "liborvo/sport/trainer.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <set>

namespace {

namespace O = Orvo;

// The allowed values of a setting in ascending order (a set's own order).
template <typename T>
QList<int> sportListValues(const std::set<T>& allowed) {
    QList<int> values;
    for (const T& value : allowed)
        values.append(static_cast<int>(value));
    return values;
}

// The largest double below a bound the unit excludes, so that a value the
// page accepts is one the unit takes.
double sportListBelow(double bound) {
    // One step to the next representable double: a bound of 100.0 becomes about 99.99999999999999,
    // which compares below the bound yet still prints as 100 at ordinary precision.
    return std::nextafter(bound, -std::numeric_limits<double>::infinity());
}

// The first three are compared as whole numbers with the keys of the unit's sensor map in
// readUnit. The two bike values are used as bits of a bike's sensor mask and also cast to its
// sensor type, so each must stay a single bit.
constexpr unsigned int kSportListHrSensor = 1;
constexpr unsigned int kSportListGpsSensor = 16;
constexpr unsigned int kSportListStrideSensor = 32;
constexpr unsigned int kSportListBikeSpeed = 2;
constexpr unsigned int kSportListBikeCadence = 4;

// usable() is tested first, so the value of an unusable setting is never read. The state Other
// counts as off.
bool sportListSensorOn(const O::Enum<O::Sport::Sensor::State>& sensor) {
    return sensor.usable() && sensor.value() != O::Sport::Sensor::Other;
}

// Whether the bike the profile names has a taught sensor of that type.
bool sportListBikeSensorOn(O::Equipment::Monitor* equipment, const O::Sport::Profile& profile,
                           unsigned int type) {
    // Null when the unit has no equipment interface, see the cast in sportListLoadViews; no bike
    // sensor is then on.
    if (!equipment)
        return false;
    // The sport's number counts bikes from 1 while profile() counts from 0: 2 names profile(1),
    // which is read only if the unit has at least two. 0 and numbers above 3 name no bike. Testing
    // e < 1 first also keeps e - 1 from wrapping round in unsigned arithmetic.
    const unsigned int e = profile.equipment().value();
    if (e < 1 || e > 3 || e - 1 >= equipment->profiles())
        return false;
    const O::Equipment::Profile& bike = equipment->profile(e - 1);
    // The mask is tested first, so that the state is asked only for a sensor type the bike lists.
    if ((bike.sensors() & type) == 0)
        return false;
    // A listed sensor may still be untaught, and then it counts as off.
    return bike.sensor(static_cast<O::Equipment::Sensor::Type>(type)).state().value() !=
           O::Equipment::Sensor::Untaught;
}

// The length limits and the permitted characters come from the unit, not from constants, so they
// can differ between units.
void sportListLoadName(const O::Sport::Profile& p, SportData& d) {
    const O::Limited<std::u16string>& name = p.name();
    d.name = QString::fromStdU16String(name.value());
    d.nameMinLength = static_cast<int>(name.limit().minimum());
    d.nameMaxLength = static_cast<int>(name.limit().maximum());
    d.allowedCharacters.clear();
    for (char16_t c : name.set())
        d.allowedCharacters.append(QChar(c));
    // A unit that accepts an empty name reports 0; the pages get 1, so that they ask for at least
    // one character.
    if (d.nameMinLength == 0)
        d.nameMinLength = 1;
}

// Fills the distances in kilometers and in miles alike, whatever unitSystem says. The lower limit
// is passed on as it is; only the upper one is an excluded bound.
void sportListLoadAutolap(const O::Sport::Profile& p, SportData& d) {
    const O::Product::Autolap& autolap = p.autolap();
    d.autolapEnabled = autolap.state().value() == O::Product::Autolap::On;
    const O::Limited<O::Distance::Sample>& distance = autolap.distance();
    d.autolapKm = distance.value().kilometers();
    d.autolapMiles = distance.value().miles();
    d.autolapMinKm = distance.limit().minimum().kilometers();
    d.autolapMinMiles = distance.limit().minimum().miles();
    // Lowered separately in each unit, after the conversion: a single step made in kilometers
    // could be rounded away on the way to miles.
    d.autolapMaxKm = sportListBelow(distance.limit().maximum().kilometers());
    d.autolapMaxMiles = sportListBelow(distance.limit().maximum().miles());
}

// Folds days, hours and minutes from the largest unit down. 1 day 2:03:04 gives 26 hours, then
// 1563 minutes, then 93784 seconds. The cast of the days makes the whole sum a double.
double sportListSeconds(const O::Duration& duration) {
    return ((double(duration.days()) * 24 + duration.hours()) * 60 + duration.minutes()) * 60 + duration.seconds();
}

void sportListLoadReminders(const O::Sport::Profile& p, SportData& d) {
    // Needs unitSystem, which readUnit sets before the conversions run. It picks both the number
    // of the distance kind and the unit the distances are given in.
    const bool imperial = d.unitSystem == 1;
    for (unsigned int r = 0; r < p.reminders(); ++r) {
        const O::Reminder::Target& t = p.reminder(r);
        d.reminderName = QString::fromStdU16String(t.name().value());
        d.reminderNameMinLength = static_cast<int>(t.name().limit().minimum());
        d.reminderNameMaxLength = static_cast<int>(t.name().limit().maximum());
        d.reminderOn = t.active();
        // The unit's presets keep this text for "no name".
        if (d.preset && d.reminderName == QLatin1String("0000000000"))
            d.reminderName.clear();
        if (d.reminderNameMinLength == 0)
            d.reminderNameMinLength = 1;
        // The numbers match the switch below: 1 is duration, 2 consumption, 4 distance in
        // kilometers and 5 distance in miles. Only one of the two distance kinds is offered, by
        // the unit system.
        d.allowedReminderKinds << 1 << 2 << (imperial ? 5 : 4);

        const O::Limited<O::Consumption::Sample>& energy = t.consumption();
        // A range whose ends meet offers nothing to set. The fields then keep what they held, here
        // and for distance and duration below.
        if (energy.limit().minimum() < energy.limit().maximum()) {
            d.reminderCalories = energy.value().calories() / 1000.0;
            d.reminderCaloriesMin = energy.limit().minimum().calories() / 1000.0;
            // The 1.0 comes off after the division: a limit of 239000 gives 239.0 and then 238.0,
            // the top that newSport uses too.
            d.reminderCaloriesMax = energy.limit().maximum().calories() / 1000.0 - 1.0;
        }
        const O::Limited<O::Distance::Sample>& distance = t.distance();
        if (distance.limit().minimum() < distance.limit().maximum()) {
            d.reminderDistance = imperial ? distance.value().miles() : distance.value().kilometers();
            d.reminderDistanceMin =
                imperial ? distance.limit().minimum().miles() : distance.limit().minimum().kilometers();
            d.reminderDistanceMax =
                imperial ? distance.limit().maximum().miles() : distance.limit().maximum().kilometers();
        }
        const O::Limited<O::Duration>& duration = t.duration();
        if (duration.limit().minimum() < duration.limit().maximum()) {
            d.reminderDuration = sportListSeconds(duration.value());
            d.reminderDurationMin = sportListSeconds(duration.limit().minimum());
            d.reminderDurationMax = sportListSeconds(duration.limit().maximum());
        }
        switch (t.type()) {
        case O::Reminder::Target::ByDuration:
            d.reminderKind = 1;
            break;
        case O::Reminder::Target::ByDistance:
            d.reminderKind = imperial ? 5 : 4;
            break;
        case O::Reminder::Target::ByConsumption:
            d.reminderKind = 2;
            break;
        // A target of another type leaves reminderKind as it was.
        default:
            break;
        }
    }
}

// Builds one DisplaySettings for each training view, with the chosen parameter of every element
// and the choices it may be changed to. On two models the choices are narrowed to what the sensors
// in use can supply.
void sportListLoadViews(const O::Sport::Profile& p, SportData& d, O::Monitor::Abstract* monitor,
                        const QString& modelName) {
    DisplaySettingsData& views = d.displaySettings;
    views.views.clear();
    views.paramTypes.clear();
    // The numbers 0 to 30, both ends included, which makes 31 entries.
    for (int type = 0; type <= 30; ++type)
        views.paramTypes.append(type);

    const bool gps = sportListSensorOn(p.gps());
    const bool stride = sportListSensorOn(p.stride());
    // Gives null for a unit without the equipment interface; the two bike checks then answer
    // false.
    auto* equipment = dynamic_cast<O::Equipment::Monitor*>(monitor);
    const bool speed = sportListBikeSensorOn(equipment, p, kSportListBikeSpeed);
    const bool cadence = sportListBikeSensorOn(equipment, p, kSportListBikeCadence);
    // Only these two models are known to offer items whose sensor is off.
    const bool narrow = modelName == QLatin1String("Heron") || modelName == QLatin1String("Egret");
    // One source is enough to keep a group. Distance items need GPS, stride or bike speed, cadence
    // items bike cadence or stride. On a Heron with only the stride sensor on, both flags are
    // false and nothing is dropped.
    const bool noDistance = narrow && !gps && !stride && !speed;
    const bool noCadence = narrow && !cadence && !stride;

    const O::Display::Settings& display = p.display();
    for (unsigned int k = 0; k < display.views(); ++k) {
        const O::Display::View& v = display.view(k);
        DisplaySettings view;
        // k counts from 0 and the caption from 1, so view 0 is shown as "Training view 1".
        view.name = SportListModel::tr("Training view %1").arg(k + 1);
        view.enabled = v.enabled().value();
        // A view can be switched only if the unit allows both true and false; with a single
        // allowed value its state is fixed.
        view.enabledSwitchable = v.enabled().variations().count(true) != 0 &&
                                 v.enabled().variations().count(false) != 0;
        for (unsigned int j = 0; j < v.elements(); ++j) {
            const O::Enum<O::Display::Element::Type>& type = v.element(j).type();
            // The current parameter is kept even when the filter below drops it from the choices,
            // so the pages still show what the unit has set.
            view.params.append(static_cast<TrainingViewParam>(type.value()));
            view.paramVisible.append(true);
            QList<TrainingViewParam> choices;
            for (O::Display::Element::Type allowed : type.variations()) {
                const int value = static_cast<int>(allowed);
                // This is a range over the enum's numbers: whatever lies between TrainingViewSpeed
                // and TrainingViewLapDistance goes with them. Renumbering the enum, or adding an
                // item in between, changes what is hidden.
                if (noDistance && value >= TrainingViewSpeed && value <= TrainingViewLapDistance)
                    continue;
                if (noCadence && (value == TrainingViewCadence || value == TrainingViewCadenceAvg))
                    continue;
                choices.append(static_cast<TrainingViewParam>(value));
            }
            // The key is the element's position, the same index that params and paramVisible use.
            view.paramChoices.insert(int(j), choices);
        }
        views.views.append(view);
    }
    views.showNumbers = true;
}

} // namespace

// The initializer of m_working copies *m_device, which works because the class declares m_device
// first. With the two members swapped it would read a pointer not yet set.
SportListModel::SportListModel(QObject* parent)
    : Model(parent), m_device(new SportListData), m_working(new SportListData(*m_device)) {
    using P = const O::Sport::Profile&;
    using C = const LoadContext&;
    // The entries rely on the support flags, pairings, unit system and preset mark that readUnit
    // puts into d beforehand. An entry that returns early leaves the fields as SportData starts
    // them. Taking an entry out of the middle would shift the numbers of all behind it, so a place
    // without work keeps an empty body.
    m_conversions = {
        // 0 name
        [](P p, SportData& d, C) { sportListLoadName(p, d); },
        // 1 type
        [](P p, SportData& d, C) {
            if (!d.typeSupported)
                return;
            d.allowedTypes = sportListValues(p.type().variations());
            d.type = static_cast<int>(p.type().value());
        },
        // 2 GPS sensor
        [](P p, SportData& d, C) {
            if (!d.gpsSupported)
                return;
            d.allowedGpsStates = sportListValues(p.gps().variations());
            d.gpsState = static_cast<int>(p.gps().value());
        },
        // 3 heart-rate sensor
        [](P p, SportData& d, C) {
            if (!d.hrSupported)
                return;
            d.allowedHrStates = sportListValues(p.hr().variations());
            d.hrState = static_cast<int>(p.hr().value());
            // Overrules the pairing readUnit found for the whole unit, but for this sport only.
            // The stride sensor is handled alike.
            if (d.hrState == 2)
                d.hrPaired = false;
        },
        // 4 stride sensor
        [](P p, SportData& d, C) {
            if (!d.strideSupported)
                return;
            d.allowedStrideStates = sportListValues(p.stride().variations());
            d.strideState = static_cast<int>(p.stride().value());
            if (d.strideState == 2)
                d.stridePaired = false;
        },
        // 5 calibration: the pages offer at most 1.5 whatever the unit takes.
        [](P p, SportData& d, C) {
            if (!d.calibrationSupported)
                return;
            d.calibration = p.calibration().value();
            d.calibrationMin = p.calibration().limit().minimum();
            d.calibrationMax = 1.5;
        },
        // 6 automatic lap
        [](P p, SportData& d, C) { sportListLoadAutolap(p, d); },
        // 7 PulseTap
        [](P p, SportData& d, C) {
            if (!d.pulseTapSupported)
                return;
            d.allowedPulseTap = sportListValues(p.pulsetap().variations());
            d.pulseTap = static_cast<int>(p.pulsetap().value());
        },
        // 8 sport selection
        [](P p, SportData& d, C) {
            // An unusable setting leaves the flag at its starting value.
            if (p.in_start_list().usable())
                d.hideSportSelection = p.in_start_list().value() == O::Sport::Hidden;
        },
        // 9 equipment; the bike choices are the pages'.
        [](P p, SportData& d, C) {
            if (p.equipment().usable())
                d.equipment = static_cast<int>(p.equipment().value());
        },
        // 10 icon
        [](P p, SportData& d, C) {
            // A dynamic_cast of a null pointer gives null, so a missing bitmap and one of another
            // kind both leave the icon untouched.
            if (const auto* bitmap = dynamic_cast<const O::Logo::Monochrome*>(p.icon().bitmap()))
                d.icon = Tools::toQImage(*bitmap);
        },
        // 11 reminder: the last target decides what it sets.
        [](P p, SportData& d, C) { sportListLoadReminders(p, d); },
        // 12 speed unit
        [](P p, SportData& d, C) {
            if (!d.speedUnitSupported)
                return;
            d.allowedSpeedUnits = sportListValues(p.speed_unit().variations());
            d.speedUnit = static_cast<int>(p.speed_unit().value());
        },
        // 13 volume; the pages' top is one below the unit's excluded bound.
        [](P p, SportData& d, C) {
            if (d.volumeSupported) {
                d.volume = static_cast<int>(p.volume().value());
                d.volumeMin = static_cast<int>(p.volume().limit().minimum());
                d.volumeMax = static_cast<int>(p.volume().limit().maximum());
            }
            d.volumeMax -= 1;
        },
        // 14 training views
        [](P p, SportData& d, C context) { sportListLoadViews(p, d, context.monitor, context.modelName); },
        // 15
        [](P, SportData&, C) {},
    };

    // Until a unit is read the pages show one cycling sport.
    std::unique_ptr<SportData> cycling(newSport());
    // newSport found an empty list here and so had no first profile to copy limits from; they are
    // filled in by hand instead. The name replaces its "Sport name 1".
    cycling->type = 2;
    cycling->name = QStringLiteral("Cycling");
    cycling->nameMinLength = 1;
    cycling->nameMaxLength = 14;
    cycling->allowedSpeedUnits = {0, 1};
    cycling->allowedReminderKinds = {1, 2, 4};
    cycling->volumeMin = 0;
    cycling->volumeMax = 4;
    cycling->icon = QImage(QStringLiteral(":/res/sport_cycling.png"));
    cycling->equipment = 1;
    // The list takes a copy, and the unique_ptr frees the original. Both lists then get the same
    // content, so the model starts without a difference between them.
    m_working->profiles.append(*cycling);
    *m_device = *m_working;
}

SportListModel::~SportListModel() = default;

// Builds the sport without adding it to the list. Limits, support flags and pairings come from the
// first working profile, standing for the unit; the sport's own settings get fixed starting
// values.
SportData* SportListModel::newSport() const {
    const QList<SportData>& list = m_working->profiles;
    auto* sport = new SportData;
    // The index counts from 0 and the name from 1: after three profiles the new one has index 3
    // and is called "Sport name 4". Profiles marked deleted still count until a save removes them.
    sport->index = list.size();
    sport->name = tr("Sport name ") + QString::number(list.size() + 1);
    if (!list.isEmpty()) {
        sport->nameMinLength = list.first().nameMinLength;
        sport->nameMaxLength = list.first().nameMaxLength;
    }
    sport->allowedTypes = {1, 2, 3, 0};
    sport->type = 1;
    sport->hrSupported = true;
    sport->strideSupported = true;
    sport->gpsSupported = true;
    sport->calibrationSupported = true;
    sport->equipment = 0;
    sport->speedUnit = 1;
    sport->volume = 2;
    sport->allowedPulseTap = {0, 1, 2, 3, 4, 5};
    sport->pulseTap = 0;
    sport->allowedEquipment = {0, 1, 2, 3};
    // With no profile to copy from, none of this runs and these fields keep the values SportData
    // starts with.
    if (!list.isEmpty()) {
        const SportData& first = list.first();
        sport->allowedCharacters = first.allowedCharacters;
        sport->hrPaired = first.hrPaired;
        sport->gpsPaired = first.gpsPaired;
        sport->stridePaired = first.stridePaired;
        sport->calibrationMin = first.calibrationMin;
        sport->calibrationMax = first.calibrationMax;
        sport->calibration = first.calibration;
        sport->reminderNameMinLength = first.reminderNameMinLength;
        sport->reminderNameMaxLength = first.reminderNameMaxLength;
        sport->allowedReminderKinds = first.allowedReminderKinds;
        sport->autolapMinKm = first.autolapMinKm;
        sport->autolapMinMiles = first.autolapMinMiles;
        sport->autolapMaxKm = first.autolapMaxKm;
        sport->autolapMaxMiles = first.autolapMaxMiles;
        sport->allowedSpeedUnits = first.allowedSpeedUnits;
        sport->volumeMin = first.volumeMin;
        sport->volumeMax = first.volumeMax;
        sport->volumeSupported = first.volumeSupported;
        sport->typeSupported = first.typeSupported;
        sport->pulseTapSupported = first.pulseTapSupported;
        sport->hrState = 1;
        // From here on the values are fixed and not copied, so that the reminder and lap the user
        // set for the first sport do not carry over.
        sport->reminderOn = false;
        sport->reminderCalories = 100.0;
        sport->reminderCaloriesMin = 0.1;
        sport->reminderCaloriesMax = 238.0;
        sport->reminderDistance = 1.0;
        sport->reminderDistanceMin = 0.1;
        sport->reminderDistanceMax = 999.0;
        sport->reminderDuration = 3600.0;
        sport->reminderDurationMin = 1.0;
        // 23:59:59 in seconds: 82800 + 3540 + 59 = 86399, one second short of a day.
        sport->reminderDurationMax = 86399.0;
        sport->reminderName.clear();
        sport->reminderKind = 1;
        sport->autolapEnabled = false;
        sport->autolapKm = 1.0;
        // The same distance as the 1.0 km above, so both fields describe one lap length.
        sport->autolapMiles = 0.621371;
    }
    return sport;
}

// Counts in the working list, so a change of the flag shows before it is saved.
int SportListModel::visibleCount() const {
    int count = 0;
    for (const SportData& sport : m_working->profiles)
        if (!sport.hideSportSelection)
            ++count;
    return count;
}

// Fills only the caller's list. When a connection failure ends the reading midway, m_device and
// m_working therefore still hold the earlier state.
void SportListModel::readUnit(O::Monitor::Abstract& monitor, SportListData& loaded) {
    LoadContext context;
    context.monitor = &monitor;
    context.modelName = QString::fromStdU16String(monitor.info().model());
    m_modelName = context.modelName;

    // Qt names two imperial systems; the pages know one.
    int unitSystem = QLocale().measurementSystem() == QLocale::MetricSystem ? 0 : 1;
    bool hrPaired = false;
    bool gpsPaired = false;
    bool stridePaired = false;
    if (auto* product = dynamic_cast<O::Product::Monitor*>(&monitor)) {
        const auto& units = product->settings().units().value();
        // The unit's own setting beats the computer's locale, but only if the unit has values for
        // it; otherwise the locale's guess stays.
        if (!units.variations().empty())
            unitSystem = units.value() == O::Product::Settings::Imperial ? 1 : 0;
        // An entry in the map is enough for the heart-rate and stride sensors; GPS must also be in
        // a state other than Untaught.
        for (const auto& entry : product->sensors()) {
            const unsigned int type = static_cast<unsigned int>(entry.first);
            if (type == kSportListHrSensor)
                hrPaired = true;
            else if (type == kSportListGpsSensor && entry.second.state().value() != O::Equipment::Sensor::Untaught)
                gpsPaired = true;
            else if (type == kSportListStrideSensor)
                stridePaired = true;
        }
    }

    auto* trainer = dynamic_cast<O::Sport::Trainer*>(&monitor);
    // A unit without the trainer interface leaves the list empty, and load takes that as the
    // unit's state.
    if (!trainer)
        return;
    loaded.maxCount = static_cast<int>(trainer->capacity());
    const unsigned int count = trainer->profiles();
    for (unsigned int i = 0; i < count; ++i) {
        const O::Sport::Profile& profile = trainer->profile(i);
        SportData sport;
        sport.index = static_cast<int>(i);
        sport.unitSystem = unitSystem;
        sport.hrPaired = hrPaired;
        sport.gpsPaired = gpsPaired;
        sport.stridePaired = stridePaired;
        sport.hrSupported = profile.hr().usable();
        sport.gpsSupported = profile.gps().usable();
        sport.strideSupported = profile.stride().usable();
        // Calibration and volume are judged by their range: equal limits mean there is nothing to
        // set. PulseTap needs at least two allowed values for the same reason.
        sport.calibrationSupported = profile.calibration().limit().maximum() > profile.calibration().limit().minimum();
        sport.pulseTapSupported = profile.pulsetap().variations().size() >= 2;
        sport.typeSupported = profile.type().usable();
        sport.speedUnitSupported = profile.speed_unit().usable();
        sport.volumeSupported = profile.volume().limit().minimum() < profile.volume().limit().maximum();
        sport.preset = profile.preset();
        loaded.profiles.append(sport);
        // append stored a copy, so the conversions must write to the list's own element and not to
        // sport. The reference holds for the inner loop, which adds nothing to the list.
        SportData& entry = loaded.profiles[int(i)];
        // The try stands inside the loop, so a failure costs one setting and the next conversion
        // still runs.
        for (std::size_t c = 0; c < m_conversions.size(); ++c) {
            try {
                m_conversions[c](profile, entry, context);
            } catch (const O::Connection::Exception&) {
                // This handler has to come before catch (...), which would otherwise log a lost
                // connection setting by setting and go on reading.
                throw;
            } catch (...) {
                // What the failed conversion had already written stays in the entry.
                AppLog::writeTrainingComputer(
                    1, QStringLiteral("SportListModel loading failed (parameter index: %1; sport index: %2)")
                           .arg(c)
                           .arg(i));
            }
        }
    }
    loaded.presetCount = static_cast<int>(trainer->presets());
}

int SportListModel::load() {
    return guardedDeviceCall(false, [this](O::Monitor::Abstract& monitor) {
        SportListData loaded;
        readUnit(monitor, loaded);
        // A picture read again is a new image, which the profile's equality
        // tells apart from the one read before: an unchanged icon keeps the
        // earlier image, so that an unchanged unit counts as unchanged.
        for (int i = 0; i < loaded.profiles.size() && i < m_device->profiles.size(); ++i) {
            // QImage compares by content. Profiles are matched by position, and the loop ends with
            // the shorter of the two lists.
            QImage& icon = loaded.profiles[i].icon;
            const QImage& before = m_device->profiles.at(i).icon;
            if (icon == before)
                icon = before;
        }
        // Unsaved edits survive a reload unless the unit itself changed.
        if (isFirstLoad() || loaded != *m_device) {
            *m_working = loaded;
            setFirstLoad(false);
        }
        *m_device = loaded;
        // m_device is replaced only after the comparison above, which needs the earlier reading.
        // If a sport was renamed in the pages and the unit is unchanged, the edit stays and the
        // flag is true; if the unit changed, both lists are equal and the flag is false.
        setModified(m_working.get(), *m_working != *m_device);
    });
}

int SportListModel::save() {
    return guardedDeviceCall(true, [this](O::Monitor::Abstract& monitor) {
        if (!isModified())
            return;
        QList<SportData>& profiles = m_working->profiles;
        if (auto* trainer = dynamic_cast<O::Sport::Trainer*>(&monitor)) {
            const unsigned int capacity = trainer->capacity();
            const unsigned int presets = trainer->presets();
            // Runs from the end so that erasing one profile cannot move another still to be
            // visited: with 3 and 4 marked, 4 goes first and 3 keeps its number.
            for (int i = profiles.size() - 1; i >= 0; --i) {
                const unsigned int at = static_cast<unsigned int>(i);
                // Only positions from presets to capacity - 1 are erased on the unit: with 4
                // presets and a capacity of 20, these are 4 to 19.
                if (at < capacity && at >= presets && profiles.at(i).deleted) {
                    trainer->profile(at);
                    trainer->erase(at);
                }
            }
        }
        // Done after the unit's part, because positions in the list must match the unit's while
        // erasing. If an erase throws, this is not reached and the marks stay in place.
        for (int i = profiles.size() - 1; i >= 0; --i)
            if (profiles.at(i).deleted)
                profiles.removeAt(i);
        *m_device = *m_working;
        setModified(m_working.get(), false);
    });
}

// Copies into the existing working value, so the address data() hands out stays valid.
int SportListModel::revert() {
    if (isModified()) {
        *m_working = *m_device;
        setModified(m_working.get(), false);
    }
    return 0;
}

void SportListModel::setData(const Data* data) {
    // The cast gives null for a null pointer as well as for data of another class, and both are
    // ignored. So is a value equal to the working one, which leaves the flag alone.
    const auto* given = qobject_cast<const SportListData*>(data);
    if (!given || !(*given != *m_working))
        return;
    *m_working = *given;
    // Compared with m_device and not simply set to true: pages that hand back the unit's own
    // values clear the flag.
    setModified(m_working.get(), *m_working != *m_device);
}

void SportListModel::reset() {
    // In place: the pages may still hold the working value's address.
    *m_device = SportListData();
    *m_working = *m_device;
    // Makes the next load take over what it reads even if that equals the emptied m_device.
    setFirstLoad(true);
    // The modified flag stays as it was; only the pages are told.
    emit dataChanged(m_working.get(), false);
}
