// Orvo::Pipit::Monitor: the mounted Pipit activity monitor of the Curlew
// family. The link builds it through the creator registered under (link
// type 0, monitor type 0) for any release. Constructing it sends nothing;
// every operation runs its exchanges in the calling thread, and callers
// hold the monitor's Lock around them (it takes none itself).
#pragma once

#include "liborvo/activity/activity.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/curlew/production.h"
#include "liborvo/curlew/settings.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/petrel/message.h"
#include "liborvo/pipit/exercise.h"
#include "liborvo/production/monitor.h"
#include "liborvo/user/monitor.h"
#include "liborvo/zone/monitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {
namespace Pipit {

class ORVO_EXPORT Monitor : public ::Orvo::Gannet::Monitor,
                            public ::Orvo::Logo::Monitor,
                            public ::Orvo::User::Monitor,
                            public ::Orvo::Activity::Recorder,
                            public ::Orvo::Exercise::Monitor,
                            public ::Orvo::Distance::Odometer,
                            public ::Orvo::Zone::Monitor,
                            public ::Orvo::Consumption::Monitor,
                            public ::Orvo::Production::Monitor {
public:
    static constexpr std::uint32_t LinkType = 0;
    static constexpr std::uint32_t MonitorType = 0;

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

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
    Optional<std::u16string> const& identifier() const override;

    // Orvo::Gannet::Monitor
    ::Orvo::Gannet::Identity const& identity() const override;

    // Orvo::Logo::Monitor: as the Linnet's, the written logo followed by a
    // debug exchange whose failure is ignored.
    void logo(Bitmap const& logo) override;
    Bitmap const& logo() override;
    void lock(Lock lock) override;
    Enum<Lock> const& lock() override;

    // Orvo::User::Monitor: birthday, gender, weight in whole pounds and
    // height only.
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;

    // Orvo::Activity::Recorder: the days read once while the unit reports
    // any; a failure keeps none. The Pipit's store is never reset: `reset`
    // sends nothing and keeps the records.
    std::vector<::Orvo::Activity::Record> const& records() override;
    unsigned int steps(::Orvo::Exercise::Abstract const& exercise) override;
    void reset(unsigned char value) override;

    // Orvo::Exercise::Monitor and the per-exercise operations, which list
    // first and refuse an exercise not of this monitor's own with
    // Exception::Argument<Exercise::Abstract &>, position 0; the distance
    // samples alone check nothing.
    std::vector<::Orvo::Exercise::Abstract*> const& exercises() override;
    Optional<::Orvo::Distance::Sample> const&
    distance(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Distance::Collection const&
    samples(::Orvo::Exercise::Abstract const& exercise) override;
    std::vector<::Orvo::Zone::Base*> const&
    zones(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Consumption::Sample const&
    consumption(::Orvo::Exercise::Abstract const& exercise) override;
    // Always empty: the Pipit records no fat share.
    Optional<float> const& fat(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::Production::Monitor: read once, then kept.
    ::Orvo::Production::Data const& data() override;

private:
    ::Orvo::Pipit::Exercise& own(::Orvo::Exercise::Abstract const& exercise);

    ::Orvo::Gannet::Identity identity_;
    ::Orvo::Monitor::Info info_;
    ::Orvo::Gannet::Connection* connection_;
    ::Orvo::Curlew::Exercises exercises_;
    mutable ::Orvo::Curlew::Production::Keeper production_;
    std::vector<::Orvo::Activity::Record> records_;
    std::unique_ptr<::Orvo::Logo::Monochrome> logo_;
    ::Orvo::User::Settings settings_;
    ::Orvo::Curlew::ReadSettings read_;
    Enum<Lock> lock_;
    Lock refused_;
};

} // namespace Pipit
} // namespace Orvo
