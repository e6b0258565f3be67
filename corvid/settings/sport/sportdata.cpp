/*
 * Builds, copies and compares the sport profile as a plain value, and holds the fixed table of
 * sport icons. The copy constructor leaves its work to the assignment, which takes the fields one
 * by one, and the comparison walks the same fields, so a new field has to be added in both places.
 * Editing rests on this: the edit controller copies the model's profile, changes the copy and
 * hands it back whole. The icon table stands apart from the profiles, which refer to it by row
 * number through iconIndex.
 */
#include "corvid/settings/sport/sportdata.h"

#include <QCoreApplication>

// Column i of SportIconRow::marks belongs to sensor type kIconMarkTypes[i], so the two must keep
// one order. The numbers are not column positions: type 4 sits in column 1, and types 1 and 3 have
// no column. In the cycling row column 2 is (0, 0), so that picture has no mark for type 2, while
// column 3 puts the mark of type 5 at (22, 12).
const int SportData::kIconMarkTypes[5] = {0, 4, 2, 5, 6};

// The two names are set here because their texts need a lookup at run time; the other fields start
// from the values in the class definition. The lookup happens once, so an existing profile keeps
// its name when the language changes later. The length limits start at 0, so a fresh profile fails
// a length check until they are filled in.
SportData::SportData()
    : name(QCoreApplication::translate("SportData", "Default Sport Name")),
      reminderName(QCoreApplication::translate("SportData", "Default Reminder Name")) {}

// The members first get their in-class defaults and then the other profile's values. A field
// missing from operator= would therefore fall back to its default in the copy: a reminderKind of 4
// would come out as 2. Data is constructed from other here because the assignment does not reach
// the base part.
SportData::SportData(const SportData& other) : Data(other) {
    *this = other;
}

// Takes over the limits, choices and support flags along with the user's values, so a copy can be
// shown and checked without the original. The Data part of the target stays as it was.
SportData& SportData::operator=(const SportData& other) {
    if (this == &other)
        return *this;
    allowedTypes = other.allowedTypes;
    allowedSpeedUnits = other.allowedSpeedUnits;
    allowedPulseTap = other.allowedPulseTap;
    allowedCharacters = other.allowedCharacters;
    allowedEquipment = other.allowedEquipment;
    allowedReminderKinds = other.allowedReminderKinds;
    preset = other.preset;
    name = other.name;
    nameMinLength = other.nameMinLength;
    nameMaxLength = other.nameMaxLength;
    reminderNameMinLength = other.reminderNameMinLength;
    reminderNameMaxLength = other.reminderNameMaxLength;
    type = other.type;
    iconIndex = other.iconIndex;
    speedUnit = other.speedUnit;
    volume = other.volume;
    volumeMin = other.volumeMin;
    volumeMax = other.volumeMax;
    pulseTap = other.pulseTap;
    equipment = other.equipment;
    paceLockSupported = other.paceLockSupported;
    paceLockEnabled = other.paceLockEnabled;
    // Both forms of the lock speed travel together, since the page is given whichever fits
    // unitSystem without a conversion.
    paceLockKmh = other.paceLockKmh;
    paceLockMph = other.paceLockMph;
    deleted = other.deleted;
    autolapEnabled = other.autolapEnabled;
    autolapKm = other.autolapKm;
    autolapMiles = other.autolapMiles;
    autolapSupported = other.autolapSupported;
    autolapMinKm = other.autolapMinKm;
    autolapMinMiles = other.autolapMinMiles;
    autolapMaxKm = other.autolapMaxKm;
    autolapMaxMiles = other.autolapMaxMiles;
    hideSportSelection = other.hideSportSelection;
    // QImage shares its pixels on assignment and keeps its cache key, which is what makes a copy
    // equal to its source in operator==.
    icon = other.icon;
    unitSystem = other.unitSystem;
    allowedGpsStates = other.allowedGpsStates;
    allowedHrStates = other.allowedHrStates;
    allowedStrideStates = other.allowedStrideStates;
    hrState = other.hrState;
    gpsState = other.gpsState;
    strideState = other.strideState;
    calibration = other.calibration;
    calibrationMin = other.calibrationMin;
    calibrationMax = other.calibrationMax;
    hrSupported = other.hrSupported;
    gpsSupported = other.gpsSupported;
    strideSupported = other.strideSupported;
    pulseTapSupported = other.pulseTapSupported;
    calibrationSupported = other.calibrationSupported;
    typeSupported = other.typeSupported;
    speedUnitSupported = other.speedUnitSupported;
    volumeSupported = other.volumeSupported;
    hrPaired = other.hrPaired;
    gpsPaired = other.gpsPaired;
    stridePaired = other.stridePaired;
    reminderOn = other.reminderOn;
    reminderName = other.reminderName;
    reminderCalories = other.reminderCalories;
    reminderCaloriesMin = other.reminderCaloriesMin;
    reminderCaloriesMax = other.reminderCaloriesMax;
    reminderDistance = other.reminderDistance;
    reminderDistanceMin = other.reminderDistanceMin;
    reminderDistanceMax = other.reminderDistanceMax;
    reminderDuration = other.reminderDuration;
    reminderDurationMin = other.reminderDurationMin;
    reminderDurationMax = other.reminderDurationMax;
    reminderKind = other.reminderKind;
    // A copy stands for the same place on the unit as its source, so it has to be given another
    // index if it is to become a new profile.
    index = other.index;
    displaySettings = other.displaySettings;
    return *this;
}

