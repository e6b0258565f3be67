// The Heron commands and replies.
#include "liborvo/heron/commands.h"

#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"

#include <algorithm>

namespace Orvo {
namespace Heron {

namespace {
using Base = ::Orvo::Finch::Command;
using Answer = ::Orvo::Finch::Reply;
} // namespace

namespace TimestampedByte {
namespace Read {
Command::Command(std::uint16_t address) : Base(address, 0) {}
Command::~Command() {}
// Six payload bytes: the value at 0, with the change stamp starting at 1.
Reply::Reply(PetrelCommand const& command) : Answer(command, 6) {}
Reply::~Reply() {}
} // namespace Read
} // namespace TimestampedByte

namespace Autolap {
namespace Write {
// The five payload bytes are the sport followed by the 32-bit distance.
Command::Command(std::uint8_t sport, ::Orvo::Distance::Sample const& distance) : Followed(124, 5) {
    double const km = distance.kilometers();
    // One kilometre is 16000 sixteenths of a metre, so 5 km becomes 80000. The limits are applied
    // before the cast, and a fraction of a sixteenth is cut off.
    std::uint32_t const sixteenths = km > 99.9  ? 1598400u
                                     : km < 0.1 ? 1600u
                                                : static_cast<std::uint32_t>(km * 16000.0);
    payload_[0] = sport;
    put32(1, sixteenths);
    // The write is followed by a read of the same sport.
    followers_.push_back(new Sport::Read::Command(sport));
}
Command::~Command() {}
} // namespace Write
} // namespace Autolap

namespace Display {
namespace Write {
namespace {
// Types 3 to 7 move up by one, so 7 becomes 8. Type 8 itself and types above 22 become 0, while
// the rest keep their number.
unsigned char TypeCode(unsigned int type) {
    if (type == 8 || type > 22)
        return 0;
    if (type >= 3 && type <= 7)
        return static_cast<unsigned char>(type + 1);
    return static_cast<unsigned char>(type);
}

::Orvo::Display::Settings const& Fitting(::Orvo::Display::Settings const& settings) {
    // The scan stops at the first view with too many elements. These bounds keep the encoder's
    // indexes inside its 49-byte payload.
    bool fits = settings.views() <= Command::Views;
    for (unsigned int v = 0; fits && v < settings.views(); ++v)
        fits = settings.view(v).elements() <= Command::Elements;
    if (!fits)
        throw Exception::Argument<::Orvo::Display::Settings&>(
            const_cast<::Orvo::Display::Settings&>(settings));
    return settings;
}
} // namespace

Command::Command(std::uint8_t sport, ::Orvo::Display::Settings const& given) : Followed(162, 49) {
    ::Orvo::Display::Settings const& settings = Fitting(given);
    payload_[0] = sport;
    for (unsigned int v = 0; v < settings.views(); ++v) {
        ::Orvo::Display::View const& view = settings.view(v);
        // Each view takes 8 bytes after the sport byte: a 16-bit enabled flag, then six element
        // codes. View 1 starts at 9 and its elements at 11; view 5 ends at 48, the last payload
        // byte.
        std::size_t const at = 1 + 8 * v;
        put16(at, view.enabled().value() ? 1 : 0);
        for (unsigned int e = 0; e < view.elements(); ++e)
            payload_[at + 2 + e] =
                TypeCode(static_cast<unsigned int>(view.element(e).type().value()));
    }
    followers_.push_back(new Sport::Read::Command(sport));
}
Command::~Command() {}
bool Command::same(std::vector<unsigned char> const& views) const {
    // The size is tested first so that the comparison cannot run past the payload; the leading
    // sport byte is skipped.
    return views.size() == 48 && std::equal(views.begin(), views.end(), payload_.begin() + 1);
}
} // namespace Write
} // namespace Display

} // namespace Heron
} // namespace Orvo
