// The text that a value takes in an XML document, shared by the writers
// that build a DOM and those that write bytes.
#pragma once

#include "otransform/metatype.h"

#include <QString>
#include <QVariant>

namespace Transform {

class Types;

// The text without the characters XML 1.0 forbids (lone surrogates and
// control characters other than tab, line feed and carriage return). What
// is left out is logged by count and by `element`, never by content: texts
// may be account data.
QString xmlText(const QString& text, const QString& element);

// The value's text through its type's converter, as XML may hold it; a
// null text when the value is absent. `element` is for the log.
QString xmlValueText(const Types& types, const QVariant& value, Descriptor type,
                     const QString& element);

} // namespace Transform