// Limits, choices and pairing flags count as well as the user's values, so two profiles with the
// same settings differ when their limits do. Lists compare in order: allowedTypes {1, 2} is not
// {2, 1}. The doubles are compared exactly, so a distance converted to miles and back can count as
// changed through rounding alone.
bool SportData::operator==(const SportData& o) const {
    // The icon counts as equal only to itself or a copy of it: pictures
    // loaded twice from one resource differ.
    return allowedTypes == o.allowedTypes && allowedSpeedUnits == o.allowedSpeedUnits &&
           allowedPulseTap == o.allowedPulseTap && allowedCharacters == o.allowedCharacters &&
           allowedEquipment == o.allowedEquipment && allowedReminderKinds == o.allowedReminderKinds &&
           preset == o.preset && name == o.name && nameMinLength == o.nameMinLength &&
           nameMaxLength == o.nameMaxLength && reminderNameMinLength == o.reminderNameMinLength &&
           reminderNameMaxLength == o.reminderNameMaxLength && type == o.type && iconIndex == o.iconIndex &&
           speedUnit == o.speedUnit && volume == o.volume && volumeMin == o.volumeMin &&
           volumeMax == o.volumeMax && pulseTap == o.pulseTap && equipment == o.equipment &&
           paceLockSupported == o.paceLockSupported && paceLockEnabled == o.paceLockEnabled &&
           paceLockKmh == o.paceLockKmh && paceLockMph == o.paceLockMph && deleted == o.deleted &&
           autolapEnabled == o.autolapEnabled && autolapKm == o.autolapKm && autolapMiles == o.autolapMiles &&
           autolapSupported == o.autolapSupported && autolapMinKm == o.autolapMinKm &&
           autolapMinMiles == o.autolapMinMiles && autolapMaxKm == o.autolapMaxKm &&
           autolapMaxMiles == o.autolapMaxMiles && hideSportSelection == o.hideSportSelection &&
           icon.cacheKey() == o.icon.cacheKey() && unitSystem == o.unitSystem &&
           allowedGpsStates == o.allowedGpsStates && allowedHrStates == o.allowedHrStates &&
           allowedStrideStates == o.allowedStrideStates && hrState == o.hrState && gpsState == o.gpsState &&
           strideState == o.strideState && calibration == o.calibration && calibrationMin == o.calibrationMin &&
           calibrationMax == o.calibrationMax && hrSupported == o.hrSupported && gpsSupported == o.gpsSupported &&
           strideSupported == o.strideSupported && pulseTapSupported == o.pulseTapSupported &&
           calibrationSupported == o.calibrationSupported && typeSupported == o.typeSupported &&
           speedUnitSupported == o.speedUnitSupported && volumeSupported == o.volumeSupported &&
           hrPaired == o.hrPaired && gpsPaired == o.gpsPaired && stridePaired == o.stridePaired &&
           reminderOn == o.reminderOn && reminderName == o.reminderName &&
           reminderCalories == o.reminderCalories && reminderCaloriesMin == o.reminderCaloriesMin &&
           reminderCaloriesMax == o.reminderCaloriesMax && reminderDistance == o.reminderDistance &&
           reminderDistanceMin == o.reminderDistanceMin && reminderDistanceMax == o.reminderDistanceMax &&
           reminderDuration == o.reminderDuration && reminderDurationMin == o.reminderDurationMin &&
           reminderDurationMax == o.reminderDurationMax && reminderKind == o.reminderKind && index == o.index &&
           displaySettings == o.displaySettings;
}

