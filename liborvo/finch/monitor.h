// Orvo::Finch::Monitor: the mounted Finch cycling computer. The link builds
// it through the creator registered under (link type 1, monitor type 6) and
// the application reaches its features by casting to their capability
// interfaces. Constructing it sends nothing; every operation runs its
// exchanges in the calling thread.
#pragma once

#include "liborvo/clock/watch.h"
#include "liborvo/finch/exercise/exercise.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/finch/equipment.h"
#include "liborvo/finch/logo.h"
#include "liborvo/finch/product.h"
#include "liborvo/finch/reminder.h"
#include "liborvo/finch/samples.h"
#include "liborvo/finch/user.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/monitor/description.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/petrel/message.h"
#include "liborvo/usage/monitor.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Orvo {
namespace Finch {

class ORVO_EXPORT Monitor : public Feature::UserSettings,
                            public Feature::UserRecords,
                            public Feature::Beeper,
                            public Feature::Logo,
                            public ::Orvo::Exercise::Monitor,
                            public ::Orvo::Clock::Watch,
                            public Feature::Focus,
                            public ::Orvo::Usage::Monitor,
                            public Feature::Consumption,
                            public Feature::Speed,
                            public Feature::Pace,
                            public Feature::Circuit,
                            public Feature::Heartrate,
                            public Feature::Distance,
                            public Feature::Cadence,
                            public Feature::Altitude,
                            public Feature::Temperature,
                            public Feature::Power,
                            public Equipment::Monitor,
                            public Feature::Reminder,
                            public Feature::ProductSettings {
public:
    static constexpr std::uint32_t LinkType = 1;
    static constexpr std::uint32_t MonitorType = 6;

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            Optional<std::vector<unsigned char>> const& address,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

    // None for a unit without an address.
    static ::Orvo::Gannet::Monitor* create(::Orvo::Gannet::Connection& connection,
                                           ::Orvo::Gannet::Identity const& identity,
                                           Optional<std::vector<unsigned char>> address,
                                           ::Orvo::Gannet::Bytes const& identification);

    // Orvo::Monitor::Abstract
    ::Orvo::Gannet::Connection& connection() const override;
    long long state() const override;
    std::uint64_t session() const override;
    ::Orvo::Monitor::Info const& info() const override;
    Optional<std::vector<unsigned char>> const& address() const override;
    // Read from the unit's production record on first use; a failed read
    // throws the connection exception and leaves it unknown.
    Optional<std::u16string> const& identifier() const override;

    // Orvo::Gannet::Monitor
    ::Orvo::Gannet::Identity const& identity() const override;

    // Orvo::Clock::Watch: the unit keeps only its clock and the 12/24-hour
    // system; mode, second time, first day and format stay in the monitor,
    // and there are no alarms.
    void mode(Mode mode) override;
    Enum<Mode> const& mode() override;
    // A moment outside the clock's limit is refused before it is sent.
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

    // Orvo::Usage::Monitor: the Finch keeps no usage record. It sends nothing
    // and throws Exception::Unsupported<void>, since there is no record to
    // refer to.
    ::Orvo::Usage::Counters const& counters() override;

    // Orvo::Product::Monitor: the Finch reports its sensors with its
    // equipment profiles, so this collection is empty, and shared by every
    // Finch.
    Sensors const& sensors() override;

    // Orvo::Equipment::Monitor: the label of the bike an exercise of this
    // monitor was recorded with; empty when its header names none.
    Optional<std::u16string> const& equipment(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::Exercise::Monitor: one entry per file the unit reported when it
    // was attached; the headers of entries still null are read first, under
    // the monitor's Lock. A failed header read leaves its entry null, keeps
    // the exercises already built and throws the connection exception.
    std::vector<::Orvo::Exercise::Abstract*> const& exercises() override;
    // Appends the whole file of `exercise` to `output`: its size in one
    // transaction, then every chunk in a second, under the monitor's Lock.
    // A size that one exchange cannot carry is refused with an
    // Orvo::Connection::Exception before any chunk is asked for.
    void download(::Orvo::Finch::Exercise const& exercise, std::vector<unsigned char>& output);

    // `exercise` as one of this monitor's own, after listing; any other
    // throws Exception::Argument<Exercise::Abstract &> at position 0.
    ::Orvo::Finch::Exercise& own(::Orvo::Exercise::Abstract const& exercise);
    // What `get` gives of one of this monitor's exercises, once its file
    // has been downloaded and decoded; a decoding that finds the file
    // corrupted leaves as an Orvo::Connection::Exception over that finding,
    // and the next call downloads again.
    template <typename T>
    T const& decoded(::Orvo::Exercise::Abstract const& exercise,
                     T const* (::Orvo::Finch::Exercise::*get)() const noexcept) {
        ::Orvo::Finch::Exercise& mine = own(exercise);
        if (!(mine.*get)())
            decode(mine);
        return *(mine.*get)();
    }

private:
    // Runs one transaction. The link guard turns message-layer and system
    // failures into connection exceptions; what the caller decodes later
    // passes as it is.
    void exchange(::Orvo::Gannet::Request& request, ::Orvo::Gannet::Response& response) const;
    void run(::Orvo::Gannet::Transaction& transaction) const;
    // The full guard: also every other library exception of `operation`
    // becomes an Orvo::Connection::Exception over it.
    template <typename Operation>
    auto guarded(Operation const& operation) const -> decltype(operation());

    ::Orvo::Gannet::Identity identity_;
    ::Orvo::Monitor::Info info_;
    mutable Optional<std::u16string> identifier_;
    ::Orvo::Gannet::Connection* connection_;
    Optional<std::vector<unsigned char>> address_;

    Enum<Mode> mode_;
    Limited<DateTime> datetime_;
    Limited<long long> dualtime_;
    Enum<::Orvo::Clock::System> system_;
    Enum<DayOfWeek> firstday_;
    ::Orvo::Clock::Format format_;

    // Downloads and decodes the whole file of `exercise`.
    void decode(::Orvo::Finch::Exercise& exercise);

    std::vector<::Orvo::Exercise::Abstract*> exercises_;
};

} // namespace Finch
} // namespace Orvo
