// The family's logo write and read, the zone target read and the weeks of
// the summary reply.
#include "liborvo/curlew/features.h"

#include "liborvo/logo/transfer.h"
#include "liborvo/petrel/message.h"
#include "liborvo/system/exception_templates.h"

namespace Orvo {
namespace Curlew {

void WriteLogo(::Orvo::Gannet::Monitor const& monitor, Bitmap const& logo,
               std::unique_ptr<::Orvo::Logo::Monochrome>& held) {
    ::Orvo::Logo::Write<Logo::Write::Command, Logo::Write::Reply>(monitor, logo, held);
}

void ConfirmLogo(::Orvo::Gannet::Monitor const& monitor) {
    // Only what derives from Exception::Abstract is swallowed; an exception of another type still
    // reaches the caller.
    try {
        ::Orvo::Petrel::Debug::Command debug(0, ::Orvo::Petrel::Bytes());
        ::Orvo::Petrel::Debug::Reply answer(debug, 0, 0xFFFFFFFFu);
        ::Orvo::Curlew::Exchange(monitor, debug, answer);
    } catch (Exception::Abstract const&) {
    }
}

Bitmap const& ReadLogo(::Orvo::Gannet::Monitor const& monitor,
                       std::unique_ptr<::Orvo::Logo::Monochrome>& held) {
    // The exchange comes before any change to `held`, so a failed read keeps the earlier logo.
    Logo::Read::Command command;
    Logo::Read::Reply reply(command);
    ::Orvo::Curlew::Exchange(monitor, command, reply);
    // From here a reference returned by an earlier call dangles, and if building the new bitmap
    // throws, `held` stays empty rather than keeping the old logo.
    held.reset();
    auto fresh = std::make_unique<::Orvo::Logo::Monochrome>(reply.width(), Logo::Rows);
    // The pixels are fetched once, outside the loops. They lie row after row, `width` to a row:
    // with a width of 40, the pixel at x 3, y 2 has index 2 * 40 + 3 = 83. Only set pixels are
    // written; the others keep the state a new Monochrome starts with.
    std::vector<bool> const pixels = reply.pixels();
    for (unsigned int y = 0; y < Logo::Rows; ++y)
        for (unsigned int x = 0; x < reply.width(); ++x)
            if (pixels[static_cast<std::size_t>(y) * reply.width() + x])
                fresh->pixel(x, y, true);
    held = std::move(fresh);
    return *held;
}

::Orvo::Consumption::Sample Calories(unsigned int calories) {
    ::Orvo::Consumption::Sample energy;
    energy.calories(calories);
    return energy;
}

::Orvo::Consumption::Sample Kilocalories(unsigned int kilocalories) {
    // A 16-bit count times 1000 stays within the calories' 32 bits.
    return Calories(kilocalories * 1000u);
}

::Orvo::Zone::ZoneTarget const& ReadTarget(::Orvo::Gannet::Monitor const& monitor,
                                           std::unique_ptr<::Orvo::Zone::ZoneTarget>& held) {
    // Nothing is cached: each call asks the unit again, and `held` only keeps the result alive for
    // the reference returned.
    Zones::Read::Command command;
    Zones::Read::Reply reply(command);
    ::Orvo::Curlew::Exchange(monitor, command, reply);
    std::vector<::Orvo::Zone::Zone> zones;
    for (unsigned int i = 0; i < reply.count(); ++i) {
        // The limits become heart-rate samples as they stand, with no scaling by a maximum as the
        // exercise records need.
        Limit<unsigned char> const limit = reply.limit(i);
        zones.emplace_back(Duration(), Limit<::Orvo::Heartrate::Sample>(
                                           ::Orvo::Heartrate::Sample(limit.minimum()),
                                           ::Orvo::Heartrate::Sample(limit.maximum())));
    }
    // The new target is complete before it replaces the old one, so a throw while decoding or
    // building leaves `held` as it was. On success the old target is deleted and earlier
    // references to it dangle.
    held = std::make_unique<::Orvo::Zone::ZoneTarget>(zones);
    return *held;
}

namespace {

// Date arithmetic here counts in milliseconds: 24 * 60 * 60 * 1000 to the day.
long long const CurlewDayLength = 86400000LL;

std::vector<Duration> CurlewWeekZones(Summary::Reply const& reply, unsigned int week, bool target) {
    std::vector<Duration> times;
    // One loop serves both the achieved and the target times, so the two always come in the same
    // zone order.
    for (unsigned int i = 0; i < 3; ++i)
        times.push_back(target ? reply.targetZone(week, i) : reply.zone(week, i));
    return times;
}

} // namespace

::Orvo::Summary::Week WeekOf(Summary::Reply const& reply, unsigned int week, DayOfWeek first) {
    ::Orvo::Summary::Data const results(
        reply.exercises(week), reply.duration(week), Kilocalories(reply.calories(week)),
        ::Orvo::Distance::Sample(reply.kilometers(week)), CurlewWeekZones(reply, week, false));
    Date const date = reply.date(week);
    Optional<Date> const end = reply.end(week);
    bool const incomplete = !end.valid();
    // Days from the latest `first` day up to the date, 0 to 6. The signed cast lets the difference
    // go negative and the 7 lifts it again: day 1 with first day 3 gives (1 - 3 + 7) % 7 = 5, and
    // equal days give 0.
    long long const back = (static_cast<long long>(date.dow()) - first + 7) % 7;
    // Only the current week uses `first`; a finished one takes its start from its recorded end,
    // and its date plays no part.
    Date const start =
        incomplete ? Date(date - back * CurlewDayLength) : ::Orvo::Summary::FirstDay(*end);
    Date const last = incomplete ? ::Orvo::Summary::LastDay(start) : *end;
    // Leaving here means that the target fields, feedback and advice of an untargeted week are
    // never read.
    if (!reply.targeted(week))
        return ::Orvo::Summary::Week(start, last, results, incomplete);
    ::Orvo::Summary::Data const targets(reply.targetExercises(week), reply.target(week),
                                        Kilocalories(reply.targetCalories(week)),
                                        CurlewWeekZones(reply, week, true));
    return ::Orvo::Summary::Week(
        start, last, targets, results,
        Optional<::Orvo::Summary::Feedback>(
            static_cast<::Orvo::Summary::Feedback>(reply.feedback(week))),
        Optional<::Orvo::Summary::Advice>(static_cast<::Orvo::Summary::Advice>(reply.advice(week))),
        incomplete);
}

} // namespace Curlew
} // namespace Orvo
