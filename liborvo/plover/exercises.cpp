// The Plover and Avocet exercise list and download, and the Plover's
// records.
#include "liborvo/plover/exercises.h"

#include "liborvo/egret/exercise/sub.h"
#include "liborvo/finch/download.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/plover/commands.h"

namespace Orvo {
namespace Plover {
namespace Exercise {

// The listing's exchanges, each one transaction under the link guard.
class Files::Unit : public Listing::Unit {
public:
    // The files are only borrowed: a Unit lives for a single call of exercises() and must not be
    // kept beyond it.
    explicit Unit(Files& files) : files_(files) {}

    std::uint64_t state() override { return static_cast<std::uint64_t>(files_.state()); }

    unsigned int count() override {
        Info::Read::Command command;
        Info::Read::Reply reply(command);
        ::Orvo::Finch::Exchange(files_, command, reply);
        ::Orvo::Finch::Answered(reply);
        return reply.count();
    }

    // The command carries the file number in one byte. The count is itself a single byte and files
    // are numbered from 0, so the mask loses nothing for a listed file. Only the first header_
    // bytes are requested, from offset 0.
    Exercised* record(unsigned int file) override {
        ::Orvo::Finch::File::Command command(static_cast<std::uint8_t>(file & 0xFF), 0,
                                             files_.header_);
        ::Orvo::Finch::File::Reply reply(command, files_.header_);
        ::Orvo::Finch::Exchange(files_, command, reply);
        ::Orvo::Finch::Answered(reply);
        // build() is virtual, so the derived class chooses the exercise type. It alone runs inside
        // Decoded; the errors of the exchange above do not pass through it.
        return ::Orvo::Gannet::Decoded([&] { return files_.build(reply.payload(), file); });
    }

private:
    Files& files_;
};

Files::Files(std::size_t slots, std::uint16_t header) : listing_(slots), header_(header) {}

Files::~Files() {}

std::vector<Exercised*> const& Files::exercises() {
    // The adapter is built anew for each update, while the exercises themselves stay in listing_
    // from one call to the next.
    Unit unit(*this);
    return listing_.update(unit);
}

void Files::download(Exercised const& exercise, std::vector<unsigned char>& bytes) {
    ::Orvo::Finch::Download(*this, exercise.index(), ChunkLength, bytes);
}

Monitor::Monitor(::Orvo::Petrel::Identification const& identification)
    : Files(identification.count(), HeaderLength) {}

Monitor::Monitor() : Files(0, HeaderLength) {}

Monitor::~Monitor() {}

// The new object goes out as a bare pointer, and the caller has to take ownership of it.
Exercised* Monitor::build(std::vector<unsigned char> const& header, unsigned int file) {
    return new ::Orvo::Egret::Exercise::Sub(header, file);
}

::Orvo::Egret::Exercise::Sub& Monitor::member(Exercised const& exercise) {
    // Calling exercises() here refreshes the list before the lookup, so even a plain lookup can
    // run exchanges and throw their errors.
    return ::Orvo::Egret::Exercise::Slots::Listed<::Orvo::Egret::Exercise::Sub>(exercises(),
                                                                               exercise);
}

::Orvo::Egret::Exercise::Sub& Monitor::decoded(Exercised const& exercise) {
    // member() is evaluated first, so decoding works on the monitor's own modifiable object and
    // not on the caller's const reference.
    return ::Orvo::Egret::Exercise::Slots::Decode(*this, member(exercise));
}

} // namespace Exercise
} // namespace Plover
} // namespace Orvo
