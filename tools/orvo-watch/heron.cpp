// The demo's look at a multisport training computer, through the clock,
// user, product, exercise and sample interfaces.
#include "tools/orvo-watch/heron.h"

#include "liborvo/circuit/timer.h"
#include "liborvo/clock/watch.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/product/monitor.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/system/text/text.h"
#include "liborvo/user/monitor.h"

#include <cstdio>
#include <functional>
#include <sstream>

namespace Demo {

namespace {

using Lines = std::vector<std::string>;

// Turns one monitor into lines of text by asking it, through dynamic casts, which capability
// interfaces it offers. ShowMultisport takes the Lock and calls Clock, User, Product and Exercises
// in turn; they append to one shared vector. Their reads run inside Part, which turns a library
// exception into a line, so a failed section costs its own output and the next one still runs.
// Parts nest: an exercise has one and so does each sport in it. The helpers take no Lock
// themselves and rely on the one held by ShowMultisport.
std::string Utf8(std::u16string const& text) {
    std::string narrow;
    return Orvo::Text::Transform(text, narrow);
}

template <typename T>
std::string Text(T const& value) {
    // Works for whatever has a stream output operator, which is how the library's dates, times and
    // durations become text here.
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Why(Orvo::Exception::Abstract const& e) {
    // The outermost exception comes first and its causes follow, so A caused by B caused by C
    // reads "A <- B <- C".
    std::string out = e.name();
    for (auto const* cause = e.cause(); cause; cause = cause->cause())
        out += std::string(" <- ") + cause->name();
    return out;
}

// Runs one part of the show; a failure becomes its line.
void Part(Lines& lines, std::string const& what, std::function<void()> const& show) {
    // Library exceptions stop here; others pass on to the caller. Lines pushed before the failure
    // stay and the failure line follows them, so a section that builds one line and pushes it last
    // shows either the whole line or the failure.
    try {
        show();
    } catch (Orvo::Exception::Abstract const& e) {
        lines.push_back(what + ": failed: " + Why(e));
    }
}

std::string Offset(long long milliseconds) {
    // The sign is split off first, so that division and remainder work on a positive number. For
    // -5400000 ms this gives 90 minutes, then 90 / 60 = 1 and 90 % 60 = 30, shown as -01:30.
    // Seconds are cut off, not rounded.
    long long const minutes = (milliseconds < 0 ? -milliseconds : milliseconds) / 60000;
    char text[48];
    std::snprintf(text, sizeof text, "%c%02lld:%02lld", milliseconds < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text;
}

// Indexed by the clock's first-day value, so the order of the names is what gives 0 the meaning
// Monday.
char const* const Days[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                            "Friday", "Saturday", "Sunday"};
// Indexed by an alarm's repeat value, which Clock compares with 3 first; a new entry needs that
// bound raised with it.
char const* const Repeats[] = {"once", "daily", "on workdays"};
// Indexed by the type of a sport's result. The bound of 4 in Sport is the length of this table.
char const* const Sports[] = {"other sport", "running", "cycling", "swimming"};

void Clock(Lines& lines, Orvo::Clock::Watch& watch) {
    Part(lines, "clock", [&] {
        std::string line = "clock: " + Text(watch.datetime().value());
        line += ", " + std::to_string(watch.system().value()) + "-hour";
        line += watch.mode().value() == Orvo::Clock::Watch::Time2 ? ", showing the second time"
                                                                  : ", showing the main time";
        line += ", week from " + std::string(Days[watch.firstday().value()]);
        Orvo::Clock::Format const& format = watch.format();
        // The delimiter is a single character value and has to become a one-character string
        // before Utf8 can convert it.
        line += ", dates " + Utf8(format.date().value()) + " with '" +
                Utf8(std::u16string(1, static_cast<char16_t>(format.delimiter().value()))) + "'";
        lines.push_back(line);
    });
    // Kept apart from the clock section, so that a failure here leaves the clock line standing.
    Part(lines, "dual time", [&] {
        lines.push_back("dual time: " + Offset(watch.dualtime().value()) + " from the main time");
    });
    Part(lines, "alarm", [&] {
        // An alarm is pushed as soon as it is read, so a failure at the third leaves the first two
        // in the output. The index starts at 0 and the number shown at 1.
        for (unsigned int i = 0; i < watch.alarms(); ++i) {
            Orvo::Clock::Alarm const& alarm = watch.alarm(i);
            unsigned const repeat = alarm.repeat().value();
            // A repeat value beyond the table is shown as a number, 5 as "repeat 5", instead of
            // being used as an index.
            lines.push_back("alarm " + std::to_string(i + 1) + ": " + Text(alarm.moment().value()) +
                            (alarm.active() ? ", on, " : ", off, ") +
                            (repeat < 3 ? Repeats[repeat] : "repeat " + std::to_string(repeat)));
        }
    });
}

void User(Lines& lines, Orvo::User::Monitor& user) {
    Part(lines, "user", [&] {
        Orvo::User::Settings const& s = user.settings();
        // Metres and the centimetres beyond them come separately; 1 m and 83 cm become 1 * 100 +
        // 83 = 183 cm below.
        auto const& height = s.height().value().value().metric();
        char weight[16];
        std::snprintf(weight, sizeof weight, "%.1f kg", s.weight().value().value().kilograms());
        std::string line = "user: born " + Text(s.birthday().value().value());
        // Gender is the one setting of this section that is tested for being present; without it
        // the line leaves it out.
        if (s.gender().value().valid())
            line += *s.gender().value() == Orvo::Female ? ", female" : ", male";
        line += ", " + std::string(weight) + ", " +
                std::to_string(height.meters() * 100 + height.centimeters()) + " cm";
        line += ", heart rate maximum " + std::to_string(s.hrmax().value().value()) + " and sitting " +
                std::to_string(s.hrsit().value().value());
        line += ", VO2max " + std::to_string(s.vo2max().value().value());
        line += ", activity level " + std::to_string(s.activity().value().value());
        lines.push_back(line);
    });
}

void Product(Lines& lines, Orvo::Product::Monitor& product) {
    Part(lines, "product", [&] {
        Orvo::Product::Settings const& s = product.settings();
        std::string line = "product: language " + Utf8(s.language().value().value());
        line += s.units().value().value() == Orvo::Product::Settings::Imperial ? ", imperial units"
                                                                               : ", metric units";
        // Face mode, button sound and key lock are left out of the line when absent, while
        // language and units are read without a test.
        if (s.face().value().valid())
            line += ", face mode " + std::to_string(s.face().value().value().mode().value());
        // The button settings are tested before the sound, because the sound is reached through
        // them.
        if (s.buttons().value().valid() && s.buttons().value().value().sound().valid())
            line += *s.buttons().value().value().sound() ? ", button sound on" : ", button sound off";
        if (s.keylock().value().valid())
            line += s.keylock().value().value().type().value() == Orvo::Product::Keylock::Automatic
                        ? ", automatic key lock"
                        : ", key lock by hand";
        lines.push_back(line);
    });
    Part(lines, "sensors", [&] {
        std::string line = "sensors:";
        for (auto const& [kind, sensor] : product.sensors())
            line += " kind " + std::to_string(kind) + (sensor.taught() ? " learned" : " not learned") +
                    ";";
        lines.push_back(line);
    });
}

// One sport of an exercise: its samples, laps, phases and track points.
std::string Sport(Orvo::Monitor::Abstract& monitor, Orvo::Exercise::Abstract const& sport) {
    // Start and duration are the fixed core of the line. A name may go in front and counts are
    // appended, so an interface the monitor lacks just drops its piece.
    std::string line = Text(sport.start()) + " for " + Text(sport.duration());
    if (auto* const sports = dynamic_cast<Orvo::Sport::Monitor*>(&monitor)) {
        Orvo::Sport::Result const& result = sports->sport(sport);
        // A name stored with the sport wins over its type. Without one, type 2 reads "cycling" and
        // type 7, beyond the table, reads "sport".
        unsigned const type = result.type();
        line = (result.sport().empty() ? std::string(type < 4 ? Sports[type] : "sport")
                                       : Utf8(result.sport())) +
               ", " + line;
    }
    if (auto* const heart = dynamic_cast<Orvo::Heartrate::Monitor*>(&monitor)) {
        Orvo::Heartrate::Collection const& samples = heart->samples(sport);
        // The average is an integer division and is cut off: 120, 130 and 141 add up to 391, and
        // 391 / 3 shows as 130. The test for empty below also keeps the divisor from being zero.
        unsigned long total = 0;
        for (auto const& sample : samples)
            total += sample.second.bpm();
        line += ": " + std::to_string(samples.size()) + " heart-rate samples";
        if (!samples.empty())
            line += " (average " + std::to_string(total / samples.size()) + " bpm)";
    }
    if (auto* const speed = dynamic_cast<Orvo::Speed::Velocimeter*>(&monitor))
        line += ", " + std::to_string(speed->samples(sport).size()) + " speed samples";
    if (auto* const timer = dynamic_cast<Orvo::Circuit::Timer*>(&monitor))
        line += ", " + std::to_string(timer->laps(sport).size()) + " laps";
    if (auto* const phases = dynamic_cast<Orvo::Phase::Recorder*>(&monitor))
        line += ", " + std::to_string(phases->phases(sport).size()) + " phases";
    if (auto* const track = dynamic_cast<Orvo::Location::Recorder*>(&monitor)) {
        Orvo::Location::Collection const& points = track->samples(sport);
        line += ", " + std::to_string(points.size()) + " track points";
        // Shows the first point in the collection's order; an empty collection has no first
        // element to read.
        if (!points.empty()) {
            char first[64];
            std::snprintf(first, sizeof first, " from %.4f, %.4f",
                          points.begin()->second.latitude(), points.begin()->second.longitude());
            line += first;
        }
    }
    return line;
}

void Exercises(Lines& lines, Orvo::Multisport::Monitor& multisport,
               Orvo::Monitor::Abstract& monitor) {
    Part(lines, "exercises", [&] {
        std::vector<Orvo::Exercise::Abstract*> const& exercises = multisport.exercises();
        lines.push_back("exercises: " + std::to_string(exercises.size()));
        for (std::size_t e = 0; e < exercises.size(); ++e) {
            Orvo::Exercise::Abstract const& exercise = *exercises[e];
            std::string const name = "exercise " + std::to_string(e + 1);
            Part(lines, name, [&] {
                // A local vector, because an entry may be added below. It holds plain pointers to
                // exercises that are not deleted here.
                std::vector<Orvo::Exercise::Abstract*> sports = multisport.sports(exercise);
                // A single-sport exercise is its own sport.
                if (sports.empty())
                    sports.push_back(exercises[e]);
                // Pushed before the sports are read, so that the heading stands above their lines
                // even if they fail.
                lines.push_back(name + ": " + Text(exercise.start()) + " for " +
                                Text(exercise.duration()) + ", " + std::to_string(sports.size()) +
                                (sports.size() == 1 ? " sport" : " sports"));
                for (std::size_t s = 0; s < sports.size(); ++s) {
                    std::string const part = "  sport " + std::to_string(s + 1);
                    // With a Part for each sport, a failure in the second of three becomes its
                    // line and the third is still read.
                    Part(lines, part,
                         [&] { lines.push_back(part + ": " + Sport(monitor, *sports[s])); });
                }
            });
        }
    });
}

} // namespace

bool Multisport(Orvo::Monitor::Abstract& monitor) {
    // Casting a pointer gives null for a monitor without the interface, where casting a reference
    // would throw.
    return dynamic_cast<Orvo::Multisport::Monitor*>(&monitor) != nullptr;
}

std::vector<std::string> ShowMultisport(Orvo::Monitor::Abstract& monitor) {
    Lines lines;
    // Catches what the Lock or the info throws; the result is then a single "lock" failure line.
    Part(lines, "lock", [&] {
        Orvo::Monitor::Lock const lock(monitor);
        Orvo::Monitor::Info const& info = monitor.info();
        std::string line = "info: " + Utf8(info.name()) + ", release " +
                           std::to_string(info.release());
        // A failing identifier does not cost the info line. Its failure line comes out first,
        // since the info line is pushed only afterwards.
        Part(lines, "identifier", [&] {
            Orvo::Optional<std::u16string> const& identifier = monitor.identifier();
            if (identifier.valid())
                line += ", identifier " + Utf8(*identifier);
        });
        lines.push_back(line);
        // The order of these tests is the order of the sections in the output, all of them still
        // under the Lock.
        if (auto* const watch = dynamic_cast<Orvo::Clock::Watch*>(&monitor))
            Clock(lines, *watch);
        if (auto* const user = dynamic_cast<Orvo::User::Monitor*>(&monitor))
            User(lines, *user);
        if (auto* const product = dynamic_cast<Orvo::Product::Monitor*>(&monitor))
            Product(lines, *product);
        if (auto* const multisport = dynamic_cast<Orvo::Multisport::Monitor*>(&monitor))
            Exercises(lines, *multisport, monitor);
    });
    return lines;
}

} // namespace Demo
