// The Egret feature classes that the composite is built from besides its
// exercise part and recorders, one per capability interface, each joined to
// the link's monitor part by virtual inheritance (the equipment also to the
// exercise part): the user and product settings, the clock and alarm, the
// calendar, the power save, the beeper, the raw memory, the logo, the
// fitness tests, the sport profiles and the bikes.
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calendar/monitor.h"
#include "liborvo/clock/watch.h"
#include "liborvo/egret/exercises.h"
#include "liborvo/egret/sporttrainer.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/finch/bikes.h"
#include "liborvo/finch/common.h"
#include "liborvo/finch/features.h"
#include "liborvo/finch/scheduler.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heron/programs.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/memory/memory.h"
#include "liborvo/powersave/monitor.h"
#include "liborvo/product/monitor.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/user/monitor.h"

#include <memory>
#include <vector>

namespace Orvo {
namespace Egret {

namespace User {
// The wearer's settings within the Egret's limits, with their change times.
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::User::Monitor {
public:
    Monitor();
    ~Monitor() override;
    // Sends the settings that differ from the cache (all of them until the
    // cache has come from the unit or from a write), always the activity
    // level and then, in a second exchange, the VO2max; the cache is put
    // back when either exchange fails.
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;

    // The Egret's limits and starting values, with no change times.
    static ::Orvo::User::Settings const& Prototype();

private:
    ::Orvo::User::Settings settings_;
    // Whether the cache holds what the unit holds.
    bool filled_;
};
} // namespace User

namespace Sport {
// The Egret's four sport profiles, all of them the unit's own
// (liborvo/egret/sporttrainer.h): its records are 256 bytes long, and a
// profile's GPS choice is the record's, the unit's own choice among them.
class ORVO_EXPORT Trainer : public Fixed {
public:
    static constexpr unsigned int Profiles = 4;

    Trainer();
    ~Trainer() override;

protected:
    std::unique_ptr<Read::Record> record(Read::Command const& command) const override;
    Enum<::Orvo::Sport::Sensor::State> gps() const override;
    ::Orvo::Sport::Sensor::State gps(::Orvo::Sport::Sensor::State read,
                                     unsigned int sport) const override;
};
} // namespace Sport

namespace Sound {
// One beep: the sound is sent as it is.
class ORVO_EXPORT Beeper : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Sound::Beeper {
public:
    Beeper();
    ~Beeper() override;
    void beep(unsigned char sound) override;
};
} // namespace Sound

namespace Equipment {
// The bike record and its commands are the family's (liborvo/finch/bikes.h).
using ::Orvo::Finch::BikeRecord::CadenceSensor;
using ::Orvo::Finch::BikeRecord::SpeedSensor;
namespace Read = ::Orvo::Finch::BikeRecord::Read;
namespace Write = ::Orvo::Finch::BikeRecord::Write;

// The Egret's two bikes, one record each in the unit, and the bike an
// exercise was recorded with.
class ORVO_EXPORT Monitor : public ::Orvo::Finch::BikeRecord::Feature<Exercise::Monitor, &Exercise::Sub::bikeName> {
public:
    static constexpr unsigned int Bikes = 2;

