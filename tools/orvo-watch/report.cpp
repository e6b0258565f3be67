// The report over the capability interfaces: no model class is named here.
#include "tools/orvo-watch/report.h"

#include "liborvo/activity/activity.h"
#include "liborvo/altitude/altimeter.h"
#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calendar/monitor.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/cardio/program.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/clock/watch.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/focus/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/met/met.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/pause/recorder.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/product/monitor.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/strength/strength.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/text/text.h"
#include "liborvo/user/monitor.h"
#include "liborvo/varnel/varnel.h"
#include "liborvo/zone/monitor.h"

#include <cstdio>
#include <sstream>

namespace Survey {

namespace {

// Reads a monitor through whichever capability interfaces it offers and returns the result as
// lines of text. Report takes the Lock and calls the sections in a fixed order, handing them the
// same monitor and the same vector. Apart from Unit, a section starts with a dynamic cast and
// returns without a line if the interface is missing. Sections catch nothing themselves: a library
// exception goes up to Report, which ends the report there and keeps the lines already pushed. The
// small helpers at the top settle how durations, energies, heart rates and missing values look.
std::string Utf8(std::u16string const& text) {
    std::string narrow;
    return Orvo::Text::Transform(text, narrow);
}

std::string Fixed(double value, int decimals) {
    // The star in the format takes the number of decimals. The value is rounded and not cut off:
    // 183.7 with no decimals gives 184, and 2.5 with two gives 2.50.
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Clock(Orvo::Duration const& duration) {
    // The duration counts milliseconds. 3725000 becomes 3725 seconds, which split into 3725 / 3600
    // = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5, shown as 1:02:05. Hours are not wrapped into
    // days, so 30 hours read 30:00:00.
    long long const seconds = static_cast<long long>(duration) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// The library keeps thousandths of a kilocalorie; the nearest whole one
// shows a unit's kilocalories as it counted them.
std::string Kcal(Orvo::Consumption::Sample const& energy) {
    // Adding half of 1000 before the integer division does the rounding: 1499 gives 1999 / 1000 =
    // 1, and 1500 gives 2000 / 1000 = 2. The cast makes the sum in a wide type.
    return std::to_string((static_cast<unsigned long long>(energy.calories()) + 500u) / 1000u) +
           " kcal";
}

// An exercise's energy; "-" where it holds none, as a missing distance
// shows (the energy interface gives zero for an exercise without one: the
// Ibis's files record none).
std::string ExerciseKcal(Orvo::Consumption::Sample const& energy) {
    // Both figures have to be zero for the dash. An energy of 400 thousandths is still an energy
    // and goes to Kcal, which rounds it to "0 kcal".
    return energy.calories() == 0 && energy.joules() == 0 ? std::string("- kcal") : Kcal(energy);
}

std::string Reason(Orvo::Exception::Abstract const& e) {
    // Puts the exception that was caught first and the root cause last, joined by arrows. It
    // becomes the end of the "stopped" line in Report.
    std::string out = e.name();
    for (auto const* cause = e.cause(); cause; cause = cause->cause())
        out += std::string(" <- ") + cause->name();
    return out;
}

template <typename T>
std::string Value(Orvo::Optional<T> const& value) {
    return value.valid() ? std::to_string(static_cast<unsigned int>(value.value())) : "-";
}

// Writes minimum, average and maximum in this order, with a dash for a missing one, so that the
// positions keep their meaning: 98, none and 171 read "98/-/171".
std::string Rates(Orvo::Range<Orvo::Optional<Orvo::Heartrate::Sample>> const& range) {
    auto const bpm = [](Orvo::Optional<Orvo::Heartrate::Sample> const& sample) {
        return sample.valid() ? std::to_string(sample.value().bpm()) : std::string("-");
    };
    return bpm(range.minimum()) + "/" + bpm(range.average()) + "/" + bpm(range.maximum());
}

// As #RRGGBB, and its opacity when it is not opaque.
std::string Colour(Orvo::Color const& colour) {
    // Two digits per channel keep the leading zeros: red 10, green 20 and blue 30 give #0A141E. An
    // alpha of 128 adds " alpha 128", while 255 adds nothing.
    char text[32];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red(), colour.green(), colour.blue());
    std::string out = text;
    if (colour.alpha() != 255)
        out += " alpha " + std::to_string(colour.alpha());
    return out;
}

// Info and identifier belong to the base interface, so no cast guards them, and a missing
// identifier shows as a dash. The case line needs all three colours at once; the clock line needs
// a unit that is also a Watch.
void Unit(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    Orvo::Monitor::Info const& info = monitor.info();
    lines.push_back("unit: " + Utf8(info.name()) + " (model " + Utf8(info.model()) +
                    "), firmware " + std::to_string(info.release()));
    // The case colours, for the models that report them.
    if (info.cover().valid() && info.band().valid() && info.stripe().valid())
        lines.push_back("case: cover " + Colour(info.cover().value()) + ", band " +
                        Colour(info.band().value()) + ", stripe " + Colour(info.stripe().value()));
    Orvo::Optional<std::u16string> const& identifier = monitor.identifier();
    lines.push_back("identifier: " + (identifier.valid() ? Utf8(*identifier) : std::string("-")));
    if (auto* watch = dynamic_cast<Orvo::Clock::Watch*>(&monitor)) {
        // Converted to a string first, so that it can be joined with the literals below.
        std::string const now = watch->datetime().value();
        lines.push_back("clock: " + now + ", " +
                        (watch->system().value() == Orvo::Clock::H12 ? "12" : "24") + "-hour");
    }
}

// Writes one line from the user's settings. It is put together in a single expression and pushed
// whole, so a setting that throws leaves no half-written user line behind.
void Rider(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* user = dynamic_cast<Orvo::User::Monitor*>(&monitor);
    if (!user)
        return;
    Orvo::User::Settings const& s = user->settings();
    // Whole metres and the remaining centimetres are kept apart; 1 m and 78 cm are joined below as
    // 1 * 100 + 78 = 178 cm.
    Orvo::Height::Metric const& height = s.height().value().value().metric();
    std::ostringstream birthday;
    // The birthday goes through its stream operator. Gender, by contrast, is written below as its
    // number and not as a word.
    birthday << s.birthday().value().value();
    lines.push_back("user: born " + birthday.str() + ", gender " +
                    std::to_string(static_cast<unsigned int>(s.gender().value().value())) + ", " +
                    std::to_string(height.meters() * 100 + height.centimeters()) + " cm, " +
                    Fixed(s.weight().value().value().kilograms(), 1) + " kg, heart rate max " +
                    std::to_string(s.hrmax().value().value()) + ", seated " +
                    std::to_string(s.hrsit().value().value()) +
                    // The models that keep the unit's change times: the last one.
                    (s.touched().valid()
                         ? ", last changed " + static_cast<std::string>(s.touched().value())
                         : std::string()));
}

// Units and volume are read from every unit with product settings. Face mode and autolap are
// tested first and left out when the unit does not hold them.
void Product(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* product = dynamic_cast<Orvo::Product::Monitor*>(&monitor);
    if (!product)
        return;
    Orvo::Product::Settings const& s = product->settings();
    std::string line = "product: units ";
    // Anything other than Imperial is reported as metric.
    line += s.units().value().value() == Orvo::Product::Settings::Imperial ? "imperial" : "metric";
    line += ", volume " + std::to_string(s.volume().value().value());
    if (s.face().value().valid())
        line += ", face mode " + std::to_string(s.face().value().value().mode().value());
    if (s.autolap().value().valid()) {
        // The distance is written whatever the state is, so an autolap that is switched off at 1
        // km reads "autolap off every 1.00 km".
        Orvo::Product::Autolap const& lap = s.autolap().value().value();
        line += std::string(", autolap ") + (lap.state().value() ? "on" : "off") + " every " +
                Fixed(lap.distance().value().kilometers(), 2) + " km";
    }
    lines.push_back(line);
}

// Writes a line per profile and, where the unit can tell, one for the bike in use. A unit with no
// profiles gets neither.
void Bike(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* equipment = dynamic_cast<Orvo::Equipment::Monitor*>(&monitor);
    if (!equipment)
        return;
    unsigned int const bikes = equipment->profiles();
    // The interface counts profiles from 0 and the report from 1. The bike in use below is shifted
    // in the same way, so its number matches one of these lines.
    for (unsigned int index = 0; index < bikes; ++index) {
        Orvo::Equipment::Profile const& bike = equipment->profile(index);
        std::string line = "bike " + std::to_string(index + 1) + ": " + Utf8(bike.identifier());
        // Name, auto start and number of views belong to the profile itself; wheel and chain come
        // from bike data that may be missing, and are then left out.
        if (bike.bike().valid()) {
            Orvo::Equipment::Bike const& frame = bike.bike().value();
            line += ", wheel " + Fixed(frame.wheel().perimeter().value().centimeters(), 1) + " cm";
            // Only the models that keep a chain give it limits.
            if (frame.chain().length().usable())
                line += ", chain " + Fixed(frame.chain().length().value().centimeters(), 1) + " cm";
        }
        line += std::string(", auto start ") + (bike.autostart().value() ? "on" : "off");
        line += ", " + std::to_string(bike.display().views()) + " views";
        lines.push_back(line);
    }
    // A unit that keeps no bike in use refuses to name one.
    if (bikes > 0 && equipment->selectable())
        lines.push_back("bike in use: " + std::to_string(equipment->current() + 1));
}

// Indexed by the type number. The bound in SportType is the length of this table, so the two have
// to change together.
char const* const SportTypes[] = {"other sport", "running", "cycling", "swimming"};

std::string SportType(unsigned int type) {
    // Type 2 gives "cycling". From 4 on the answer is the plain word "sport", which keeps an
    // unknown number from reading past the table.
    return type < 4 ? SportTypes[type] : "sport";
}

// The sport profiles by name and type.
void Sports(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* trainer = dynamic_cast<Orvo::Sport::Trainer*>(&monitor);
    if (!trainer)
        return;
    // The profiles share one line, as in "sports: Trail (running), Road (cycling)". The first is
    // set off by a space and the others by a comma; without profiles the line ends at the colon.
    std::string line = "sports:";
    unsigned int const count = trainer->profiles();
    for (unsigned int index = 0; index < count; ++index) {
        Orvo::Sport::Profile const& sport = trainer->profile(index);
        line += (index == 0 ? " " : ", ") + Utf8(sport.name().value()) + " (" +
                SportType(static_cast<unsigned int>(sport.type().value())) + ")";
    }
    lines.push_back(line);
}

// The training programs by name, with the sport each is linked to.
void Programs(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* scheduler = dynamic_cast<Orvo::Exercise::Scheduler*>(&monitor);
    if (!scheduler)
        return;
    unsigned int const count = scheduler->programs();
    // Pushed before the loop, so that a unit with no programs still shows "programs: 0".
    lines.push_back("programs: " + std::to_string(count));
    for (unsigned int index = 0; index < count; ++index) {
        Orvo::Exercise::Setup const& program = scheduler->program(index);
        // The linked sport is given by number, not by name. Like the program's own index it is
        // raised by one, so a linked value of 0 reads "sport 1".
        lines.push_back("  program " + std::to_string(index + 1) + ": " +
                        Utf8(program.name().value()) + ", sport " +
                        std::to_string(scheduler->linked(index) + 1));
    }
}

// Each heart-rate zone as its limits and the time spent inside.
std::string Zones(std::vector<Orvo::Zone::Base*> const& zones) {
    // Two zones read "98-117 0:05:00 117-137 0:12:30". The separator depends on out being empty,
    // so it stands between zones but not before the first. A list without zones gives an empty
    // string.
    std::string out;
    for (Orvo::Zone::Base const* zone : zones) {
        out += out.empty() ? "" : " ";
        // The list holds base pointers and may contain zones of other kinds. Those fail the cast
        // and show their time without limits.
        if (auto const* heart = dynamic_cast<Orvo::Heartrate::Zone const*>(zone))
            out += std::to_string(heart->limit().minimum().bpm()) + "-" +
                   std::to_string(heart->limit().maximum().bpm()) + " ";
        out += Clock(zone->inside());
    }
    return out;
}

// Writes a line per stored test, in the order the unit's list has them. The time of day is
// optional and follows the date only where it is present.
void Fitness(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* tester = dynamic_cast<Orvo::Aptrix::Tester*>(&monitor);
    if (!tester)
        return;
    for (Orvo::Aptrix::Test const& test : tester->tests()) {
        std::ostringstream when;
        when << test.date();
        if (test.time().valid())
            when << " " << test.time().value();
        lines.push_back("fitness test: " + when.str() + ", index " + std::to_string(test.index()));
    }
}

std::string Day(Orvo::Date const& date) {
    // Formats a date with its own stream operator, so that the sections calling this write their
    // dates alike.
    std::ostringstream text;
    text << date;
    return text.str();
}

// Writes a line per week with its totals. The target is a duration and appears only where one is
// set, and the last words tell a week still running from a finished one, as in "2:30:00, 1200
// kcal, target 5:00:00, under way".
void Weeks(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* logger = dynamic_cast<Orvo::Summary::Logger*>(&monitor);
    if (!logger)
        return;
    for (Orvo::Summary::Week const& week : logger->weeks()) {
        Orvo::Summary::Data const& done = week.results();
        std::string line = "week " + Day(week.start()) + " to " + Day(week.end()) + ": " +
                           std::to_string(done.exercises()) + " exercises, " +
                           Clock(done.duration()) + ", " +
                           Kcal(done.consumption());
        if (week.targets().valid())
            line += ", target " + Clock(week.targets().value().duration());
        line += week.incomplete() ? ", under way" : ", complete";
        lines.push_back(line);
    }
}

// An activity monitor's day summaries.
void Days(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    // The same interface as for Weeks, so a unit that has it is asked for both; an empty list of
    // days adds no line.
    auto* logger = dynamic_cast<Orvo::Summary::Logger*>(&monitor);
    if (!logger)
        return;
    for (Orvo::Summary::Day const& day : logger->days()) {
        Orvo::Summary::Data const& done = day.results();
        std::string line = "day " + Day(day.date()) + ": " + std::to_string(done.exercises()) +
                           " exercises, " + Clock(done.duration());
        // Active time, steps and zones show up only where the day holds them, so the length of the
        // line varies. Zones are given as a count here, while an exercise lists them with limits
        // and times.
        if (done.active().valid())
            line += ", active " + Clock(done.active().value());
        line += ", energy " + Kcal(done.consumption());
        if (done.steps().valid())
            line += ", " + std::to_string(done.steps().value()) + " steps";
        if (!done.zones().empty())
            line += ", zones " + std::to_string(done.zones().size());
        lines.push_back(line);
    }
}

// Writes a line per day record. Duration and energy are there for each; the two counts depend on
// what was recorded, and a missing curve is left out instead of being shown as 0 samples.
void Activity(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* recorder = dynamic_cast<Orvo::Activity::Recorder*>(&monitor);
    if (!recorder)
        return;
    for (Orvo::Activity::Record const& day : recorder->records()) {
        std::string line = "activity " + Day(day.date()) + ": " + Clock(day.duration()) +
                           ", energy " + Kcal(day.consumption());
        // The MET curve and the state changes, when recordings cover the day.
        if (day.mets().valid())
            line += ", " + std::to_string(day.mets().value().size()) + " MET samples";
        if (day.states().valid())
            line += ", " + std::to_string(day.states().value().size()) + " state markers";
        lines.push_back(line);
    }
}

void Cardio(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* trainer = dynamic_cast<Orvo::Cardio::Trainer*>(&monitor);
    if (!trainer)
        return;
    Orvo::Cardio::Program const& program = trainer->program();
    // A program that is not running gets its one line, and its goal, target and zones are not
    // read.
    if (!program.active()) {
        lines.push_back("cardio program: none running");
        return;
    }
    // 86400000 is the number of milliseconds in a day. A program of 604800000 ms gives 604800000 /
    // 86400000 = 7 days; part of a day is dropped by the integer division.
    std::string line = "cardio program: goal " + std::to_string(program.goal()) + ", " +
                       std::to_string(program.exercises()) + " exercises over " +
                       std::to_string(static_cast<long long>(program.duration()) / 86400000) +
                       " days, target " + Kcal(program.target()) + ", zones";
    // Appended after the word "zones", each with its limits and its own energy, as in " 98-117
    // (350 kcal)".
    for (Orvo::Cardio::Zone const& zone : program.zones())
        line += " " + std::to_string(zone.limit().minimum().bpm()) + "-" +
                std::to_string(zone.limit().maximum().bpm()) + " (" +
                Kcal(zone.consumption()) + ")";
    lines.push_back(line);
}

// Writes a line per stored test, dated as in Fitness. The result is cast to a whole number and
// labelled as milliseconds, with the heart rate of the test after it.
void Relaxation(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* tester = dynamic_cast<Orvo::Calmur::Tester*>(&monitor);
    if (!tester)
        return;
    for (Orvo::Calmur::Test const& test : tester->tests()) {
        std::ostringstream when;
        when << test.date();
        if (test.time().valid())
            when << " " << test.time().value();
        lines.push_back("relaxation test: " + when.str() + ", " +
                        std::to_string(static_cast<long long>(test.result())) + " ms at " +
                        std::to_string(test.heartrate()) + " bpm");
    }
}

void Workouts(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* trainer = dynamic_cast<Orvo::Strength::Trainer*>(&monitor);
    if (!trainer)
        return;
    // The entries pair a place with a workout. The place counts from 0 and is shown from 1, so
    // place 0 is "workout 1".
    for (auto const& [place, workout] : trainer->workouts()) {
        std::string line = "workout " + std::to_string(place + 1) + ": " + Utf8(workout.name());
        // A lift follows as sets and a span of repetitions: 3 sets of 8 to 12 read "3x8-12". A
        // workout without lifts shows its name only.
        for (Orvo::Strength::Exercise const& lift : workout.exercises())
            line += ", " + Utf8(lift.name()) + " " + std::to_string(lift.sets()) + "x" +
                    std::to_string(lift.repetitions().minimum()) + "-" +
                    std::to_string(lift.repetitions().maximum());
        lines.push_back(line);
    }
}

// The own-zone test target, what is under way and the log, with the alarm
// and the countdown the same models keep beside their clock. Only models with
// the test are asked, so the others' reports stay as they were.
void ZoneTest(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* trainer = dynamic_cast<Orvo::Varnel::Trainer*>(&monitor);
    if (!trainer)
        return;
    if (auto* watch = dynamic_cast<Orvo::Clock::Watch*>(&monitor)) {
        // Asks for the count first, because alarm(0) is meaningful only if there is one. Just the
        // first alarm is reported, and an inactive one reads "off" without its time.
        if (watch->alarms() > 0) {
            Orvo::Clock::Alarm const& alarm = watch->alarm(0);
            std::string const at = alarm.moment().value();
            lines.push_back("alarm: " + (alarm.active() ? at : std::string("off")));
        }
    }
    if (auto* calendar = dynamic_cast<Orvo::Calendar::Monitor*>(&monitor)) {
        // Handled like the alarm: the first event only, and no name or date if it is inactive.
        // With no events at all the line is missing, which differs from "event: none".
        if (calendar->events() > 0) {
            Orvo::Calendar::Event const& event = calendar->event(0);
            lines.push_back(event.active() ? "event: " + Utf8(event.name().value()) + " on " +
                                                 Day(event.date().value())
                                           : std::string("event: none"));
        }
    }
    Orvo::Varnel::Program const& program = trainer->program();
    // Comes after the alarm and event lines, so those appear with or without a target. Without one
    // the section ends here, and neither the test under way nor the log is written.
    if (!program.target().valid()) {
        lines.push_back("zone test: no target");
        return;
    }
    // The target is what should be reached: a duration, an energy and the zones with their limits.
    // The line under way below has the same first two figures, so the two can be compared.
    Orvo::Varnel::Target const& target = program.target().value();
    std::string line = "zone test: " + Clock(target.duration()) + ", " +
                       Kcal(target.consumption()) + ", zones";
    for (Orvo::Varnel::Zone const& zone : target.zones())
        line += " " + std::to_string(zone.limit().minimum().bpm()) + "-" +
                std::to_string(zone.limit().maximum().bpm());
    lines.push_back(line);
    if (program.ongoing().valid())
        lines.push_back("  under way: " + Clock(program.ongoing().value().duration()) + ", " +
                        Kcal(program.ongoing().value().consumption()));
    // Follows the log's own order, one indented line per result. An empty log adds nothing.
    for (Orvo::Varnel::Result const& done : program.log())
        lines.push_back("  done " + Day(done.start()) + ": " + Clock(done.duration()) + ", " +
                        Kcal(done.consumption()));
}

// Writes a line per exercise and collects in it what the unit's other interfaces know about that
// exercise. Each of them is asked with the same exercise object, which is the key that ties
// samples, laps, zones and the rest together.
void Exercises(Orvo::Monitor::Abstract& monitor, std::vector<std::string>& lines) {
    auto* exercises = dynamic_cast<Orvo::Exercise::Monitor*>(&monitor);
    if (!exercises)
        return;
    // The casts are made once, before the loop, since the answer is the same for every exercise. A
    // null pointer means that the unit lacks the interface, and its piece is then left out of all
    // lines.
    auto* odometer = dynamic_cast<Orvo::Distance::Odometer*>(&monitor);
    auto* heart = dynamic_cast<Orvo::Heartrate::Monitor*>(&monitor);
    auto* timer = dynamic_cast<Orvo::Circuit::Timer*>(&monitor);
    auto* focus = dynamic_cast<Orvo::Focus::Monitor*>(&monitor);
    auto* zones = dynamic_cast<Orvo::Zone::Monitor*>(&monitor);
    auto* energy = dynamic_cast<Orvo::Consumption::Monitor*>(&monitor);
    auto* activity = dynamic_cast<Orvo::Activity::Recorder*>(&monitor);
    auto* pauses = dynamic_cast<Orvo::Pause::Recorder*>(&monitor);
    auto* strength = dynamic_cast<Orvo::Strength::Trainer*>(&monitor);
    auto* met = dynamic_cast<Orvo::Met::Monitor*>(&monitor);
    auto* sports = dynamic_cast<Orvo::Sport::Monitor*>(&monitor);
    auto* phases = dynamic_cast<Orvo::Phase::Recorder*>(&monitor);
    auto* track = dynamic_cast<Orvo::Location::Recorder*>(&monitor);
    auto* altimeter = dynamic_cast<Orvo::Altitude::Altimeter*>(&monitor);
    std::vector<Orvo::Exercise::Abstract*> const& list = exercises->exercises();
    lines.push_back("exercises: " + std::to_string(list.size()));
    for (Orvo::Exercise::Abstract const* exercise : list) {
        std::string const start = exercise->start();
        // The number is the exercise's own index() and not its position in the list, so it is
        // shown as it stands, without adding one.
        std::string line = "  #" + std::to_string(exercise->index()) + " " + start + ", " +
                           Clock(exercise->duration());
        if (sports) {
            // A name stored with the exercise is preferred; SportType steps in only when that name
            // is empty.
            Orvo::Sport::Result const& sport = sports->sport(*exercise);
            line += ", " + (sport.sport().empty() ? SportType(sport.type()) : Utf8(sport.sport()));
        }
        if (odometer) {
            // Here a missing value shows as "- km", so a unit with an odometer keeps this place in
            // the line for every exercise.
            auto const& distance = odometer->distance(*exercise);
            line +=
                ", " + (distance.valid() ? Fixed(distance.value().kilometers(), 1) : "-") + " km";
        }
        if (heart)
            line += ", heart rate " + Rates(heart->heartrate(*exercise)) + ", " +
                    std::to_string(heart->samples(*exercise).size()) + " samples";
        if (pauses)
            line += ", " + std::to_string(pauses->pauses(*exercise).size()) + " pauses";
        if (timer)
            line += ", " + std::to_string(timer->laps(*exercise).size()) + " laps";
        if (phases)
            line += ", " + std::to_string(phases->phases(*exercise).size()) + " phases";
        if (track)
            line += ", " + std::to_string(track->samples(*exercise).size()) + " track points";
        if (altimeter) {
            // Rounds to whole metres and gives a dash for a missing value, for the three altitudes
            // as well as the ascent: 212.4, none and 388.6 read "212/-/389 m".
            auto const metres = [](Orvo::Optional<Orvo::Altitude::Sample> const& sample) {
                return sample.valid() ? Fixed(sample.value().meter(), 0) : std::string("-");
            };
            auto const& range = altimeter->altitude(*exercise);
            line += ", altitude " + metres(range.minimum()) + "/" + metres(range.average()) + "/" +
                    metres(range.maximum()) + " m, ascent " + metres(altimeter->ascent(*exercise)) +
                    " m";
        }
        // Left out when the exercise has no targets, whereas pauses, laps and phases are written
        // even as 0.
        if (focus && !focus->focuses(*exercise).empty())
            line += ", " + std::to_string(focus->focuses(*exercise).size()) + " focus targets";
        if (activity)
            line += ", " + std::to_string(activity->steps(*exercise)) + " steps";
        if (met) {
            std::vector<Orvo::Met::Sample> const& samples = met->samples(*exercise);
            // Starts at zero, so an exercise without samples reads "0 MET samples, peak 0.00".
            double peak = 0;
            for (Orvo::Met::Sample const& sample : samples)
                peak = sample.met() > peak ? sample.met() : peak;
            line += ", " + std::to_string(samples.size()) + " MET samples, peak " + Fixed(peak, 2);
        }
        // A heart-rate or activity monitor's exercise: its energy and zones.
        if (zones) {
            // Nested under zones on purpose of the output: a unit with an energy interface but no
            // zone interface gets no energy in this line.
            if (energy)
                line += ", " + ExerciseKcal(energy->consumption(*exercise));
            line += ", zones " + Zones(zones->zones(*exercise));
        }
        // Pushed before the strength results, so that their indented lines stand below the
        // exercise they belong to.
        lines.push_back(line);
        // An exercise may have several results, each on its own line. The workout number is raised
        // by one, as in Workouts, and start and end show the time of day without the date.
        if (strength)
            for (Orvo::Strength::Result const& result : strength->results(*exercise))
                lines.push_back("    result: workout " + std::to_string(result.wid() + 1) + ", " +
                                Utf8(result.name()) + " " +
                                static_cast<std::string>(result.start().time()) + " to " +
                                static_cast<std::string>(result.end().time()));
    }
}

} // namespace

bool Reportable(Orvo::Monitor::Abstract& monitor) {
    // The exercise interface alone decides whether a unit suits the report. Report does not repeat
    // this test; without the interface, its exercise section would simply stay empty.
    return dynamic_cast<Orvo::Exercise::Monitor*>(&monitor) != nullptr;
}

std::vector<std::string> Report(Orvo::Monitor::Abstract& monitor) {
    std::vector<std::string> lines;
    // One try block spans all sections, so the first library exception ends the report: finished
    // lines stay, the line being built is lost, and the sections after it are not read. The caller
    // gets the lines so far with "stopped" and the reason at the end.
    try {
        // Lives to the end of the try block, so all sections read under one Lock. If one throws,
        // the Lock is released before the handler adds its line.
        Orvo::Monitor::Lock const lock(monitor);
        // The order of the calls is the order of the output, and it also decides what survives a
        // failure: if Weeks throws, the lines from Unit to Fitness are kept and the exercises are
        // missing.
        Unit(monitor, lines);
        Rider(monitor, lines);
        Product(monitor, lines);
        Bike(monitor, lines);
        Sports(monitor, lines);
        Programs(monitor, lines);
        Fitness(monitor, lines);
        Weeks(monitor, lines);
        Days(monitor, lines);
        Activity(monitor, lines);
        Cardio(monitor, lines);
        Relaxation(monitor, lines);
        Workouts(monitor, lines);
        ZoneTest(monitor, lines);
        Exercises(monitor, lines);
    } catch (Orvo::Exception::Abstract const& e) {
        lines.push_back("stopped: " + Reason(e));
    }
    return lines;
}

} // namespace Survey
