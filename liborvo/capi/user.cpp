// The user-settings, weight and height entries of the C interface. The
// settings' own setters check each value against the field's limit or
// allowed set and leave the time of the field's last change alone; what they
// refuse reaches the client as code 4, what this layer refuses before them
// (null arguments, values no field could hold) as code 1.
#include "liborvo/activity/level.h"
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"
#include "liborvo/height/height.h"
#include "liborvo/system/measure.h"
#include "liborvo/user/settings.h"
#include "liborvo/weight/weight.h"

#include <cmath>
#include <limits>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using UserSettings = O::User::Settings;

// A void pointer carries no type, so nothing checks this cast. The handle must be the address of
// the Settings object itself, as OrvoCopyUser returns it.
UserSettings const* UserSettingsAt(const void* handle) {
    return static_cast<UserSettings const*>(handle);
}
UserSettings* UserSettingsAt(void* handle) {
    return static_cast<UserSettings*>(handle);
}

// Runs one of the settings' setters: its refusal leaves the field as it was.
template <typename Change>
bool ChangeUserSetting(Change change) noexcept {
    // The function is noexcept, so an exception that got past this try would end the process.
    // Whatever is thrown inside the change, of whatever type, comes back to the client as
    // OutOfRange.
    try {
        change();
        return true;
    } catch (...) {
        return Cap::Fail(Cap::OutOfRange, false);
    }
}

// No weight is negative or more than a number.
bool UsableWeightValue(double value) {
    // isfinite turns away NaN and both infinities, which the comparison alone would not do for
    // positive infinity. Zero passes.
    return std::isfinite(value) && value >= 0.0;
}

// Held as a double so that it compares directly with the converted heights. A double represents
// every 32-bit integer exactly, so the bound itself is not rounded.
constexpr double UserLargestUnit = std::numeric_limits<unsigned int>::max();

// Whole inches of a metric height (truncated after the conversion's half
// unit), or false when they do not fit.
bool ImperialOfCentimeters(double centimeters, O::Height::Imperial& out) {
    // 180 cm is about 70.87 inches, 71.37 with the half unit, and is cut to 71.
    double const inches = std::trunc(O::Height::Centimeters2Inches(centimeters));
    // The range test has to come before the cast, because converting a double that does not fit to
    // unsigned int is undefined. It is written as a negated "in range" so that NaN, which fails
    // both comparisons, is refused too.
    if (!(inches >= 0.0 && inches <= UserLargestUnit))
        return false;
    out = O::Height::Imperial(static_cast<unsigned int>(inches));
    return true;
}

// The counterpart for heights given in inches, with the same range test before the cast. On false,
// out keeps what it held.
bool MetricOfInches(double inches, O::Height::Metric& out) {
    double const centimeters = std::trunc(O::Height::Inches2Centimeters(inches));
    if (!(centimeters >= 0.0 && centimeters <= UserLargestUnit))
        return false;
    out = O::Height::Metric(static_cast<unsigned int>(centimeters));
    return true;
}

// The larger unit after the carry, when it fits 32 bits.
bool CarryFits(unsigned int small, unsigned int large, unsigned int radix) {
    // Widening before the addition keeps the sum from wrapping, which would make an oversized
    // height look small. With radix 100, 250 cm and 1 m give 1 + 2 = 3 and fit; 100 cm and
    // 4294967295 m give 4294967296 and do not.
    return static_cast<unsigned long long>(large) + small / radix <= UserLargestUnit;
}

O::Weight::Sample const* WeightAt(const void* handle) {
    return static_cast<O::Weight::Sample const*>(handle);
}
O::Weight::Sample* WeightAt(void* handle) {
    return static_cast<O::Weight::Sample*>(handle);
}
O::Height::Sample const* HeightAt(const void* handle) {
    return static_cast<O::Height::Sample const*>(handle);
}
O::Height::Sample* HeightAt(void* handle) {
    return static_cast<O::Height::Sample*>(handle);
}

} // namespace

// Null asks for default settings rather than being an error. The client owns the result and gives
// it back through OrvoDeleteUser; a null result means that the allocation or the copy threw.
void* OrvoCopyUser(const void* settings) {
    try {
        return settings ? new UserSettings(*UserSettingsAt(settings)) : new UserSettings();
    } catch (...) {
        return nullptr;
    }
}

// Null is accepted, since deleting a null pointer does nothing.
void OrvoDeleteUser(void* settings) {
    delete UserSettingsAt(settings);
}

// Each use defines one getter. It hands out the address of what the settings' accessor refers to,
// not a copy, so the client must not delete it or use it after the settings are gone. On refusal
// the output pointer is left unwritten.
#define ORVO_CAPI_USER_FIELD(Word, field)                                                          \
    bool OrvoGetUser##Word(const void* settings, const void** timestamped) {                       \
        if (!settings || !timestamped)                                                             \
            return Cap::Fail(Cap::NullOrRefused, false);                                           \
        *timestamped = &UserSettingsAt(settings)->field();                                         \
        return true;                                                                               \
    }

