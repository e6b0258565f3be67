// The Wren monitors: the creator and its registration, the unit, the
// exercise list and the per-exercise values, the user settings of both
// generations, the weekly summaries, the beep, the logo and the clock.
#include "liborvo/wren/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/constants/constants.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/finch/guard.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/net/order.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/restore.h"
#include "liborvo/wren/messages.h"

#include <cstring>

namespace Orvo {
namespace Wren {

namespace {

::Orvo::Gannet::Factory::Registration const registration({Monitor::LinkType, Monitor::MonitorType},
                                                         &Monitor::create);

// The empty values the Wren answers with for what it does not record,
// built when the library loads.
bool const WrenEmpties = [] {
    ::Orvo::Exercise::Empty<::Orvo::Heartrate::Collection>();
    ::Orvo::Exercise::Empty<::Orvo::Heartrate::Series>();
    ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
    ::Orvo::Exercise::Empty<Optional<Date>>();
    ::Orvo::Exercise::Empty<Optional<Gender>>();
    ::Orvo::Exercise::Empty<Optional<::Orvo::Weight::Sample>>();
    ::Orvo::Exercise::Empty<Optional<::Orvo::Height::Sample>>();
    ::Orvo::Exercise::Empty<Optional<unsigned int>>();
    ::Orvo::Exercise::Empty<Optional<float>>();
    ::Orvo::Exercise::Empty<std::vector<::Orvo::Summary::Day>>();
    return true;
}();

// Where the unit keeps each user setting: the write and the read.
constexpr std::uint16_t HeightWrite = 52, HeightRead = 51;
// Of the paired settings here, four have a read code next to their write code. These constants
// must agree with the read-backs of Byte::Write::Command: a write to 59 reads back 58, and also
// the VO2max and 53.
constexpr std::uint16_t GenderWrite = 59, GenderRead = 58;
// The codes of this pair are not neighbours: a write to 40 is read back at 53. The birthday write
// and the gender write read 53 back too, because the unit derives this value from both.
constexpr std::uint16_t MaximumWrite = 40, MaximumRead = 53;
constexpr std::uint16_t SeatedWrite = 55, SeatedRead = 54;
// The read code lies one above the write code here, the reverse of height, gender and sitting
// heart rate.
constexpr std::uint16_t DualTimeWrite = 29, DualTimeRead = 30;
// The beep has no read of its own, so its write falls under "any other address" and reads back 21.
constexpr std::uint16_t BeepWrite = 22;
// The dual time: half hours counted from 48.
constexpr long long HalfHour = 1800000LL;
// Byte 48 means no offset, 51 means +5400000 ms and 46 means -3600000 ms.
// TimestampedByte::Read::Reply::offset() repeats both numbers for the way back, so a change to
// either belongs in both places.
constexpr long long DualTimeZero = 48;

// The function-local static is built on first use and lives until the program ends, so the
// reference can be handed out freely. The constructor takes the range of datetime_ from here and
// the clock setter checks against it.
Limit<DateTime> const& WrenClock() {
    static Limit<DateTime> const clock(DateTime(2000, 1, 1, 0, 0, 0),
                                       DateTime(2099, 1, 1, 23, 59, 59));
    return clock;
}

// Cover, band and stripe for the colour code of the identification.
::Orvo::Monitor::Info WrenInfo(::Orvo::Petrel::Identification const& identification) {
    // The colour with alpha 0 stands for a part without a known colour; the others are opaque.
    Color const black(0, 0, 0, 255), grey(168, 168, 168, 255), lavender(230, 232, 250, 255),
        brown(140, 120, 83, 255), red(255, 0, 0, 255), bronze(205, 127, 50, 255), clear(0, 0, 0, 0);
    struct Case {
        Color cover, band, stripe;
    };
    Case const cases[] = {{clear, clear, clear},  {grey, lavender, black}, {grey, brown, brown},
                          {grey, black, lavender}, {black, black, red},     {grey, black, bronze},
                          {grey, red, lavender}};
    unsigned int const code = identification.variant();
    // The code is unsigned, so one comparison covers the whole range: codes 0 to 6 choose their
    // row, and 7 or more falls back to row 0, where all three parts are clear. A row added to the
    // table widens the range by itself.
    Case const& chosen = code < sizeof cases / sizeof cases[0] ? cases[code] : cases[0];
    return ::Orvo::Monitor::Info(u"Wren", u"Orvo Wren", u"", identification.release(), chosen.cover,
                                 chosen.band, chosen.stripe);
}

// Within the Wren's limits, each member at its lower bound but the
// birthday (1970-01-01). The gender is held (male), so that the gender the
// unit reports has somewhere to go. The second generation stamps every
// member, at first with DateTime().
::Orvo::User::Settings WrenSettings(bool stamped) {
    // The limits for the maximum heart rate, the sitting heart rate and the VO2max are
    // dereferenced below without a test, so the Wren's constants must supply all three.
    Constants::UserLimits const& limits = Constants::Wren::User();
    Limited<Date> const birthday(Date(), limits.birthday);
    Optional<Gender> const gender(Male);
    Limited<::Orvo::Weight::Sample> const weight(limits.weight.minimum(), limits.weight);
    Limited<::Orvo::Height::Sample> const height(limits.height.minimum(), limits.height);
    Limited<unsigned char> const hrmax(limits.maximumHeartrate->minimum(),
                                       *limits.maximumHeartrate);
    Limited<unsigned char> const hrsit(limits.sittingHeartrate->minimum(),
                                       *limits.sittingHeartrate);
    Limited<unsigned char> const vo2max(limits.vo2max->minimum(), *limits.vo2max);
    // The constructor chosen here decides whether the settings carry change times. Monitor asks
    // for the plain form and MonitorMk2 for the stamped one, and each later fills its object
    // through the matching setters in Read::assign().
    if (!stamped)
        return ::Orvo::User::Settings(birthday, gender, weight, height, hrmax, hrsit, vo2max);
    DateTime const never;
    return ::Orvo::User::Settings(Timestamped<Limited<Date>>(birthday, never),
                                  Timestamped<Optional<Gender>>(gender, never),
                                  Timestamped<Limited<::Orvo::Weight::Sample>>(weight, never),
                                  Timestamped<Limited<::Orvo::Height::Sample>>(height, never),
                                  Timestamped<Limited<unsigned char>>(hrmax, never),
                                  Timestamped<Limited<unsigned char>>(hrsit, never),
                                  Timestamped<Limited<unsigned char>>(vo2max, never));
}

// A missing gender counts as male, both when it is sent and when it is compared. Going from no
// gender to male is therefore no change for the second generation, while the first generation
// still writes 0.
Gender HeldGender(Optional<Gender> const& gender) {
    return gender.valid() ? gender.value() : Male;
}

// Joins the two metric parts into the one number the unit stores: 1 m 80 cm gives 180. The
// imperial half of the sample plays no part.
unsigned int HeightCentimeters(::Orvo::Height::Sample const& height) {
    return height.metric().meters() * 100 + height.metric().centimeters();
}

} // namespace

// ---- the unit

Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : identity_(identity), info_(WrenInfo(identification)), connection_(&connection),
      identifier_(), exercises_(identification.count()), weeks_(), logo_(),
      settings_(WrenSettings(false)), mode_(), system_(), firstday_(), format_(),
      datetime_(WrenClock().minimum(), WrenClock()),
      dualtime_(HalfHour, Limit<long long>(-86400000LL, 86400000LL)), lock_(), given_() {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    ::Orvo::Petrel::Identification const unit(identification);
    // The release number alone picks the generation: anything below Mk2Release becomes a plain
    // Monitor, and Mk2Release itself already a MonitorMk2. The object comes from new and nothing
    // here keeps it, so releasing it falls to the receiver.
    if (unit.release() < Mk2Release)
        return new Monitor(connection, identity, unit);
    return new MonitorMk2(connection, identity, unit);
}

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

long long Monitor::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Monitor::session() const {
    // The identity must hold at least eight bytes, as they are copied without a length test.
    // Copying rather than casting the pointer avoids any demand on alignment; ToHost then turns
    // the network byte order into the host's.
    unsigned long long raw;
    std::memcpy(&raw, identity_.data(), sizeof raw);
    return ::Orvo::Net::ToHost(raw);
}

::Orvo::Monitor::Info const& Monitor::info() const {
    return info_;
}

Optional<std::vector<unsigned char>> const& Monitor::address() const {
    return ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
}

Optional<std::u16string> const& Monitor::identifier() const {
    // The unit is asked once and the answer is kept. If the exchange or the decoding throws,
    // identifier_ is still empty, so the next call asks again.
    if (identifier_.valid())
        return identifier_;
    Production::Read::Command command;
    Production::Read::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
    Detail::Restore(identifier_, Optional<std::u16string>(reply.identifier()));
    return identifier_;
}

::Orvo::Gannet::Identity const& Monitor::identity() const {
    return identity_;
}

// ---- exercises

std::vector<::Orvo::Exercise::Abstract*> const& Monitor::exercises() {
    try {
        return exercises_.list<File::Reply, ::Orvo::Wren::Exercise>(*this);
    } catch (...) {
        // A failure part way through must not leave a partial list behind that could pass for the
        // full one, so the list is emptied before the exception goes on.
        exercises_.clear();
        throw;
    }
}

::Orvo::Wren::Exercise& Monitor::own(::Orvo::Exercise::Abstract const& exercise) {
    // The list has to be loaded before it can be searched. A per-exercise query can therefore talk
    // to the unit, and can fail with whatever exercises() throws.
    exercises();
    return exercises_.find<::Orvo::Wren::Exercise>(exercise);
}

Range<Optional<::Orvo::Heartrate::Sample>> const&
Monitor::heartrate(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).heartrate().range();
}

::Orvo::Heartrate::Collection const& Monitor::samples(::Orvo::Exercise::Abstract const& exercise) {
    // The result is dropped on purpose: the call is there so that a failed load or search reaches
    // the caller instead of an empty answer. The other values the Wren does not record do the
    // same, except series().
    own(exercise);
    return ::Orvo::Exercise::Empty<::Orvo::Heartrate::Collection>();
}

::Orvo::Heartrate::Series const& Monitor::series(::Orvo::Exercise::Abstract const&) {
    // Answered without looking the exercise up, so this call neither loads the list nor talks to
    // the unit.
    return ::Orvo::Exercise::Empty<::Orvo::Heartrate::Series>();
}

std::vector<::Orvo::Zone::Base*> const& Monitor::zones(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).zones();
}

