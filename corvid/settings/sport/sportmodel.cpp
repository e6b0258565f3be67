/*
 * Keeps two copies of one sport profile, the working copy the pages edit and the copy last agreed
 * with the unit, and carries the working copy over to the unit. The constructor fills a list of
 * conversions, and save runs them in order on one profile read from the unit, then writes that
 * profile back once. The conversions and the write helpers share the member values handed to the
 * library. A caller sets the profile with setSport, whose index save relies on, then changes it
 * with setData; the modified flag decides whether save and revert do anything.
 */
#include "corvid/settings/sport/sportmodel.h"

#include "corvid/ground/applog.h"
#include "corvid/settings/framework/tools.h"
#include "liborvo/connection/exception.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/system/exception.h"

#include <QSize>

#include <stdexcept>

namespace {

namespace O = Orvo;

void sportModelLog(const QString& text) {
    AppLog::writeTrainingComputer(1, text);
}

// The order in which the icon's sensor marks are placed.
constexpr int kSportModelMarkOrder[] = {0, 4, 2, 6, 5};

} // namespace

// Members are initialised in the order of their declaration, so m_working must stay declared ahead
// of m_device, which is copied from it.
SportModel::SportModel(QObject* parent)
    : Model(parent), m_working(new SportData), m_device(new SportData(*m_working)) {
    for (const SportIconRow& row : SportData::iconTable()) {
        QMap<int, QPoint> marks;
        // Each mark is stored under its sensor type. writeIcon looks the marks up with the types
        // in kSportModelMarkOrder, and QMap's value gives the point 0, 0 for a type that has no
        // entry.
        for (int t = 0; t < 5; ++t)
            marks.insert(SportData::kIconMarkTypes[t], row.marks[t]);
        m_iconMarks.append(marks);
    }

    using W = SportData&;
    using P = O::Sport::Profile&;
    // An entry's position is the parameter index save puts in its log text, so inserting or moving
    // one changes what the logged numbers mean. The last entry changes nothing but still takes
    // index 15. An entry that returns early leaves that setting as it was read from the unit.
    m_conversions = {
        // 0 name: a preset keeps its own.
        [this](W w, P p) {
            if (w.preset)
                return;
            m_name = w.name.toStdU16String();
            p.name(m_name);
        },
        // 1 type
        [this](W w, P p) {
            if (w.preset)
                return;
            m_type = static_cast<O::Sport::Type>(w.type);
            p.type(m_type);
        },
        // 2 GPS sensor
        [this](W w, P p) {
            if (!w.gpsSupported)
                return;
            m_gps = static_cast<O::Sport::Sensor::State>(w.gpsState);
            p.gps(m_gps);
        },
        // 3 heart-rate sensor
        [this](W w, P p) {
            if (!w.hrSupported)
                return;
            m_hr = static_cast<O::Sport::Sensor::State>(w.hrState);
            p.hr(m_hr);
        },
        // 4 stride sensor
        [this](W w, P p) {
            if (!w.strideSupported)
                return;
            m_stride = static_cast<O::Sport::Sensor::State>(w.strideState);
            p.stride(m_stride);
        },
        // 5 calibration
        [this](W w, P p) {
            if (!w.calibrationSupported)
                return;
            m_calibration = static_cast<float>(w.calibration);
            p.calibration(m_calibration);
        },
        // 6 automatic lap, in the unit system the page shows
        [this](W w, P p) {
            // The automatic lap starts from the profile's own value and is then changed. The
            // distance is set even when the lap is switched off, and only the unit system 1 takes
            // the figure in miles.
            m_autolap.reset();
            m_autolap.emplace(p.autolap());
            if (w.unitSystem == 1)
                m_autolapDistance.miles(w.autolapMiles);
            else
                m_autolapDistance.kilometers(w.autolapKm);
            m_autolap->distance(m_autolapDistance);
            m_autolapState = w.autolapEnabled ? O::Product::Autolap::On : O::Product::Autolap::Off;
            m_autolap->state(m_autolapState);
            p.autolap(*m_autolap);
        },
        // 7 PulseTap
        [this](W w, P p) {
            if (!w.pulseTapSupported)
                return;
            m_pulseTap = static_cast<O::Sport::PulseTap>(w.pulseTap);
            p.pulsetap(m_pulseTap);
        },
        // 8 sport selection
        [this](W w, P p) {
            // The page's flag says hide while the library is told whether to show, so true becomes
            // Hidden.
            m_show = w.hideSportSelection ? O::Sport::Hidden : O::Sport::Shown;
            p.in_start_list(m_show);
        },
        // 9 equipment
        [this](W w, P p) {
            m_equipment = static_cast<O::Sport::Equipment>(w.equipment);
            p.equipment(m_equipment);
        },
        // 10 icon
        [this](W w, P p) { writeIcon(w, p); },
        // 11 reminder
        [this](W w, P p) { writeReminder(w, p); },
        // 12 speed unit
        [this](W w, P p) {
            if (!w.speedUnitSupported)
                return;
            m_speedUnit = static_cast<O::Sport::Speed::Unit>(w.speedUnit);
            p.speed_unit(m_speedUnit);
        },
        // 13 volume
        [this](W w, P p) {
            if (!w.volumeSupported)
                return;
            m_volume = static_cast<unsigned int>(w.volume);
            p.volume(m_volume);
        },
        // 14 training views
        [this](W w, P p) { writeViews(w, p); },
        // 15
        [](W, P) {},
    };
}