// Entry word, settings field.
ORVO_CAPI_USER_FIELD(ActivityLevel, activity)
ORVO_CAPI_USER_FIELD(VO2Max, vo2max)
ORVO_CAPI_USER_FIELD(HrSit, hrsit)
ORVO_CAPI_USER_FIELD(HrMax, hrmax)
ORVO_CAPI_USER_FIELD(Height, height)
ORVO_CAPI_USER_FIELD(Weight, weight)
ORVO_CAPI_USER_FIELD(Gender, gender)
ORVO_CAPI_USER_FIELD(Birthday, birthday)

bool OrvoSetUserActivityLevel(void* settings, unsigned char level) {
    // The range is checked before the number becomes an enum value: 0 to 3 go on to the settings,
    // 4 and above stop here. The type is unsigned, so there is no lower bound to test.
    if (!settings || level > 3)
        return Cap::Fail(Cap::NullOrRefused, false);
    // Capturing by reference is sound because ChangeUserSetting runs the lambda before it returns
    // and does not keep it.
    return ChangeUserSetting(
        [&] { UserSettingsAt(settings)->activity(static_cast<O::Activity::Level>(level)); });
}

// 0 is no fitness index at all, whatever the field's limit says.
bool OrvoSetUserVO2Max(void* settings, unsigned char vo2max) {
    if (!settings || vo2max == 0)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ChangeUserSetting([&] { UserSettingsAt(settings)->vo2max(vo2max); });
}

bool OrvoSetUserHrSit(void* settings, unsigned char bpm) {
    // The pulse itself is not looked at here. Whether a number is acceptable is left to the
    // settings' setter, whose refusal arrives as OutOfRange.
    if (!settings)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ChangeUserSetting([&] { UserSettingsAt(settings)->hrsit(bpm); });
}

bool OrvoSetUserHrMax(void* settings, unsigned char bpm) {
    if (!settings)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ChangeUserSetting([&] { UserSettingsAt(settings)->hrmax(bpm); });
}

bool OrvoSetUserHeight(void* settings, unsigned int centimeters) {
    if (!settings)
        return Cap::Fail(Cap::NullOrRefused, false);
    // A height sample carries both units, so the inches are worked out first. If they do not fit,
    // the function returns before the settings are touched.
    O::Height::Imperial imperial;
    if (!ImperialOfCentimeters(centimeters, imperial))
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Height::Sample const height(O::Height::Metric(centimeters), imperial);
    return ChangeUserSetting([&] { UserSettingsAt(settings)->height(height); });
}

// The one-value sample takes pounds, so the value is taken as pounds.
bool OrvoSetUserWeight(void* settings, double pounds) {
    if (!settings || !UsableWeightValue(pounds))
        return Cap::Fail(Cap::NullOrRefused, false);
    // The sample is built inside the lambda, so an exception from its constructor is caught and
    // reported in the same way as one from the setter.
    return ChangeUserSetting([&] { UserSettingsAt(settings)->weight(O::Weight::Sample(pounds)); });
}

bool OrvoSetUserGender(void* settings, unsigned char gender) {
    if (!settings)
        return Cap::Fail(Cap::NullOrRefused, false);
    // Settings of a model that keeps no gender have none to change.
    if (!UserSettingsAt(settings)->gender().value().valid())
        return Cap::Fail(Cap::WrongKind, false);
    // 0 selects Male and every other number Female, so 2 or 255 is not refused but stored as
    // Female.
    return ChangeUserSetting(
        [&] { UserSettingsAt(settings)->gender(gender != 0 ? O::Female : O::Male); });
}

bool OrvoSetUserBirthday(void* settings, const OrvoDate* birthday) {
    if (!settings || !birthday)
        return Cap::Fail(Cap::NullOrRefused, false);
    // Declared outside the try so that the lambda below can use it. A date that cannot be built is
    // reported as NullOrRefused, while one that can be built but that the settings refuse is
    // reported as OutOfRange.
    O::Date date;
    try {
        date = O::Date(birthday->year, birthday->month, birthday->day);
    } catch (...) {
        return Cap::Fail(Cap::NullOrRefused, false);
    }
    return ChangeUserSetting([&] { UserSettingsAt(settings)->birthday(date); });
}

// The client owns the new sample and releases it with OrvoDeleteWeight. Null means that it could
// not be created.
void* OrvoCreateWeight(void) {
    try {
        return new O::Weight::Sample();
    } catch (...) {
        return nullptr;
    }
}

void OrvoDeleteWeight(void* weight) {
    delete WeightAt(weight);
}

bool OrvoGetWeightKilograms(const void* weight, double* kilograms) {
    if (!weight || !kilograms)
        return Cap::Fail(Cap::NullOrRefused, false);
    *kilograms = WeightAt(weight)->kilograms();
    return true;
}

bool OrvoGetWeightPounds(const void* weight, double* pounds) {
    if (!weight || !pounds)
        return Cap::Fail(Cap::NullOrRefused, false);
    *pounds = WeightAt(weight)->pounds();
    return true;
}