    Monitor();
    ~Monitor() override;
};
} // namespace Equipment

namespace Clock {
// The second time from -24 h to +24 h, both included; a first-day or format
// write whose read fails keeps the new value, only a failed write puts the
// previous one back.
class ORVO_EXPORT Watch : public ::Orvo::Finch::Common::Watch {
public:
    Watch();
    ~Watch() override;
};
} // namespace Clock

namespace Logo {
// The 64 x 30 start-up logo and the unit's lock against changing it (0
// unlocked, 1 locked).
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Logo::Monitor {
public:
    static constexpr Lock Unlocked = static_cast<Lock>(0);
    static constexpr Lock Locked = static_cast<Lock>(1);

    Monitor();
    ~Monitor() override;
    // Only a Logo::Monochrome, and only to an unlocked unit: otherwise
    // Exception::Argument<Bitmap &> on `logo`. Discards the logo read before.
    void logo(::Orvo::Bitmap const& logo) override;
    // Valid until the next read or write of the logo.
    ::Orvo::Bitmap const& logo() override;
    // Locked locks; any other value unlocks.
    void lock(Lock lock) override;
    // One of two values that live as long as the process.
    Enum<Lock> const& lock() override;

private:
    std::unique_ptr<::Orvo::Logo::Monochrome> logo_;
};
} // namespace Logo

namespace Product {
// Face mode, key lock type, menu language, button sound and units, each a
// settings byte with its change time, and the sensors the unit has learned.
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Product::Monitor {
public:
    Monitor();
    ~Monitor() override;
    // Reads the five bytes under the monitor's lock and writes only those
    // that differ from the new settings; the cache is put back when either
    // exchange fails.
    void settings(::Orvo::Product::Settings const& settings) override;
    ::Orvo::Product::Settings const& settings() override;
    // Kinds 1, 32 and 16. A sensor once learned stays enabled with its
    // address for the life of the monitor.
    Sensors const& sensors() override;

    static ::Orvo::Product::Settings const& Prototype();
    // The menu languages, at the index the unit stores.
    static std::vector<std::u16string> const& Languages();
    // The same with the index that stands for a language beyond them; the
    // Plover's product settings use them too.
    static ::Orvo::Finch::Common::Languages const& Menu();

private:
    ::Orvo::Product::Settings settings_;
    Sensors sensors_;
};
} // namespace Product

namespace Memory {
// The 64 KiB the 16-bit address of the memory commands reaches, read in
// chunks of 110 bytes and written in chunks of 63, all of one request in one
// exchange.
class ORVO_EXPORT Eeprom : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Memory::Eeprom {
public:
    Eeprom();
    ~Eeprom() override;
    // A failed read leaves `bytes` as it was.
    void read(unsigned int address, std::vector<unsigned char>& bytes) override;
    void write(unsigned int address, std::vector<unsigned char> const& bytes) override;
};
} // namespace Memory

namespace Exercise {
// The training programs as the Heron keeps them (liborvo/heron/programs.h),
// with the Egret's record of sport 0 read beside the limits. Each operation
// only signals the monitor's lock to the service before it sends; the
// callers hold the lock around it.
class ORVO_EXPORT Scheduler : public ::Orvo::Heron::Exercise::Scheduler {
public:
    Scheduler();
    ~Scheduler() override;

    // The setup an unread slot holds: the Heron's (the family's limits, no
    // program).
    static ::Orvo::Exercise::Setup const& Default();

protected:
    // The maximum heart rate (53) and the units (47), with the record of
    // sport 0 beside them.
    void limits(std::uint8_t& maximum, bool& imperial) override;
};
} // namespace Exercise

namespace Calendar {
// The one event; a record counts as holding it unless all 19 bytes are zero.
class ORVO_EXPORT Monitor : public ::Orvo::Finch::Common::Events {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Calendar

namespace Aptrix {
// The fitness tests the wearer ran, in the unit's order.
class ORVO_EXPORT Tester : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Aptrix::Tester {
public:
    Tester();
    ~Tester() override;
    std::vector<::Orvo::Aptrix::Test> const& tests() override;

private:
    std::vector<::Orvo::Aptrix::Test> tests_;
};
} // namespace Aptrix

namespace PowerSave {
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor,
                            public ::Orvo::PowerSave::Monitor {
public:
    Monitor();
    ~Monitor() override;
    // The cache takes the new schedule once the unit has; a failed write
    // leaves it as it was.
    void settings(::Orvo::PowerSave::Settings const& settings) override;
    ::Orvo::PowerSave::Settings const& settings() override;

private:
    ::Orvo::PowerSave::Settings settings_;
};
} // namespace PowerSave

} // namespace Egret
} // namespace Orvo