SportModel::~SportModel() = default;

// Needs the profile save has just read, because the size of the unit's present bitmap decides the
// size the new picture is converted to.
void SportModel::writeIcon(const SportData& w, O::Sport::Profile& p) {
    // An icon not chosen on this computer stays the unit's.
    if (w.preset || w.iconIndex == -1)
        return;
    const QList<SportIconRow>& table = SportData::iconTable();
    // The value -1 has already returned above. The constructor adds one map of marks for each
    // table row, so this one check covers both lookups below. The exception is caught in save,
    // which logs it and treats the icon as refused.
    if (w.iconIndex < 0 || w.iconIndex >= table.size())
        throw std::out_of_range("sport icon row");
    const SportIconRow& row = table.at(w.iconIndex);
    const QMap<int, QPoint>& marks = m_iconMarks.at(w.iconIndex);

    m_icon.reset();
    m_icon.emplace(p.icon());
    const O::Bitmap* bitmap = m_icon->bitmap();
    // An icon without a bitmap gives a size of 0 by 0.
    const QSize size(bitmap ? int(bitmap->width()) : 0, bitmap ? int(bitmap->height()) : 0);
    const O::Logo::Monochrome picture = Tools::toMonochrome(w.icon, size);
    const int width = static_cast<int>(picture.width());

    // The table places the marks on the icon at its own width; the unit
    // centres it in its bitmap.
    O::Sport::Icon::Sensors sensors;
    for (int type : kSportModelMarkOrder) {
        const QPoint mark = marks.value(type);
        // Half the difference in width is added to the mark's place. With a picture 80 wide, a row
        // width of 60 and a mark at 5, x is 10 + 5 = 15. With a picture 40 wide it is -10 + 5 =
        // -5, which is raised to 0 before the unsigned cast.
        const int x = ((width - row.width) >> 1) + mark.x();
        sensors[static_cast<O::Sport::Sensor::Type>(type)] =
            O::Point2D<unsigned int>(static_cast<unsigned int>(x < 0 ? 0 : x), static_cast<unsigned int>(mark.y()));
    }
    m_icon->bitmap(picture);
    m_icon->sensors(sensors);
    p.icon(*m_icon);
}

// Takes the working copy without const because the name set for a preset is stored in it, and a
// successful save then copies it to m_device as well.
void SportModel::writeReminder(SportData& w, O::Sport::Profile& p) {
    // Without this return the subtraction below would wrap round to a huge unsigned index. With
    // three reminders, the one changed is at index 2.
    if (p.reminders() == 0)
        return;
    const unsigned int last = p.reminders() - 1;
    // The unit's presets keep this text for "no name".
    if (w.preset && w.reminderName.isEmpty())
        w.reminderName = QStringLiteral("0000000000");
    m_target.reset();
    m_target.emplace(p.reminder(last));
    m_reminderName = w.reminderName.toStdU16String();
    m_target->name(m_reminderName);
    m_target->active(w.reminderOn);
    // A kind not listed here still gets its name and on/off state written; only the target itself
    // stays as the unit had it.
    switch (w.reminderKind) {
    case 1: {
        // Fractions of a second are cut off, and the rest is split into days, hours, minutes and
        // seconds: 93784 becomes 1 day, 2 hours, 3 minutes and 4 seconds. A negative count must be
        // stopped first, as the unsigned casts would turn it into a large time.
        const long long s = static_cast<long long>(w.reminderDuration);
        if (s < 0)
            throw std::out_of_range("reminder time");
        m_duration = O::Duration(static_cast<unsigned int>(s / 86400), static_cast<unsigned char>((s / 3600) % 24),
                                 static_cast<unsigned char>((s / 60) % 60), static_cast<unsigned char>(s % 60), 0);
        m_target->duration(m_duration);
        break;
    }
    case 2:
        // The factor is applied before the cast, so 250 is handed over as 250000.
        m_consumption.calories(static_cast<unsigned int>(w.reminderCalories * 1000));
        m_target->consumption(m_consumption);
        break;
    case 3:
        m_consumption.joules(static_cast<unsigned int>(w.reminderCalories));
        m_target->consumption(m_consumption);
        break;
    case 4:
        m_distance.kilometers(w.reminderDistance);
        m_target->distance(m_distance);
        break;
    case 5:
        m_distance.miles(w.reminderDistance);
        m_target->distance(m_distance);
        break;
    default:
        break;
    }
    p.reminder(last, *m_target);
}

