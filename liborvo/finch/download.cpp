// The whole-file download shared by the models after the Finch.
#include "liborvo/finch/download.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/gannet/frame.h"
#include "liborvo/gannet/transaction.h"

#include <memory>

namespace Orvo {
namespace Finch {

// Asks the unit for the file's size, then builds one File command and reply for each chunk and
// sends them together in a single transaction. The payloads are joined in the order of the items,
// which is the order of their offsets. `chunk` must not be zero, since the size is divided by it,
// and must fit the 16 bits of a command's length.
void Download(::Orvo::Gannet::Monitor const& monitor, unsigned int file, std::uint32_t chunk,
              std::vector<unsigned char>& bytes) {
    namespace Gannet = ::Orvo::Gannet;
    std::uint8_t const number = static_cast<std::uint8_t>(file & 0xFF);
    FileSize::Command ask(number);
    FileSize::Reply told(ask);
    Exchange(monitor, ask, told);
    Gannet::Answered(told);
    std::uint32_t const size = told.bytes();

    // The chunks travel in one exchange, which the link caps: a size beyond
    // that cannot be downloaded, and must not size what is built here.
    std::uint64_t const chunks =
        size == 0 ? 1 : (std::uint64_t(size) + chunk - 1) / chunk;
    // Kept in 64 bits so that the sum below cannot wrap for a size near the 32-bit limit.
    std::uint64_t const overhead = sizeof(Gannet::Record) + 2;
    if (chunks > Gannet::MaximumRecords || size + chunks * overhead > Gannet::MaximumPayload)
        throw ::Orvo::Connection::Exception();

    Items items;
    items.reserve(static_cast<std::size_t>(chunks));
    auto add = [&](std::uint32_t offset, std::uint32_t length) {
        auto command =
            std::make_unique<File::Command>(number, offset, static_cast<std::uint16_t>(length));
        auto reply = std::make_unique<File::Reply>(*command, static_cast<std::uint16_t>(length));
        items.emplace_back(std::move(command), std::move(reply));
    };
    std::uint32_t offset = 0;
    // The comparison is strict, so the last chunk may be a full one: 8 bytes in chunks of 4 go as
    // 4 here and 4 below, 10 bytes as 4, 4 and 2.
    for (; offset + chunk < size; offset += chunk)
        add(offset, chunk);
    add(offset, size - offset);
    Gannet::Transaction transaction(const_cast<Gannet::Monitor*>(&monitor), items);
    Run(monitor, transaction);
    Answered(items);
    // Reached only after Answered, so a failed chunk leaves `bytes` as it was.
    bytes.reserve(bytes.size() + size);
    for (Gannet::Transaction::Item const& item : items) {
        std::vector<unsigned char> const& part = static_cast<File::Reply const*>(item.response())->payload();
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
}

} // namespace Finch
} // namespace Orvo
