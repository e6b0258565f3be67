// The Egret exercise part: listing and download, and the recorders over the
// same list.
#include "liborvo/egret/exercises.h"

#include "liborvo/egret/exercise/sub.h"
#include "liborvo/finch/download.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/system/exception_templates.h"

#include <algorithm>
#include <memory>

namespace Orvo {
namespace Egret {
namespace Exercise {

namespace {

// The header arrives as a full chunk and the rest.
constexpr std::uint16_t EgretHeadChunk = 200;
// The tail starts where the first chunk ends, so the two cover the header without gap or overlap.
// HeaderSize must exceed 200, or the narrowing cast would wrap to a huge length.
constexpr std::uint16_t EgretTailChunk = static_cast<std::uint16_t>(HeaderSize - EgretHeadChunk);

// Queues one read as a command with the reply that will hold its answer; nothing is sent until the
// items are run.
void EgretHeaderChunk(::Orvo::Finch::Items& items, std::uint8_t file, std::uint32_t offset,
                    std::uint16_t length) {
    auto command = std::make_unique<::Orvo::Finch::File::Command>(file, offset, length);
    // The reply is built from the command, so this has to happen before the command is moved into
    // the list.
    auto reply = std::make_unique<::Orvo::Finch::File::Reply>(*command, length);
    items.emplace_back(std::move(command), std::move(reply));
}

} // namespace

Monitor::Monitor(::Orvo::Petrel::Identification const& identification)
    : exercises_(identification.count(), nullptr) {}

Monitor::Monitor() : exercises_() {}

// The list owns its exercises, so pointers obtained from a listing end with the monitor. Entries
// never read are null, which delete ignores.
Monitor::~Monitor() {
    for (Exercised* exercise : exercises_)
        delete exercise;
}

// An entry is assigned only after both chunks are answered and decoded. An exception on the way
// therefore leaves it null, and the loop picks it up again on the next call.
std::vector<Exercised*> const& Monitor::exercises() {
    for (std::size_t i = 0; i < exercises_.size(); ++i) {
        if (exercises_[i])
            continue;
        std::uint8_t const file = static_cast<std::uint8_t>(i & 0xFF);
        ::Orvo::Finch::Items items;
        EgretHeaderChunk(items, file, 0, EgretHeadChunk);
        EgretHeaderChunk(items, file, EgretHeadChunk, EgretTailChunk);
        ::Orvo::Finch::Run(*this, items);
        ::Orvo::Finch::Answered(items);
        std::vector<unsigned char> header;
        header.reserve(HeaderSize);
        // Payloads are joined in the order the items were queued, so the chunk at offset 0 must be
        // queued first. The cast to File::Reply holds because EgretHeaderChunk put every response
        // there.
        for (::Orvo::Gannet::Transaction::Item const& item : items) {
            auto const& chunk =
                static_cast<::Orvo::Finch::File::Reply const*>(item.response())->payload();
            header.insert(header.end(), chunk.begin(), chunk.end());
        }
        // A header that does not decode fails the listing as the link.
        exercises_[i] = ::Orvo::Gannet::Decoded(
            [&] { return new Sub(header, static_cast<unsigned int>(i)); });
    }
    return exercises_;
}

void Monitor::download(Exercised const& exercise, std::vector<unsigned char>& bytes) {
    ::Orvo::Finch::Download(*this, exercise.index(), ChunkLength, bytes);
}

// Goes through exercises(), so a lookup may first read headers that are still missing and can fail
// as a listing does.
Sub& Monitor::member(Exercised const& exercise) {
    return Slots::Listed<Sub>(exercises(), exercise);
}

// Membership is checked before anything is decoded, so a foreign exercise is refused without a
// download.
Sub& Monitor::decoded(Exercised const& exercise) {
    return Slots::Decode(*this, member(exercise));
}

} // namespace Exercise

// ---- the recorders (liborvo/egret/recorders.h)

Running::Monitor::Monitor() {}
Running::Monitor::~Monitor() {}
Zone::Monitor::Monitor() {}
Zone::Monitor::~Monitor() {}
User::Recorder::Recorder() {}
User::Recorder::~Recorder() {}
Feedback::Recorder::Recorder() {}
Feedback::Recorder::~Recorder() {}

} // namespace Egret
} // namespace Orvo
