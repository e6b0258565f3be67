// The emulated Heron's watch and product settings bytes, its alarm, the
// sensor addresses it learned, its logo, its calendar event and its fitness
// results, laid out as the unit keeps them.
#include "tools/orvod-sim/heron.h"

#include <algorithm>

namespace orvodsim {

namespace {

constexpr std::uint16_t AlarmRead = 68, AlarmWrite = 69;
constexpr std::uint16_t EventRead = 174, EventWrite = 173;
constexpr std::size_t EventSize = 14;

} // namespace

void HeronDevice::defineSettings() {
    // Stamped settings bytes: read code, write code, value.
    struct Single {
        std::uint16_t read, write;
        std::uint8_t value;
    };
    for (Single const& s : {Single{151, 152, 0},  // watch mode: the main time
                            Single{30, 29, 48},   // second time: 48 + half hours
                            Single{77, 78, 0},    // 24-hour clock
                            Single{21, 62, 0},    // week from Monday
                            Single{79, 194, 0},   // date order ddmmyy
                            Single{195, 196, 0},  // date delimiter "."
                            Single{149, 150, 0},  // face shows the date
                            Single{176, 175, 0},  // key lock by hand
                            Single{66, 67, 1},    // menu in English
                            Single{147, 148, 1},  // button sound on
                            Single{47, 48, 0}}) { // metric units
        store_.define(s.read, Bytes{s.value}, true);
        store_.route(s.write, s.read);
    }
    // The alarm: mode (0 off, 1 once, 2 workdays, 3 daily), then BCD minute
    // and hour at 6 and 7; the other bytes are the unit's own.
    store_.define(AlarmRead, Bytes(13, 0), false);
    // Heart rate, then the kinds 32 and 16: three bytes each, zero when none.
    store_.define(177, Bytes(10, 0), false);
    // Width 64, height 30 and 30 blank rows.
    Bytes logo(242, 0);
    logo[0] = 64;
    logo[1] = 30;
    store_.define(12, logo, false);
    store_.route(9, 12);
    // Name (10 bytes), day, month, year - 1920, on flag, and 5 bytes more.
    store_.define(EventRead, Bytes(19, 0), false);
    // The count of results, then 8 bytes each.
    store_.define(1, Bytes{0}, false);
}

bool HeronDevice::patch(std::uint16_t code, Bytes const& payload, std::optional<Bytes>& answer) {
    answer.reset();
    if (code == AlarmWrite) {
        if (payload.size() == 3) {
            Bytes alarm = store_.value(AlarmRead);
            alarm[0] = payload[0];
            alarm[6] = payload[1];
            alarm[7] = payload[2];
            store_.define(AlarmRead, alarm, false);
            answer = Bytes();
        }
        return true;
    }
    if (code == EventWrite) {
        if (payload.size() == EventSize) {
            Bytes event = store_.value(EventRead);
            std::copy(payload.begin(), payload.end(), event.begin());
            store_.define(EventRead, event, false);
            answer = Bytes();
        }
        return true;
    }
    return false;
}

void HeronDevice::hold(std::uint16_t read, Bytes const& record) {
    std::lock_guard<std::mutex> guard(mutex_);
    store_.define(read, record, false);
}

} // namespace orvodsim
