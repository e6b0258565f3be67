// The Finch product settings over the addressed settings bytes and the
// autolap commands, under the full guard.
#include "liborvo/finch/product.h"

#include "liborvo/constants/constants.h"
#include "liborvo/finch/commands.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/restore.h"

#include <memory>

namespace Orvo {
namespace Finch {
namespace Feature {

namespace {

using ::Orvo::Product::Autolap;
using ::Orvo::Product::Face;
using ::Orvo::Product::Settings;

// Codes of the addressed byte commands. The face mode and the autolap state have only a read code
// here, because their writes are built from Byte::Write::FaceMode and Byte::Write::AutolapState,
// which are given no code.
constexpr std::uint16_t FaceRead = 149;
constexpr std::uint16_t VolumeRead = 145, VolumeWrite = 146;
constexpr std::uint16_t AutolapRead = 121;
constexpr std::uint16_t UnitsRead = 47, UnitsWrite = 48;

Settings const& Defaults() {
    // Built once on the first call and never deleted, so the reference stays usable even while
    // other static objects are being destroyed.
    static Settings const* const defaults = [] {
        DateTime const never;
        // The allowed lap distance, carried inside the default Autolap. Copies of that lap keep
        // the range, which is how it comes to apply to values read from the unit.
        Limit<::Orvo::Distance::Sample> const distance(::Orvo::Distance::Sample(0.1),
                                                       ::Orvo::Distance::Sample(99.91));
        return new Settings(
            Timestamped<Enum<Settings::Units>>(
                Enum<Settings::Units>(Settings::Metric, {Settings::Imperial, Settings::Metric}),
                never),
            Timestamped<Limited<unsigned int>>(Limited<unsigned int>(0u, Limit<unsigned int>(0, 4)),
                                               never),
            Timestamped<Optional<Face>>(
                Optional<Face>(Face(Enum<Face::Mode>(Face::ShowDate, {Face::ShowDate, Face::ShowLogo}))),
                never),
            Timestamped<Optional<Autolap>>(
                Optional<Autolap>(Autolap(Enum<Autolap::State>(Autolap::Off, {Autolap::On, Autolap::Off}),
                                          Limited<::Orvo::Distance::Sample>(distance))),
                never));
    }();
    return *defaults;
}

template <typename T>
bool Differ(Optional<T> const& a, Optional<T> const& b) {
    // One side set and the other not counts as a difference. After this test both are set or both
    // are empty, so checking a alone is enough before value() is taken of either.
    if (a.valid() != b.valid())
        return true;
    return a.valid() && a.value() != b.value();
}

} // namespace

// Starting from the defaults gives the cache a face and a lap with their choices and ranges, which
// the first read copies and fills in.
ProductSettings::ProductSettings() : cache_(Defaults()) {}

ProductSettings::~ProductSettings() {}

Settings const& ProductSettings::settings() {
    Guarded([this] {
        TimestampedByte::Read::Command face(FaceRead, 0);
        TimestampedByte::Read::Reply faceReply(face);
        TimestampedByte::Read::Command volume(VolumeRead, 0);
        TimestampedByte::Read::Reply volumeReply(volume);
        TimestampedByte::Read::Command autolap(AutolapRead, 0);
        TimestampedByte::Read::Reply autolapReply(autolap);
        ::Orvo::Finch::Autolap::Read::Command distance;
        ::Orvo::Finch::Autolap::Read::Reply distanceReply(distance);
        TimestampedByte::Read::Command units(UnitsRead, 0);
        TimestampedByte::Read::Reply unitsReply(units);
        // All five reads travel in one run. The commands and replies are locals of this lambda and
        // have to outlive it, as the items refer to them.
        Run(*this, Items{{face, faceReply}, {volume, volumeReply}, {autolap, autolapReply},
                  {distance, distanceReply}, {units, unitsReply}});
        // Checked together before the first change to cache_, so one missing answer leaves the
        // whole cache as it was.
        Answered(faceReply, volumeReply, autolapReply, distanceReply, unitsReply);

        // What the unit holds is handed over as kept copies, so that a
        // refusal caught as the cause of the connection exception still
        // refers to it.
        Face shown = cache_.face().value().value();
        // The mode is set on a copy that has the allowed modes from the cache. If it is refused,
        // the cached face is still the old one, and volume, units and lap have not been touched
        // yet.
        shown.mode(Detail::Keep(static_cast<Face::Mode>(faceReply.faceMode())));
        cache_.face(shown, faceReply.timestamp());
        cache_.volume(Detail::Keep(static_cast<unsigned int>(volumeReply.value())),
                      volumeReply.timestamp());
        // Any value but 0 means imperial. It is decoded before the lap because the lap distance
        // below depends on it.
        bool const imperial = unitsReply.value() != 0;
        cache_.units(imperial ? Settings::Imperial : Settings::Metric, unitsReply.timestamp());
        Autolap lap = cache_.autolap().value().value();
        lap.state(autolapReply.value() != 0 ? Autolap::On : Autolap::Off);
        ::Orvo::Distance::Sample every(distanceReply.kilometers());
        // On an imperial unit the distance is set again from the miles reading, so that it does
        // not go through a conversion from kilometres.
        if (imperial)
            every.miles(distanceReply.miles());
        lap.distance(Detail::Keep(every));
        // State and distance have a stamp each on the unit but share one in the cache, and the
        // later one wins: a state changed on 1 March and a distance changed on 5 March give 5
        // March.
        DateTime const changed = distanceReply.timestamp() > autolapReply.timestamp()
                                     ? distanceReply.timestamp()
                                     : autolapReply.timestamp();
        cache_.autolap(lap, changed);
    });
    return cache_;
}

void ProductSettings::settings(Settings const& settings) {
    // While this callback runs, cache_ already holds the new settings and previous the old ones,
    // so the commands take their values from cache_.
    Replace(cache_, settings, [this](Settings const& previous) {
        Items items;
        if (Differ(cache_.face().value(), previous.face().value()))
            Add<Byte::Write::Command>(items,
                                      Byte::Write::FaceMode{cache_.face().value().value().mode().value()});
        // Only the values are compared, not their timestamps: the same volume under a newer stamp
        // sends nothing.
        if (cache_.volume().value().value() != previous.volume().value().value())
            Add<Byte::Write::Command>(
                items, VolumeWrite,
                static_cast<std::uint8_t>(cache_.volume().value().value() & 0xFF), VolumeRead);
        // State and distance are compared as one lap, so a change in either of them sends both
        // writes.
        if (Differ(cache_.autolap().value(), previous.autolap().value())) {
            Autolap const& lap = cache_.autolap().value().value();
            Add<Byte::Write::Command>(items, Byte::Write::AutolapState{lap.state().value()});
            Add<::Orvo::Finch::Autolap::Write::Command>(items, lap.distance().value());
        }
        Enum<Settings::Units> const& units = cache_.units().value();
        // Units without a set of choices are passed over, even if their value differs from the
        // previous one.
        if (!units.variations().empty() && units.value() != previous.units().value().value())
            Add<Byte::Write::Command>(items, UnitsWrite,
                                      static_cast<std::uint8_t>(units.value()));
        // The writes collected above go out in one run, in the order face, volume, lap state, lap
        // distance, units.
        Run(*this, items);
        // A write the unit marks failed is not done, though its reply of the
        // code alone passes every length check.
        Answered(items);
    });
}

} // namespace Feature
} // namespace Finch
} // namespace Orvo
