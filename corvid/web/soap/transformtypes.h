// The process's one type model: every message, web object, list and value
// type registered with the mapping library, built on first use and kept
// until the process ends.
#pragma once

#include "otransform/configuration.h"
#include "otransform/types.h"

#include <QString>

namespace Common {

// The model, built by the first call that succeeds; every later call
// returns the same pointer. Null when the mapping library rejected the
// configuration: the message is logged at level 1, nothing is kept, and the
// next call builds again.
const Transform::Types* getTransformTypes();

namespace TransformTypes {

// What one attempt registered: classes, list types, value types with a
// converter, and Qt meta-types registered alone.
struct Counts {
    int classes = 0;
    int lists = 0;
    int values = 0;
    int metaTypes = 0;
};

// Test seams. The hook runs after every registration, just before the
// configuration is built; what it registers stays its own. The log writer
// takes the level and the text of each log line (none set: traces are
// dropped and the level-1 line goes to Qt's warning output).
void setBeforeBuild(void (*hook)(Transform::Configuration& configuration, const Counts& counts));
void setLogWriter(void (*writer)(int level, const QString& text));

} // namespace TransformTypes

} // namespace Common
