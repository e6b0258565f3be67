// The Avocet's own features, none served yet.
#include "liborvo/avocet/features.h"

namespace Orvo {
namespace Avocet {

User::Recorder::Recorder() {}
User::Recorder::~Recorder() {}
Sport::Trainer::Trainer() {}
Sport::Trainer::~Trainer() {}
Equipment::Monitor::Monitor() {}
Equipment::Monitor::~Monitor() {}
Feedback::Recorder::Recorder() {}
Feedback::Recorder::~Recorder() {}
Zone::Monitor::Monitor() {}
Zone::Monitor::~Monitor() {}
Running::Monitor::Monitor() {}
Running::Monitor::~Monitor() {}
Altitude::Altimeter::Altimeter() {}
Altitude::Altimeter::~Altimeter() {}

} // namespace Avocet
} // namespace Orvo