::Orvo::Consumption::Sample const&
Monitor::consumption(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).consumption();
}

Optional<float> const& Monitor::fat(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<float>>();
}

Optional<Date> const& Monitor::birthday(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<Date>>();
}

Optional<Gender> const& Monitor::gender(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<Gender>>();
}

Optional<::Orvo::Weight::Sample> const&
Monitor::weight(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<::Orvo::Weight::Sample>>();
}

Optional<::Orvo::Height::Sample> const&
Monitor::height(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<::Orvo::Height::Sample>>();
}

Optional<unsigned int> const& Monitor::hrmax(::Orvo::Exercise::Abstract const& exercise) {
    // Unlike the birthday, gender, weight, height, sitting heart rate and VO2max, this value comes
    // from the exercise itself.
    return own(exercise).hrmax();
}

Optional<unsigned int> const& Monitor::hrsit(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<unsigned int>>();
}

Optional<unsigned int> const& Monitor::vo2max(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<unsigned int>>();
}

// ---- user settings

struct Monitor::Read {
    // Each reply is constructed from its command, and members are initialised in the order they
    // are declared, so a command must stay above its reply. All the pairs exist before run() sends
    // the first of them.
    TimestampedByte::Read::Command heightAsk{HeightRead};
    TimestampedByte::Read::Reply height{heightAsk};
    Weight::Read::Command weightAsk;
    Weight::Read::Reply weight{weightAsk};
    Birthday::Read::Command birthdayAsk;
    Birthday::Read::Reply birthday{birthdayAsk};
    TimestampedByte::Read::Command genderAsk{GenderRead};
    TimestampedByte::Read::Reply gender{genderAsk};
    TimestampedByte::Read::Command maximumAsk{MaximumRead};
    TimestampedByte::Read::Reply maximum{maximumAsk};
    TimestampedByte::Read::Command seatedAsk{SeatedRead};
    TimestampedByte::Read::Reply seated{seatedAsk};
    Vo2::Read::Command vo2Ask;
    Vo2::Read::Reply vo2{vo2Ask};

