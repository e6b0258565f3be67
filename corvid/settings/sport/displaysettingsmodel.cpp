/*
 * Keeps two copies of the training views, a working one and a device one, and never exchanges them
 * with the unit. The constructor fills both with six complete views, so the page has content
 * before the first load; readDevice swaps in six bare numbered ones. Edits arrive through
 * addOrReplace, which touches the working copy alone.
 */
#include "corvid/settings/sport/displaysettingsmodel.h"

DisplaySettingsModel::DisplaySettingsModel(QObject* parent)
    : PageModel<DisplaySettingsData>(parent) {
    DisplaySettingsData& value = working();
    QList<TrainingViewParam> choices;
    for (int v = 0; v <= 23; ++v) {
        choices << TrainingViewParam(v);
        value.paramTypes << v;
    }
    for (int k = 1; k <= kViewCount; ++k) {
        DisplaySettings view;
        view.name = tr("Training view %1").arg(k);
        view.enabled = true;
        view.params = {TrainingViewHr, TrainingViewHrAvg, TrainingViewZonePointer,
                       TrainingViewCalories};
        view.paramVisible = {true, true, true, true};
        // Keys 0 to 3 match the four entries of params, and each row is offered the same 24
        // choices, 0 to 23.
        for (int row = 0; row < 4; ++row)
            view.paramChoices.insert(row, choices);
        value.views << view;
    }
    value.showNumbers = true;
    // Both copies must be equal here, or the comparison in load() would report an untouched page
    // as modified.
    device() = value;
    setModified(&working(), false);
}

int DisplaySettingsModel::load() {
    // Without a unit the page still shows what it holds.
    if (!boundMonitor())
        setModified(&working(), working() != device());
    return PageModel<DisplaySettingsData>::load();
}

void DisplaySettingsModel::readDevice(Orvo::Monitor::Abstract&, DisplaySettingsData& data) {
    // Nothing is asked of the unit: the views are numbered placeholders.
    data = DisplaySettingsData();
    for (int k = 1; k <= kViewCount; ++k) {
        DisplaySettings view;
        view.name = QString::number(k);
        view.enabled = k == 1;
        data.views << view;
    }
    data.showNumbers = false;
}

void DisplaySettingsModel::writeDevice(Orvo::Monitor::Abstract&, const DisplaySettingsData&,
                                       const DisplaySettingsData&) {}

void DisplaySettingsModel::addOrReplace(DisplaySettingsAction action, DisplaySettings view,
                                        int number) {
    DisplaySettingsData& value = working();
    // An add ignores number. A replace counts from 0, so with six views 5 is the last one that
    // takes effect.
    if (action == DisplaySettingsAdd)
        value.views.append(view);
    else if (action == DisplaySettingsReplace && number >= 0 && number < value.views.size())
        value.views[number] = view;
    setModified(&value, true);
}
