// The body of an Avocet exercise file: its lap and phase records and the
// sample rows, which the Avocet packs as the Plover does with an altitude
// field after the GPS fields.
#include "liborvo/avocet/exercise/sub.h"

#include "liborvo/egret/exercise/stream.h"
#include "liborvo/egret/exercise/sub.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/petrel/exception.h"

namespace Orvo {
namespace Avocet {
namespace Exercise {

namespace {

namespace AvocetStream = ::Orvo::Egret::Exercise;

AvocetStream::ChainLayout const AvocetChains = {325, 355, 361, 367, LapSize, PhaseSize};
// The stream begins two bytes past the header.
AvocetStream::RowFormat const AvocetRows = {{4, 9, 9, 3, 9, 9, 3, 2, 4}, 1000, true, 400, true};

} // namespace

void Sub::parseSport(std::vector<unsigned char> const& file, ::Orvo::Monitor::Info) {
    releaseDetail();
    try {
        if (file.size() < HeaderSize)
            throw Petrel::Corrupted(AvocetStream::FileCorrupted);
        freshDecoded();
        altitudeSamples_.reset(new Altitude::Collection());

        Duration const duration = ::Orvo::BcdClock(&file[268]);
        std::map<std::uint64_t, bool> const records = AvocetStream::FindRecords(file, AvocetChains);
        Records state;
        for (auto const& record : records) {
            if (record.second)
                lap(file, record.first, state);
            else
                phase(file, record.first, state);
        }
        AvocetStream::RowHeader const header{file[353],
                                             static_cast<std::uint16_t>(file[120] | file[121] << 8),
                                             static_cast<std::uint16_t>(file[122] | file[123] << 8),
                                             start_.date(), static_cast<long long>(duration)};
        AvocetStream::DecodeRows(
            file, records, AvocetChains, AvocetRows, header,
            AvocetStream::RowSeries{*heartrateSamples_, *heartrateMarks_, *speedSamples_,
                                    *paceSamples_, *distanceSamples_, *cadenceSamples_,
                                    *locationSamples_, altitudeSamples_.get()});
    } catch (...) {
        releaseDetail();
        throw;
    }
}

} // namespace Exercise
} // namespace Avocet
} // namespace Orvo
