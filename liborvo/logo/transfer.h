// How a monitor writes a start-up logo with its model's logo write command:
// what the models that take a Logo::Monochrome do alike around the command
// that packs it.
#pragma once

#include "liborvo/finch/guard.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/exception_templates.h"

#include <memory>

namespace Orvo {
namespace Logo {

// Only a Logo::Monochrome is taken (else Exception::Argument<Bitmap &> over
// it, position 0, with the command's refusal of the logo as cause where
// there is one); nothing is sent on refusal. The command and its `Reply`
// run as one exchange (Finch::Answer); on success `held`, the logo last
// read, is dropped.
template <typename Command, typename Reply>
void Write(::Orvo::Gannet::Monitor const& monitor, Bitmap const& logo,
           std::unique_ptr<Monochrome>& held) {
    auto const* const monochrome = dynamic_cast<Monochrome const*>(&logo);
    if (!monochrome)
        throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(logo), 0);
    std::unique_ptr<Command> command;
    try {
        command = std::make_unique<Command>(*monochrome);
    } catch (Exception::Argument<Monochrome&> const& refused) {
        throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(logo), 0, refused);
    }
    Reply reply(*command);
    ::Orvo::Finch::Answer(monitor, *command, reply);
    held.reset();
}

} // namespace Logo
} // namespace Orvo
