// The erase-old option of the training-data page, and whether the value
// was read from the settings store (data the page builds never is, so any
// of it counts as a change).
#pragma once

#include "corvid/settings/framework/data.h"

#include <QMetaType>

class TrainingSettingsData : public Data {
    Q_OBJECT
public:
    TrainingSettingsData();
    TrainingSettingsData(const TrainingSettingsData& other)
        : Data(other), eraseOldTraining(other.eraseOldTraining), loaded(other.loaded) {}
    TrainingSettingsData& operator=(const TrainingSettingsData& other) {
        eraseOldTraining = other.eraseOldTraining;
        loaded = other.loaded;
        return *this;
    }
    bool operator==(const TrainingSettingsData& o) const {
        return eraseOldTraining == o.eraseOldTraining && loaded == o.loaded;
    }
    bool operator!=(const TrainingSettingsData& o) const { return !(*this == o); }

    bool eraseOldTraining = false;
    bool loaded = false;
};

Q_DECLARE_METATYPE(TrainingSettingsData)