    // Each read in a transaction of its own, in the unit's order.
    void run(::Orvo::Gannet::Monitor const& monitor) {
        ::Orvo::Curlew::Exchange(monitor, heightAsk, height);
        ::Orvo::Curlew::Exchange(monitor, weightAsk, weight);
        ::Orvo::Curlew::Exchange(monitor, birthdayAsk, birthday);
        ::Orvo::Curlew::Exchange(monitor, genderAsk, gender);
        ::Orvo::Curlew::Exchange(monitor, maximumAsk, maximum);
        ::Orvo::Curlew::Exchange(monitor, seatedAsk, seated);
        ::Orvo::Curlew::Exchange(monitor, vo2Ask, vo2);
    }

    // The values go in as kept copies: a refusal is the cause of the
    // connection exception and must still refer to its value. With
    // `timed`, each with the change time of its reply.
    void assign(::Orvo::User::Settings& to, bool timed) const {
        // The height byte is in centimetres. The casts drop fractions, so 70.87 inches are held as
        // 70.
        double const centimeters = height.measure();
        auto const inches =
            static_cast<unsigned int>(::Orvo::Height::Centimeters2Inches(centimeters));
        auto const& tall = Detail::Keep(
            ::Orvo::Height::Sample(::Orvo::Height::Metric(static_cast<unsigned int>(centimeters)),
                                   ::Orvo::Height::Imperial(inches)));
        // The setters run one after the other. If one refuses its value, the members set before it
        // already hold the new values and those after it keep the old.
        timed ? to.height(tall, height.timestamp()) : to.height(tall);
        auto const& heavy = Detail::Keep(::Orvo::Weight::Sample(weight.weight()));
        timed ? to.weight(heavy, weight.timestamp()) : to.weight(heavy);
        auto const& born = Detail::Keep(birthday.birthday());
        timed ? to.birthday(born, birthday.timestamp()) : to.birthday(born);
        // Any byte but 0 reads as female, which fits send(), where female goes out as 1 and
        // everything else as 0.
        auto const& sex = Detail::Keep(gender.value() != 0 ? Female : Male);
        timed ? to.gender(sex, gender.timestamp()) : to.gender(sex);
        // One kept byte at a time: each is set before the next is kept.
        auto const& top = Detail::Keep(maximum.value());
        timed ? to.hrmax(top, maximum.timestamp()) : to.hrmax(top);
        auto const& seat = Detail::Keep(seated.value());
        timed ? to.hrsit(seat, seated.timestamp()) : to.hrsit(seat);
        auto const& oxygen = Detail::Keep(vo2.vo2max());
        timed ? to.vo2max(oxygen, vo2.timestamp()) : to.vo2max(oxygen);
    }
};