// The row number is stored in profiles as iconIndex, so a row inserted or moved changes what
// existing numbers mean; new icons belong at the end. Row numbers are not sport types: the picture
// for other sports is row 3, while that type is 0. A row reads as picture, width and five marks:
// cycling is 38 wide with marks at (22, 26) for type 0, (20, 34) for type 4, (22, 12) for type 5
// and (30, 10) for type 6.
const QList<SportIconRow>& SportData::iconTable() {
    // Marks in the order of kIconMarkTypes: 0, 4, 2, 5, 6.
    static const QList<SportIconRow> rows = {
        {":/res/sport_running.png", 25, {{19, 30}, {12, 35}, {24, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_cycling.png", 38, {{22, 26}, {20, 34}, {0, 0}, {22, 12}, {30, 10}}},
        {":/res/sport_swimming.png", 54, {{19, 19}, {9, 23}, {51, 19}, {0, 0}, {0, 0}}},
        {":/res/sport_other.png", 18, {{12, 30}, {5, 35}, {16, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_archery.png", 29, {{11, 26}, {5, 32}, {18, 4}, {0, 0}, {0, 0}}},
        {":/res/sport_badminton.png", 31, {{21, 30}, {25, 37}, {26, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_baseball.png", 31, {{16, 30}, {9, 35}, {31, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_basketball.png", 23, {{18, 28}, {12, 33}, {14, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_biathlon.png", 56, {{19, 29}, {26, 36}, {16, 8}, {0, 0}, {0, 0}}},
        {":/res/sport_bmx.png", 36, {{6, 24}, {5, 31}, {0, 0}, {15, 18}, {23, 19}}},
        {":/res/sport_canoeing.png", 51, {{28, 18}, {21, 23}, {35, 12}, {0, 0}, {0, 0}}},
        {":/res/sport_climbing.png", 26, {{9, 22}, {10, 29}, {5, 16}, {0, 0}, {0, 0}}},
        {":/res/sport_discus.png", 20, {{13, 26}, {11, 35}, {16, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_downhillskiing.png", 50, {{13, 25}, {19, 32}, {32, 10}, {0, 0}, {0, 0}}},
        {":/res/sport_fightsport.png", 41, {{29, 28}, {37, 26}, {22, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_figureskating.png", 27, {{6, 23}, {6, 33}, {5, 7}, {0, 0}, {0, 0}}},
        {":/res/sport_flexing.png", 27, {{14, 31}, {21, 28}, {23, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_football.png", 30, {{22, 31}, {14, 36}, {5, 12}, {0, 0}, {0, 0}}},
        {":/res/sport_freestyleskiing.png", 52, {{22, 21}, {14, 27}, {36, 15}, {0, 0}, {0, 0}}},
        {":/res/sport_golf.png", 28, {{19, 32}, {11, 33}, {22, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_gymnastics.png", 36, {{18, 27}, {25, 35}, {26, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_highjumping.png", 37, {{23, 30}, {10, 24}, {33, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_icehockey.png", 38, {{23, 25}, {28, 32}, {33, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_inlineskating.png", 27, {{7, 30}, {12, 37}, {22, 6}, {0, 0}, {0, 0}}},
        {":/res/sport_mtb.png", 38, {{19, 26}, {20, 31}, {0, 0}, {20, 11}, {31, 11}}},
        {":/res/sport_nordicwalking.png", 33, {{27, 31}, {20, 35}, {29, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_polevaulting.png", 44, {{19, 28}, {9, 30}, {26, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_riding.png", 33, {{19, 34}, {12, 37}, {17, 15}, {0, 0}, {0, 0}}},
        {":/res/sport_shooting.png", 29, {{22, 31}, {26, 36}, {13, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_skating.png", 43, {{14, 30}, {21, 29}, {29, 8}, {0, 0}, {0, 0}}},
        {":/res/sport_skiing.png", 56, {{19, 29}, {26, 36}, {16, 8}, {0, 0}, {0, 0}}},
        {":/res/sport_skijump.png", 57, {{18, 28}, {23, 34}, {35, 9}, {0, 0}, {0, 0}}},
        {":/res/sport_snowboarding.png", 39, {{12, 25}, {16, 31}, {29, 8}, {0, 0}, {0, 0}}},
        {":/res/sport_sprint.png", 30, {{20, 20}, {24, 26}, {5, 9}, {0, 0}, {0, 0}}},
        {":/res/sport_squash.png", 41, {{19, 25}, {16, 32}, {24, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_tennis.png", 32, {{12, 25}, {10, 32}, {8, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_trekking.png", 21, {{13, 29}, {8, 35}, {18, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_volleyball.png", 25, {{18, 21}, {21, 26}, {7, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_waterskiing.png", 34, {{8, 28}, {1, 24}, {18, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_weightlifting.png", 27, {{10, 24}, {16, 31}, {23, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_floorball.png", 61, {{24, 28}, {22, 35}, {27, 5}, {0, 0}, {0, 0}}},
        {":/res/sport_riding1.png", 61, {{34, 17}, {35, 28}, {44, 12}, {0, 0}, {0, 0}}},
        {":/res/sport_riding2.png", 33, {{19, 34}, {12, 37}, {17, 15}, {0, 0}, {0, 0}}},
        {":/res/sport_trotting.png", 61, {{7, 21}, {14, 28}, {46, 13}, {0, 0}, {0, 0}}},
        {":/res/sport_walking.png", 23, {{12, 31}, {5, 36}, {16, 6}, {0, 0}, {0, 0}}},
        {":/res/sport_yoga.png", 29, {{16, 20}, {10, 25}, {12, 6}, {0, 0}, {0, 0}}},
    };
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return rows;
}
