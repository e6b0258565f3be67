// Orvo::Linnet::Monitor: the mounted Linnet heart-rate monitor of the Curlew
// family. The link builds it through the creator registered under (link
// type 0, monitor type 1) and the application reaches its features by
// casting to their capability interfaces. Constructing it sends nothing;
// every operation runs its exchanges in the calling thread, and callers
// hold the monitor's Lock around them (it takes none itself).
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/curlew/production.h"
#include "liborvo/curlew/settings.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/linnet/exercise.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/petrel/message.h"
#include "liborvo/production/monitor.h"
#include "liborvo/usage/monitor.h"
#include "liborvo/user/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {
namespace Linnet {

class ORVO_EXPORT Monitor : public ::Orvo::Gannet::Monitor,
                            public ::Orvo::Exercise::Monitor,
                            public ::Orvo::Heartrate::Monitor,
                            public ::Orvo::Consumption::Monitor,
                            public ::Orvo::Zone::Monitor,
                            public ::Orvo::Aptrix::Tester,
                            public ::Orvo::Logo::Monitor,
                            public ::Orvo::User::Monitor,
                            public ::Orvo::User::Recorder,
                            public ::Orvo::Usage::Monitor,
                            public ::Orvo::Production::Monitor {
public:
    static constexpr std::uint32_t LinkType = 0;
    static constexpr std::uint32_t MonitorType = 1;

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

    // Takes any unit: the Linnet has no address.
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
    // Read from the unit's production record on first use, then kept; a
    // failed read throws the connection exception and keeps nothing.
    Optional<std::u16string> const& identifier() const override;

    // Orvo::Gannet::Monitor
    ::Orvo::Gannet::Identity const& identity() const override;

    // Orvo::Exercise::Monitor: one entry per file the unit reported when it
    // was attached; the records of entries still null are read first. A
    // failed read leaves its entry null, keeps the exercises already built
    // and throws.
    std::vector<::Orvo::Exercise::Abstract*> const& exercises() override;

    // The per-exercise operations list first, then refuse an exercise that
    // is not one of this monitor's own with
    // Exception::Argument<Exercise::Abstract &>, position 0; the heart-rate
    // series alone checks nothing, since the Linnet records none.
    Range<Optional<::Orvo::Heartrate::Sample>> const&
    heartrate(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Heartrate::Collection const&
    samples(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Heartrate::Series const& series(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Consumption::Sample const&
    consumption(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<float> const& fat(::Orvo::Exercise::Abstract const& exercise) override;
    std::vector<::Orvo::Zone::Base*> const&
    zones(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<Date> const& birthday(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<Gender> const& gender(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Weight::Sample> const&
    weight(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Height::Sample> const&
    height(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& hrmax(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& hrsit(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& vo2max(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::Aptrix::Tester: read once while the unit reports any; a failed
    // read, or a record that forms no date or time, throws the connection
    // exception and keeps none.
    std::vector<::Orvo::Aptrix::Test> const& tests() override;

    // Orvo::Logo::Monitor: 47 x 16 at most. Only a Logo::Monochrome is
    // taken (else Exception::Argument<Bitmap &> over it, position 0, with
    // the refusal of the logo's size as cause where there is one); a written
    // logo is followed by a debug exchange whose failure is ignored. A read
    // always asks the unit and gives the whole 16-row field.
    void logo(Bitmap const& logo) override;
    Bitmap const& logo() override;
    // The Linnet has no lock: every value is refused.
    void lock(Lock lock) override;
    Enum<Lock> const& lock() override;

    // Orvo::User::Monitor: within the Linnet's limits, without change times.
    // A read sets the fields one after the other, so a value the limits
    // refuse leaves the fields before it changed, and throws the connection
    // exception over the refusal. A write refused by the limits sends
    // nothing; a failed write puts the settings back.
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;

    // Orvo::Usage::Monitor: asks the unit on every call; what it answers is
    // not read.
    ::Orvo::Usage::Counters const& counters() override;

    // Orvo::Production::Monitor: read once, then kept.
    ::Orvo::Production::Data const& data() override;

private:
    ::Orvo::Linnet::Exercise& own(::Orvo::Exercise::Abstract const& exercise);

    ::Orvo::Gannet::Identity identity_;
    ::Orvo::Monitor::Info info_;
    ::Orvo::Gannet::Connection* connection_;
    ::Orvo::Curlew::Exercises exercises_;
    mutable ::Orvo::Curlew::Production::Keeper production_;
    std::vector<::Orvo::Aptrix::Test> tests_;
    std::unique_ptr<::Orvo::Logo::Monochrome> logo_;
    Enum<Lock> lock_;
    // The last lock value refused, which the refusal refers to.
    Lock refused_;
    ::Orvo::User::Settings settings_;
    ::Orvo::Curlew::ReadSettings read_;
    std::unique_ptr<::Orvo::Usage::Counters> counters_;
};

} // namespace Linnet
} // namespace Orvo
