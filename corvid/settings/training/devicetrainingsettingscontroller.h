// DeviceTrainingSettingsController: the training page's controller: moves
// each edit of the shared training form into the model, pushes the model's
// values into the form, and checks the values against the device's bounds
// before they are saved.
#pragma once

#include "corvid/settings/framework/controller.h"

#include <QPointer>

class DeviceTrainingSettingsModel;
class DeviceTrainingSettingsData;
class TrainingSettingsWidget;

class DeviceTrainingSettingsController : public PageController {
    Q_OBJECT
public:
    explicit DeviceTrainingSettingsController(DeviceTrainingSettingsModel* model, QObject* parent = nullptr);

    // The page keeps no translated state of its own.
    void retranslate() override {}

public slots:
    void view(TrainingSettingsWidget* view);
    // One message per failed rule, shown modally; false when one failed.
    bool validate() override;

    void speedUnitsChanged(int value);
    void trainingSoundsChanged(int value);
    void pulseTapChanged(int value);
    void paceLockChanged(bool value);
    void paceLockLimitsChanged(double value);
    void autoLapChanged(bool value);
    void autoLapDistanceChanged(double value);
    void reminderChanged(bool value);
    void reminderNameChanged(QString value);
    void reminderValueChanged(double value);
    void reminderUnitsChanged(int value);

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;

protected:
    QString pageTitle() const override { return QString(); }

private:
    // The working copy with one change, handed to the model.
    template <typename Change>
    void change(Change change);
    void showMessage(const QString& title, const QString& text);

    DeviceTrainingSettingsModel* m_trainingModel;
    QPointer<TrainingSettingsWidget> m_form;
};
