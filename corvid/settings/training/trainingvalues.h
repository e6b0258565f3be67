// The values the training settings form offers, all plain integers: the
// reminder's units, the speed units and the PulseTap actions.
#pragma once

// What a reminder counts; its value page: 0 and 1 the duration, 2 and 3 the
// consumption, 4 and 5 the distance.
enum ReminderUnitType : int {
    ReminderUnitHours = 0,
    ReminderUnitDuration = 1,
    ReminderUnitKilocalories = 2,
    ReminderUnitJoules = 3,
    ReminderUnitKilometers = 4,
    ReminderUnitMiles = 5
};

enum SpeedUnit : int { SpeedUnitSpeed = 0, SpeedUnitPace = 1 };

// The action of a tap on the training computer.
enum PulseTap : int {
    PulseTapOff = 0,
    PulseTapBacklight = 1,
    PulseTapChangeView = 2,
    PulseTapShowLimits = 3,
    PulseTapShowTimeOfDay = 4,
    PulseTapTakeLap = 5
};
