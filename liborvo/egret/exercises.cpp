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
constexpr std::uint16_t EgretTailChunk = static_cast<std::uint16_t>(HeaderSize - EgretHeadChunk);

void EgretHeaderChunk(::Orvo::Finch::Items& items, std::uint8_t file, std::uint32_t offset,
                    std::uint16_t length) {
    auto command = std::make_unique<::Orvo::Finch::File::Command>(file, offset, length);
    auto reply = std::make_unique<::Orvo::Finch::File::Reply>(*command, length);
    items.emplace_back(std::move(command), std::move(reply));
}

} // namespace

Monitor::Monitor(::Orvo::Petrel::Identification const& identification)
    : exercises_(identification.count(), nullptr) {}

Monitor::Monitor() : exercises_() {}

Monitor::~Monitor() {
    for (Exercised* exercise : exercises_)
        delete exercise;
}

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
        for (::Orvo::Gannet::Transaction::Item const& item : items) {
            auto const& chunk =
                static_cast<::Orvo::Finch::File::Reply const*>(item.response())->payload();
            header.insert(header.end(), chunk.begin(), chunk.end());
        }
        exercises_[i] = new Sub(header, static_cast<unsigned int>(i));
    }
    return exercises_;
}

void Monitor::download(Exercised const& exercise, std::vector<unsigned char>& bytes) {
    ::Orvo::Finch::Download(*this, exercise.index(), ChunkLength, bytes);
}

Sub& Monitor::member(Exercised const& exercise) {
    return Slots::Listed<Sub>(exercises(), exercise);
}

Sub& Monitor::decoded(Exercised const& exercise) {
    return Slots::Decode(*this, member(exercise));
}

} // namespace Exercise

// ---- the recorders

namespace Running {
Monitor::Monitor() {}
Monitor::~Monitor() {}
Optional<unsigned int> const& Monitor::index(Exercise::Exercised const& exercise) {
    return member(exercise).runningFigure();
}
Optional<::Orvo::Length::Sample> const& Monitor::stride(Exercise::Exercised const& exercise) {
    return member(exercise).stride();
}
} // namespace Running

namespace Zone {
Monitor::Monitor() {}
Monitor::~Monitor() {}
std::vector<::Orvo::Zone::Base*> const& Monitor::zones(Exercise::Exercised const& exercise) {
    return member(exercise).zones();
}
} // namespace Zone

namespace User {
Recorder::Recorder() {}
Recorder::~Recorder() {}
Optional<Date> const& Recorder::birthday(Exercise::Exercised const& exercise) {
    return member(exercise).birthday();
}
Optional<Gender> const& Recorder::gender(Exercise::Exercised const& exercise) {
    return member(exercise).gender();
}
Optional<::Orvo::Weight::Sample> const& Recorder::weight(Exercise::Exercised const& exercise) {
    return member(exercise).weight();
}
Optional<::Orvo::Height::Sample> const& Recorder::height(Exercise::Exercised const& exercise) {
    return member(exercise).height();
}
Optional<unsigned int> const& Recorder::hrmax(Exercise::Exercised const& exercise) {
    return member(exercise).hrmaxFigure();
}
Optional<unsigned int> const& Recorder::hrsit(Exercise::Exercised const& exercise) {
    return member(exercise).hrsitFigure();
}
Optional<unsigned int> const& Recorder::vo2max(Exercise::Exercised const& exercise) {
    return member(exercise).vo2maxFigure();
}
} // namespace User

namespace Feedback {
Recorder::Recorder() {}
Recorder::~Recorder() {}
unsigned int Recorder::feedbacks() {
    return Codes;
}
unsigned int Recorder::feedback(Exercise::Exercised const& exercise) {
    return member(exercise).feedback();
}
std::set<::Orvo::Heartrate::Sample> const& Recorder::limits(Exercise::Exercised const& exercise) {
    return member(exercise).zoneLimits();
}
std::vector<Duration> const& Recorder::inzone(Exercise::Exercised const& exercise) {
    return member(exercise).zoneTimes();
}
std::vector<Duration> const& Recorder::durations(Exercise::Exercised const& exercise) {
    return member(exercise).extraZoneTimes();
}
} // namespace Feedback

} // namespace Egret
} // namespace Orvo