::Orvo::User::Settings const& Monitor::settings() {
    ::Orvo::Finch::Guarded([this] {
        ::Orvo::Monitor::Lock const lock(*this);
        // All seven exchanges finish before assign() touches settings_, so a failed read leaves
        // the held settings as they were. The lock spans the whole sequence. The returned
        // reference is to the member itself, so the next call changes what an earlier caller sees.
        Read read;
        read.run(*this);
        read.assign(settings_, false);
    });
    return settings_;
}

// Writes the settings in `next` to the unit, one exchange for each. `pick` is told whether a value
// differs from `previous` and answers whether to send it, which is how the two generations share
// this code. There is no undoing: if a write fails, those before it stay in the unit and those
// after it are not sent.
template <typename Pick>
void Monitor::send(::Orvo::User::Settings const& next, ::Orvo::User::Settings const& previous,
                   Pick const& pick) {
    ::Orvo::Monitor::Lock const lock(*this);
    // Takes the command by reference with its own type, so one lambda serves all four command
    // classes. The acknowledgement is awaited before the next write starts.
    auto const write = [this](auto& command) {
        Acknowledgement reply(command);
        ::Orvo::Curlew::Exchange(*this, command, reply);
    };
    // The comparisons use the bare values, so settings that differ in their change times alone
    // cause no write.
    Date const& birthday = next.birthday().value().value();
    if (pick(birthday != previous.birthday().value().value())) {
        Birthday::Write::Command command(birthday);
        write(command);
    }
    Gender const gender = HeldGender(next.gender().value());
    if (pick(gender != HeldGender(previous.gender().value()))) {
        unsigned char const value = gender == Female ? 1 : 0;
        Byte::Write::Command command(GenderWrite, value);
        write(command);
    }
    ::Orvo::Height::Sample const& height = next.height().value().value();
    if (pick(height != previous.height().value().value())) {
        // One byte carries the height in whole centimetres, so 1 m 80 cm is sent as 180.
        auto const value = static_cast<unsigned char>(HeightCentimeters(height) & 0xFF);
        Byte::Write::Command command(HeightWrite, value);
        write(command);
    }
    ::Orvo::Weight::Sample const& weight = next.weight().value().value();
    if (pick(weight != previous.weight().value().value())) {
        // The command drops the fraction of the pounds: 165.9 is stored as 165, and that is what a
        // later read returns.
        Weight::Write::Command command(weight.pounds());
        write(command);
    }
    // The maximum heart rate and the VO2max must follow the birthday and the gender. The unit
    // derives both from those two, so sent earlier they would be overwritten by the derived
    // values.
    unsigned char const hrmax = next.hrmax().value().value();
    if (pick(hrmax != previous.hrmax().value().value())) {
        Byte::Write::Command command(MaximumWrite, hrmax);
        write(command);
    }
    unsigned char const hrsit = next.hrsit().value().value();
    if (pick(hrsit != previous.hrsit().value().value())) {
        Byte::Write::Command command(SeatedWrite, hrsit);
        write(command);
    }
    unsigned char const vo2max = next.vo2max().value().value();
    if (pick(vo2max != previous.vo2max().value().value())) {
        Vo2::Write::Command command(vo2max);
        write(command);
    }
}