// The later setter recomputes the unit given first: the sample ends with
// the conversion's round trip, not the value itself.
bool OrvoSetWeightKilograms(void* weight, const double* kilograms) {
    // The order of the tests matters: the value is read through the pointer only once both
    // pointers are known not to be null.
    if (!weight || !kilograms || !UsableWeightValue(*kilograms))
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        // The changes are made on a copy and assigned at the end, so an exception from either
        // setter leaves the client's sample as it was.
        O::Weight::Sample changed(*WeightAt(weight));
        changed.kilograms(*kilograms);
        // For 70 kg this sets about 154.3 pounds, and the kilograms are then worked out again from
        // that figure. Swapping the two calls would change which unit is kept as given.
        changed.pounds(O::Weight::Kilograms2Pounds(*kilograms));
        *WeightAt(weight) = changed;
        return true;
    } catch (...) {
        // CurrentCode is called inside the handler, while the exception is still the current one.
        // The user setters above differ: they report OutOfRange for whatever was thrown.
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

bool OrvoSetWeightPounds(void* weight, const double* pounds) {
    if (!weight || !pounds || !UsableWeightValue(*pounds))
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        O::Weight::Sample changed(*WeightAt(weight));
        changed.pounds(*pounds);
        // The mirror of the kilogram entry: here the kilograms are set last, so the pounds are the
        // unit that goes through the round trip.
        changed.kilograms(O::Weight::Pounds2Kilograms(*pounds));
        *WeightAt(weight) = changed;
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

void* OrvoCreateHeight(void) {
    try {
        return new O::Height::Sample();
    } catch (...) {
        return nullptr;
    }
}

void OrvoDeleteHeight(void* height) {
    delete HeightAt(height);
}

bool OrvoGetHeightMetric(const void* height, OrvoHeightMetric* metric) {
    if (!height || !metric)
        return Cap::Fail(Cap::NullOrRefused, false);
    // Both outputs are parts of one height, to be added together: 180 cm is held as 1 m and 80 cm,
    // not as 1.8 m beside 180 cm.
    O::Height::Metric const& held = HeightAt(height)->metric();
    metric->centimeters = held.centimeters();
    metric->meters = held.meters();
    return true;
}

bool OrvoGetHeightImperial(const void* height, OrvoHeightImperial* imperial) {
    if (!height || !imperial)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Height::Imperial const& held = HeightAt(height)->imperial();
    imperial->inches = held.inches();
    imperial->feet = held.feet();
    return true;
}

// A height whose metres would wrap round after the carry, or whose inches
// do not fit, is refused rather than stored as another height.
bool OrvoSetHeightMetric(void* height, const OrvoHeightMetric* metric) {
    // Centimetres of 100 or more are allowed as long as the metres can take the carry. The null
    // tests come first because CarryFits reads through the pointer.
    if (!height || !metric || !CarryFits(metric->centimeters, metric->meters, 100))
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Height::Metric const made(metric->centimeters, metric->meters);
    O::Height::Imperial imperial;
    // As a double the height is its total in centimetres, so 1 m 80 cm is passed on as 180.
    if (!ImperialOfCentimeters(static_cast<double>(made), imperial))
        return Cap::Fail(Cap::NullOrRefused, false);
    // Writing starts only after both units have been worked out, so a refused height leaves the
    // sample unchanged.
    HeightAt(height)->metric(made);
    HeightAt(height)->imperial(imperial);
    return true;
}

bool OrvoSetHeightImperial(void* height, const OrvoHeightImperial* imperial) {
    // The radix is 12 here: 30 inches and 5 feet carry to 5 + 2 = 7 feet, with 6 inches left.
    if (!height || !imperial || !CarryFits(imperial->inches, imperial->feet, 12))
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Height::Imperial const made(imperial->inches, imperial->feet);
    O::Height::Metric metric;
    // 5 ft 11 in is 71 inches, or 180.34 cm, and is stored as 180 whole centimetres.
    if (!MetricOfInches(static_cast<double>(made), metric))
        return Cap::Fail(Cap::NullOrRefused, false);
    HeightAt(height)->imperial(made);
    HeightAt(height)->metric(metric);
    return true;
}

// Works on the client's structure alone, without a sample. The sum is made in double, so large
// metres cannot wrap and centimetres above 99 need no carry: 1 m and 250 cm give 350.
bool OrvoHeightMetric2Centimeters(const OrvoHeightMetric* metric, double* centimeters) {
    if (!metric || !centimeters)
        return Cap::Fail(Cap::NullOrRefused, false);
    *centimeters = static_cast<double>(metric->meters) * 100.0 + metric->centimeters;
    return true;
}

// The same sum for feet and inches: 5 ft 11 in gives 5 * 12 + 11 = 71.
bool OrvoHeightImperial2Inches(const OrvoHeightImperial* imperial, double* inches) {
    if (!imperial || !inches)
        return Cap::Fail(Cap::NullOrRefused, false);
    *inches = static_cast<double>(imperial->feet) * 12.0 + imperial->inches;
    return true;
}

#undef ORVO_CAPI_USER_FIELD
