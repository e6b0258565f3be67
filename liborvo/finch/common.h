// What the models after the Finch share beyond their messages: the user
// settings and product settings with their typed templates, the sensor
// addresses, the 64 x 30 logo and the fitness-test results. Each model's
// feature class holds its own cache and calls these on its link's monitor.
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/product/monitor.h"
#include "liborvo/user/settings.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {
namespace Finch {
namespace Common {

// ---- user settings

// The limits and starting values: every field at its limit's minimum (the
// birthday 1970-01-01, gender male, activity 0), no change times.
ORVO_EXPORT ::Orvo::User::Settings const& UserTemplate();
// Reads the eight settings in one exchange into `cache`, each with the
// unit's change time. A value the cache refuses leaves as a connection
// exception over the refusal, the fields before it already stored.
ORVO_EXPORT void ReadUser(::Orvo::Gannet::Monitor& monitor, ::Orvo::User::Settings& cache);
// Assigns `given` to `cache` (a refusal leaves before anything is sent),
// then, under the monitor's lock, sends what differs from the cache before
// (every field when `everything`), always the activity level, and then the
// VO2max in a second exchange. Either failure puts the cache back.
ORVO_EXPORT void WriteUser(::Orvo::Gannet::Monitor& monitor, ::Orvo::User::Settings& cache,
                           ::Orvo::User::Settings const& given, bool everything);

// ---- product settings

// The menu languages at the index the unit stores, and the index that
// stands for a byte beyond them and for a language not among them.
struct Languages {
    std::vector<std::u16string> codes;
    std::size_t fallback;
};

// Face mode 0 of {0, 3, 6}, key lock type 0 of {0, 1} in state 1, button
// sound off, units 0 of {0, 1}, no language of `languages`; no change times.
ORVO_EXPORT ::Orvo::Product::Settings ProductTemplate(Languages const& languages);
// The three sensors of kinds 1, 32 and 16 with no address (3 or 4 bytes
// accepted) and state -1 of {-1, 1}.
ORVO_EXPORT ::Orvo::Product::Monitor::Sensors SensorTemplate();
// Refreshes face, buttons, language, units and key lock from the unit; any
// failure puts the cache back.
ORVO_EXPORT void ReadProduct(::Orvo::Gannet::Monitor& monitor, ::Orvo::Product::Settings& cache,
                             Languages const& languages);
// Assigns `given`, then under the monitor's lock reads the five bytes and
// writes those that differ from them, in a second exchange that is sent
// even when empty. Either failure puts the cache back.
ORVO_EXPORT void WriteProduct(::Orvo::Gannet::Monitor& monitor, ::Orvo::Product::Settings& cache,
                              ::Orvo::Product::Settings const& given, Languages const& languages);
// Whether the unit reports the third sensor (kind 16) with the others, or
// keeps it always on without an address of its own.
enum class ThirdSensor { Reported, AlwaysOn };
// Sets each address the unit reports that is not all zeros on its kind and
// enables it; with ThirdSensor::AlwaysOn the third address is not read and
// the kind-16 sensor is enabled after every read, keeping its address. A
// reply the message layer refuses passes as it is.
ORVO_EXPORT void ReadSensors(::Orvo::Gannet::Monitor& monitor,
                             ::Orvo::Product::Monitor::Sensors& sensors,
                             ThirdSensor third = ThirdSensor::Reported);

// ---- logo

// `logo` as a Logo::Monochrome, or Exception::Argument<Bitmap &> on it.
ORVO_EXPORT ::Orvo::Logo::Monochrome const& Monochrome(Bitmap const& logo);
// Sends `picture` (which is `logo`); a refusal of the picture leaves as
// Exception::Argument<Bitmap &> on `logo` over it.
ORVO_EXPORT void SendLogo(::Orvo::Gannet::Monitor& monitor, Bitmap const& logo,
                          ::Orvo::Logo::Monochrome const& picture);
// Reads the logo into `cache`, which is empty from the moment the reply has
// come until it decodes; a reply that does not decode leaves as a
// connection exception.
ORVO_EXPORT ::Orvo::Logo::Monochrome const& ReadLogo(
    ::Orvo::Gannet::Monitor& monitor, std::unique_ptr<::Orvo::Logo::Monochrome>& cache);

// ---- fitness tests

// Replaces `tests` with the unit's results; a failed exchange leaves them,
// a count beyond the results received leaves as a connection exception.
ORVO_EXPORT void FetchTests(::Orvo::Gannet::Monitor& monitor,
                            std::vector<::Orvo::Aptrix::Test>& tests);

} // namespace Common
} // namespace Finch
} // namespace Orvo
