// The family's logo write and read.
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
    try {
        ::Orvo::Petrel::Debug::Command debug(0, ::Orvo::Petrel::Bytes());
        ::Orvo::Petrel::Debug::Reply answer(debug, 0, 0xFFFFFFFFu);
        ::Orvo::Curlew::Exchange(monitor, debug, answer);
    } catch (Exception::Abstract const&) {
    }
}

Bitmap const& ReadLogo(::Orvo::Gannet::Monitor const& monitor,
                       std::unique_ptr<::Orvo::Logo::Monochrome>& held) {
    Logo::Read::Command command;
    Logo::Read::Reply reply(command);
    ::Orvo::Curlew::Exchange(monitor, command, reply);
    held.reset();
    auto fresh = std::make_unique<::Orvo::Logo::Monochrome>(reply.width(), Logo::Rows);
    std::vector<bool> const pixels = reply.pixels();
    for (unsigned int y = 0; y < Logo::Rows; ++y)
        for (unsigned int x = 0; x < reply.width(); ++x)
            if (pixels[static_cast<std::size_t>(y) * reply.width() + x])
                fresh->pixel(x, y, true);
    held = std::move(fresh);
    return *held;
}

} // namespace Curlew
} // namespace Orvo
