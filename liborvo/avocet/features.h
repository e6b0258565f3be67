// The Avocet's own feature classes: those of the Plover over the Avocet's
// exercise part, and the altimeter. Not served yet: each operation refuses
// with Exception::Unsupported<void> and sends nothing.
#pragma once

#include "liborvo/avocet/exercises.h"
#include "liborvo/plover/features.h"

namespace Orvo {
namespace Avocet {

namespace User {
class ORVO_EXPORT Recorder : public ::Orvo::Plover::Refusing::UserRecorder<Exercise::Monitor> {
public:
    Recorder();
    ~Recorder() override;
};
} // namespace User

namespace Sport {
class ORVO_EXPORT Trainer : public ::Orvo::Plover::Refusing::SportTrainer<::Orvo::Gannet::Monitor> {
public:
    Trainer();
    ~Trainer() override;
};
} // namespace Sport

namespace Equipment {
class ORVO_EXPORT Monitor : public ::Orvo::Plover::Refusing::EquipmentMonitor<Exercise::Monitor> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Equipment

namespace Feedback {
class ORVO_EXPORT Recorder
    : public ::Orvo::Plover::Refusing::FeedbackRecorder<Exercise::Monitor> {
public:
    Recorder();
    ~Recorder() override;
};
} // namespace Feedback

namespace Zone {
class ORVO_EXPORT Monitor : public ::Orvo::Plover::Refusing::ZoneMonitor<Exercise::Monitor> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Zone

namespace Running {
class ORVO_EXPORT Monitor : public ::Orvo::Plover::Refusing::RunningMonitor<Exercise::Monitor> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Running

namespace Altitude {
class ORVO_EXPORT Altimeter : public ::Orvo::Plover::Refusing::Altimeter<Exercise::Monitor> {
public:
    Altimeter();
    ~Altimeter() override;
};
} // namespace Altitude

} // namespace Avocet
} // namespace Orvo
