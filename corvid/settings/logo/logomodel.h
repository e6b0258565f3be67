// LogoModel: reads the watch face from a training computer's product
// settings (Orvo::Product::Monitor) and its one-bit logo
// (Orvo::Logo::Monitor); writes each back only when it changed.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/logo/logodata.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/product/face.h"
#include "liborvo/product/settings.h"

#include <optional>

class LogoModel : public PageModel<LogoData> {
    Q_OBJECT
public:
    explicit LogoModel(QObject* parent = nullptr);

    // The display text of a face mode; a mode without a name of its own
    // shows its number, so that the names stay parallel to the modes.
    static QString faceName(int mode);

public slots:
    void retranslate(LogoData* data);
    void retranslate();

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, LogoData& data) override;
    void writeDevice(Orvo::Monitor::Abstract& monitor, const LogoData& working,
                     const LogoData& device) override;
    void fillTexts(LogoData& data) override { retranslate(&data); }

private:
    // What a write hands the library: its refusals refer to the values
    // given, so they live here until the next save.
    std::optional<Orvo::Product::Settings> m_settings;
    std::optional<Orvo::Product::Face> m_face;
    Orvo::Product::Face::Mode m_mode = Orvo::Product::Face::ShowDate;
    std::optional<Orvo::Logo::Monochrome> m_logo;
};
