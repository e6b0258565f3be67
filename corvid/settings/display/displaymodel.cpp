/*
 * Moves the bikes' training views between the unit and two copies, working() for the edits and
 * device() to compare them with. readDevice() turns each profile into lists of allowed types plus
 * an index, and writeDevice() turns the indexes back into types. Edits end in setData(), which
 * repairs the indexes, rebuilds the names and updates the modified state. An index is meaningful
 * only with the list it was found in, so a list has to be final before its index is taken.
 */
#include "corvid/settings/display/displaymodel.h"

#include "liborvo/display/settings.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/equipment/profile.h"
#include "liborvo/equipment/sensor.h"
#include "liborvo/monitor/abstract.h"

#include <algorithm>

namespace {

// The sensor bits of a bike profile.
constexpr unsigned int kDisplaySpeedSensor = 2;
// These values serve both as bits of sensors() and, cast, as the sensor type asked for in
// displaySensorPresent().
constexpr unsigned int kDisplayCadenceSensor = 4;
constexpr unsigned int kDisplayPowerSensor = 8;

// The types that fill a whole view from its first position.
bool displayFillsView(int type) {
    return type == 5 || type == 13;
}

// A sensor counts only when the profile lists it and its state is not Untaught; the bit alone is
// not enough.
bool displaySensorPresent(const Orvo::Equipment::Profile& profile, unsigned int bit) {
    if (!(profile.sensors() & bit))
        return false;
    return profile.sensor(static_cast<Orvo::Equipment::Sensor::Type>(bit)).state().value() !=
           Orvo::Equipment::Sensor::Untaught;
}

// The Finch offers every type at every position whatever the bike carries:
// what the bike cannot measure is taken out here.
void displayDropFinchTypes(QList<int>& values, bool speed, bool cadence, bool power) {
    // Cadence alone keeps 20 and loses 28 to 30. Power alone drops nothing from this group, so 20
    // stays as well.
    QList<int> dropped;
    if (!cadence && !power)
        dropped << 20 << 28 << 29 << 30;
    else if (cadence && !power)
        dropped << 28 << 29 << 30;
    if (!speed)
        dropped << 17 << 18 << 19 << 23 << 14 << 15 << 16;
    // removeOne() ignores a type that is not in the list, so the drop list may name more than a
    // position offers.
    for (int type : dropped)
        values.removeOne(type);
}

} // namespace

DisplayModel::DisplayModel(QObject* parent) : PageModel<DisplayData>(parent) {
    retranslate(&working());
    retranslate(&device());
    setModified(&working(), working() != device());
}

QString DisplayModel::elementName(int type) {
    switch (type) {
    case 1: return tr("Stopwatch");
    case 2: return tr("Previous lap");
    case 3: return tr("Lap time");
    case 4: return tr("Time of day");
    case 5: return tr("Timing view");
    case 6: return tr("HR");
    case 7: return tr("HR Avg");
    case 8: return tr("HR Max");
    case 9: return tr("Zone pointer");
    case 10: return tr("Time in zone");
    case 11: return tr("Calories");
    case 12: return tr("Calories/hour");
    case 13: return tr("Sport zones");
    case 14: return tr("Speed");
    case 15: return tr("Speed Avg");
    case 16: return tr("Speed Max");
    case 17: return tr("Distance");
    case 18: return tr("Trip");
    case 19: return tr("Lap distance");
    case 20: return tr("Cadence");
    case 21: return tr("Cadence Avg");
    case 22: return tr("Countdown");
    case 23: return tr("Estimated arrival");
    case 24: return tr("Temperature");
    case 25: return tr("Altitude");
    case 26: return tr("Lap number");
    case 27: return tr("Inclination");
    case 28: return tr("Power");
    case 29: return tr("Power Avg");
    case 30: return tr("Power Max");
    default: return QString();
    }
}

