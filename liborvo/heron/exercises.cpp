// The Heron exercise part: listing, download, the sports of a multisport
// exercise, and the answers of every sample slot and of the user recorder.
#include "liborvo/heron/exercises.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/download.h"
#include "liborvo/finch/generic.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/heron/exercise/download.h"
#include "liborvo/heron/exercise/main.h"
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/heron/features.h"
#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"

#include <algorithm>
#include <memory>

namespace Orvo {
namespace Heron {
namespace Exercise {

namespace {

// Serves both as the length asked of the unit and as the length the reply is built for, so the two
// cannot drift apart. It has to stay above 66, because the listing reads header[66] to choose the
// exercise type.
constexpr std::uint16_t HeaderLength = 344;
constexpr std::uint32_t ChunkLength = 446;

// The exception type carries a non-const reference, hence the cast; nothing is modified here.
// Being noreturn, it lets Answer end on this call without a return statement.
[[noreturn]] void Refuse(Exercised const& exercise) {
    throw ::Orvo::Exception::Argument<Exercised&>(const_cast<Exercised&>(exercise));
}

// One value of each result type, shared by every Main of every monitor.
template <typename T>
T const& Empty() {
    // Built on the first request for each T and never deleted, so a reference handed to a caller
    // outlives every monitor. The initialisation of a function-local static is thread-safe, and
    // later calls return the same object.
    static T const* const value = new T();
    return *value;
}

// The answer of one slot: from the Sub, or from the Main (often a shared
// empty value), of an exercise of `part`'s list.
template <typename T, typename FromSub, typename FromMain>
T const& Answer(Monitor& part, Exercised const& exercise, FromSub const& fromSub,
                FromMain const& fromMain) {
    // Membership is checked before anything is read from the exercise. The check goes through
    // exercises(), so even a plain slot can start header exchanges while entries are still null.
    Base const& member = part.member(exercise);
    if (auto const* sub = dynamic_cast<Sub const*>(&member))
        return fromSub(*sub);
    if (auto const* main = dynamic_cast<Main const*>(&member))
        return fromMain(*main);
    // Reached by a listed Base that is neither a Sub nor a Main; it is refused rather than given
    // an empty answer.
    Refuse(exercise);
}

// A slot answered by a Sub member and a Main member of the same name.
#define ORVO_HERON_BOTH(Type, member)                                                              \
    ::Orvo::Heron::Exercise::Answer<Type>(                                                         \
        part(), exercise,                                                                          \
        [](::Orvo::Heron::Exercise::Sub const& s) -> Type const& { return s.member(); },           \
        [](::Orvo::Heron::Exercise::Main const& m) -> Type const& { return m.member(); })
// A slot answered by a Sub member; a Main has the shared empty value.
#define ORVO_HERON_SUB(Type, member)                                                               \
    Answer<Type>(                                                                                  \
        part(), exercise, [](Sub const& s) -> Type const& { return s.member(); },                  \
        [](Main const&) -> Type const& { return Empty<Type>(); })
// A slot answered by a Sub's decoded collection, decoding it first.
#define ORVO_HERON_DECODED(Type, member)                                                           \
    Answer<Type>(                                                                                  \
        part(), exercise,                                                                          \
        [this](Sub const& s) -> Type const& { return *part().decoded(s).member(); },               \
        [](Main const&) -> Type const& { return Empty<Type>(); })

} // namespace

void Download(Gannet::Monitor const& monitor, unsigned int file,
              std::vector<unsigned char>& bytes) {
    ::Orvo::Finch::Download(monitor, file, ChunkLength, bytes);
}

Slots::Part::~Part() {}

// The position in the list is the file number: a count of 3 gives three null entries for files 0,
// 1 and 2. The vector is not resized afterwards, so positions and references to it stay valid.
Monitor::Monitor(::Orvo::Petrel::Identification const& identification)
    : exercises_(identification.count(), nullptr) {}

// With no entries a listing exchanges nothing, and member() and sports() refuse whatever exercise
// they are given.
Monitor::Monitor() : exercises_() {}

// The list owns its exercises, so pointers from exercises() end with the monitor. Entries never
// read are null, and deleting null does nothing.
Monitor::~Monitor() {
    for (Exercised* exercise : exercises_)
        delete exercise;
}

std::vector<Exercised*> const& Monitor::exercises() {
    for (std::size_t i = 0; i < exercises_.size(); ++i) {
        // An exercise once built is kept, not rebuilt. The membership checks compare addresses, so
        // replacing the object would make exercises that callers already hold unknown to the list.
        if (exercises_[i])
            continue;
        unsigned int const file = static_cast<unsigned int>(i);
        ::Orvo::Finch::File::Command command(static_cast<std::uint8_t>(file & 0xFF), 0,
                                             HeaderLength);
        ::Orvo::Finch::File::Reply reply(command, HeaderLength);
        // The entry is assigned after the exchange and the decoding, so a throw from either leaves
        // it null. With five files and a failure at file 2, files 0 and 1 stay and the next call
        // resumes at 2.
        Run(*this, command, reply);
        ::Orvo::Gannet::Answered(reply);
        std::vector<unsigned char> const header = reply.data();
        // A header that does not decode fails the listing as the link.
        exercises_[i] = ::Orvo::Gannet::Decoded([&]() -> Exercised* {
            // A value of 1 makes a single-sport Sub; any other value, 0 included, makes a Main,
            // which also receives this monitor.
            if (header[66] == 1)
                return new Sub(header, file, 0, nullptr);
            return new Main(this, header, file);
        });
    }
    return exercises_;
}

std::vector<Exercised*> const& Monitor::sports(Exercised const& exercise) {
    std::vector<Exercised*> const& list = exercises();
    // The exercise itself must be an entry here, compared by address. A sport taken from a Main's
    // own sports is therefore refused, although member() accepts it through its parent.
    if (std::find(list.begin(), list.end(), &exercise) == list.end())
        Refuse(exercise);
    // The entries were created as non-const objects by the listing, so casting const away from one
    // of them is well defined.
    if (auto* main = dynamic_cast<Main*>(const_cast<Exercised*>(&exercise)))
        return main->sports();
    return Empty<std::vector<Exercised*>>();
}

// The exercise's index() must be the file number the listing used, since it alone selects what is
// downloaded.
void Monitor::fetch(Monitor& part, Exercised const& exercise, std::vector<unsigned char>& bytes) {
    Download(part, exercise.index(), bytes);
}

Base const& Monitor::member(Exercised const& exercise) {
    // The cast comes first because parent() exists on Base, not on the general exercise type.
    auto const* base = dynamic_cast<Base const*>(&exercise);
    if (!base)
        Refuse(exercise);
    std::vector<Exercised*> const& list = exercises();
    // Looking up the parent instead of the exercise admits the sports of a multisport exercise,
    // which are not entries themselves: for a sport, its Main is what the list holds.
    if (std::find(list.begin(), list.end(), base->parent()) == list.end())
        Refuse(exercise);
    return *base;
}

Sub const& Monitor::decoded(Sub const& sub) {
    // The heart-rate collection stands as the mark for the whole decode: while it is present
    // nothing is downloaded, whichever collection the caller wants. Code that releases collections
    // must release this one too, or the others would not be decoded again.
    if (sub.heartrateSamples())
        return sub;
    // A sport of a multisport file decodes its own record of the file: the
    // first decode came with the sports' building, a later one after its
    // collections were released.
    unsigned int sport = 0;
    // A single-sport exercise keeps sport 0. For a sport of a Main its position counts: the third
    // of three sports gives 2.
    if (auto* main = dynamic_cast<Main*>(sub.parent())) {
        std::vector<Exercised*> const& sports = main->sports();
        sport = static_cast<unsigned int>(
            std::find(sports.begin(), sports.end(), &sub) - sports.begin());
        // A failed find returns end(), whose distance from begin() equals the size, so 3 among
        // three sports means the Sub is not one of them.
        if (sport == sports.size())
            Refuse(sub);
    }
    std::vector<unsigned char> file;
    fetch(*this, sub, file);
    // The file came in the download's replies: a file that does not decode
    // fails them (Gannet::Decoded).
    ::Orvo::Gannet::Decoded([&] {
        // Fills the caller's own object despite the const reference, so later slots find the
        // collections in place.
        const_cast<Sub&>(sub).parseMultisport(file, ::Orvo::Monitor::Info(info()), sport);
    });
    return sub;
}

// ---- the slots

Range<Optional<::Orvo::Heartrate::Sample>> const&
Slots::Heartrate::heartrate(Exercised const& exercise) {
    return ORVO_HERON_BOTH(Range<Optional<::Orvo::Heartrate::Sample>>, heartrate);
}
::Orvo::Heartrate::Collection const& Slots::Heartrate::samples(Exercised const& exercise) {
    // The first request for samples downloads and decodes the whole file; the collection pointer
    // is dereferenced after decoded() has filled it. The other decoded slots then answer from the
    // same result.
    return ORVO_HERON_DECODED(::Orvo::Heartrate::Collection, heartrateSamples);
}
::Orvo::Heartrate::Series const& Slots::Heartrate::series(Exercised const& exercise) {
    return ORVO_HERON_DECODED(::Orvo::Heartrate::Series, heartrateStates);
}
::Orvo::Location::Collection const& Slots::Location::samples(Exercised const& exercise) {
    return ORVO_HERON_DECODED(::Orvo::Location::Collection, locationSamples);
}
Optional<::Orvo::Speed::Sensor> const& Slots::Speed::sensor(Exercised const& exercise) {
    // No decode is started here: the answer is what the Sub holds at that moment.
    return ORVO_HERON_SUB(Optional<::Orvo::Speed::Sensor>, speedSensor);
}
Range<Optional<::Orvo::Speed::Sample>> const& Slots::Speed::speed(Exercised const& exercise) {
    return ORVO_HERON_SUB(Range<Optional<::Orvo::Speed::Sample>>, speed);
}
::Orvo::Speed::Collection const& Slots::Speed::samples(Exercised const& exercise) {
    return ORVO_HERON_DECODED(::Orvo::Speed::Collection, speedSamples);
}
Optional<::Orvo::Pace::Sensor> const& Slots::Pace::sensor(Exercised const& exercise) {
    return ORVO_HERON_SUB(Optional<::Orvo::Pace::Sensor>, paceSensor);
}
Range<Optional<::Orvo::Pace::Sample>> const& Slots::Pace::pace(Exercised const& exercise) {
    return ORVO_HERON_SUB(Range<Optional<::Orvo::Pace::Sample>>, pace);
}
::Orvo::Pace::Collection const& Slots::Pace::samples(Exercised const& exercise) {
    return ORVO_HERON_DECODED(::Orvo::Pace::Collection, paceSamples);
}
Optional<::Orvo::Distance::Sample> const& Slots::Distance::distance(Exercised const& exercise) {
    return ORVO_HERON_BOTH(Optional<::Orvo::Distance::Sample>, distance);
}
::Orvo::Distance::Collection const& Slots::Distance::samples(Exercised const& exercise) {
    return ORVO_HERON_DECODED(::Orvo::Distance::Collection, distanceSamples);
}
Range<Optional<unsigned char>> const& Slots::Cadence::cadence(Exercised const& exercise) {
    return ORVO_HERON_SUB(Range<Optional<unsigned char>>, cadence);
}
::Orvo::Cadence::Collection const& Slots::Cadence::samples(Exercised const& exercise) {
    return ORVO_HERON_DECODED(::Orvo::Cadence::Collection, cadenceSamples);
}
::Orvo::Sport::Result const& Slots::Sport::sport(Exercised const& exercise) {
    // A Main yields a default-built result, so the sports of a multisport exercise have to be
    // asked one by one through sports().
    return ORVO_HERON_SUB(::Orvo::Sport::Result, sport);
}
std::vector<::Orvo::Zone::Base*> const& Slots::Zone::zones(Exercised const& exercise) {
    return ORVO_HERON_BOTH(std::vector<::Orvo::Zone::Base*>, zones);
}
::Orvo::Consumption::Sample const& Slots::Consumption::consumption(Exercised const& exercise) {
    return ORVO_HERON_BOTH(::Orvo::Consumption::Sample, consumption);
}
Optional<float> const& Slots::Consumption::fat(Exercised const& exercise) {
    // Answered from the exercise's consumptionFraction, for a Sub and a Main alike.
    return ORVO_HERON_BOTH(Optional<float>, consumptionFraction);
}
::Orvo::Circuit::Collection const& Slots::Circuit::laps(Exercised const& exercise) {
    return ORVO_HERON_DECODED(::Orvo::Circuit::Collection, laps);
}
::Orvo::Circuit::Collection const& Slots::Circuit::autolaps(Exercised const& exercise) {
    return ORVO_HERON_DECODED(::Orvo::Circuit::Collection, autolaps);
}
Optional<unsigned int> const& Slots::Running::index(Exercised const& exercise) {
    return ORVO_HERON_SUB(Optional<unsigned int>, runningValue);
}
Optional<::Orvo::Length::Sample> const& Slots::Running::stride(Exercised const& exercise) {
    return ORVO_HERON_SUB(Optional<::Orvo::Length::Sample>, strideLength);
}
Optional<Duration> const& Slots::Cycling::riding(Exercised const& exercise) {
    return ORVO_HERON_SUB(Optional<Duration>, cyclingDuration);
}
std::vector<::Orvo::Phase::Result*> const& Slots::Phase::phases(Exercised const& exercise) {
    // Decoded: the phase results come with the laps and samples.
    return Answer<std::vector<::Orvo::Phase::Result*>>(
        part(), exercise,
        [this](Sub const& s) -> std::vector<::Orvo::Phase::Result*> const& {
            // Spelled out instead of using ORVO_HERON_DECODED because phases() returns a
            // reference, while that macro dereferences a pointer.
            return part().decoded(s).phases();
        },
        [](Main const&) -> std::vector<::Orvo::Phase::Result*> const& {
            return Empty<std::vector<::Orvo::Phase::Result*>>();
        });
}
Optional<::Orvo::RacePace::Result> const& Slots::RacePace::racepace(Exercised const& exercise) {
    return ORVO_HERON_SUB(Optional<::Orvo::RacePace::Result>, racePace);
}

} // namespace Exercise

namespace User {

// Exercise::Monitor is a virtual base, so its default constructor runs from here when the Recorder
// is the complete object; the list is then empty and each exercise is refused.
Recorder::Recorder() {}
Recorder::~Recorder() {}

Optional<Date> const& Recorder::birthday(Exercise::Exercised const& exercise) {
    // ORVO_HERON_BOTH works in this namespace because it spells its names in full; the other two
    // macros use short names that resolve inside Exercise. These answers need no file download.
    return ORVO_HERON_BOTH(Optional<Date>, birthday);
}
Optional<Gender> const& Recorder::gender(Exercise::Exercised const& exercise) {
    return ORVO_HERON_BOTH(Optional<Gender>, gender);
}
Optional<::Orvo::Weight::Sample> const& Recorder::weight(Exercise::Exercised const& exercise) {
    return ORVO_HERON_BOTH(Optional<::Orvo::Weight::Sample>, weight);
}
Optional<::Orvo::Height::Sample> const& Recorder::height(Exercise::Exercised const& exercise) {
    return ORVO_HERON_BOTH(Optional<::Orvo::Height::Sample>, height);
}
Optional<unsigned int> const& Recorder::hrmax(Exercise::Exercised const& exercise) {
    // This slot and the two below read the plain unsigned figures, whose member names differ from
    // the operations they answer.
    return ORVO_HERON_BOTH(Optional<unsigned int>, hrmaxFigure);
}
Optional<unsigned int> const& Recorder::hrsit(Exercise::Exercised const& exercise) {
    return ORVO_HERON_BOTH(Optional<unsigned int>, hrsitFigure);
}
Optional<unsigned int> const& Recorder::vo2max(Exercise::Exercised const& exercise) {
    return ORVO_HERON_BOTH(Optional<unsigned int>, vo2maxFigure);
}

} // namespace User

} // namespace Heron
} // namespace Orvo

#undef ORVO_HERON_BOTH
#undef ORVO_HERON_SUB
#undef ORVO_HERON_DECODED
