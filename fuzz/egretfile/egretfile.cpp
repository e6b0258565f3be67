// Egret and Plover exercise files as the unit hands them over: whatever the
// bytes, the exercise is built or refused with a library exception, its body
// is decoded for either model or refused with one, and nothing is read
// outside the bytes given.
#include "liborvo/egret/exercise/sub.h"
#include "liborvo/monitor/description.h"
#include "liborvo/system/exception.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static Orvo::Monitor::Info const* const units[2] = {
        new Orvo::Monitor::Info(u"Egret", u"Egret", u"", 0),
        new Orvo::Monitor::Info(u"Plover", u"Plover", u"", 0)};
    // Exactly as long as the input, so a read past it is caught.
    std::vector<unsigned char> const bytes(data, data + size);
    try {
        Orvo::Egret::Exercise::Sub sub(bytes, 1);
        (void)sub.zoneLimits().size();
        for (Orvo::Monitor::Info const* unit : units) {
            try {
                sub.parseSport(bytes, *unit);
                (void)sub.heartrateSamples()->size();
            } catch (Orvo::Exception::Abstract const&) {
            }
        }
    } catch (Orvo::Exception::Abstract const&) {
    }
    return 0;
}