void Monitor::settings(::Orvo::User::Settings const& settings) {
    ::Orvo::Finch::Replace(settings_, settings, [this](::Orvo::User::Settings const& previous) {
        // By the time this runs, settings_ already holds the new values and `previous` the old
        // ones. The pick ignores the comparison, so the first generation sends all seven settings
        // on each call, changed or not.
        send(settings_, previous, [](bool) { return true; });
    });
}

// ---- weekly summaries

std::vector<::Orvo::Summary::Week> const& Monitor::weeks() {
    // A filled list is returned without asking the unit. An empty one does not count as an answer,
    // so a unit without any week records is asked again on each call.
    if (!weeks_.empty())
        return weeks_;
    try {
        ::Orvo::Finch::Guarded([this] {
            Summary::Command command;
            Summary::Reply reply(command);
            ::Orvo::Curlew::Exchange(*this, command, reply);
            weeks_.reserve(reply.count());
            for (unsigned int week = 0; week < reply.count(); ++week)
                weeks_.push_back(WeekOf(reply, week));
        });
    } catch (...) {
        // The test at the top takes any non-empty list for a complete one. If WeekOf() threw on
        // the third record, the two already added would otherwise be served from then on.
        weeks_.clear();
        throw;
    }
    return weeks_;
}

std::vector<::Orvo::Summary::Day> const& Monitor::days() {
    return ::Orvo::Exercise::Empty<std::vector<::Orvo::Summary::Day>>();
}

