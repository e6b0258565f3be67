// The held user settings.
#include "liborvo/user/held.h"

#include <set>

namespace Orvo {
namespace User {

// Reads just the birthday, weight and height limits. Heart-rate limits are not looked at even if
// they are set, and the name and identifier are handed on with the values and limits the caller
// gave them.
Settings HeldSettings(Constants::UserLimits const& limits, Limited<std::u16string> const& name,
                      Limited<std::vector<unsigned char>> const& identifier) {
    return Settings(Limited<Date>(Date(), limits.birthday), Optional<Gender>(Male),
                    Limited<::Orvo::Weight::Sample>(limits.weight.minimum(), limits.weight),
                    Limited<::Orvo::Height::Sample>(limits.height.minimum(), limits.height), name,
                    identifier);
}

Settings HeldSettings(Constants::UserLimits const& limits) {
    // The maximum heart rate decides for the whole group: once it is set, the seated rate, VO2max
    // and activity levels are dereferenced below without a check, so limits must name all four or
    // leave this one out.
    if (!limits.maximumHeartrate)
        return Settings(
            Limited<Date>(Date(), limits.birthday), Optional<Gender>(Male),
            Limited<::Orvo::Weight::Sample>(limits.weight.minimum(), limits.weight),
            Limited<::Orvo::Height::Sample>(limits.height.minimum(), limits.height));
    // The numbers are cast to levels unchecked, and repeats collapse in the set.
    std::set<::Orvo::Activity::Level> levels;
    for (unsigned int level : *limits.activityLevels)
        levels.insert(static_cast<::Orvo::Activity::Level>(level));
    return Settings(
        Limited<Date>(Date(), limits.birthday), Optional<Gender>(Male),
        Limited<::Orvo::Weight::Sample>(limits.weight.minimum(), limits.weight),
        Limited<::Orvo::Height::Sample>(limits.height.minimum(), limits.height),
        Limited<unsigned char>(0, *limits.maximumHeartrate),
        Limited<unsigned char>(0, *limits.sittingHeartrate),
        Limited<unsigned char>(0, *limits.vo2max),
        Enum<::Orvo::Activity::Level>(::Orvo::Activity::Low, levels));
}

} // namespace User
} // namespace Orvo
