// The identity of the training computer the settings window is bound to, as
// the window's own model publishes it: the pages that depend on the model
// (the user page's weight entry) read the model name from it.
#pragma once

#include "corvid/settings/framework/data.h"

#include <QString>

class ConfigWidgetData : public Data {
    Q_OBJECT
public:
    ConfigWidgetData() = default;
    ConfigWidgetData(const ConfigWidgetData& other)
        : Data(other), release(other.release), model(other.model), name(other.name),
          identifier(other.identifier) {}
    ConfigWidgetData& operator=(const ConfigWidgetData& other) {
        release = other.release;
        model = other.model;
        name = other.name;
        identifier = other.identifier;
        return *this;
    }
    bool operator==(const ConfigWidgetData& o) const {
        return release == o.release && model == o.model && name == o.name &&
               identifier == o.identifier;
    }
    bool operator!=(const ConfigWidgetData& o) const { return !(*this == o); }

    // The unit's firmware release, -1 while no unit is known.
    int release = -1;
    // The key of the feature table.
    QString model;
    QString name;
    QString identifier;
};
