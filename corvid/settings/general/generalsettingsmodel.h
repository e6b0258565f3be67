// GeneralSettingsModel: reads the general page's values from a training
// computer's product settings (Orvo::Product::Monitor) and power-save
// settings (Orvo::PowerSave::Monitor) and writes them back. A setting is
// written only where the device offers it and a valid entry is chosen.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/general/generalsettingsdata.h"
#include "liborvo/powersave/settings.h"
#include "liborvo/product/settings.h"

#include <atomic>
#include <optional>

class GeneralSettingsModel : public PageModel<GeneralSettingsData> {
    Q_OBJECT
public:
    // The action reported after a save that wrote the device.
    static constexpr Model::Action SaveCompleted = 3;

    explicit GeneralSettingsModel(QObject* parent = nullptr);

    // The name shown for a language code: the eight menu languages by
    // their own texts, any other by Qt's name of its language.
    static QString languageName(const QString& code);

public slots:
    // Both copies, then the modified flag (which shows the working copy).
    void retranslate();
    // The four text lists of `data` from its values.
    void retranslate(GeneralSettingsData* data);
    // The watch page's time format: shown by both copies, so it never makes
    // the page modified.
    void useAPTimeFormat(bool twelveHour);

    int save() override;

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, GeneralSettingsData& data) override;
    void writeDevice(Orvo::Monitor::Abstract& monitor, const GeneralSettingsData& working,
                     const GeneralSettingsData& device) override;
    void fillTexts(GeneralSettingsData& data) override { retranslate(&data); }

private:
    // What a write hands the library: its refusals refer to the values
    // given, so they live here until the next save.
    std::optional<Orvo::Product::Settings> m_settings;
    std::optional<Orvo::Product::Buttons> m_buttons;
    std::optional<Orvo::Product::Keylock> m_keylock;
    Orvo::Product::Keylock::Type m_keylockType = Orvo::Product::Keylock::Manual;
    Orvo::Product::Settings::Units m_units = Orvo::Product::Settings::Metric;
    std::u16string m_language;
    bool m_sound = false;
    std::optional<Orvo::PowerSave::Settings> m_powerSave;
    // Set by a save's device write, read once the save is over.
    std::atomic<bool> m_wrote{false};
};
