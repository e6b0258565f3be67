// GeneralSettingsController: the general page's controller: the standard
// page controller that also announces the unit system after a save that
// wrote the device.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/model.h"

#include <QLocale>

class GeneralSettingsModel;
class GeneralSettingsWidget;

class GeneralSettingsController : public PageController {
    Q_OBJECT
public:
    explicit GeneralSettingsController(GeneralSettingsModel* model, QObject* parent = nullptr);

public slots:
    void view(GeneralSettingsWidget* view);

signals:
    // Only with a unit system the device offers and the page had chosen.
    void unitSystemChanged(QLocale::MeasurementSystem units);

protected:
    QString pageTitle() const override;
    void refreshModelTexts() override;

private slots:
    void onModelActionComplete(Model::Action action);

private:
    GeneralSettingsModel* m_generalModel;
};
