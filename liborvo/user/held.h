// The user settings a training computer's monitor holds between reads:
// built within a model's limits, and filled field by field from a user
// record read, whose layout and units the model's reply decides (it answers
// birthday(), gender(), weight() in pounds, height() in centimetres and,
// where kept, hrmax(), hrsit(), vo2max() and activity()).
#pragma once

#include "liborvo/constants/constants.h"
#include "liborvo/height/height.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/system/measure.h"
#include "liborvo/user/settings.h"
#include "liborvo/weight/weight.h"

namespace Orvo {
namespace User {

// Each field at its first allowed value (the birthday at the default date),
// no change times; a model whose limits name no heart-rate fields holds the
// person's four alone.
ORVO_EXPORT Settings HeldSettings(Constants::UserLimits const& limits);
// The person's four the same way, with the user name and the identifier of
// a model that keeps them.
ORVO_EXPORT Settings HeldSettings(Constants::UserLimits const& limits,
                                  Limited<std::u16string> const& name,
                                  Limited<std::vector<unsigned char>> const& identifier);

// The values of the last user read, kept so that a refusal of one of them
// refers to a value that outlives the exception.
struct ReadSettings {
    Date birthday;
    Gender gender = Male;
    ::Orvo::Weight::Sample weight;
    ::Orvo::Height::Sample height;
    unsigned char hrmax = 0, hrsit = 0, vo2max = 0;
    ::Orvo::Activity::Level activity = ::Orvo::Activity::Low;
};

// Sets the person's fields one after the other from `reply` (birthday,
// gender, weight, height), so a value the limits refuse leaves the fields
// before it changed.
template <typename Reply>
void AssignPerson(Reply const& reply, ReadSettings& read, Settings& settings) {
    read.birthday = reply.birthday();
    settings.birthday(read.birthday);
    read.gender = static_cast<Gender>(reply.gender());
    settings.gender(read.gender);
    read.weight = ::Orvo::Weight::Sample(reply.weight());
    settings.weight(read.weight);
    double const centimeters = reply.height();
    read.height =
        ::Orvo::Height::Sample(::Orvo::Height::Metric(static_cast<unsigned int>(centimeters)),
                               ::Orvo::Height::Imperial(static_cast<unsigned int>(
                                   ::Orvo::Height::Centimeters2Inches(centimeters))));
    settings.height(read.height);
}

// The person's fields, then the maximum and seated heart rate, VO2max and
// the activity level, the same way.
template <typename Reply>
void Assign(Reply const& reply, ReadSettings& read, Settings& settings) {
    AssignPerson(reply, read, settings);
    read.hrmax = reply.hrmax();
    settings.hrmax(read.hrmax);
    read.hrsit = reply.hrsit();
    settings.hrsit(read.hrsit);
    read.vo2max = reply.vo2max();
    settings.vo2max(read.vo2max);
    read.activity = static_cast<::Orvo::Activity::Level>(reply.activity());
    settings.activity(read.activity);
}

} // namespace User
} // namespace Orvo
