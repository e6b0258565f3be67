// The emulated Heron's watch and product settings bytes, its alarm, the
// sensor addresses it learned, its logo, its calendar event and its fitness
// results, laid out as the unit keeps them.
#include "tools/orvod-sim/heron.h"

#include <algorithm>

namespace orvodsim {

void HeronDevice::defineSettings() {
    // Stamped settings bytes: read code, write code, value.
    struct Single {
        std::uint16_t read, write;
        std::uint8_t value;
    };
    defineWatch(store_);
    for (Single const& s : {Single{149, 150, 0},  // face shows the date
                            Single{176, 175, 0},  // key lock by hand
                            Single{66, 67, 1},    // menu in English
                            Single{147, 148, 1},  // button sound on
                            Single{47, 48, 0}}) { // metric units
        store_.define(s.read, Bytes{s.value}, true);
        store_.route(s.write, s.read);
    }
    // Heart rate, then the kinds 32 and 16: three bytes each, zero when none.
    store_.define(177, Bytes(10, 0), false);
    // Width 64, height 30 and 30 blank rows.
    Bytes logo(242, 0);
    logo[0] = 64;
    logo[1] = 30;
    store_.define(12, logo, false);
    store_.route(9, 12);
    // The count of results, then 8 bytes each.
    store_.define(1, Bytes{0}, false);
}

void HeronDevice::hold(std::uint16_t read, Bytes const& record) {
    std::lock_guard<std::mutex> guard(mutex_);
    store_.define(read, record, false);
}

} // namespace orvodsim
