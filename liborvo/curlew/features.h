// What several Curlew-family monitors do alike with the family's commands:
// the logo write and read, the fitness tests read once, whose reply layout
// the model decides, the cardio program read, the zone target read and the
// weeks of the summary reply.
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/cardio/program.h"
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/finch/guard.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/zone/zone.h"

#include <memory>
#include <vector>

namespace Orvo {
namespace Curlew {

// Only a Logo::Monochrome is taken (else Exception::Argument<Bitmap &> over
// it, position 0, with the refusal of the logo's size as cause where there
// is one); nothing is sent on refusal. On success `held` is dropped.
ORVO_EXPORT void WriteLogo(::Orvo::Gannet::Monitor const& monitor, Bitmap const& logo,
                           std::unique_ptr<::Orvo::Logo::Monochrome>& held);
// The debug exchange that tells a unit after a logo write to take the new
// logo; its failure is ignored, since the logo has been written.
ORVO_EXPORT void ConfirmLogo(::Orvo::Gannet::Monitor const& monitor);
// Asks the unit and replaces `held` with the whole 16-row field it answers.
ORVO_EXPORT Bitmap const& ReadLogo(::Orvo::Gannet::Monitor const& monitor,
                                   std::unique_ptr<::Orvo::Logo::Monochrome>& held);

// Reads the tests while `tests` is empty; a failed read, or a record that
// forms no date or time, throws the connection exception and keeps none.
template <typename Reply>
std::vector<::Orvo::Aptrix::Test> const& ReadTests(::Orvo::Gannet::Monitor const& monitor,
                                                   std::vector<::Orvo::Aptrix::Test>& tests) {
    if (!tests.empty())
        return tests;
    try {
        ::Orvo::Finch::Guarded([&] {
            Aptrix::Command command;
            Reply reply(command);
            ::Orvo::Curlew::Exchange(monitor, command, reply);
            tests.reserve(reply.count());
            for (unsigned int k = 0; k < reply.count(); ++k)
                tests.emplace_back(DateTime(reply.date(k), reply.time(k)), reply.index(k));
        });
    } catch (...) {
        tests.clear();
        throw;
    }
    return tests;
}

// Energy of `calories` (thousandths of a kilocalorie), as the cardio program
// keeps it.
ORVO_EXPORT ::Orvo::Consumption::Sample Calories(unsigned int calories);
// Energy of the whole `kilocalories` the weekly summaries count.
ORVO_EXPORT ::Orvo::Consumption::Sample Kilocalories(unsigned int kilocalories);

// Reads the cardio program into `held` on every call, with the model's reply
// to the family's cardio read: the default program while none runs, else
// its three zones, length, goal, exercise count and target energy. A reply
// that decodes to no program leaves as the connection exception over the
// refusal.
template <typename Reply>
::Orvo::Cardio::Program const& ReadCardio(::Orvo::Gannet::Monitor const& monitor,
                                          std::unique_ptr<::Orvo::Cardio::Program>& held) {
    Cardio::Read::Command command;
    Reply reply(command);
    ::Orvo::Curlew::Exchange(monitor, command, reply);
    ::Orvo::Finch::Guarded([&] {
        if (!reply.active()) {
            held = std::make_unique<::Orvo::Cardio::Program>();
            return;
        }
        std::vector<::Orvo::Cardio::Zone> zones;
        for (unsigned int i = 0; i < reply.count(); ++i) {
            Limit<unsigned char> const bounds = reply.limit(i);
            zones.emplace_back(
                reply.time(i),
                Limit<::Orvo::Heartrate::Sample>(::Orvo::Heartrate::Sample(bounds.minimum()),
                                                 ::Orvo::Heartrate::Sample(bounds.maximum())),
                Calories(reply.energy(i)));
        }
        held = std::make_unique<::Orvo::Cardio::Program>(
            zones, reply.duration(), reply.goal(), reply.exercises(), Calories(reply.target()));
    });
    return *held;
}

// Asks the unit for its zone limits and replaces `held` with a target of
// them (no durations).
ORVO_EXPORT ::Orvo::Zone::ZoneTarget const&
ReadTarget(::Orvo::Gannet::Monitor const& monitor, std::unique_ptr<::Orvo::Zone::ZoneTarget>& held);

// Week `week` of a summary reply. A record without a valid end is the
// current week: it starts on the latest `first` day of the week on or
// before its date and is incomplete; a record with one ends on it and
// starts six days earlier. Targeted weeks carry their targets, feedback and
// advice.
ORVO_EXPORT ::Orvo::Summary::Week WeekOf(Summary::Reply const& reply, unsigned int week,
                                         DayOfWeek first);

} // namespace Curlew
} // namespace Orvo
