#include "corvid/settings/sportzones/sportzonesmodel.h"

SportZonesModel::SportZonesModel(QObject* parent) : PageModel<SportZonesData>(parent) {
    device() = defaults();
    working() = device();
    setModified(&working(), working() != device());
}

SportZonesData SportZonesModel::defaults() {
    SportZonesData value;
    value.names = {QStringLiteral("Zone5"), QStringLiteral("Zone4"), QStringLiteral("Zone3"),
                   QStringLiteral("Zone2"), QStringLiteral("Zone1")};
    value.bpmLimits = {198.0, 178.0, 158.0, 138.0, 118.0, 98.0};
    value.percentLimits = {99.0, 89.0, 79.0, 69.0, 59.0, 49.0};
    value.percentMode = 1;
    value.useMeridane = false;
    value.hrMax = 200.0;
    return value;
}

void SportZonesModel::readDevice(Orvo::Monitor::Abstract&, SportZonesData& data) {
    // The unit keeps no zones the page could read: a load starts from the
    // built-in ones, and an unsaved edit survives it unless a saved edit
    // or a reset made the reference differ from them.
    data = defaults();
}

void SportZonesModel::writeDevice(Orvo::Monitor::Abstract&, const SportZonesData&,
                                  const SportZonesData&) {}
