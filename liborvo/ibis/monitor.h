// Orvo::Ibis::Monitor: the mounted Ibis school activity monitor. The link
// builds it through the creator registered under (link type 0, monitor type
// 8). Constructing it sends nothing; every operation runs its exchanges in
// the calling thread. The listing of the exercise files, the reading of
// the day summaries, the program read and write and the erase of the
// activity history take the monitor's Lock themselves; for the others the
// callers hold it.
//
// Reads refresh the values the monitor keeps and return them; writes keep
// the given values, send only what changed, and put the previous values
// back when the exchange fails. The exercise files are listed from their
// headers once; their bodies (the MET samples) are downloaded together the
// first time any is asked for; the day summaries and activity records are
// built once from the unit's day results and the files. All of that is kept
// until a new birthday or gender, a new program start or an erase of the
// history makes the monitor forget it. Exercises and zones a caller still
// holds then stay alive until the monitor goes.
#pragma once

#include "liborvo/activity/activity.h"
#include "liborvo/clock/format.h"
#include "liborvo/clock/watch.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/curlew/settings.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/ibis/exercise.h"
#include "liborvo/memory/memory.h"
#include "liborvo/met/met.h"
#include "liborvo/petrel/message.h"
#include "liborvo/product/monitor.h"
#include "liborvo/product/settings.h"
#include "liborvo/summary/summary.h"
#include "liborvo/user/monitor.h"
#include "liborvo/zone/monitor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {
namespace Ibis {

namespace File {
class Reply;
}

// The user and the product capabilities both read their settings through a
// `settings()` of their own type: each is answered through an operation of
// its own name.
namespace Features {
class ORVO_EXPORT UserData : public ::Orvo::User::Monitor {
public:
    void settings(::Orvo::User::Settings const& settings) override { writeUser(settings); }
    ::Orvo::User::Settings const& settings() override { return readUser(); }

protected:
    virtual void writeUser(::Orvo::User::Settings const& settings) = 0;
    virtual ::Orvo::User::Settings const& readUser() = 0;
};

class ORVO_EXPORT ProductData : public ::Orvo::Product::Monitor {
public:
    void settings(::Orvo::Product::Settings const& settings) override { writeProduct(settings); }
    ::Orvo::Product::Settings const& settings() override { return readProduct(); }

protected:
    virtual void writeProduct(::Orvo::Product::Settings const& settings) = 0;
    virtual ::Orvo::Product::Settings const& readProduct() = 0;
};
} // namespace Features

class ORVO_EXPORT Monitor : public ::Orvo::Gannet::Monitor,
                            public Features::UserData,
                            public ::Orvo::Met::Monitor,
                            public ::Orvo::Exercise::Monitor,
                            public ::Orvo::Summary::Logger,
                            public ::Orvo::Zone::Monitor,
                            public ::Orvo::Consumption::Monitor,
                            public ::Orvo::Activity::Recorder,
                            public ::Orvo::Activity::Trainer,
                            public Features::ProductData,
                            public ::Orvo::Clock::Watch,
                            public ::Orvo::Memory::Auditor {
public:
    static constexpr std::uint32_t LinkType = 0;
    static constexpr std::uint32_t MonitorType = 8;
    // Memory use counts this many bytes as full.
    static constexpr std::uint32_t Capacity = 64200;

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

    static ::Orvo::Gannet::Monitor* create(::Orvo::Gannet::Connection& connection,
                                           ::Orvo::Gannet::Identity const& identity,
                                           Optional<std::vector<unsigned char>> address,
                                           ::Orvo::Gannet::Bytes const& identification);

    // The defaults the monitor starts from.
    static ::Orvo::User::Settings HeldUser();
    static ::Orvo::Product::Settings HeldProduct();
    static ::Orvo::Activity::Program HeldProgram();

    // Orvo::Monitor::Abstract. The identifier is read from the production
    // record once; the Ibis reports no device address.
    ::Orvo::Gannet::Connection& connection() const override;
    long long state() const override;
    std::uint64_t session() const override;
    ::Orvo::Monitor::Info const& info() const override;
    Optional<std::vector<unsigned char>> const& address() const override;
    Optional<std::u16string> const& identifier() const override;

    // Orvo::Gannet::Monitor
    ::Orvo::Gannet::Identity const& identity() const override;

    // Orvo::User::Monitor: the person, the name and the identifier in one
    // transaction each way. A write sends only the changed parts (a name
    // whose capitals equal the held one is not sent) and, after a new
    // birthday or gender, forgets what was read of the activity store.
    void writeUser(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& readUser() override;

    // Orvo::Met::Monitor: the first call downloads the body of every
    // listed file; an exercise not listed here is refused with
    // Exception::Argument<Exercise::Abstract &>, position 0. A file at
    // midnight gives its first value to the file before it (the unit
    // records that interval there), and a day's first file gains a marker
    // at midnight when its own markers begin later.
    std::vector<::Orvo::Met::Sample> const&
    samples(::Orvo::Exercise::Abstract const& exercise) override;
    unsigned int count(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::Exercise::Monitor: the headers of every stored file, read once
    // under the monitor's Lock, in ascending start; a later file with the
    // start of an earlier one is left out. A failed listing keeps nothing,
    // so the next call lists again.
    std::vector<::Orvo::Exercise::Abstract*> const& exercises() override;

    // Orvo::Summary::Logger: no weekly summaries. The days are the unit's
    // own day results (a date sent twice summed into one day), joined by
    // the days that only exercise files cover; built once under the Lock.
    std::vector<::Orvo::Summary::Week> const& weeks() override;
    std::vector<::Orvo::Summary::Day> const& days() override;

    // Orvo::Zone::Monitor: no zones per exercise.
    std::vector<::Orvo::Zone::Base*> const&
    zones(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::Consumption::Monitor: no energy and no fat share per exercise;
    // the fat share of an exercise not listed is refused as the samples are.
    ::Orvo::Consumption::Sample const&
    consumption(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<float> const& fat(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::Activity::Recorder: one record per day, with the MET samples
    // and markers of the day's files, the gaps between the files filled
    // with zero values. `reset` erases the activity history (a value of 0
    // keeps the current day, any other erases everything) and, once the
    // unit took it, forgets what was read of it.
    std::vector<::Orvo::Activity::Record> const& records() override;
    unsigned int steps(::Orvo::Exercise::Abstract const& exercise) override;
    void reset(unsigned char value) override;

    // Orvo::Activity::Trainer: a program is active when it has a start. A
    // new start, or no program, forgets what was read of the activity store.
    void program(::Orvo::Activity::Program const& program) override;
    ::Orvo::Activity::Program const& program() override;
    void stop() override;

    // Orvo::Product::Monitor: the label, the preferences and the face mode.
    void writeProduct(::Orvo::Product::Settings const& settings) override;
    ::Orvo::Product::Settings const& readProduct() override;
    ::Orvo::Product::Monitor::Sensors const& sensors() override;

    // Orvo::Clock::Watch: the date-time and the 12- or 24-hour clock. The
    // watch mode, the dual time and the first day of the week are refused
    // for every value; the Ibis has no alarms.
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

    // Orvo::Memory::Auditor: the share of the unit's store in use, 1.0 for
    // both when full.
    void allocation(float& low, float& high) override;

private:
    // Forgets the records, the day summaries and the exercise list; the
    // exercises move to `retired_`.
    void resetActivity();
    void listExercises();
    // The body of every listed file, downloaded once.
    void loadSamples();
    // One file's body into `exercise`.
    void download(Exercise& exercise);
    Exercise& own(::Orvo::Exercise::Abstract const& exercise);
    void buildDays();
    void buildRecords();

    ::Orvo::Gannet::Identity identity_;
    ::Orvo::Monitor::Info info_;
    ::Orvo::Gannet::Connection* connection_;
    Optional<std::u16string> identifier_;

    ::Orvo::User::Settings user_;
    ::Orvo::Product::Settings product_;
    ::Orvo::Activity::Program program_;

    Limited<DateTime> datetime_;
    Limited<long long> dualtime_;
    Enum<::Orvo::Clock::System> system_;
    Enum<DayOfWeek> firstday_;
    ::Orvo::Clock::Format format_;
    Enum<Mode> mode_;

    std::map<Date, ::Orvo::Summary::Day> days_;
    std::vector<::Orvo::Summary::Day> dayList_;
    std::map<Date, ::Orvo::Summary::Day> exerciseDays_;
    std::vector<::Orvo::Exercise::Abstract*> exercises_;
    std::vector<std::unique_ptr<::Orvo::Exercise::Abstract>> retired_;
    // Every zone the records were given, kept past a reset for callers
    // that still point at them.
    ::Orvo::Activity::Record::Shared zones_;
    std::vector<::Orvo::Activity::Record> records_;
    bool samplesLoaded_;
    std::uint32_t memory_;
    float low_, high_;

    // The values of the last reads and of the refused assignments, kept so
    // that a refusal refers to a value that outlives the exception.
    struct Given {
        ::Orvo::Curlew::ReadSettings person;
        std::u16string name;
        std::vector<unsigned char> identifier;
        DateTime time, unitTime;
        long long offset = 0;
        ::Orvo::Clock::System system = ::Orvo::Clock::H24;
        DayOfWeek day = Monday;
        Mode mode = Time1;
        std::u16string label, language;
        ::Orvo::Product::Face face;
        ::Orvo::Product::Face::Mode faceMode = ::Orvo::Product::Face::ShowLabel;
        ::Orvo::Product::Keylock keylock;
        ::Orvo::Product::Buttons buttons;
        ::Orvo::Product::Settings::State locked = ::Orvo::Product::Settings::Unlocked;
        ::Orvo::Product::Settings::Units units = ::Orvo::Product::Settings::Metric;
        DateTime start;
        ::Orvo::Activity::Program stopped;
    } given_;
};

} // namespace Ibis
} // namespace Orvo
