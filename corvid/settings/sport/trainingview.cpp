/*
 * Turns the numeric values of a view row into translated text, and gives the view structures their
 * copying and comparison. The lookup keeps no state beyond a constant table. Copying and
 * comparison are written out member by member, so a new member has to be added to them by hand, or
 * copies lose it and comparison ignores it.
 */
#include "corvid/settings/sport/trainingview.h"

#include <QCoreApplication>

QString trainingViewParamText(int param) {
    // The position in the table is the enumeration value: entry 6 is "HR" for TrainingViewHr. A
    // new value therefore needs its text at the matching place. The macro only marks the strings
    // for extraction; the translation happens in the call below, under the same context name, in
    // the language installed at that moment.
    static const char* const texts[] = {
        "",
        QT_TRANSLATE_NOOP("TrainingViewParam", "Stopwatch"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Previous lap"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Lap time"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Time of day"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Timing view"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "HR"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "HR Avg"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "HR Max"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Zone pointer"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Time in zone"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Calories"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Calories/hour"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Sport zones"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Speed"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Speed Avg"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Speed Max"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Distance"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Trip"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Lap distance"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Cadence"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Cadence Avg"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Countdown"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Arrival"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Temperature"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Altitude"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Lap number"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Inclination"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Power"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Power Avg"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Power Max"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Pace"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Avg pace"),
        QT_TRANSLATE_NOOP("TrainingViewParam", "Max pace"),
    };
    const int count = int(sizeof(texts) / sizeof(texts[0]));
    // The table has 34 entries, so 1 to 33 pass.
    if (param <= 0 || param >= count)
        return QString();
    return QCoreApplication::translate("TrainingViewParam", texts[param]);
}

// Lists compare in order: choices {1, 6} and {6, 1} for the same row make two views unequal,
// although they offer the same values.
bool DisplaySettings::operator==(const DisplaySettings& o) const {
    // QMap compares by size, then keys and values in key order.
    return enabled == o.enabled && enabledSwitchable == o.enabledSwitchable && name == o.name &&
           params == o.params && paramChoices == o.paramChoices && paramVisible == o.paramVisible;
}

DisplaySettingsData::DisplaySettingsData(const DisplaySettingsData& other)
    : Data(other), views(other.views), paramTypes(other.paramTypes), showNumbers(other.showNumbers) {}

// Takes over the three values and leaves the base part of the target as it was, unlike the copy
// constructor, which passes the source to Data.
DisplaySettingsData& DisplaySettingsData::operator=(const DisplaySettingsData& other) {
    views = other.views;
    paramTypes = other.paramTypes;
    showNumbers = other.showNumbers;
    return *this;
}

bool DisplaySettingsData::operator==(const DisplaySettingsData& o) const {
    return views == o.views && paramTypes == o.paramTypes && showNumbers == o.showNumbers;
}
