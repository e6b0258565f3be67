// The user's physical settings between the training computer and the web
// service: the conversions both ways, the merge that writes the newer side
// to the device, and the defaults a reset device gets.
#pragma once

#include "corvid/ground/corvidglobals.h"
#include "corvid/web/objects/usertype.h"

#include "liborvo/user/settings.h"

#include <QDateTime>
#include <QString>

#include <set>

class HRMLocal;

namespace Orvo {
namespace User {
class Monitor;
}
} // namespace Orvo

namespace Common {

// The device's settings with each value the device supports replaced by
// the web user's, pulled inside the device's limits (the largest value is
// the maximum less one) with a logged note. A weight, height, heart rate or
// VO2max of 0 or less, which no person has, is one nobody set: the device
// keeps its own, as for a value left out. A value the device refuses keeps
// the device's value; nothing is thrown.
Orvo::User::Settings userSettingsFromWeb(const Orvo::User::Settings& device,
                                         const Corvid::Object::UserType& web, const QString& model);

// The web user to save from the device's settings, in the given unit
// system (0 metric, else imperial); language and last change stay empty.
Corvid::Object::UserType userTypeFromSettings(const Orvo::User::Settings& settings,
                                              const QString& model, int unitSystem);

// The name with whitespace simplified and every character outside
// `allowedChars` removed; a space in the set allows the space.
QString filterUserName(const QString& name, const QString& allowedChars);
// A unit's set of name characters as the text `filterUserName` takes.
QString allowedNameChars(const std::set<char16_t>& set);

// What a unit shows of a text the service gave it, `set` being the
// characters the unit shows: the text itself when it holds no other, else
// the text without them (white space the unit lacks as a space, where it
// has one), the spaces around a character left out joined to one and none
// left at the text's start or end, with a level-1 note naming the text
// (`what`, such as "Event name", whose last word names the kind of text),
// the characters left out and the text left. The unit refuses a text with
// a character outside its set, which would fail the sync on every run over
// a few characters.
QString showableText(const QString& what, const QString& text, const std::set<char16_t>& set);

// Copies `settings` value by value into the device's settings and writes
// them, unless the device's last change is newer than `time` (or the device
// keeps no change time) and `force` is not set. A refused value or a failed
// write sets *state and *message. True when the device holds what it should
// (nothing needed writing, or the write went through).
bool writeUserSettings(HRMLocal* hrmLocal, Orvo::User::Monitor* device,
                       const Orvo::User::Settings& settings, const QDateTime& time, int* state,
                       QString* message, int linkType, bool force);

// The settings a reset device gets: its own (the activity monitor's with
// the fixed defaults), or empty settings without a device.
Orvo::User::Settings defaultUserSettings(const QString& model, Orvo::User::Monitor* device);
// 115 cm, 40 kg, born 2004-01-01, an all-zero identifier and no name, each
// where the settings support it.
Orvo::User::Settings activityMonitorUserDefaults(const Orvo::User::Settings& settings);

} // namespace Common
