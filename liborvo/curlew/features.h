// What several Curlew-family monitors do alike with the family's commands:
// the logo write and read, and the fitness tests read once, whose reply
// layout the model decides.
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/finch/guard.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/logo/monochrome.h"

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

} // namespace Curlew
} // namespace Orvo
