// The Heron logo.
#include "liborvo/heron/logo.h"

#include "liborvo/connection/exception.h"
#include "liborvo/heron/features.h"
#include "liborvo/petrel/exception.h"

#include <vector>

namespace Orvo {
namespace Heron {
namespace Logo {

namespace {
constexpr std::uint16_t ReadCode = 12;
constexpr unsigned int RowBytes = Width / 8;
} // namespace

namespace Read {
Command::Command() : ::Orvo::Finch::Command(ReadCode, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, PayloadSize) {}
Reply::~Reply() {}

::Orvo::Logo::Monochrome Reply::picture() const {
    unsigned int const w = payload_[0];
    unsigned int const h = payload_[1];
    // Checked before any row is read: anything else would place pixels
    // outside the picture.
    if (w > Width || h != Height)
        throw ::Orvo::Petrel::Corrupted(code());
    unsigned int const left = (Width - w) / 2;
    unsigned int const perRow = (w + 7) / 8;
    std::vector<bool> pixels(Width * Height, false);
    for (unsigned int r = 0; r < Height; ++r) {
        unsigned int const y = h - 1 - r;
        for (unsigned int x = 0; x < w; ++x) {
            unsigned char const byte = payload_[2 + r * perRow + x / 8];
            pixels[y * Width + left + x] = (byte >> (7 - x % 8)) & 1;
        }
    }
    return ::Orvo::Logo::Monochrome(Width, pixels);
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Logo::Monochrome const& picture) : ::Orvo::Finch::Command(9, PayloadSize) {
    payload_[0] = Width;
    payload_[1] = Height;
    std::size_t at = 2;
    for (unsigned int y = Height; y-- > 0;)
        for (unsigned int c = 0; c < RowBytes; ++c, ++at)
            for (unsigned int b = 0; b < 8; ++b)
                if (picture.pixel(8 * c + b, y))
                    payload_[at] |= static_cast<unsigned char>(0x80 >> b);
}
Command::~Command() {}
::Orvo::Finch::Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write

Monitor::Monitor() : logo_(), lock_(), refused_() {}
Monitor::~Monitor() {}

void Monitor::logo(Bitmap const& logo) {
    auto const* const picture = dynamic_cast<::Orvo::Logo::Monochrome const*>(&logo);
    if (!picture)
        throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(logo), 0);
    try {
        Write::Command command(*picture);
        Write::Reply reply(command);
        Run(*this, command, reply);
    } catch (Exception::Argument<::Orvo::Logo::Monochrome&> const& refused) {
        throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(logo), 0, refused);
    }
    logo_.reset();
}

Bitmap const& Monitor::logo() {
    Read::Command command;
    Read::Reply reply(command);
    Run(*this, command, reply);
    ::Orvo::Gannet::Answered(reply);
    logo_.reset();
    try {
        logo_ = std::make_unique<::Orvo::Logo::Monochrome>(reply.picture());
    } catch (::Orvo::Petrel::Exception const& refused) {
        throw ::Orvo::Connection::Exception(refused);
    }
    return *logo_;
}

void Monitor::lock(Lock lock) {
    refused_ = lock;
    throw Exception::Argument<Lock&>(refused_, 0);
}

Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    return lock_;
}

} // namespace Logo
} // namespace Heron
} // namespace Orvo
