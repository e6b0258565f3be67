// The values the sport edit page passes as plain integers: a sensor's
// state, a sport's type and a bike's number.
#pragma once

#include <QMetaType>

// 2 is a third state that the page shows as off and never writes back.
enum SensorState : int { SensorOff = 0, SensorOn = 1, SensorThirdState = 2 };

Q_DECLARE_METATYPE(SensorState)

enum SportType : int {
    SportTypeOther = 0,
    SportTypeRunning = 1,
    SportTypeCycling = 2,
    SportTypeSwimming = 3
};

// 0 no bike, n the n-th bike.
typedef int EquipmentType;
