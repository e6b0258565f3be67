// The Egret exercise part: listing, download, the answers of every sample
// slot, and the recorders over the same list.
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

// One value of each result type, shared by every monitor: what a record
// answers before its file has been decoded.
template <typename T>
T const& EgretNothing() {
    static T const* const value = new T();
    return *value;
}

void EgretHeaderChunk(::Orvo::Finch::Items& items, std::uint8_t file, std::uint32_t offset,
                    std::uint16_t length) {
    auto command = std::make_unique<::Orvo::Finch::File::Command>(file, offset, length);
    auto reply = std::make_unique<::Orvo::Finch::File::Reply>(*command, length);
    items.emplace_back(std::move(command), std::move(reply));
}

} // namespace

Slots::Part::~Part() {}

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
    std::vector<Exercised*> const& list = exercises();
    auto const found = std::find(list.begin(), list.end(), &exercise);
    Sub* const sub = found == list.end() ? nullptr : dynamic_cast<Sub*>(*found);
    if (!sub)
        throw ::Orvo::Exception::Argument<Exercised&>(const_cast<Exercised&>(exercise));
    return *sub;
}

Sub& Monitor::decoded(Exercised const& exercise) {
    Sub& sub = member(exercise);
    // Decoding makes every sample collection at once; the phase results
    // exist from the start and tell nothing.
    if (sub.heartrateSamples())
        return sub;
    std::vector<unsigned char> file;
    download(sub, file);
    sub.parseSport(file, ::Orvo::Monitor::Info(info()));
    return sub;
}

// ---- the slots

Range<Optional<::Orvo::Heartrate::Sample>> const&
Slots::Heartrate::heartrate(Exercised const& exercise) {
    return part().member(exercise).heartrate();
}
::Orvo::Heartrate::Collection const& Slots::Heartrate::samples(Exercised const& exercise) {
    return *part().decoded(exercise).heartrateSamples();
}
::Orvo::Heartrate::Series const& Slots::Heartrate::series(Exercised const& exercise) {
    auto const* marks = part().member(exercise).heartrateMarks();
    return marks ? *marks : EgretNothing<::Orvo::Heartrate::Series>();
}
::Orvo::Location::Collection const& Slots::Location::samples(Exercised const& exercise) {
    return *part().decoded(exercise).locationSamples();
}
Optional<::Orvo::Speed::Sensor> const& Slots::Speed::sensor(Exercised const& exercise) {
    return part().member(exercise).speedSensor();
}
Range<Optional<::Orvo::Speed::Sample>> const& Slots::Speed::speed(Exercised const& exercise) {
    return part().member(exercise).speed();
}
::Orvo::Speed::Collection const& Slots::Speed::samples(Exercised const& exercise) {
    return *part().decoded(exercise).speedSamples();
}
Optional<::Orvo::Pace::Sensor> const& Slots::Pace::sensor(Exercised const& exercise) {
    return part().member(exercise).paceSensor();
}
Range<Optional<::Orvo::Pace::Sample>> const& Slots::Pace::pace(Exercised const& exercise) {
    return part().member(exercise).pace();
}
::Orvo::Pace::Collection const& Slots::Pace::samples(Exercised const& exercise) {
    return *part().decoded(exercise).paceSamples();
}
Optional<::Orvo::Distance::Sample> const& Slots::Distance::distance(Exercised const& exercise) {
    return part().member(exercise).distance();
}
::Orvo::Distance::Collection const& Slots::Distance::samples(Exercised const& exercise) {
    return *part().decoded(exercise).distanceSamples();
}
Range<Optional<unsigned char>> const& Slots::Cadence::cadence(Exercised const& exercise) {
    return part().member(exercise).cadence();
}
::Orvo::Cadence::Collection const& Slots::Cadence::samples(Exercised const& exercise) {
    return *part().decoded(exercise).cadenceSamples();
}
::Orvo::Sport::Result const& Slots::Sport::sport(Exercised const& exercise) {
    return part().member(exercise).sport();
}
::Orvo::Consumption::Sample const& Slots::Consumption::consumption(Exercised const& exercise) {
    return part().member(exercise).consumption();
}
Optional<float> const& Slots::Consumption::fat(Exercised const& exercise) {
    return part().member(exercise).fat();
}
::Orvo::Circuit::Collection const& Slots::Circuit::laps(Exercised const& exercise) {
    auto const* laps = part().member(exercise).laps();
    return laps ? *laps : EgretNothing<::Orvo::Circuit::Collection>();
}
::Orvo::Circuit::Collection const& Slots::Circuit::autolaps(Exercised const& exercise) {
    auto const* laps = part().member(exercise).autoLaps();
    return laps ? *laps : EgretNothing<::Orvo::Circuit::Collection>();
}
Optional<Duration> const& Slots::Cycling::riding(Exercised const& exercise) {
    return part().member(exercise).bikeDuration();
}
std::vector<::Orvo::Phase::Result*> const& Slots::Phase::phases(Exercised const& exercise) {
    return part().decoded(exercise).phases();
}
Optional<::Orvo::RacePace::Result> const& Slots::RacePace::racepace(Exercised const& exercise) {
    return part().member(exercise).racePace();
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