// Works from the outside in and back: an element is changed and put into its view, the view into
// the display, the display into the profile. Views and elements are matched by position, and those
// beyond the page's lists are left untouched.
void SportModel::writeViews(const SportData& w, O::Sport::Profile& p) {
    m_display.reset();
    m_display.emplace(p.display());
    const QList<DisplaySettings>& views = w.displaySettings.views;
    for (int k = 0; k < views.size(); ++k) {
        const DisplaySettings& settings = views.at(k);
        m_view.reset();
        m_view.emplace(m_display->view(static_cast<unsigned int>(k)));
        // A view that cannot be switched keeps its state, but its elements are still written.
        if (settings.enabledSwitchable) {
            m_viewEnabled = settings.enabled;
            m_view->enable(m_viewEnabled);
        }
        for (int j = 0; j < settings.params.size(); ++j) {
            m_element.reset();
            m_element.emplace(m_view->element(static_cast<unsigned int>(j)));
            m_elementType = static_cast<O::Display::Element::Type>(settings.params.at(j));
            m_element->type(m_elementType);
            m_view->element(static_cast<unsigned int>(j), *m_element);
        }
        m_display->view(static_cast<unsigned int>(k), *m_view);
    }
    p.display(*m_display);
}

void SportModel::setSport(const SportData& sport) {
    *m_working = sport;
    *m_device = *m_working;
    setModified(m_working.get(), false);
}

// Always reports failure with -1, yet it clears the first-load flag.
int SportModel::load() {
    setFirstLoad(false);
    sportModelLog(QStringLiteral("SportModel loading failed: load-method not implemented"));
    return -1;
}

int SportModel::save() {
    return guardedDeviceCall(true, [this](O::Monitor::Abstract& monitor) {
        if (!isModified())
            return;
        if (auto* trainer = dynamic_cast<O::Sport::Trainer*>(&monitor)) {
            // This is thrown before the profile is read, so a position at or past the capacity
            // changes nothing on the unit.
            if (static_cast<long long>(m_working->index) >= static_cast<long long>(trainer->capacity()))
                throw std::out_of_range("Invalid operation exception");
            const unsigned int index = static_cast<unsigned int>(m_working->index);
            m_profile.reset();
            m_profile.emplace(trainer->profile(index));
            bool refused = false;
            for (std::size_t c = 0; c < m_conversions.size(); ++c) {
                // Built ahead of the try block so that both logging handlers can use it.
                const QString setting = QStringLiteral("SportListModel saving failed (parameter index: %1; sport index: %2)")
                                            .arg(c)
                                            .arg(m_working->index);
                try {
                    m_conversions[c](*m_working, *m_profile);
                } catch (const O::Connection::Exception&) {
                    // Handlers are tried in order, so this one must stay first. A connection
                    // failure ends the save at once: the remaining conversions and the write-back
                    // are skipped, and the edit stays modified.
                    throw;
                } catch (const O::Exception::Abstract& e) {
                    sportModelLog(setting + QStringLiteral(" with exception: ") + Tools::exceptionMessage(e));
                    refused = true;
                } catch (...) {
                    sportModelLog(setting + QStringLiteral(" with unknown exception"));
                    refused = true;
                }
            }
            trainer->profile(index, *m_profile);
            // The unit keeps another value than the page shows: the save
            // fails and the edit stays for another try.
            if (refused)
                throw O::Exception::Argument<O::Sport::Profile&>(*m_profile);
        }
        *m_device = *m_working;
        setModified(m_working.get(), false);
    });
}

// Goes back to the profile of the last setSport or successful save, without asking the unit.
int SportModel::revert() {
    if (isModified()) {
        *m_working = *m_device;
        setModified(m_working.get(), false);
    }
    return 0;
}

void SportModel::setData(const Data* data) {
    const auto* given = qobject_cast<const SportData*>(data);
    // A null pointer or data of another type makes the cast give null and is ignored. Equal data
    // returns here too, before the flag is touched.
    if (!given || *given == *m_working)
        return;
    *m_working = *given;
    // A change of the bike choices alone is no change of the profile.
    m_device->allowedEquipment = m_working->allowedEquipment;
    // The flag comes from a comparison, not from the fact of a change, so an edit set back to the
    // unit's values clears it again.
    setModified(m_working.get(), *m_working != *m_device);
}

void SportModel::reset() {
    // In place: the pages may still hold the working value's address.
    *m_working = SportData();
    *m_device = *m_working;
    setFirstLoad(true);
    // The modified flag stays as it was; only the pages are told.
    emit dataChanged(m_working.get(), false);
}
