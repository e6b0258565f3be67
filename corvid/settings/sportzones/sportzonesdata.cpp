/*
 * Registers, copies and compares the stored zone settings. Construction registers the value and
 * its pointer forms with Qt's type system by name, so that they can travel in a QVariant or a
 * queued signal. Copying and comparing go field by field, so a new field has to be added by hand
 * to both the assignment and the equality operator.
 */
#include "corvid/settings/sportzones/sportzonesdata.h"

#include <QMetaType>

SportZonesData::SportZonesData() {
    qRegisterMetaType<SportZonesData>("SportZonesData");
    qRegisterMetaType<SportZonesData*>("SportZonesData*");
    qRegisterMetaType<const SportZonesData*>("const SportZonesData*");
}

// The members start from their header defaults and are then overwritten by operator=, which keeps
// the list of fields to copy in one place.
SportZonesData::SportZonesData(const SportZonesData& other) : Data(other) {
    *this = other;
}

SportZonesData& SportZonesData::operator=(const SportZonesData& other) {
    Data::operator=(other);
    percentMode = other.percentMode;
    percentModeAvailable = other.percentModeAvailable;
    names = other.names;
    namesAvailable = other.namesAvailable;
    useMeridane = other.useMeridane;
    useMeridaneAvailable = other.useMeridaneAvailable;
    hrMax = other.hrMax;
    hrMaxAvailable = other.hrMaxAvailable;
    bpmLimits = other.bpmLimits;
    bpmLimitsAvailable = other.bpmLimitsAvailable;
    percentLimits = other.percentLimits;
    percentLimitsAvailable = other.percentLimitsAvailable;
    return *this;
}

bool SportZonesData::operator==(const SportZonesData& other) const {
    return percentMode == other.percentMode && percentModeAvailable == other.percentModeAvailable &&
           names == other.names && namesAvailable == other.namesAvailable &&
           useMeridane == other.useMeridane && useMeridaneAvailable == other.useMeridaneAvailable &&
           hrMax == other.hrMax && hrMaxAvailable == other.hrMaxAvailable &&
           bpmLimits == other.bpmLimits && bpmLimitsAvailable == other.bpmLimitsAvailable &&
           percentLimits == other.percentLimits &&
           percentLimitsAvailable == other.percentLimitsAvailable;
}