void DisplayModel::normalize(DisplayData& data) {
    for (BikeDisplay& bike : data.bikes) {
        for (DisplayView& view : bike.views) {
            for (int k = 0; k < view.elements.size(); ++k) {
                Choice& choice = view.elements[k].choice;
                // An index without a valid choice moves to type 0 if that is offered, else to the
                // first type, else to -1 for an empty list. With values 14, 20, 0 and index 7 the
                // result is 2; with 14, 20 it is 0.
                if (!choice.chosen()) {
                    const int empty = choice.values.indexOf(0);
                    choice.index = empty >= 0 ? empty : (choice.values.isEmpty() ? -1 : 0);
                    continue;
                }
                if (k != 0)
                    continue;
                // Only the first position decides. If it holds 13 in a view of four, positions 1
                // to 3 are hidden; changing it to 6 shows them again. Their choices are kept
                // throughout.
                const bool whole = displayFillsView(choice.values.at(choice.index));
                for (int other = 1; other < view.elements.size(); ++other)
                    view.elements[other].shown = !whole;
            }
        }
    }
}

void DisplayModel::setData(const Data* data) {
    const auto* given = qobject_cast<const DisplayData*>(data);
    if (!given)
        return;
    // The caller's object stays untouched: repairs are made on a copy.
    DisplayData copy(*given);
    normalize(copy);
    // Equality looks at the bikes only, so data that differs just in currentIndex stops here;
    // setCurrentIndex() is the way to change the bike.
    if (copy == working())
        return;
    working() = copy;
    retranslate(&working());
    setModified(&working(), device() != working());
}

void DisplayModel::retranslate(DisplayData* data) {
    if (!data)
        return;
    for (BikeDisplay& bike : data->bikes) {
        for (DisplayView& view : bike.views) {
            for (DisplayElement& element : view.elements) {
                // Names are rebuilt in the order of the values, so that one index fits both lists.
                element.choice.names.clear();
                for (int type : element.choice.values)
                    element.choice.names.append(elementName(type));
            }
        }
    }
}

// Both copies hold names, so both are translated. Names take no part in the comparison, so a
// language change does not make the page modified.
void DisplayModel::retranslate() {
    retranslate(&working());
    retranslate(&device());
    setModified(&working(), working() != device());
}

// Set in both copies, so the two agree on the bike shown. The index is stored unchecked;
// hasCurrent() guards its use.
void DisplayModel::setCurrentIndex(int index) {
    working().currentIndex = index;
    device().currentIndex = index;
    setModified(&working(), working() != device());
}

void DisplayModel::addView() {
    if (!working().hasCurrent())
        return;
    // The edit is made on a copy because setData() compares with working(): changed in place, the
    // two would be equal and the modified state would not be updated.
    DisplayData copy(working());
    BikeDisplay& bike = copy.bikes[copy.currentIndex];
    // With an upper bound of 6, a bike with 5 views gets a sixth and one with 6 stays as it is.
    if (unsigned(bike.views.size()) >= bike.upperBound)
        return;
    // The new view starts as a copy of the last one, allowed types included. For a bike without
    // views it has no elements.
    bike.views.append(bike.views.isEmpty() ? DisplayView() : bike.views.last());
    setData(&copy);
}

void DisplayModel::removeView(int position) {
    if (!working().hasCurrent())
        return;
    DisplayData copy(working());
    QList<DisplayView>& views = copy.bikes[copy.currentIndex].views;
    // Only the range is checked here. Keeping the lower bound is up to the widget, which shows the
    // delete button only at positions from that bound on.
    if (position < 0 || position >= views.size())
        return;
    views.removeAt(position);
    setData(&copy);
}