// ---- beep and logo

void Monitor::beep(unsigned char sound) {
    // The sound goes out as given, with no check of its range here.
    Byte::Write::Command command(BeepWrite, sound);
    Byte::Write::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
}

void Monitor::logo(Bitmap const& logo) {
    // The exception type holds a non-const reference, hence the cast; the bitmap itself is not
    // changed. The exception refers to the caller's object, which must outlive its handling.
    auto& refused = const_cast<Bitmap&>(logo);
    auto const* const monochrome = dynamic_cast<::Orvo::Logo::Monochrome const*>(&logo);
    if (!monochrome)
        throw Exception::Argument<Bitmap&>(refused, 0);
    // The command is built inside the try but sent after it, so that nothing but the size refusal
    // is translated; errors of the exchange pass through untouched.
    std::unique_ptr<Logo::Write::Command> command;
    try {
        command = std::make_unique<Logo::Write::Command>(*monochrome);
    } catch (Exception::Argument<::Orvo::Logo::Monochrome&> const& size) {
        // The caller handed over a Bitmap, so the refusal is restated for that type with the
        // original as its cause. A logo smaller than the field fails with
        // Exception::Argument<unsigned int>, which this handler does not catch.
        throw Exception::Argument<Bitmap&>(refused, 0, size);
    }
    Logo::Write::Reply reply(*command);
    ::Orvo::Curlew::Exchange(*this, *command, reply);
    // Reached after a successful write: the picture read earlier no longer matches the unit.
    // References returned by logo() before this point become invalid.
    logo_.reset();
}

Bitmap const& Monitor::logo() {
    Logo::Read::Command command;
    Logo::Read::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
    // Each call reads the unit anew and replaces the held picture, which ends the life of the one
    // returned before. The new picture is complete before the old one goes, so a failure while
    // reading or building keeps the old.
    logo_ = std::make_unique<::Orvo::Logo::Monochrome>(reply.width(), reply.pixels());
    return *logo_;
}

void Monitor::lock(Lock lock) {
    // Every value is refused. The exception holds a reference, and the parameter is gone once the
    // stack unwinds, so the copy in given_ is what it refers to.
    given_.lock = lock;
    throw Exception::Argument<Lock&>(given_.lock, 0);
}

Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    return lock_;
}

// ---- clock

void Monitor::mode(Mode mode) {
    // Nothing is sent: the mode lives in this object alone, as do the clock system, the first day
    // of the week and the format. The value passes through given_ so that a refusal by the
    // assignment has a lasting object to refer to.
    given_.mode = mode;
    mode_ = given_.mode;
}

Enum<::Orvo::Clock::Watch::Mode> const& Monitor::mode() {
    return mode_;
}

void Monitor::datetime(DateTime const& datetime) {
    // The unit would wrap a year outside its clock: refused before sending.
    Limit<DateTime> const& clock = WrenClock();
    // The lower bound is allowed and the upper one is not: 2000-01-01 00:00:00 passes, 2099-01-01
    // 23:59:58 passes, and 2099-01-01 23:59:59 is refused.
    if (datetime < clock.minimum() || !(datetime < clock.maximum())) {
        given_.time = datetime;
        throw Exception::Argument<DateTime&>(given_.time, 0);
    }
    TimeOfDay::Write::Command command(datetime);
    TimeOfDay::Write::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
}

Limited<DateTime> const& Monitor::datetime() {
    // The transaction is built by hand rather than through Exchange, because its elapsed() is
    // needed to correct the time.
    TimeOfDay::Read::Command command;
    TimeOfDay::Read::Reply reply(command);
    ::Orvo::Gannet::Transaction transaction(this, command, reply);
    ::Orvo::Finch::Run(*this, transaction);
    ::Orvo::Gannet::Answered(reply);
    // Half the round trip had passed when the unit read its clock.
    // Fields that form no moment fail the read as the link.
    given_.unitTime = ::Orvo::Gannet::Decoded([&] {
        // With an elapsed time of 80, 40 is added to the time the unit reported.
        return DateTime(static_cast<long long>(reply.time()) + transaction.elapsed() / 2);
    });
    datetime_ = given_.unitTime;
    return datetime_;
}

