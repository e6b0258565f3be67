// The Finch rider settings over the addressed settings bytes, the birthday
// and the weight commands, under the full guard.
#include "liborvo/finch/user.h"

#include "liborvo/constants/constants.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/restore.h"

#include <memory>

namespace Orvo {
namespace Finch {
namespace Feature {

namespace {

// Where the unit keeps each setting: the stamped read and the write.
constexpr std::uint16_t HeightRead = 51, HeightWrite = 52;
constexpr std::uint16_t GenderRead = 58, GenderWrite = 59;
// The write code does not follow the read code here as it does for the other pairs, so it cannot
// be derived by adding one.
constexpr std::uint16_t MaximumRead = 53, MaximumWrite = 40;
constexpr std::uint16_t SeatedRead = 54, SeatedWrite = 55;

::Orvo::User::Settings UserDefaults() {
    ::Orvo::Constants::UserLimits const& limits = ::Orvo::Constants::Finch::User();
    // Stands as the stamp of all six values until a read brings the unit's own. Until then a write
    // is compared with these defaults, so a value equal to its default is not sent.
    DateTime const never;
    return ::Orvo::User::Settings(
        Timestamped<Limited<Date>>(Limited<Date>(Date(), limits.birthday), never),
        Timestamped<Optional<Gender>>(Optional<Gender>(Male), never),
        Timestamped<Limited<::Orvo::Weight::Sample>>(
            Limited<::Orvo::Weight::Sample>(limits.weight.minimum(), limits.weight), never),
        Timestamped<Limited<::Orvo::Height::Sample>>(
            Limited<::Orvo::Height::Sample>(limits.height.minimum(), limits.height), never),
        Timestamped<Limited<unsigned char>>(
            Limited<unsigned char>(limits.maximumHeartrate->minimum(), *limits.maximumHeartrate),
            never),
        Timestamped<Limited<unsigned char>>(
            Limited<unsigned char>(limits.sittingHeartrate->minimum(), *limits.sittingHeartrate),
            never));
}

// Joins the two metric parts again: 1 m 75 gives 175. The imperial part plays no role.
unsigned int Centimeters(::Orvo::Height::Sample const& height) {
    return height.metric().meters() * 100 + height.metric().centimeters();
}

} // namespace

UserSettings::UserSettings() : cache_(UserDefaults()) {}

UserSettings::~UserSettings() {}

::Orvo::User::Settings const& UserSettings::settings() {
    // Decoding and storing run inside the guard as well as the exchange, so a value refused by the
    // cache reaches the caller as a connection exception with the refusal as its cause.
    Guarded([this] {
        // Each reply is built on its command, and both are locals of this function, so they
        // outlive the exchange and the decoding below.
        TimestampedByte::Read::Command height(HeightRead, 0);
        TimestampedByte::Read::Reply heightReply(height);
        Weight::Read::Command weight;
        Weight::Read::Reply weightReply(weight);
        Birthday::Read::Command birthday;
        Birthday::Read::Reply birthdayReply(birthday);
        TimestampedByte::Read::Command gender(GenderRead, 0);
        TimestampedByte::Read::Reply genderReply(gender);
        TimestampedByte::Read::Command maximum(MaximumRead, 0);
        TimestampedByte::Read::Reply maximumReply(maximum);
        TimestampedByte::Read::Command seated(SeatedRead, 0);
        TimestampedByte::Read::Reply seatedReply(seated);
        // The order of the pairs is the order of the records on the wire, which the tests compare.
        Run(*this, Items{{height, heightReply}, {weight, weightReply}, {birthday, birthdayReply},
                  {gender, genderReply}, {maximum, maximumReply}, {seated, seatedReply}});
        // All six replies are checked before the cache is touched, so an unanswered read changes
        // nothing. From here on each setter takes effect at once, and a refusal leaves the earlier
        // ones in place.
        Answered(heightReply, weightReply, birthdayReply, genderReply, maximumReply, seatedReply);

        // What the unit holds goes in as kept copies: a refusal of it is the
        // cause of the connection exception and must still refer to it.
        unsigned int const centimeters = heightReply.value();
        // The conversion adds the half inch that rounds.
        auto const inches = static_cast<unsigned int>(
            ::Orvo::Height::Centimeters2Inches(static_cast<double>(centimeters)));
        // Both forms are stored although the unit holds only centimeters: 180 gives 1 m 80 and 71
        // inches.
        cache_.height(Detail::Keep(::Orvo::Height::Sample(::Orvo::Height::Metric(centimeters),
                                                          ::Orvo::Height::Imperial(inches))),
                      heightReply.timestamp());
        cache_.weight(Detail::Keep(::Orvo::Weight::Sample(weightReply.weight())),
                      weightReply.timestamp());
        // A date that does not decode, such as one of month 13, throws here, after the height and
        // weight were stored and before the gender and heart rates.
        cache_.birthday(Detail::Keep(birthdayReply.date()), birthdayReply.timestamp());
        // Any nonzero byte counts as Female, so the byte itself is never stored and needs no kept
        // copy.
        cache_.gender(genderReply.value() != 0 ? Female : Male, genderReply.timestamp());
        cache_.hrmax(Detail::Keep(maximumReply.value()), maximumReply.timestamp());
        cache_.hrsit(Detail::Keep(seatedReply.value()), seatedReply.timestamp());
    });
    // The caller gets a reference to the cache, which later reads and writes change; settings to
    // be edited must be copied first.
    return cache_;
}

void UserSettings::settings(::Orvo::User::Settings const& settings) {
    // The new settings are already in the cache when the function below runs, and the old ones
    // arrive as the argument. An exception leaving it brings the old ones back, so everything that
    // can fail must stay inside.
    Replace(cache_, settings, [this](::Orvo::User::Settings const& previous) {
        ::Orvo::User::Settings const& next = cache_;
        Items items;
        // Only values are compared, here and below; a different timestamp alone sends nothing.
        if (next.birthday().value().value() != previous.birthday().value().value())
            Add<Birthday::Write::Command>(items, next.birthday().value().value());
        // The enumerator goes out as the byte itself, and the read takes zero as Male, so the
        // numbers of the enumeration are part of the protocol.
        Gender const gender = next.gender().value().value();
        if (gender != previous.gender().value().value())
            Add<Byte::Write::Command>(items, GenderWrite, static_cast<std::uint8_t>(gender),
                                      GenderRead);
        // One byte carries the height, which leaves room for 255 cm. The inches are not sent; the
        // next read derives them again.
        if (next.height().value().value() != previous.height().value().value())
            Add<Byte::Write::Command>(
                items, HeightWrite,
                static_cast<std::uint8_t>(Centimeters(next.height().value().value()) & 0xFF),
                HeightRead);
        // The unit keeps whole pounds: 154.9 is held as 154, while the cache shows 154.9 until the
        // next read.
        if (next.weight().value().value() != previous.weight().value().value())
            Add<Weight::Write::Command>(items, next.weight().value().value().pounds());
        // The last argument is the read code that travels behind the written byte in the same
        // record.
        if (next.hrmax().value().value() != previous.hrmax().value().value())
            Add<Byte::Write::Command>(items, MaximumWrite, next.hrmax().value().value(),
                                      MaximumRead);
        if (next.hrsit().value().value() != previous.hrsit().value().value())
            Add<Byte::Write::Command>(items, SeatedWrite, next.hrsit().value().value(),
                                      SeatedRead);
        // Also run when nothing differs: the exchange then takes place without records.
        Run(*this, items);
        // A write the unit marks failed is not done, though its reply of the
        // code alone passes every length check.
        Answered(items);
    });
}

} // namespace Feature
} // namespace Finch
} // namespace Orvo
