// Orvo::Avocet::Monitor: the Plover's later variant with a barometric
// altimeter, built by the Plover's creator for firmware release 71204 and
// later (liborvo/plover/monitor.h). It is the Plover's composite over the
// Avocet's exercise part and records, with the Avocet's own recorders, sport
// trainer and equipment, the Plover's product settings and scheduler, and
// the altimeter besides. It reports itself as a Plover; its class and its
// release tell it apart. Constructing it sends nothing.
#pragma once

#include "liborvo/avocet/exercises.h"
#include "liborvo/avocet/features.h"
#include "liborvo/plover/monitor.h"

namespace Orvo {
namespace Avocet {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract,
                            public virtual ::Orvo::Gannet::Monitor,
                            public virtual Exercise::Monitor,
                            public ::Orvo::Egret::User::Monitor,
                            public User::Recorder,
                            public Sport::Trainer,
                            public ::Orvo::Egret::Sound::Beeper,
                            public Equipment::Monitor,
                            public ::Orvo::Egret::Clock::Watch,
                            public ::Orvo::Egret::Logo::Monitor,
                            public ::Orvo::Plover::Product::Monitor,
                            public ::Orvo::Egret::Memory::Eeprom,
                            public ::Orvo::Plover::Exercise::Scheduler,
                            public ::Orvo::Egret::Calendar::Monitor,
                            public ::Orvo::Egret::Aptrix::Tester,
                            public Feedback::Recorder,
                            public Zone::Monitor,
                            public Running::Monitor,
                            public Altitude::Altimeter,
                            public ::Orvo::Plover::Mounted {
public:
    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;
};

} // namespace Avocet
} // namespace Orvo
