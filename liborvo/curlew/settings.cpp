// The family's held user settings.
#include "liborvo/curlew/settings.h"

#include <set>

namespace Orvo {
namespace Curlew {

::Orvo::User::Settings HeldSettings(Constants::UserLimits const& limits,
                                    Limited<std::u16string> const& name,
                                    Limited<std::vector<unsigned char>> const& identifier) {
    // Weight and height each start at the minimum of their own limits, so the held values are in
    // range before the user sets them. Name and identifier pass through unchanged.
    return ::Orvo::User::Settings(
        Limited<Date>(Date(), limits.birthday), Optional<Gender>(Male),
        Limited<::Orvo::Weight::Sample>(limits.weight.minimum(), limits.weight),
        Limited<::Orvo::Height::Sample>(limits.height.minimum(), limits.height), name, identifier);
}

::Orvo::User::Settings HeldSettings(Constants::UserLimits const& limits) {
    // This one test decides for all four optional limits: the return at the end also dereferences
    // the activity levels, sitting heart rate and VO2max, so limits that give a maximum heart rate
    // must give those three too.
    if (!limits.maximumHeartrate)
        return ::Orvo::User::Settings(
            Limited<Date>(Date(), limits.birthday), Optional<Gender>(Male),
            Limited<::Orvo::Weight::Sample>(limits.weight.minimum(), limits.weight),
            Limited<::Orvo::Height::Sample>(limits.height.minimum(), limits.height));
    // A set keeps one entry for a level listed twice and does not depend on the order of the
    // limits' list.
    std::set<::Orvo::Activity::Level> levels;
    for (unsigned int level : *limits.activityLevels)
        levels.insert(static_cast<::Orvo::Activity::Level>(level));
    // Low is the held activity level; the set gathered above gives the levels a user may choose
    // from.
    return ::Orvo::User::Settings(
        Limited<Date>(Date(), limits.birthday), Optional<Gender>(Male),
        Limited<::Orvo::Weight::Sample>(limits.weight.minimum(), limits.weight),
        Limited<::Orvo::Height::Sample>(limits.height.minimum(), limits.height),
        Limited<unsigned char>(0, *limits.maximumHeartrate),
        Limited<unsigned char>(0, *limits.sittingHeartrate),
        Limited<unsigned char>(0, *limits.vo2max),
        Enum<::Orvo::Activity::Level>(::Orvo::Activity::Low, levels));
}

} // namespace Curlew
} // namespace Orvo
