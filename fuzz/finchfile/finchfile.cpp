// A downloaded Finch exercise file: the header builds the exercise, then the
// whole file is parsed (record chains, laps, markers, sample stream).
//
// Input: two bytes of firmware release (little-endian), then the file.
#include "liborvo/finch/exercise/exercise.h"
#include "liborvo/system/exception.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < 2)
        return 0;
    std::uint32_t const release = 30000u + (data[0] | data[1] << 8);
    std::vector<unsigned char> const file(data + 2, data + size);
    std::vector<unsigned char> header(file.begin(), file.begin() + std::min<std::size_t>(file.size(), 116));
    header.resize(116);
    try {
        Orvo::Finch::Exercise exercise(header, 0);
        try {
            exercise.parse(file, Orvo::Monitor::Info(u"Finch", u"Finch", u"", release));
            if (!exercise.laps() || !exercise.heartrateSamples())
                std::abort();
        } catch (Orvo::Exception::Abstract const&) {
            // A refused file leaves nothing decoded.
            if (exercise.laps() || exercise.heartrateSamples() || exercise.reminders())
                std::abort();
        }
    } catch (Orvo::Exception::Abstract const&) {
    }
    return 0;
}
