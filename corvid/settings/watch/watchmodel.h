// WatchModel: reads the watch page's values from a training computer's
// clock (Orvo::Clock::Watch) and writes them back in the device's order:
// the alarm, the date and time, the second time, the time format, the
// first day of the week and last the date format.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/watch/watchdata.h"
#include "liborvo/clock/alarm.h"
#include "liborvo/clock/format.h"
#include "liborvo/system/calendar.h"

#include <optional>
#include <string>

class WatchModel : public PageModel<WatchData> {
    Q_OBJECT
public:
    explicit WatchModel(QObject* parent = nullptr);

    // "-1:30" for -5400000: the sign, the whole hours unpadded and the
    // minutes in two digits.
    static QString time2Name(qint64 offset);

public slots:
    // Fills the five name lists of `data` from its values.
    void retranslate(WatchData* data);
    // Both copies, then the working copy is shown again.
    void retranslate();

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, WatchData& data) override;
    void writeDevice(Orvo::Monitor::Abstract& monitor, const WatchData& working,
                     const WatchData& device) override;
    void fillTexts(WatchData& data) override { retranslate(&data); }
    void clearOneShotRequests(WatchData& data) override { data.useComputerTime = false; }

private:
    // What a write hands the library: its refusals refer to the values
    // given, so they live here until the next save.
    std::optional<Orvo::Clock::Alarm> m_alarm;
    Orvo::Clock::Alarm::Repeat m_repeat = Orvo::Clock::Alarm::Once;
    Orvo::DateTime m_dateTime;
    std::optional<Orvo::Clock::Format> m_format;
    std::u16string m_pattern;
    unsigned short m_delimiter = 0;
};
