// The common header that goes with every web request.
#pragma once

#include "corvid/web/objects/header.h"

#include <QString>

namespace Common {

// A header for the training computer with the given serial and model name:
// the program version, language, locale and time-zone offset of the
// settings, the current login's credentials, and the pending server data,
// which it takes (so each server data travels with exactly one request).
// Watch time and time format stay unset.
Corvid::Object::CorvidParams createCorvidParams(const QString& esn, const QString& wristUnitName);

} // namespace Common
