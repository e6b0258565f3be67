// The setters, kinds and all-or-nothing assignment of an exercise setup.
#include "liborvo/exercise/setup.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Exercise {
namespace {

// What the race-pace flag is set to. A refusal refers to the value it was
// given, so these outlive every exception that names them.
bool const& On() {
    static bool const on = true;
    return on;
}

} // namespace

Setup::Setup()
    : type_(None), identifier_(), name_(), description_(), date_(), duration_(), distance_(),
      racepace_(), interval_() {}

// The kind starts as None whatever values are given; only standard, racepace, interval or an
// assignment sets it.
Setup::Setup(Limited<std::vector<unsigned char>> const& identifier,
             Limited<std::u16string> const& name, Text::Paragraph const& description,
             Limited<Date> const& date, Limited<Duration> const& duration,
             Limited<Distance::Sample> const& distance, Optional<bool> const& racepace,
             Phase::Program const& interval)
    : type_(None), identifier_(identifier), name_(name), description_(description), date_(date),
      duration_(duration), distance_(distance), racepace_(racepace), interval_(interval) {}

// Copies every member, the kind included, unlike operator=, which picks members by the source's
// kind and takes its snapshot with this constructor.
Setup::Setup(Setup const& other) = default;

Setup::~Setup() = default;

void Setup::identifier(std::vector<unsigned char> const& identifier) {
    identifier_ = identifier;
}

void Setup::name(std::u16string const& name) {
    name_ = name;
}

void Setup::description(Text::Paragraph const& description) {
    description_ = description;
}

void Setup::date(Date const& date) {
    date_ = date;
}

// Takes duration, then distance, then runs `last`, undoing the earlier steps if a later one
// throws. It leaves type_ alone: callers set it after the return, so a failed switch keeps the old
// kind.
template <typename Last>
void Setup::switchTo(Duration const& duration, Distance::Sample const& distance, Last last) {
    Limited<Duration> const keptDuration(duration_);
    duration_ = duration;
    Limited<Distance::Sample> const keptDistance(distance_);
    bool distanceTaken = false;
    try {
        distance_ = distance;
        // Set only once the distance is in, so that a refused distance rolls back the duration
        // alone.
        distanceTaken = true;
        last();
    } catch (...) {
        // Copied back as they were, not checked again.
        if (distanceTaken)
            Detail::Restore(distance_, keptDistance);
        Detail::Restore(duration_, keptDuration);
        throw;
    }
}

// The duration goes first: if it throws, the race-pace flag and the kind are still as they were.
// The distance is not touched.
void Setup::standard(Duration const& duration) {
    duration_ = duration;
    if (racepace_.valid())
        *racepace_ = false;
    type_ = Standard;
}

void Setup::racepace(Duration const& duration, Distance::Sample const& distance) {
    switchTo(duration, distance, [&] { racepace_ = On(); });
    type_ = RacePace;
}

void Setup::interval(Phase::Program const& program, Duration const& duration,
                     Distance::Sample const& distance) {
    switchTo(duration, distance, [&] { interval_ = program; });
    // Cleared only after the switch has succeeded, so a refused program leaves a race-pace setup
    // with its flag.
    if (racepace_.valid())
        *racepace_ = false;
    type_ = Interval;
}

// Tells whether the members can hold that kind, not which kind is set now; None gives false.
bool Setup::supports(Type kind) const {
    switch (kind) {
    case Standard:
        return duration_.usable();
    case RacePace:
        return racepace_.valid() && duration_.usable() && distance_.usable();
    case Interval:
        return interval_.valid() && duration_.usable() && distance_.usable();
    default:
        return false;
    }
}

// A source of kind None changes nothing in a setup that already has a kind. Between two of kind
// None, only identifier, name, description and date are copied, as no branch on the kind applies.
Setup& Setup::operator=(Setup const& other) {
    if (this == &other || (other.type_ == None && type_ != None))
        return *this;
    Setup const kept(*this);
    try {
        identifier_ = other.identifier_;
        name_ = other.name_;
        description_ = other.description_;
        date_ = other.date_;
        if (other.type_ == Interval)
            interval_ = other.interval_;
        if (other.type_ == RacePace)
            racepace_ = other.racepace_;
        if (other.type_ == Standard || other.type_ == RacePace || other.type_ == Interval) {
            duration_ = other.duration_;
            distance_ = other.distance_;
        }
    } catch (Exception::Abstract const& caught) {
        // Every member is put back, whether or not the copying reached it. type_ needs no
        // restoring, since it changes only after the whole block has succeeded.
        Detail::Restore(identifier_, kept.identifier_);
        Detail::Restore(name_, kept.name_);
        Detail::Restore(description_, kept.description_);
        Detail::Restore(date_, kept.date_);
        Detail::Restore(duration_, kept.duration_);
        Detail::Restore(distance_, kept.distance_);
        Detail::Restore(racepace_, kept.racepace_);
        Detail::Restore(interval_, kept.interval_);
        // The cast only fits the exception's Setup& argument; nothing here modifies `other`.
        throw Exception::Argument<Setup&>(const_cast<Setup&>(other), 0, caught);
    }
    type_ = other.type_;
    return *this;
}

} // namespace Exercise

// Stands outside Exercise because an explicit instantiation must be in a namespace that encloses
// its template.
template class Exception::Argument<Exercise::Setup&>;

} // namespace Orvo
