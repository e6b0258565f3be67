// Heron exercise files as the unit hands them over: the main header, every
// sport record the chain reaches and the lap and phase records of each
// sport. Whatever the bytes, decoding ends with a value or a library
// exception, never reads outside the file and never loops.
#include "liborvo/heron/exercise/main.h"
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/system/exception.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::vector<unsigned char> const file(data, data + size);
    static Orvo::Monitor::Info const info(u"", u"", u"", 0);
    try {
        Orvo::Heron::Exercise::Main main(nullptr, file, 1);
        main.build(file, info);
    } catch (Orvo::Exception::Abstract const&) {
    }
    for (unsigned int sport = 0; sport < 3; ++sport) {
        try {
            Orvo::Heron::Exercise::Sub sub(file, 1, sport, nullptr);
            sub.parseMultisport(file, info, sport);
        } catch (Orvo::Exception::Abstract const&) {
        }
    }
    return 0;
}
