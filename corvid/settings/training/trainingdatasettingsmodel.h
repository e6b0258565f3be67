// The model of the training-data page's erase-old option. It needs no
// training computer: the value lives in the settings store ("trainingData",
// "eraseOldTraining"). Nothing else in the program acts on it yet.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/training/trainingsettingsdata.h"

class TrainingDataSettingsModel : public Model {
    Q_OBJECT
public:
    // Loads at once.
    explicit TrainingDataSettingsModel(QObject* parent = nullptr);

    // Both always answer 0.
    int load() override;
    int save() override;
    int revert() override;
    void setData(const Data* data) override;
    const Data* data() const override { return &m_working; }
    void reset() override;

    const TrainingSettingsData& stored() const { return m_stored; }

private:
    TrainingSettingsData m_working;
    TrainingSettingsData m_stored;
};
