// Orvo::Wren::Monitor and Orvo::Wren::MonitorMk2: the mounted Wren
// heart-rate monitor, built by the creator registered under (link type 0,
// monitor type 5): the first generation below firmware release 26182, the
// second (which keeps the change time of every user setting and writes only
// what changed) from it on. Constructing one sends nothing; every operation
// runs its exchanges in the calling thread. Only the user settings take the
// monitor's Lock themselves; callers hold it around the other operations.
#pragma once

#include "liborvo/clock/watch.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/petrel/message.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/summary/summary.h"
#include "liborvo/user/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/wren/exercise.h"
#include "liborvo/zone/monitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {
namespace Wren {

class ORVO_EXPORT Monitor : public ::Orvo::Gannet::Monitor,
                            public ::Orvo::Exercise::Monitor,
                            public ::Orvo::User::Monitor,
                            public ::Orvo::User::Recorder,
                            public ::Orvo::Heartrate::Monitor,
                            public ::Orvo::Zone::Monitor,
                            public ::Orvo::Summary::Logger,
                            public ::Orvo::Sound::Beeper,
                            public ::Orvo::Logo::Monitor,
                            public ::Orvo::Consumption::Monitor,
                            public ::Orvo::Clock::Watch {
public:
    static constexpr std::uint32_t LinkType = 0;
    static constexpr std::uint32_t MonitorType = 5;
    // The first firmware release of the second generation.
    static constexpr std::uint32_t Mk2Release = 26182;

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

    // Takes any unit: the Wren has no address. Picks the generation by the
    // firmware release.
    static ::Orvo::Gannet::Monitor* create(::Orvo::Gannet::Connection& connection,
                                           ::Orvo::Gannet::Identity const& identity,
                                           Optional<std::vector<unsigned char>> address,
                                           ::Orvo::Gannet::Bytes const& identification);

    // Orvo::Monitor::Abstract. The colours come from the identification's
    // colour code; a code the Wren does not know gives three clear colours.
    ::Orvo::Gannet::Connection& connection() const override;
    long long state() const override;
    std::uint64_t session() const override;
    ::Orvo::Monitor::Info const& info() const override;
    Optional<std::vector<unsigned char>> const& address() const override;
    // Read from the production record on first use, then kept; a failed
    // read throws the connection exception and keeps nothing.
    Optional<std::u16string> const& identifier() const override;

    // Orvo::Gannet::Monitor
    ::Orvo::Gannet::Identity const& identity() const override;

    // Orvo::Exercise::Monitor: one entry per file the unit reported when it
    // was attached; the entries still null are read first. Any failure
    // drops every exercise read so far (callers must not keep them) and
    // throws; the next call reads every file again.
    std::vector<::Orvo::Exercise::Abstract*> const& exercises() override;

    // The per-exercise operations list first, then refuse an exercise that
    // is not one of this monitor's own with
    // Exception::Argument<Exercise::Abstract &>, position 0; the heart-rate
    // series alone checks nothing, since the Wren records none.
    Range<Optional<::Orvo::Heartrate::Sample>> const&
    heartrate(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Heartrate::Collection const&
    samples(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Heartrate::Series const& series(::Orvo::Exercise::Abstract const& exercise) override;
    std::vector<::Orvo::Zone::Base*> const&
    zones(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Consumption::Sample const&
    consumption(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<float> const& fat(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<Date> const& birthday(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<Gender> const& gender(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Weight::Sample> const&
    weight(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Height::Sample> const&
    height(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& hrmax(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& hrsit(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& vo2max(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::User::Monitor, first generation: no change times. A read sends
    // seven reads under the monitor's Lock and sets the fields one after the
    // other, so a value the limits refuse leaves the fields before it
    // changed and throws the connection exception over the refusal. A write
    // refused by the limits sends nothing; otherwise it sends all seven
    // writes under the Lock, and a failure puts the previous settings back
    // (what was sent before it stays on the unit).
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;

    // Orvo::Summary::Logger: the weeks read while none are kept; a week that
    // does not decode throws the connection exception and keeps none. No
    // days.
    std::vector<::Orvo::Summary::Week> const& weeks() override;
    std::vector<::Orvo::Summary::Day> const& days() override;

    // Orvo::Sound::Beeper: the byte at 22.
    void beep(unsigned char sound) override;

    // Orvo::Logo::Monitor: exactly 47 x 16. Only a Logo::Monochrome is
    // taken (else Exception::Argument<Bitmap &> over it, position 0, with
    // the refusal of its size as cause where there is one); a smaller logo
    // fails in its own pixel read. A read always asks the unit.
    void logo(Bitmap const& logo) override;
    Bitmap const& logo() override;
    // The Wren has no lock: every value is refused.
    void lock(Lock lock) override;
    Enum<Lock> const& lock() override;

    // Orvo::Consumption::Monitor: no share from fat.
    // Orvo::Clock::Watch. The unit clock holds 2000-01-01 00:00:00 up to
    // 2099-01-01 23:59:59; a moment outside it is refused with
    // Exception::Argument<DateTime &> before anything is sent. The dual time
    // is a multiple of half an hour within a day either way; a failed write
    // puts the previous offset back. Mode, system, first day and format are
    // kept here only; there are no alarms.
    void mode(Mode mode) override;
    Enum<Mode> const& mode() override;
    void datetime(DateTime const& datetime) override;
    Limited<DateTime> const& datetime() override;
    void dualtime(long long offset) override;
    Limited<long long> const& dualtime() override;
    void system(::Orvo::Clock::System system) override;
    Enum<::Orvo::Clock::System> const& system() override;
    void firstday(DayOfWeek day) override;
    Enum<DayOfWeek> const& firstday() override;
    void format(::Orvo::Clock::Format const& format) override;
    ::Orvo::Clock::Format const& format() override;
    unsigned int alarms() override;
    void alarm(unsigned int index, ::Orvo::Clock::Alarm const& alarm) override;
    ::Orvo::Clock::Alarm const& alarm(unsigned int index) override;

protected:
    // The seven reads of the user settings, in the order the unit is asked.
    struct Read;
    // Sends the writes of the members of `next` that `send` picks, in the
    // unit's order, under the monitor's Lock.
    template <typename Pick>
    void send(::Orvo::User::Settings const& next, ::Orvo::User::Settings const& previous,
              Pick const& pick);

private:
    ::Orvo::Wren::Exercise& own(::Orvo::Exercise::Abstract const& exercise);

    ::Orvo::Gannet::Identity identity_;
    ::Orvo::Monitor::Info info_;
    ::Orvo::Gannet::Connection* connection_;
    mutable Optional<std::u16string> identifier_;
    ::Orvo::Curlew::Exercises exercises_;
    std::vector<::Orvo::Summary::Week> weeks_;
    std::unique_ptr<::Orvo::Logo::Monochrome> logo_;
    ::Orvo::User::Settings settings_;
    Enum<Mode> mode_;
    Enum<::Orvo::Clock::System> system_;
    Enum<DayOfWeek> firstday_;
    ::Orvo::Clock::Format format_;
    Limited<DateTime> datetime_;
    Limited<long long> dualtime_;
    Enum<Lock> lock_;
    // The last values given and read, which refusals refer to.
    struct Given {
        Lock lock = Lock();
        Mode mode = Mode();
        ::Orvo::Clock::System system = ::Orvo::Clock::System();
        DayOfWeek day = DayOfWeek();
        DateTime time, unitTime;
        long long offset = 0, unitOffset = 0;
    } given_;
};

class ORVO_EXPORT MonitorMk2 : public Monitor {
public:
    MonitorMk2(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
               ::Orvo::Petrel::Identification const& identification);
    ~MonitorMk2() override;

    // Orvo::User::Monitor with the unit's change time of each member. A
    // read is the first generation's, each value set with its change time.
    // A write sends only the members that differ from what the monitor
    // held, under the Lock (taken even when nothing differs).
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;

private:
    ::Orvo::User::Settings stamped_;
};

} // namespace Wren
} // namespace Orvo
