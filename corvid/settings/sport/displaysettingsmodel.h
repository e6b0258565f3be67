// DisplaySettingsModel: the training views of the sports page, kept in
// memory only: a load builds numbered empty views and a save writes
// nothing to the unit.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/sport/trainingview.h"

enum DisplaySettingsAction { DisplaySettingsAdd = 0, DisplaySettingsReplace = 1 };

class DisplaySettingsModel : public PageModel<DisplaySettingsData> {
    Q_OBJECT
public:
    static constexpr int kViewCount = 6;

    explicit DisplaySettingsModel(QObject* parent = nullptr);

    int load() override;

public slots:
    // Appends a view (add) or replaces view `number` (replace); any other
    // combination changes nothing. The page is marked modified either way.
    void addOrReplace(DisplaySettingsAction action, DisplaySettings view, int number);

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, DisplaySettingsData& data) override;
    void writeDevice(Orvo::Monitor::Abstract& monitor, const DisplaySettingsData& working,
                     const DisplaySettingsData& device) override;
};