void DisplayModel::readDevice(Orvo::Monitor::Abstract& monitor, DisplayData& data) {
    auto* equipment = dynamic_cast<Orvo::Equipment::Monitor*>(&monitor);
    // A monitor without the equipment interface leaves the data as it was.
    if (!equipment)
        return;
    const bool finch = monitor.info().model() == u"Finch";
    const unsigned int count = equipment->profiles();
    for (unsigned int i = 0; i < count; ++i) {
        const Orvo::Equipment::Profile profile(equipment->profile(i));
        const Orvo::Display::Settings& settings = profile.display();
        BikeDisplay bike;
        bike.lowerBound = settings.limit().minimum();
        bike.upperBound = settings.limit().maximum();
        // Sensors belong to the bike, so they are looked up once and used for all its views.
        const bool speed = displaySensorPresent(profile, kDisplaySpeedSensor);
        const bool cadence = displaySensorPresent(profile, kDisplayCadenceSensor);
        const bool power = displaySensorPresent(profile, kDisplayPowerSensor);
        for (unsigned int j = 0; j < settings.views(); ++j) {
            const Orvo::Display::View& deviceView = settings.view(j);
            DisplayView view;
            view.checkBoxShown = false;
            view.enabled = deviceView.enabled().value();
            for (unsigned int k = 0; k < deviceView.elements(); ++k) {
                const auto& type = deviceView.element(k).type();
                DisplayElement element;
                element.shown = true;
                element.choice.usable = true;
                for (auto allowed : type.variations())
                    element.choice.values.append(int(allowed));
                if (finch)
                    displayDropFinchTypes(element.choice.values, speed, cadence, power);
                // Taken after the drop, which shifts positions: of 14, 28, 20 without power 14, 20
                // remain, and type 20 has index 1 instead of 2. A type no longer offered gives -1.
                element.choice.index = element.choice.values.indexOf(int(type.value()));
                view.elements.append(element);
            }
            bike.views.append(view);
        }
        data.bikes.append(bike);
    }
    // Without bikes currentIndex is not set, so a fresh object keeps -1 and hasCurrent() stays
    // false.
    if (!data.bikes.isEmpty())
        data.currentIndex = 0;
}

void DisplayModel::writeDevice(Orvo::Monitor::Abstract& monitor, const DisplayData& working,
                               const DisplayData&) {
    auto* equipment = dynamic_cast<Orvo::Equipment::Monitor*>(&monitor);
    if (!equipment)
        return;
    // The position in the list is the profile number, as in readDevice(). Profile, settings, view
    // and element are each changed as a local object and put back from the inside out; leaving out
    // one of these steps would lose the changes below it.
    for (int i = 0; i < working.bikes.size(); ++i) {
        const BikeDisplay& bike = working.bikes.at(i);
        Orvo::Equipment::Profile profile(equipment->profile(unsigned(i)));
        Orvo::Display::Settings settings(profile.display());
        // The count comes first, because the loop asks for views up to the new number, added ones
        // included.
        settings.views(unsigned(bike.views.size()));
        for (int j = 0; j < bike.views.size(); ++j) {
            const DisplayView& edited = bike.views.at(j);
            Orvo::Display::View view(settings.view(unsigned(j)));
            // A view the unit shows always accepts only its present flag.
            if (view.enabled().value() != edited.enabled)
                view.enable(edited.enabled);
            // The smaller count keeps k inside both lists, for instance when an added view has no
            // elements.
            const int elements = std::min(edited.elements.size(), int(view.elements()));
            for (int k = 0; k < elements; ++k) {
                const Choice& choice = edited.elements.at(k).choice;
                // Nothing offered at this position: it keeps the unit's own
                // type rather than writing a made-up one.
                if (!choice.chosen())
                    continue;
                Orvo::Display::Element element(view.element(unsigned(k)));
                element.type(static_cast<Orvo::Display::Element::Type>(choice.values.at(choice.index)));
                view.element(unsigned(k), element);
            }
            settings.view(unsigned(j), view);
        }
        profile.display(settings);
        // Handed over once per bike, after all its views are in the settings.
        equipment->profile(unsigned(i), profile);
    }
}
