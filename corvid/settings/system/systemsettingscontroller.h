// The controller of the application language page: carries the choice made
// in the combo box to the model and the model's list and choice back to
// the widget; Save and Cancel follow the model's modified flag.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

#include <QPointer>

class SystemSettingsModel;
class SystemSettingsWidget;

class SystemSettingsController : public Controller {
    Q_OBJECT
public:
    // The model is not owned.
    explicit SystemSettingsController(SystemSettingsModel* model, QObject* parent = nullptr);

    // Binds the page's widget; null is ignored.
    void setView(SystemSettingsWidget* widget);
    bool isModified() const override;

public slots:
    void viewActivated() override;
    void retranslate() override;

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;
    void buttonClickedSaveSlot() override;
    void buttonClickedCancelSlot() override;

private slots:
    void onViewSettingsChanged(QString language);

private:
    SystemSettingsModel* m_model;
    QPointer<SystemSettingsWidget> m_widget;
};
