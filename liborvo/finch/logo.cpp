// The Finch logo and beeper over the link guard.
#include "liborvo/finch/logo.h"

#include "liborvo/finch/commands.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"

namespace Orvo {
namespace Finch {
namespace Feature {

namespace {

// The unit's beeper address.
constexpr std::uint16_t BeepAddress = 22;

} // namespace

Logo::Logo() : lock_(), refused_() {}

Logo::~Logo() {}

void Logo::logo(Bitmap const& logo) {
    // Needed only for the exceptions below, which take a non-const reference; the bitmap is not
    // changed.
    Bitmap& given = const_cast<Bitmap&>(logo);
    auto const* const monochrome = dynamic_cast<::Orvo::Logo::Monochrome const*>(&logo);
    if (!monochrome)
        throw Exception::Argument<Bitmap&>(given, 0);
    std::unique_ptr<::Orvo::Finch::Logo::Write::Command> command;
    // The command's constructor refuses an unfit picture before anything is sent. The refusal is
    // rethrown for Bitmap&, with the first one attached, so callers meet one type.
    try {
        command.reset(new ::Orvo::Finch::Logo::Write::Command(*monochrome));
    } catch (Exception::Argument<::Orvo::Logo::Monochrome&> const& refused) {
        throw Exception::Argument<Bitmap&>(given, 0, refused);
    }
    ::Orvo::Finch::Logo::Write::Reply reply(*command);
    Exchange(Link(*this), *command, reply);
    // Reached only when Exchange returns: a link failure leaves the cached logo and references to
    // it valid.
    cached_.reset();
}

Bitmap const& Logo::logo() {
    ::Orvo::Finch::Logo::Read::Command command;
    ::Orvo::Finch::Logo::Read::Reply reply(command);
    Exchange(Link(*this), command, reply);
    // Checked before the cache is touched, so a failed reply leaves the previous logo in place.
    Answered(reply);
    cached_.reset();
    cached_.reset(new ::Orvo::Logo::Monochrome(::Orvo::Finch::Logo::Width, reply.pixels()));
    return *cached_;
}

void Logo::lock(Lock lock) {
    // The parameter ends with this call, so the exception refers to the member; a later refusal
    // overwrites the value it shows.
    refused_ = lock;
    throw Exception::Argument<Lock&>(refused_, 0);
}

Enum<::Orvo::Logo::Monitor::Lock> const& Logo::lock() {
    return lock_;
}

void Beeper::beep(unsigned char sound) {
    // The two-argument form asks for no read-back.
    Byte::Write::Command command(BeepAddress, sound);
    Byte::Write::Reply reply(command);
    Exchange(Link(*this), command, reply);
}

} // namespace Feature
} // namespace Finch
} // namespace Orvo
