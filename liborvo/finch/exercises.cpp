// The Finch exercise list and download: each exercise is one numbered file
// on the unit. Listing reads the 116-byte headers of the files not yet
// listed; a download asks for the file's size, then for all of its chunks
// in one transaction; the sample features decode what came down.
#include "liborvo/finch/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/gannet/frame.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/petrel/exception.h"

#include <memory>

namespace Orvo {
namespace Finch {

namespace {

// What each File command of a download asks for, except the last.
constexpr std::uint32_t ChunkLength = 110;

// The chunks of a file of `size` bytes: never an empty last chunk, except
// for an empty file, which is one chunk of 0 bytes.
std::uint64_t Chunks(std::uint32_t size) {
    return size <= ChunkLength ? 1 : (static_cast<std::uint64_t>(size) + ChunkLength - 1) / ChunkLength;
}

// The largest file whose chunks one exchange of the link can carry: the
// record count binds, since the records' bytes (each a record header and a
// message of code and chunk) stay well inside the payload cap.
constexpr std::uint64_t Largest = std::uint64_t{::Orvo::Gannet::MaximumRecords} * ChunkLength;
static_assert(::Orvo::Gannet::MaximumRecords * (sizeof(::Orvo::Gannet::Record) + 2) + Largest <=
                  ::Orvo::Gannet::MaximumPayload,
              "the chunks of the largest file fit one exchange");

} // namespace

std::vector<::Orvo::Exercise::Abstract*> const& Monitor::exercises() {
    ::Orvo::Monitor::Lock const lock(*this);
    for (std::size_t i = 0; i < exercises_.size(); ++i) {
        if (exercises_[i])
            continue;
        auto const file = static_cast<std::uint8_t>(i & 0xFF);
        File::Command command(file, 0, ::Orvo::Finch::Exercise::HeaderLength);
        File::Reply reply(command, ::Orvo::Finch::Exercise::HeaderLength);
        exchange(command, reply);
        Answered(reply);
        // A header that does not decode leaves its entry empty and fails the
        // listing as the link; the exercises already built stay, since
        // callers may hold them.
        exercises_[i] = ::Orvo::Gannet::Decoded([&] {
            return new ::Orvo::Finch::Exercise(reply.data(), static_cast<unsigned int>(i));
        });
    }
    return exercises_;
}

void Monitor::download(::Orvo::Finch::Exercise const& exercise, std::vector<unsigned char>& output) {
    ::Orvo::Monitor::Lock const lock(*this);
    auto const file = static_cast<std::uint8_t>(exercise.index() & 0xFF);
    try {
        FileSize::Command sizing(file);
        FileSize::Reply size(sizing);
        exchange(sizing, size);
        Answered(size);
        std::uint32_t const bytes = size.bytes();
        // Never sized from the unit's word alone.
        if (bytes > Largest)
            throw ::Orvo::Connection::Exception(
                ::Orvo::Petrel::Overflow(static_cast<std::uint32_t>(Largest), bytes));

        std::vector<::Orvo::Gannet::Transaction::Item> chunks;
        chunks.reserve(static_cast<std::size_t>(Chunks(bytes)));
        std::uint32_t offset = 0;
        auto const add = [&](std::uint32_t length) {
            auto command =
                std::make_unique<File::Command>(file, offset, static_cast<std::uint16_t>(length));
            auto reply = std::make_unique<File::Reply>(*command, static_cast<std::uint16_t>(length));
            chunks.emplace_back(std::move(command), std::move(reply));
        };
        for (; offset + ChunkLength < bytes; offset += ChunkLength)
            add(ChunkLength);
        add(bytes - offset);

        ::Orvo::Gannet::Transaction transaction(this, chunks);
        run(transaction);
        Answered(chunks);
        for (::Orvo::Gannet::Transaction::Item const& chunk : chunks) {
            std::vector<unsigned char> const data = static_cast<File::Reply*>(chunk.response())->data();
            output.insert(output.end(), data.begin(), data.end());
        }
    } catch (::Orvo::Connection::Exception const&) {
        throw;
    } catch (Exception::Abstract const& failed) {
        throw ::Orvo::Connection::Exception(failed);
    }
}

::Orvo::Finch::Exercise& Monitor::own(::Orvo::Exercise::Abstract const& exercise) {
    for (::Orvo::Exercise::Abstract* mine : exercises()) {
        if (mine == &exercise) {
            if (auto* const finch = dynamic_cast<::Orvo::Finch::Exercise*>(mine))
                return *finch;
        }
    }
    ::Orvo::Exercise::Foreign(exercise);
}

Optional<std::u16string> const& Monitor::equipment(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).bikeName();
}

void Monitor::decode(::Orvo::Finch::Exercise& exercise) {
    std::vector<unsigned char> file;
    download(exercise, file);
    try {
        exercise.parse(file, info());
    } catch (::Orvo::Petrel::Exception const& corrupted) {
        throw ::Orvo::Connection::Exception(corrupted);
    }
}

} // namespace Finch
} // namespace Orvo
