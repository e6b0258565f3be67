// Avocet exercise files as the unit hands them over: whatever the bytes, the
// exercise is built from the header or refused with a library exception,
// the records at the heads of its three chains are decoded or refused with
// one, the whole body is decoded or refused with one, and nothing is read
// outside the bytes given.
#include "liborvo/avocet/exercise/sub.h"
#include "liborvo/monitor/description.h"
#include "liborvo/system/exception.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Exactly as long as the input, so a read past it is caught.
    std::vector<unsigned char> const bytes(data, data + size);
    try {
        Orvo::Avocet::Exercise::Sub sub(bytes, 1);
        (void)sub.feedbackLimits().size();
        Orvo::Avocet::Exercise::Records state;
        for (std::size_t head : {355u, 361u, 367u}) {
            std::uint64_t const at = bytes[head] | bytes[head + 1] << 8 | bytes[head + 2] << 16;
            try {
                if (head == 367)
                    sub.phase(bytes, at, state);
                else
                    sub.lap(bytes, at, state);
            } catch (Orvo::Exception::Abstract const&) {
            }
        }
        static Orvo::Monitor::Info const* const unit =
            new Orvo::Monitor::Info(u"Avocet", u"Avocet", u"", 0);
        try {
            sub.parseSport(bytes, *unit);
            (void)sub.altitudeSamples()->size();
        } catch (Orvo::Exception::Abstract const&) {
        }
    } catch (Orvo::Exception::Abstract const&) {
    }
    return 0;
}
