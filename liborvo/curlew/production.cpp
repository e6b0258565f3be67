// The production record, the unit identifier and their keeper.
#include "liborvo/curlew/production.h"

#include "liborvo/curlew/exchange.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/restore.h"
#include "liborvo/text/ascii85.h"

#include <algorithm>

namespace Orvo {
namespace Curlew {
namespace Production {

namespace Read {
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Long) {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    // Both bounds count two bytes more than the record, 77 here and 84 for the maximum, while
    // assign() compares length() with the bare 75 and 82.
    return 2 + Short;
}
std::uint32_t Reply::maximum() const {
    return 2 + Long;
}
void Reply::assign(unsigned char const* payload) {
    // The bounds alone would let lengths from 76 to 81 through. The check comes before the base
    // stores anything, which is what keeps the earlier content on refusal.
    if (length() != Short && length() != Long)
        throw ::Orvo::Petrel::Corrupted(code());
    ::Orvo::Finch::Reply::assign(payload);
}

std::u16string Reply::identifier(unsigned int model) const {
    // The model's low byte goes first, so model 2 gives 0x02, 0x00. The highest index used is 17,
    // inside even the short record, so both lengths yield an identifier. Call it only after a
    // reply has been assigned.
    unsigned char const record[9] = {0x01,
                                     static_cast<unsigned char>(model & 0xFF),
                                     static_cast<unsigned char>((model >> 8) & 0xFF),
                                     payload_[7],
                                     payload_[8],
                                     payload_[9],
                                     payload_[10],
                                     payload_[16],
                                     payload_[17]};
    // Despite its name, decode takes the raw bytes here and returns the text.
    return Text::Ascii85().decode(record, sizeof record);
}
} // namespace Read

Keeper::Keeper(std::uint16_t model) : model_(model), identifier_(), data_() {}
Keeper::~Keeper() {}

Optional<std::u16string> const& Keeper::identifier(::Orvo::Gannet::Monitor const& monitor) {
    // The identifier and the data are kept apart: asking for both costs two exchanges, and each is
    // then answered without the unit.
    if (identifier_.valid())
        return identifier_;
    Read::Command command;
    Read::Reply reply(command);
    ::Orvo::Curlew::Exchange(monitor, command, reply);
    // Reached only when the exchange has not thrown, so after a failure identifier_ is still empty
    // and the next call asks again.
    Detail::Restore(identifier_, Optional<std::u16string>(reply.identifier(model_)));
    return identifier_;
}

::Orvo::Production::Data const& Keeper::data(::Orvo::Gannet::Monitor const& monitor) {
    if (!data_) {
        Read::Command command;
        Read::Reply reply(command);
        ::Orvo::Curlew::Exchange(monitor, command, reply);
        // Created after the exchange, not before: a null data_ is the mark that no read has
        // succeeded yet.
        data_ = std::make_unique<::Orvo::Production::Data>();
    }
    return *data_;
}

} // namespace Production
} // namespace Curlew
} // namespace Orvo
