// DisplaySettingsController: connects the sports page's training views in
// memory to the view editors; a user's edit of a view keeps the rows that a
// whole-view value (timing, sport zones) leaves no room for hidden.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"
#include "corvid/settings/sport/displaysettingsmodel.h"

#include <QPointer>

class DisplaySettingsWidget;

class DisplaySettingsController : public Controller {
    Q_OBJECT
public:
    explicit DisplaySettingsController(DisplaySettingsModel* model, QObject* parent = nullptr);

    void view(DisplaySettingsWidget* widget);
    bool isModified() const override;
    bool validate() override { return true; }
    bool closeApplication() override { return true; }

    // Rows 1 on are shown unless row 0 fills the whole view.
    static void validateData(DisplaySettings& ds, const DisplaySettings& prevData);

signals:
    void changed(bool saved);

public slots:
    void viewActivated() override;
    void retranslate() override;
    void onViewSettingsChanged(DisplaySettingsAction action, DisplaySettings gs, int number);
    void updateData(int viewId, DisplaySettings ds);
    void updateShowNumbersData(bool show);

protected slots:
    void buttonClickedSaveSlot() override;
    void buttonClickedCancelSlot() override;
    void onModelDataChanged(const Data* data, bool isModified) override;

private:
    DisplaySettingsModel* m_model;
    QPointer<DisplaySettingsWidget> m_view;
};
