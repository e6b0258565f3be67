// GeneralSettingsData: the values of the general page: the button sound,
// the key lock, the unit system and the device language, each as the
// device's allowed values with the index of the present one and the texts
// shown for them; and the power-save period during which the display is
// switched off.
#pragma once

#include "corvid/settings/framework/data.h"

#include <QList>
#include <QStringList>
#include <QTime>

class GeneralSettingsData : public Data {
    Q_OBJECT
public:
    GeneralSettingsData();
    GeneralSettingsData(const GeneralSettingsData& other);
    GeneralSettingsData& operator=(const GeneralSettingsData& other);

    // The four text lists and the 12-hour display take no part: a language
    // change or the watch page's time format never makes the page modified.
    bool operator==(const GeneralSettingsData& other) const;
    bool operator!=(const GeneralSettingsData& other) const { return !(*this == other); }

    bool soundSupported = false;
    int soundIndex = -1;
    QList<bool> soundValues;
    QStringList soundTexts;

    bool keylockSupported = false;
    int keylockIndex = -1;
    QList<int> keylockValues;
    QStringList keylockTexts;

    bool unitsSupported = false;
    int unitsIndex = -1;
    QList<int> unitValues;
    QStringList unitTexts;

    bool languageSupported = false;
    int languageIndex = -1;
    QStringList languageCodes;
    QStringList languageTexts;

    bool powerSaveShown = true;
    bool powerSaveSupported = false;
    bool powerSaveOn = false;
    QTime sleepFrom{0, 0};
    QTime sleepTo{6, 0};
    bool twelveHourClock = false;
};