void Monitor::dualtime(long long offset) {
    // The new offset is assigned before anything is sent, so a value refused by the range of plus
    // or minus 24 hours never reaches the unit. The old one is kept for the case that the write
    // fails.
    Limited<long long> const kept = dualtime_;
    given_.offset = offset;
    dualtime_ = given_.offset;
    try {
        ::Orvo::Finch::Guarded([&] {
            // The division drops what is left over from a half hour: 2700000 ms is sent as 49, one
            // half hour. The range of 24 hours either way gives bytes 0 to 96, so the mask cuts
            // nothing off.
            auto const half = static_cast<unsigned char>((DualTimeZero + offset / HalfHour) & 0xFF);
            Byte::Write::Command command(DualTimeWrite, half);
            Byte::Write::Reply reply(command);
            ::Orvo::Curlew::Exchange(*this, command, reply);
        });
    } catch (...) {
        // The unit did not confirm the new offset, so the held value goes back to the earlier one
        // before the exception goes on.
        Detail::Restore(dualtime_, kept);
        throw;
    }
}

Limited<long long> const& Monitor::dualtime() {
    ::Orvo::Finch::Guarded([this] {
        TimestampedByte::Read::Command command(DualTimeRead);
        TimestampedByte::Read::Reply reply(command);
        ::Orvo::Curlew::Exchange(*this, command, reply);
        // A byte above 96 would mean more than 24 hours, beyond the range of dualtime_. The
        // assignment sits inside the guarded block, so a refusal is handled there along with a
        // failed exchange.
        given_.unitOffset = reply.offset();
        dualtime_ = given_.unitOffset;
    });
    return dualtime_;
}

void Monitor::system(::Orvo::Clock::System system) {
    given_.system = system;
    system_ = given_.system;
}

Enum<::Orvo::Clock::System> const& Monitor::system() {
    return system_;
}

void Monitor::firstday(DayOfWeek day) {
    given_.day = day;
    firstday_ = given_.day;
}

Enum<DayOfWeek> const& Monitor::firstday() {
    return firstday_;
}

void Monitor::format(::Orvo::Clock::Format const& format) {
    format_ = format;
}

::Orvo::Clock::Format const& Monitor::format() {
    return format_;
}

unsigned int Monitor::alarms() {
    return 0;
}

void Monitor::alarm(unsigned int index, ::Orvo::Clock::Alarm const&) {
    // With no alarms there is no valid index, so even 0 is refused; reading an alarm below does
    // the same.
    throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 0));
}

::Orvo::Clock::Alarm const& Monitor::alarm(unsigned int index) {
    throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 0));
}

// ---- the second generation

MonitorMk2::MonitorMk2(::Orvo::Gannet::Connection& connection,
                       ::Orvo::Gannet::Identity const& identity,
                       ::Orvo::Petrel::Identification const& identification)
    : Monitor(connection, identity, identification), stamped_(WrenSettings(true)) {}

MonitorMk2::~MonitorMk2() {}

::Orvo::User::Settings const& MonitorMk2::settings() {
    ::Orvo::Finch::Guarded([this] {
        ::Orvo::Monitor::Lock const lock(*this);
        // The same seven reads as in the first generation, but the values go into stamped_
        // together with the change time of each reply. The settings_ of the base class stays
        // untouched.
        Read read;
        read.run(*this);
        read.assign(stamped_, true);
    });
    return stamped_;
}

void MonitorMk2::settings(::Orvo::User::Settings const& settings) {
    ::Orvo::Finch::Replace(stamped_, settings, [this](::Orvo::User::Settings const& previous) {
        // The pick passes the comparison on, so a change of weight alone causes a single write,
        // and settings equal to the held ones cause none.
        send(stamped_, previous, [](bool changed) { return changed; });
    });
}

} // namespace Wren
} // namespace Orvo
